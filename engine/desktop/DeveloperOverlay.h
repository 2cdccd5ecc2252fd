#pragma once
// Developer overlays drawn with Dear ImGui on top of the frame: F3 shows frame time, frames per
// second and the renderer's counts, placed where it hides no control (FrameOverlayPlacement);
// F4 draws the physics world's shapes over the scene
// (static grey, kinematic blue, dynamic green, triggers yellow).
#include "engine/desktop/FrameOverlayPlacement.h"
#include "engine/desktop/FrameStats.h"
#include "engine/desktop/SceneRenderer.h"

#include <cstdint>

union SDL_Event;
struct SDL_Window;

namespace wisp {

class Camera;
struct PixelRect;

class DeveloperOverlay {
public:
    DeveloperOverlay(SDL_Window* window, void* glContext);
    ~DeveloperOverlay();
    DeveloperOverlay(const DeveloperOverlay&) = delete;
    DeveloperOverlay& operator=(const DeveloperOverlay&) = delete;

    // Toggles on F3 / F4; the event goes on to the game as well.
    void OnEvent(const SDL_Event& event);
    bool visible() const { return _showStats || _showPhysics; }
    // The overlay wants the mouse (a press on one of its windows).
    bool capturesMouse() const;

    // Draws over the whole drawable; `viewport` is where the phone screen lies in it.
    void Draw(const FrameStats& stats, const SceneRenderer::Stats& scene, int uiDrawCalls, const Camera* camera,
              const PixelRect& viewport, int drawableWidth, int drawableHeight);

    // Where F3 showed in the last frame drawn with it.
    const OverlaySpot& statsSpot() const { return _spot; }

private:
    void DrawStats(const FrameStats& stats, const SceneRenderer::Stats& scene, int uiDrawCalls,
                   const PixelRect& viewport, int drawableWidth, int drawableHeight);
    void DrawPhysics(const Camera& camera, const PixelRect& viewport, int drawableHeight);
    bool _showStats = false;
    bool _showPhysics = false;
    OverlaySpot _spot;
};

}  // namespace wisp

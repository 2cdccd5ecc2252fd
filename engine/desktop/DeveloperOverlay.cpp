/*
 * Keeps one Dear ImGui context for two toggled overlays. Key events flip the two flags, and a
 * complete ImGui frame is built and rendered only while at least one of them is set. The
 * statistics are laid out as an ImGui window whose chosen place is kept for later queries. The
 * physics shapes are projected by hand through the game camera and drawn as plain 2D lines and
 * dots.
 */
#include "engine/desktop/DeveloperOverlay.h"

#include "engine/core/Engine.h"
#include "engine/desktop/PhoneScreen.h"
#include "engine/ui/UISystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cmath>
#include <numbers>

namespace wisp {
namespace {

// Takes a world point through clip space into the viewport, whose origin is at the bottom left,
// then flips it to y down. With a viewport at (0, 0) of 400 x 800 in a drawable 800 high, ndc (0,
// 0.5) lands at x 200, y 600 and comes out as (200, 200).
struct Projector {
    Mat4 viewProjection;
    PixelRect viewport;
    int drawableHeight;
    // Screen position in ImGui's coordinates (y down); false behind the camera.
    bool operator()(const Vec3& p, ImVec2& out) const {
        Vec4 clip = viewProjection * Vec4(p, 1);
        // Dividing by a w near zero would throw the point far off, and a negative w would mirror
        // it onto the screen.
        if (clip.w <= 0.01f) return false;
        Vec2 ndc = Vec2(clip) / clip.w;
        float x = float(viewport.x) + (ndc.x * 0.5f + 0.5f) * float(viewport.width);
        float y = float(viewport.y) + (ndc.y * 0.5f + 0.5f) * float(viewport.height);
        out = ImVec2(x, float(drawableHeight) - y);
        return true;
    }
};

// A segment with either end behind the camera is dropped whole, not clipped, so long edges that
// pass the viewer disappear.
void Segment(ImDrawList& list, const Projector& project, const Vec3& a, const Vec3& b, ImU32 colour) {
    ImVec2 pa, pb;
    if (project(a, pa) && project(b, pb)) list.AddLine(pa, pb, colour, 1.5f);
}

// Draws 24 chords of 15 degrees each. u and v must be perpendicular unit vectors, or the outline
// is no longer a circle of the given radius.
void Circle(ImDrawList& list, const Projector& project, const Vec3& centre, const Vec3& u, const Vec3& v, float radius,
            ImU32 colour) {
    constexpr int kSteps = 24;
    for (int i = 0; i < kSteps; ++i) {
        float a0 = float(i) / kSteps * 2 * std::numbers::pi_v<float>;
        float a1 = float(i + 1) / kSteps * 2 * std::numbers::pi_v<float>;
        Segment(list, project, centre + (u * std::cos(a0) + v * std::sin(a0)) * radius,
                centre + (u * std::cos(a1) + v * std::sin(a1)) * radius, colour);
    }
}

// The trigger test comes first, so a trigger is yellow whatever its motion type. Sleeping shapes
// keep their hue and only fade, from alpha 230 to 110.
ImU32 ColourOf(const DebugShape& s) {
    int alpha = s.sleeping ? 110 : 230;
    if (s.trigger) return IM_COL32(255, 220, 40, alpha);
    switch (s.motion) {
        case DebugShape::Motion::Static:
            return IM_COL32(200, 200, 200, alpha);
        case DebugShape::Motion::Kinematic:
            return IM_COL32(80, 160, 255, alpha);
        case DebugShape::Motion::Dynamic:
            return IM_COL32(90, 230, 110, alpha);
    }
    return IM_COL32_WHITE;
}

}  // namespace

// The context has to exist before the IO settings, the style and the two backends are touched.
DeveloperOverlay::DeveloperOverlay(SDL_Window* window, void* glContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing written next to the program
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

// Tears down in reverse order: the backends still use the context while they shut down.
DeveloperOverlay::~DeveloperOverlay() {
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void DeveloperOverlay::OnEvent(const SDL_Event& event) {
    // Key repeats are ignored, or holding F3 would make the overlay flicker on and off.
    if (event.type == SDL_KEYDOWN && !event.key.repeat) {
        if (event.key.keysym.sym == SDLK_F3) _showStats = !_showStats;
        if (event.key.keysym.sym == SDLK_F4) _showPhysics = !_showPhysics;
    }
    if (visible()) ImGui_ImplSDL2_ProcessEvent(&event);
}

// ImGui refreshes its capture flag only when a frame is built, and none is while both overlays are
// hidden. Without the visibility test a stale true could go on swallowing clicks.
bool DeveloperOverlay::capturesMouse() const { return visible() && ImGui::GetIO().WantCaptureMouse; }

void DeveloperOverlay::Draw(const FrameStats& stats, const SceneRenderer::Stats& scene, int uiDrawCalls,
                            const Camera* camera, const PixelRect& viewport, int drawableWidth, int drawableHeight) {
    if (!visible()) return;
    // Both backends must start their frame before ImGui itself does, because they supply its
    // display size and input. The draw data is valid only after Render has closed the frame.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (_showStats) DrawStats(stats, scene, uiDrawCalls, viewport, drawableWidth, drawableHeight);
    if (_showPhysics && camera) DrawPhysics(*camera, viewport, drawableHeight);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DeveloperOverlay::DrawStats(const FrameStats& stats, const SceneRenderer::Stats& scene, int uiDrawCalls,
                                 const PixelRect& viewport, int drawableWidth, int drawableHeight) {
    // ImGui works in window units; the viewport is in drawable pixels.
    const ImGuiIO& io = ImGui::GetIO();
    const float scale = io.DisplayFramebufferScale.y > 0 ? io.DisplayFramebufferScale.y : 1.0f;
    const ImGuiStyle& style = ImGui::GetStyle();
    // Measures a fixed sample text, not the current numbers, so the reserved size does not change
    // from frame to frame as the digits do. Multiplying by the scale gives drawable pixels: 136
    // window units at scale 2 reserve 272.
    ImVec2 widest = ImGui::CalcTextSize("000 fps, 00.00 ms");
    Vec2 readout{(widest.x + style.WindowPadding.x * 2) * scale, (widest.y + style.WindowPadding.y * 2) * scale};
    UISystem* ui = UISystem::Find();
    // The probe asks the UI what lies under a phone screen point. Without a UI system nothing
    // counts as covered, so the first candidate spot is accepted.
    _spot = FrameOverlayPlacement::Choose(drawableHeight, viewport, readout,
                                          [ui](Vec2 p) { return ui && ui->WidgetAt(p); });
    // The spot is chosen in drawable pixels and divided back into window units here. It is applied
    // every frame, so the window follows a resize.
    ImGui::SetNextWindowPos(ImVec2(_spot.position.x / scale, _spot.position.y / scale), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.75f);
    if (!_spot.panel) {
        // Takes no presses: whatever lies under it still gets them.
        ImGui::Begin("##frame readout", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_AlwaysAutoResize |
                         ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
        ImGui::Text("%.0f fps, %.2f ms", stats.recentFps(), stats.recentWorkMs());
        ImGui::End();
        return;
    }
    float width = _spot.width / scale;
    // Equal minimum and maximum widths pin the width, leaving the automatic resize to change only
    // the height as text wraps.
    ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0), ImVec2(width, 1e6f));
    // The window's close button clears the same flag that F3 toggles.
    ImGui::Begin("Frame (F3)", &_showStats,
                 ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);
    ImGui::TextWrapped("%.1f fps, work %.2f ms (average %.2f ms)", stats.recentFps(), stats.recentWorkMs(),
                       stats.averageWorkMs());
    auto history = stats.History();
    // The fixed range of 0 to 33.3 ms keeps the graph comparable over time; automatic scaling
    // would make small jitter look like spikes.
    ImGui::PlotLines("##work", history.data(), int(history.size()), 0, "work ms", 0.0f, 33.3f, ImVec2(-1, 60));
    ImGui::TextWrapped("scene: %d draw calls, %d meshes (%d coarse), %d see-through, %d culled", scene.drawCalls,
                       scene.instances, scene.coarse, scene.seeThrough, scene.culled);
    ImGui::TextWrapped("2D: %d draw calls", uiDrawCalls);
    ImGui::TextWrapped("window %d x %d, screen %d x %d", drawableWidth, drawableHeight, PhoneScreen::kWidth,
                       PhoneScreen::kHeight);
    ImGui::End();
}

void DeveloperOverlay::DrawPhysics(const Camera& camera, const PixelRect& viewport, int drawableHeight) {
    // The background list is drawn behind ImGui's windows, so the statistics stay readable over
    // the shapes.
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    // Only a world the game made: the overlay never adds one.
    Engine* engine = Engine::Current();
    PhysicsWorld* world = engine ? engine->GetSystem<PhysicsWorld>() : nullptr;
    if (!world) {
        list.AddText(ImVec2(float(viewport.x) + 10, 10), IM_COL32_WHITE, "F4: no physics world in this scene");
        return;
    }
    Projector project{camera.projectionMatrix() * camera.viewMatrix(), viewport, drawableHeight};
    for (const DebugShape& s : world->DebugShapes()) {
        ImU32 colour = ColourOf(s);
        // The shape's local axes in world space; the cases below build their outlines from these.
        Vec3 ax = s.rotation * Vec3(1, 0, 0), ay = s.rotation * Vec3(0, 1, 0), az = s.rotation * Vec3(0, 0, 1);
        switch (s.type) {
            case DebugShape::Type::Box: {
                Vec3 h = s.halfExtents;
                Vec3 corner[8];
                // Bits 0, 1 and 2 of the index choose the positive side on x, y and z. Corner 5
                // (binary 101) is +x, -y, +z.
                for (int i = 0; i < 8; ++i)
                    corner[i] =
                        s.position + ax * (i & 1 ? h.x : -h.x) + ay * (i & 2 ? h.y : -h.y) + az * (i & 4 ? h.z : -h.z);
                // Two corners share an edge when their indices differ in one bit. Going only from
                // a clear bit to a set one draws each of the 12 edges once: corner 0 joins 1, 2
                // and 4, while corner 7 starts none.
                for (int i = 0; i < 8; ++i)
                    for (int bit : {1, 2, 4})
                        if (!(i & bit)) Segment(list, project, corner[i], corner[i | bit], colour);
                break;
            }
            case DebugShape::Type::Sphere:
                Circle(list, project, s.position, ax, ay, s.radius, colour);
                Circle(list, project, s.position, ay, az, s.radius, colour);
                Circle(list, project, s.position, az, ax, s.radius, colour);
                break;
            case DebugShape::Type::Capsule: {
                Vec3 axes[3] = {ax, ay, az};
                Vec3 along = axes[std::clamp(s.direction, 0, 2)];
                // The other two axes follow in cyclic order. Direction 1 runs along y, with u = z
                // and v = x.
                Vec3 u = axes[(std::clamp(s.direction, 0, 2) + 1) % 3],
                     v = axes[(std::clamp(s.direction, 0, 2) + 2) % 3];
                // The height includes both round ends, so the cap centres sit half the height
                // minus the radius from the middle: height 2 and radius 0.5 give 0.5. A height
                // below twice the radius gives 0, and both caps share one centre.
                float half = std::max(s.height * 0.5f - s.radius, 0.0f);
                Vec3 top = s.position + along * half, bottom = s.position - along * half;
                Circle(list, project, top, u, v, s.radius, colour);
                Circle(list, project, bottom, u, v, s.radius, colour);
                Circle(list, project, s.position, along, u, s.radius + half, colour);
                for (const Vec3& side : {u, -u, v, -v})
                    Segment(list, project, top + side * s.radius, bottom + side * s.radius, colour);
                break;
            }
            // Only the hull's points are marked; no edges are drawn between them.
            case DebugShape::Type::ConvexHull:
                for (const Vec3& p : s.points) {
                    ImVec2 at;
                    if (project(s.position + s.rotation * p, at)) list.AddCircleFilled(at, 2.0f, colour);
                }
                break;
        }
    }
}

}  // namespace wisp

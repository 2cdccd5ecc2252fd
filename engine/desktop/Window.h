#pragma once
// The desktop window with its OpenGL 3.3 core context (SDL2 + libepoxy). It shows the phone
// screen scaled to fit (see PhoneScreen), is resizable down to the size where the smallest text
// still reads, and goes fullscreen on request.
#include "engine/desktop/PhoneScreen.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace wisp {

struct WindowOptions {
    std::string title = "Wisp Run";
    // 0: the default size for the display. Never below PhoneScreen::MinimumWindowSize.
    int width = 0;
    int height = 0;
    bool vsync = true;
    // Multisampling; the window falls back to none when the driver refuses. Off by default:
    // a software rasteriser pays for every sample.
    int samples = 0;
};

class Window {
public:
    // Null, with the reason in `error`, when there is no display or no OpenGL 3.3 context.
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
    // A display is configured (DISPLAY or WAYLAND_DISPLAY) and SDL can start its video on it.
    static bool DisplayAvailable(std::string& reason);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* handle() const { return _window; }
    void* glContext() const { return _context; }
    uint32_t id() const;

    // Size in window coordinates and in drawable pixels (they differ on high-density screens).
    void Size(int& width, int& height) const;
    void DrawableSize(int& width, int& height) const;
    // The phone screen inside the drawable.
    PixelRect Viewport() const;
    // A mouse position (window coordinates, y down) on the phone screen (y up).
    Vec2 ToPhoneScreen(float windowX, float windowY) const;

    void ToggleFullscreen();
    // Seconds one display refresh lasts (1/60 when unknown).
    double refreshPeriod() const;
    // Shows the frame; waits for the display when vsync works.
    void Swap();

private:
    Window() = default;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _fullscreen = false;
};

}  // namespace wisp

/*
 * Opens an SDL window with an OpenGL 3.3 core context and reports its sizes, viewport and refresh
 * period. Create starts video, settles the size, opens the window, then makes the context and sets
 * the swap interval; if a step fails it returns null with a reason, and the destructor releases
 * whatever was already made. Window sizes are in SDL's window units and drawable sizes in pixels,
 * which can differ on high-density displays, so pointer positions go through ToPhoneScreen.
 */
#include "engine/desktop/Window.h"

#include "engine/log/Log.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace wisp {
namespace {

SDL_Window* OpenWindow(const WindowOptions& o, int width, int height, int samples) {
    // SDL reads these attributes when the window and context are created, so they must be set
    // first. Each attempt sets them all again, which lets a retry with 0 samples undo the
    // multisampling request.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 1 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 1 ? samples : 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN;
    return SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
}

}  // namespace

bool Window::DisplayAvailable(std::string& reason) {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // One non-empty variable is enough; one that is set but empty counts as missing.
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        reason = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return false;
    }
    // On success video is left running. SDL counts these starts, so the one in Create merely adds
    // to the count.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        reason = std::string("the display cannot be opened: ") + SDL_GetError();
        return false;
    }
    return true;
}

// SDL's video stays up once started, for the life of the process: shutting it down unloads
// the GL driver and drops the display connection, which a later window would open again
// (tests open many), and leaves the driver's one-time allocations orphaned.
std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return nullptr;
    }
    int width = options.width, height = options.height;
    // If either side is missing both are replaced, so a lone width or height has no effect.
    if (width <= 0 || height <= 0) {
        SDL_Rect usable{0, 0, 0, 0};
        // When the usable area cannot be read, DefaultWindowSize is given zeros.
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 0, 0};
        PhoneScreen::DefaultWindowSize(usable.w, usable.h, width, height);
    }
    std::unique_ptr<Window> w(new Window());
    w->_window = OpenWindow(options, width, height, options.samples);
    // A display may offer no multisampled format, so a failed window is tried once more without
    // it.
    if (!w->_window && options.samples > 1) w->_window = OpenWindow(options, width, height, 0);
    if (!w->_window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // Smaller, the phone screen's smallest text would no longer read.
    int minWidth = 0, minHeight = 0;
    PhoneScreen::MinimumWindowSize(minWidth, minHeight);
    SDL_SetWindowMinimumSize(w->_window, minWidth, minHeight);
    w->_context = SDL_GL_CreateContext(w->_window);
    if (!w->_context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;  // the destructor closes the window
    }
    // The swap interval and glGetString below act on the current context.
    SDL_GL_MakeCurrent(w->_window, w->_context);
    // True only when vsync was asked for and the driver accepted it, so the log tells what really
    // happens.
    bool vsync = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    Log::Info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + (vsync ? ", vsync" : ", no vsync"));
    return w;
}

Window::~Window() {
    // The context goes before the window it was made for; either may be null after a failed
    // Create.
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
}

uint32_t Window::id() const { return SDL_GetWindowID(_window); }

void Window::Size(int& width, int& height) const { SDL_GetWindowSize(_window, &width, &height); }

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(_window, &width, &height); }

PixelRect Window::Viewport() const {
    int w = 0, h = 0;
    DrawableSize(w, h);
    return PhoneScreen::Fit(w, h);
}

Vec2 Window::ToPhoneScreen(float windowX, float windowY) const {
    int ww = 1, wh = 1, dw = 1, dh = 1;
    Size(ww, wh);
    DrawableSize(dw, dh);
    // Scales window units to pixels: in a 400 wide window with an 800 pixel drawable, x = 100
    // becomes 200. The lower bound of 1 avoids dividing by a zero size.
    Vec2 drawable{windowX * float(dw) / float(std::max(ww, 1)), windowY * float(dh) / float(std::max(wh, 1))};
    return PhoneScreen::FromDrawable(drawable, PhoneScreen::Fit(dw, dh), dh);
}

void Window::ToggleFullscreen() {
    // Flipped first because the call below needs the new state, and flipped back if SDL refuses,
    // so the flag keeps matching the window.
    _fullscreen = !_fullscreen;
    if (SDL_SetWindowFullscreen(_window, _fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("fullscreen switch failed: ") + SDL_GetError());
        _fullscreen = !_fullscreen;
    }
}

double Window::refreshPeriod() const {
    SDL_DisplayMode mode;
    int display = SDL_GetWindowDisplayIndex(_window);
    // SDL reports a rate of 0 when it does not know it; that and failed queries fall back to 60
    // Hz.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return 1.0 / mode.refresh_rate;
    return 1.0 / 60.0;
}

// With vsync on this may wait for the display's refresh, so it can set the pace of the caller's
// loop.
void Window::Swap() { SDL_GL_SwapWindow(_window); }

}  // namespace wisp

#if defined(__SANITIZE_ADDRESS__)
// libdbus, which SDL's video starts, keeps one buffer it never frees; leak checks of sanitizer
// builds should report our leaks, not that one.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
#endif

#pragma once
// The page's canvas with its WebGL 2 context. The canvas fills the browser window (the page's
// style does that); its drawing buffer follows the window's CSS size times the device pixel
// ratio (at most kMostPixelRatio), and the phone screen is fitted into it as into a desktop window.
#include "engine/desktop/PhoneScreen.h"

#include <memory>
#include <string>

namespace wisp {

class Canvas {
public:
    // Drawing-buffer pixels per CSS pixel at the most, whatever the device's ratio.
    static constexpr double kMostPixelRatio = 2.0;

    // Null, with the reason, when the browser gives no WebGL 2 context.
    static std::unique_ptr<Canvas> Create(const char* selector, std::string& error);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    const char* selector() const { return _selector.c_str(); }
    // Sizes the drawing buffer to the canvas's CSS size at the device pixel ratio.
    void FollowPageSize();
    void DrawableSize(int& width, int& height) const;
    // Drawing buffer pixels to a CSS pixel (the device pixel ratio, as rounded).
    double pixelRatio() const { return double(_width) / _cssWidth; }
    // A point in CSS pixels from the canvas's top left, on the phone screen (y up).
    Vec2 ToPhoneScreen(float cssX, float cssY) const;
    // The other way: a phone screen point in CSS pixels from the canvas's top left.
    Vec2 FromPhoneScreen(Vec2 point) const;

private:
    Canvas() = default;
    std::string _selector;
    int _context = 0;
    int _width = 1, _height = 1;  // drawing buffer
    double _cssWidth = 1, _cssHeight = 1;
};

}  // namespace wisp

#pragma once
// A 540 x 1170 window (half a phone screen) on the test display, a headless engine on a virtual
// clock drawing into it, and pixel reads of the frame just drawn.
#include "support/TestDisplay.h"

#include "engine/core/Engine.h"
#include "engine/desktop/DesktopRenderSystem.h"
#include "engine/desktop/Window.h"
#include "engine/render/Color.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class WindowFixture : public testing::Test {
protected:
    void SetUp() override {
        WISP_REQUIRE_DISPLAY();
        wisp::WindowOptions options;
        options.width = 540;
        options.height = 1170;
        options.vsync = false;
        options.samples = 0;  // exact pixels
        std::string error;
        window = wisp::Window::Create(options, error);
        ASSERT_TRUE(window) << error;
        engine = std::make_unique<wisp::Engine>();
        auto system = wisp::DesktopRenderSystem::Create(*window, error);
        ASSERT_TRUE(system) << error;
        render = engine->AddSystem(std::move(system));
    }
    void TearDown() override;

    // The kit and the game scene, run until Home is built, with its preferences in a fresh
    // folder. The banner stays off: the local ad network writes its texts anew every frame.
    void StartGame();

    // A drawable pixel (x right, y up from the bottom) of the frame drawn last, before it is shown.
    wisp::Color Pixel(int x, int y) const;
    // How many pixels of the box [x0, x1) × [y0, y1) satisfy `test`.
    template <class F>
    int Count(int x0, int y0, int x1, int y1, F test) const {
        int n = 0;
        for (const wisp::Color& c : Region(x0, y0, x1, y1)) n += test(c) ? 1 : 0;
        return n;
    }
    std::vector<wisp::Color> Region(int x0, int y0, int x1, int y1) const;

    std::unique_ptr<wisp::Window> window;
    std::unique_ptr<wisp::Engine> engine;
    wisp::DesktopRenderSystem* render = nullptr;

private:
    std::string _gameFolder;
};

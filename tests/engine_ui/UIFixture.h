#pragma once
// A 1080 x 2340 screen with one canvas in pixel units, and helpers to place widgets and click.
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

class UIFixture : public testing::Test {
protected:
    void SetUp() override {
        wisp::Device::Get().SetScreenSize(1080, 2340);
        canvasEntity = wisp::Entity::Create("Canvas");
        canvasEntity->AddComponent<wisp::RectTransform>();
        canvas = canvasEntity->AddComponent<wisp::Canvas>();
    }

    // An element with its lower-left corner at `min` and the given size, in canvas units.
    static wisp::RectTransform* Place(wisp::Entity* e, wisp::Vec2 min, wisp::Vec2 size) {
        auto* rt = e->GetComponent<wisp::RectTransform>();
        if (!rt) rt = e->AddComponent<wisp::RectTransform>();
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->anchoredPosition = min;
        rt->sizeDelta = size;
        return rt;
    }
    template <class W>
    W* Add(const char* name, wisp::Vec2 min, wisp::Vec2 size, wisp::Entity* parent = nullptr) {
        wisp::Entity* e = wisp::Entity::Create(name, parent ? parent : canvasEntity);
        Place(e, min, size);
        return e->AddComponent<W>();
    }
    void Click(float x, float y) {
        wisp::InputSystem::InjectClick(x, y);
        engine.Step();
    }

    wisp::Engine engine;
    wisp::Entity* canvasEntity = nullptr;
    wisp::Canvas* canvas = nullptr;
};

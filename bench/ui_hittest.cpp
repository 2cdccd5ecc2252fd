// Pointer hits on a screen of 300 buttons (30 rows of 10, each with an image and a text label).
// WidgetAt: one hit test on the frame's layout, searching from the top down to the bottom-most
// button. ClickFrame: a whole headless engine frame in which a click reaches a button: nothing
// was drawn, so the press lays the UI out first. DrawnClickFrame: the same with the draw list
// built every frame, as the desktop player does; the press then reuses the drawn layout, and the
// difference to DrawnFrame (no click) is what the click costs. DrawList: layout plus the list.
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace wisp;

namespace {

constexpr int kRows = 30;
constexpr int kColumns = 10;

struct Screen {
    Engine engine;
    Button* first = nullptr; // bottom-left, first in draw order: the longest search
    int clicks = 0;

    Screen() {
        Device::Get().SetScreenSize(1080, 2340);
        Entity* root = Entity::Create("Canvas");
        root->AddComponent<RectTransform>();
        root->AddComponent<Canvas>();
        auto* scaler = root->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = UIScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1248, 2688};
        for (int r = 0; r < kRows; ++r) {
            Entity* row = Entity::Create("row", root);
            auto* rowRect = row->AddComponent<RectTransform>();
            rowRect->anchorMin = {0, float(r) / kRows};
            rowRect->anchorMax = {1, float(r + 1) / kRows};
            rowRect->sizeDelta = {0, 0};
            for (int c = 0; c < kColumns; ++c) {
                Entity* e = Entity::Create("button", row);
                auto* rt = e->AddComponent<RectTransform>();
                rt->anchorMin = {float(c) / kColumns, 0};
                rt->anchorMax = {float(c + 1) / kColumns, 1};
                rt->sizeDelta = {-4, -4};
                e->AddComponent<Image>();
                auto* button = e->AddComponent<Button>();
                button->onClick.Add([this] { ++clicks; });
                if (!first) first = button;
                Entity* label = Entity::Create("label", e);
                auto* lr = label->AddComponent<RectTransform>();
                lr->anchorMin = {0, 0};
                lr->anchorMax = {1, 1};
                lr->sizeDelta = {0, 0};
                label->AddComponent<Text>()->text = "Button";
            }
        }
        engine.Step();
    }
};

void BM_WidgetAt(benchmark::State& state) {
    Screen screen;
    UISystem& ui = UISystem::Get();
    const Vec2 point{20, 20};
    if (ui.WidgetAt(point) != screen.first) std::abort();
    for (auto _ : state) benchmark::DoNotOptimize(ui.WidgetAt(point));
}
BENCHMARK(BM_WidgetAt);

void BM_ClickFrame(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        InputSystem::InjectClick(20, 20);
        screen.engine.Step();
    }
    if (screen.clicks != int(state.iterations())) std::abort();
}
BENCHMARK(BM_ClickFrame);

void BM_DrawnClickFrame(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        InputSystem::InjectClick(20, 20);
        screen.engine.Step();
        benchmark::DoNotOptimize(UISystem::Get().BuildDrawList().size());
    }
    if (screen.clicks != int(state.iterations())) std::abort();
}
BENCHMARK(BM_DrawnClickFrame);

void BM_DrawnFrame(benchmark::State& state) {
    Screen screen;
    for (auto _ : state) {
        screen.engine.Step();
        benchmark::DoNotOptimize(UISystem::Get().BuildDrawList().size());
    }
}
BENCHMARK(BM_DrawnFrame);

void BM_DrawList(benchmark::State& state) {
    Screen screen;
    UISystem& ui = UISystem::Get();
    for (auto _ : state) benchmark::DoNotOptimize(ui.BuildDrawList().size());
}
BENCHMARK(BM_DrawList);

} // namespace

BENCHMARK_MAIN();

#include "TestHooks.h"

#include "engine/core/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/desktop/AdOverlayView.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/web/Canvas.h"
#include "engine/web/WebRenderSystem.h"
#include "game/characters/Character.h"
#include "game/characters/Player.h"
#include "kit/core/KSManager.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <numbers>

using namespace wisp;

namespace {

const FrameStats* g_stats = nullptr;
const Canvas* g_canvas = nullptr;
const WebRenderSystem* g_render = nullptr;

// "Root/Child/Grandchild": an active UI element of the scene; null when there is none.
const RectTransform* Element(const char* path) {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    std::string text(path);
    size_t slash = text.find('/');
    std::string root = text.substr(0, slash);
    for (Entity* e : engine->roots()) {
        if (e->name() != root) continue;
        Entity* found = slash == std::string::npos ? e : e->Find(text.substr(slash + 1));
        if (found && found->activeInHierarchy())
            if (auto* rect = found->GetComponent<RectTransform>()) return rect;
    }
    return nullptr;
}

// The middle of the element in the page's CSS pixels; NaN without it.
double ElementCenter(const char* path, bool y) {
    const RectTransform* rect = Element(path);
    if (!rect || !g_canvas) return std::nan("");
    Vec2 at = g_canvas->FromPhoneScreen(rect->ScreenRect().center());
    return y ? at.y : at.x;
}

}  // namespace

void TestHooks::Watch(const FrameStats* stats, const Canvas* canvas, const WebRenderSystem* render) {
    g_stats = stats;
    g_canvas = canvas;
    g_render = render;
}

extern "C" {

EMSCRIPTEN_KEEPALIVE int wisp_frames() { return g_stats ? int(g_stats->frames()) : 0; }

EMSCRIPTEN_KEEPALIVE double wisp_average_work_ms() { return g_stats ? g_stats->averageWorkMs() : 0; }

EMSCRIPTEN_KEEPALIVE double wisp_average_interval_ms() { return g_stats ? g_stats->averageIntervalMs() : 0; }

// The drawing buffer pixels the 3D scene had in the last frame.
EMSCRIPTEN_KEEPALIVE int wisp_scene_width() { return g_render ? g_render->sceneSize().width : 0; }
EMSCRIPTEN_KEEPALIVE int wisp_scene_height() { return g_render ? g_render->sceneSize().height : 0; }

// 1 while the local ad network shows its banner (a loaded ad, not only the strip behind it).
EMSCRIPTEN_KEEPALIVE int wisp_banner_shown() {
    LocalAdNetwork* ads = AdOverlayView::Network();
    return ads && ads->overlay().banner ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE double wisp_element_x(const char* path) { return ElementCenter(path, false); }
EMSCRIPTEN_KEEPALIVE double wisp_element_y(const char* path) { return ElementCenter(path, true); }

// Launches counted by the kit, this one included; -1 before the kit is up.
EMSCRIPTEN_KEEPALIVE int wisp_launch_count() {
    return KSManager::instance ? KSManager::instance->GetPlayerLaunchCount() : -1;
}

// The player's runner's heading in degrees about the vertical (0 along +z); NaN without one.
EMSCRIPTEN_KEEPALIVE double wisp_player_heading() {
    Engine* engine = Engine::Current();
    Player* player = engine ? engine->FindObjectOfType<Player>() : nullptr;
    if (!player || !player->character) return std::nan("");
    Vec3 forward = player->character->transform().forward();
    return std::atan2(double(forward.x), double(forward.z)) * 180.0 / std::numbers::pi;
}
}

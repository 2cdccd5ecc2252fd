#pragma once
// The in-run panel of special levels: a stopwatch (RUN), a wall counter (DESTROY) or a
// 30-second countdown ending in the map's scripted attack (SAVE), with the stored best.
#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menus/AMenu.h"
#include "game/run/SpecialMapType.h"

#include <optional>
#include <string>
#include <vector>

class MenuSpecialMapRecord : public AMenu {
public:
    WISP_TYPE(MenuSpecialMapRecord, AMenu)

    static constexpr float SAVE_TIME = 30.0f;
    static constexpr float HIGHLIGHT_SCALE = 1.4f;

    wisp::Ref<wisp::Text> tCurrentScore;
    wisp::Ref<wisp::Text> tBestScore;
    wisp::Ref<wisp::Image> iType;
    std::vector<wisp::AssetRef<wisp::Sprite>> sType;
    float timer = 0;
    bool isCounting = true;

    void Display() override;
    void Update() override;

    void AddDestroyedWallCount();
    void SetRecord();
    // Seconds as "mm:ss:hh".
    static std::string GetBestScoreText(float score);

private:
    SpecialMapType Kind() const;
    std::string Best() const;
    void Highlight();

    std::optional<wisp::Vec3> _bestRestScale;
};

/*
 * Runs the special level panel around one number, `timer`, whose meaning depends on the map:
 * seconds elapsed for RUN, walls broken for DESTROY, seconds left otherwise. Display resets it,
 * Update moves the two clocks, walls add to it through AddDestroyedWallCount, and SetRecord stops
 * counting and stores a better result. The switches treat every kind other than RUN and DESTROY as
 * the countdown.
 */
#include "game/menus/MenuSpecialMapRecord.h"
#include "engine/content/Reflection.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/animation/CharacterAnimator.h"
#include "game/characters/Character.h"
#include "game/characters/Player.h"
#include "game/menus/KitServices.h"
#include "game/progression/DataManager.h"
#include "game/run/Game.h"
#include "game/run/Map.h"
#include "game/run/Trace.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace wisp;

namespace {
std::string Integer(float value) { return std::to_string(int(value)); }
}  // namespace

// Splits by truncation: 75.5 is 1 minute and 15.5 seconds, so "01:15:50". Negative input reads as
// zero, which matters for a countdown that has just passed its end.
std::string MenuSpecialMapRecord::GetBestScoreText(float score) {
    score = std::max(score, 0.0f);
    const int minutes = int(score / 60);
    const float rest = score - float(minutes) * 60;
    // The limit keeps rounding from ever showing 60 seconds.
    const int seconds = std::min(int(rest), 59);
    // Hundredths of the fraction, truncated; a tiny bias keeps 75.5 from reading 49.
    const int hundredths = std::clamp(int((rest - float(seconds)) * 100 + 0.001f), 0, 99);
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", minutes, seconds, hundredths);
    return text;
}

// NONE when there is no game or map.
SpecialMapType MenuSpecialMapRecord::Kind() const {
    const Map* map = GAME ? GAME->map() : nullptr;
    return map ? map->specialMapType : SpecialMapType::NONE;
}

std::string MenuSpecialMapRecord::Best() const { return kit::Text("BEST") + ": "; }

void MenuSpecialMapRecord::Display() {
    AMenu::Display();
    timer = 0;
    const int id = GAME->specialLevelId();
    // A record of 0 or less is shown as a placeholder.
    const float r = DATAMANAGER->GetSpecialMapRecord(id);
    const SpecialMapType kind = Kind();
    switch (kind) {
        case SpecialMapType::RUN:
            tBestScore->text = Best() + (r > 0 ? GetBestScoreText(r) : "--:--:--");
            tCurrentScore->text = "00:00:00";
            break;
        case SpecialMapType::DESTROY:
            tBestScore->text = r > 0 ? Best() + Integer(r) : "BEST: -";
            tCurrentScore->text = "0";
            break;
        default: {
            Map* map = GAME->map();
            // The level opens on the map's own camera with the runner held still; the callback
            // below ends both after one second.
            if (map && map->camAnim) map->camAnim->SetActive(true);
            Ref<Character> runner = PLAYER ? PLAYER->character : Ref<Character>();
            if (runner) runner->SetIsMoving(false);
            // The level may be rebuilt before this fires; then there is nothing left to release.
            Ref<Map> level(map);
            InvokeCallback(1.0f, [level, runner] {
                if (!level) return;
                if (level->camAnim) level->camAnim->SetActive(false);
                if (runner) runner->SetIsMoving(true);
            });
            tBestScore->text = Best() + (r > 0 ? GetBestScoreText(r) : "00:00:00");
            timer = SAVE_TIME;
            tCurrentScore->text = GetBestScoreText(timer);
            break;
        }
    }
    // The icon list is indexed by the numeric value of SpecialMapType, so its order must follow
    // that enum. A kind outside the list leaves the icon as it was.
    const int k = int(kind);
    if (iType && k >= 0 && k < int(sType.size())) iType->sprite = sType[size_t(k)];
    isCounting = true;
}

void MenuSpecialMapRecord::Update() {
    // The clock stops while a full-screen ad covers the run.
    if (!isCounting || !GAME || GAME->state() != States::Playing || IsInterstitialOrRewardedVisible()) return;
    switch (Kind()) {
        case SpecialMapType::RUN:
            timer += Time::deltaTime();
            tCurrentScore->text = GetBestScoreText(timer);
            break;
        // Walls move this counter, not time.
        case SpecialMapType::DESTROY:
            break;
        default: {
            timer -= Time::deltaTime();
            tCurrentScore->text = GetBestScoreText(timer);
            if (timer > 0) break;
            // Stops the countdown for good, so the attack below is started once. The text is then
            // set to zeros by hand, as the timer usually ends slightly below 0.
            isCounting = false;
            tCurrentScore->text = "00:00:00";
            Trace::Event("save_attack", {{"special", GAME->specialLevelId()}});
            Map* map = GAME->map();
            if (map && map->characterAnimator) map->characterAnimator->Attack();
            if (map && map->camAnim) map->camAnim->SetActive(true);
            break;
        }
    }
}

void MenuSpecialMapRecord::AddDestroyedWallCount() {
    // Here the timer is a plain count, so the third wall shows "3".
    timer += 1;
    tCurrentScore->text = Integer(timer);
}

void MenuSpecialMapRecord::SetRecord() {
    isCounting = false;
    const int id = GAME->specialLevelId();
    const float r = DATAMANAGER->GetSpecialMapRecord(id);
    const SpecialMapType kind = Kind();
    // A lower time is better for RUN, a higher value for the other two: a RUN of 42 beats a record
    // of 45, while 42 walls do not beat 45.
    const bool improved = (kind == SpecialMapType::RUN && timer < r) ||
                          (kind == SpecialMapType::DESTROY && timer > r) || (kind == SpecialMapType::SAVE && timer > r);
    // The first result on a map is stored even when it beats nothing; a RUN time could never be
    // below an unset record of 0.
    if (DATAMANAGER->IsRecordSet(id) && !improved) return;
    tBestScore->text = Best() + (kind == SpecialMapType::DESTROY ? Integer(timer) : GetBestScoreText(timer));
    Highlight();
    DATAMANAGER->SetSpecialMapRecord(id, timer);
    Trace::Event("record", {{"special", id}, {"value", timer}});
}

// The resting scale is taken once: a highlight cut short by another never becomes the rest.
void MenuSpecialMapRecord::Highlight() {
    Transform& node = tBestScore->transform();
    // Stops a highlight still in progress, so two tweens do not pull on the same scale.
    Tween::Kill(&node);
    if (!_bestRestScale) _bestRestScale = node.localScale();
    const Vec3 rest = *_bestRestScale;
    // Grows to 1.4 times the resting scale over 1.5 seconds, then returns in 0.2.
    Tween::Scale(node, rest * HIGHLIGHT_SCALE, 1.5f).OnComplete([&node, rest] { Tween::Scale(node, rest, 0.2f); });
}

WISP_FIELDS(MenuSpecialMapRecord, tCurrentScore, tBestScore, iType, sType)

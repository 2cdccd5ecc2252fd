#include "game/autopilot/Autopilot.h"

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/sdk/LocalAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/bonuses/BonusActivation.h"
#include "game/bonuses/Bonuses.h"
#include "game/characters/Character.h"
#include "game/characters/Player.h"
#include "game/menus/MenuHome.h"
#include "game/menus/MenuLose.h"
#include "game/menus/MenuRewardLevel.h"
#include "game/menus/MenuWin.h"
#include "game/run/Game.h"
#include "game/run/Map.h"
#include "game/run/RacingLine.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace wisp;

namespace {

// Heading on the ground plane, degrees; a positive turn of the runner raises it.
float HeadingOf(Vec3 direction) { return glm::degrees(std::atan2(direction.x, direction.z)); }

float Wrap180(float degrees) {
    degrees = std::fmod(degrees + 180.0f, 360.0f);
    if (degrees < 0) degrees += 360.0f;
    return degrees - 180.0f;
}

float GroundDistance2(Vec3 a, Vec3 b) {
    Vec2 d{a.x - b.x, a.z - b.z};
    return glm::dot(d, d);
}

bool Visible(const Button* button) {
    if (!button || !button->IsInteractable()) return false;
    auto* rect = button->entity().GetComponent<RectTransform>();
    // A button scaling in (the win screen's next) is tapped once it has its full size.
    return rect && button->transform().localScale().x >= 0.9f && rect->ScreenRect().width() > 0;
}

}  // namespace

void Autopilot::BeforeFrame() {
    if (_cooldown > 0) --_cooldown;
    Game* game = KSBehaviour::GAME.Get();
    // Counted under the ads too: an ad watched for a bonus belongs to the same visit.
    if (game && game->state() == States::Home) {
        // A new visit to the home screen brings a new offer.
        if (Time::frameCount() != _lastHomeFrame + 1) {
            _bonusWatched = false;
            _offerWait = 0;
        }
        _lastHomeFrame = Time::frameCount();
        ++_offerWait;
    }
    if (_frame++ % AD_LOOK_INTERVAL == 0) _adOnScreen = CloseAds();
    if (_adOnScreen || !game) return;
    if (game->state() != States::Playing || _mode == Mode::Idle) Release();
    if (game->state() == States::Playing) {
        if (_mode == Mode::Idle) return;
        Character* runner = KSBehaviour::PLAYER ? KSBehaviour::PLAYER->character.Get() : nullptr;
        Map* map = game->map();
        const RacingLine* line = map ? map->GetComponent<RacingLine>() : nullptr;
        if (runner && line && line->Count() > 1) Steer(*runner, *line);
        return;
    }
    TapButtons();
}

bool Autopilot::CloseAds() {
    auto* ads = dynamic_cast<LocalAdNetwork*>(&AdNetwork::Get());
    if (!ads) return false;
    AdOverlay overlay = ads->overlay();
    if (overlay.consentForm) {
        InputSystem::InjectConsentAnswer(false);  // test sessions share nothing personal
        return true;
    }
    if (!overlay.fullScreen) {
        _adLooks = 0;
        return false;
    }
    Release();
    if (overlay.format == AdFormat::Rewarded && KSBehaviour::GAME && KSBehaviour::GAME->state() == States::Home)
        _bonusWatched = true;
    // A rewarded ad is only ever watched for its reward: it stays until that is earned, or
    // until a player would give up on it.
    const bool watching = overlay.format == AdFormat::Rewarded && !overlay.rewardEarned &&
                          ++_adLooks * AD_LOOK_INTERVAL < REWARD_PATIENCE;
    if (overlay.closeButtonVisible && !watching) InputSystem::InjectAdClose();
    return true;  // the game waits behind the ad
}

void Autopilot::TapButtons() {
    if (_cooldown > 0) return;
    Game& game = *KSBehaviour::GAME;
    switch (game.state()) {
        case States::Home:
            if (Tap(game.menuHome->bPlay.Get())) return;
            if (Bonuses* offer = game.menuHome->bonuses.Get()) {
                if (Visible(offer->bPlay.Get())) {  // shows once a bonus is obtained
                    NoteBonusesHad(*offer);
                    Tap(offer->bPlay.Get());
                    return;
                }
                // One ad per visit: one that grants nothing leaves the offer to be declined. The
                // bonuses wait for a rewarded ad to be ready: that is given a moment.
                if (takeBonusOffers && !_bonusWatched && _offerWait < OFFER_PATIENCE && TakeBonus(*offer)) return;
                Tap(offer->bNo.Get());
            }
            return;
        case States::Lose: Tap(game.menuLose->bRetry.Get()); return;
        case States::Win: {
            MenuRewardLevel* special = game.menuWin->menuRewardLevel.Get();
            if (special && special->entity().activeInHierarchy()) {
                Tap(takeSpecialOffers ? special->bUnlock.Get() : special->bClose.Get());
                return;
            }
            Tap(game.menuWin->bNext.Get());
            return;
        }
        default: return;
    }
}

namespace {
// Calls `f(button, bonus)` for each bonus on offer.
template <typename F>
void ForEachOffered(const Bonuses& offer, F&& f) {
    for (int index : offer.bonusIndexes) {
        if (index < 0 || size_t(index) >= offer.buttons().size() || !offer.buttons()[size_t(index)]) continue;
        const Button& button = *offer.buttons()[size_t(index)];
        if (const auto* info = button.GetComponent<BonusActivation>()) f(button, info->bonus);
    }
}
}  // namespace

bool Autopilot::TakeBonus(const Bonuses& offer) {
    bool wanted = false, tapped = false;
    ForEachOffered(offer, [&](const Button& button, Bonus bonus) {
        if (_bonusesHad[size_t(bonus)]) return;
        wanted = true;
        tapped = tapped || Tap(&button);
    });
    return wanted;
}

void Autopilot::NoteBonusesHad(const Bonuses& offer) {
    ForEachOffered(offer, [&](const Button&, Bonus bonus) {
        if (KSBehaviour::GAME->bonusManager->GetBonus(bonus)) _bonusesHad[size_t(bonus)] = true;
    });
}

bool Autopilot::Tap(const Button* button) {
    if (!Visible(button)) return false;
    Vec2 at = button->entity().GetComponent<RectTransform>()->ScreenRect().center();
    InputSystem::InjectClick(at.x, at.y);
    _cooldown = TAP_COOLDOWN;
    return true;
}

void Autopilot::Steer(Character& runner, const RacingLine& line) {
    if (&line != _line) {
        _line = &line;
        _points.resize(line.Count());
        for (size_t i = 0; i < _points.size(); ++i) _points[i] = line.WorldPoint(i);
        _progress = 0;
    }
    const Vec3 position = runner.transform().position();
    // The runner only goes forward along the line: look for the nearest point a little ahead
    // of the last one passed, never behind it, so a track that doubles back is not cut short.
    const size_t count = _points.size();
    size_t last = std::min(count - 1, _progress + 12);
    float best = std::numeric_limits<float>::max();
    for (size_t i = _progress; i <= last; ++i) {
        float d = GroundDistance2(_points[i], position);
        if (d < best) {
            best = d;
            _progress = i;
        }
    }
    // From the runner's foot on the segment after that point, walk LOOK_AHEAD along the line.
    size_t i = _progress;
    Vec3 at = _points[i];
    if (i + 1 < count) {
        Vec3 a = at, ab = _points[i + 1] - at;
        float len2 = ab.x * ab.x + ab.z * ab.z;
        float t = len2 > 0 ? std::clamp(((position.x - a.x) * ab.x + (position.z - a.z) * ab.z) / len2, 0.0f, 1.0f) : 0;
        at = a + ab * t;
    }
    float remaining = LOOK_AHEAD;
    for (; i + 1 < count; ++i) {
        float step = std::sqrt(GroundDistance2(_points[i + 1], at));
        if (step >= remaining) {
            at += (_points[i + 1] - at) * (remaining / step);
            break;
        }
        remaining -= step;
        at = _points[i + 1];
    }
    Vec3 toTarget = at - position;
    if (toTarget.x * toTarget.x + toTarget.z * toTarget.z < 1e-6f) return;
    Vec3 facing = runner.PendingRotation() * math::Forward();
    float turn = std::clamp(Wrap180(HeadingOf(toTarget) - HeadingOf(facing)), -MAX_TURN_PER_FRAME, MAX_TURN_PER_FRAME);
    float pixels = turn / Player::TURN_SENSIVITY;

    const Vec2 screen = Input::screenSize();
    const Vec2 middle = screen * 0.5f;
    if (!_dragging) {
        InputSystem::InjectPointerDown(middle.x, middle.y);
        _pointer = middle;
        _dragging = true;
    }
    if (std::abs(pixels) < 0.5f) return;
    // Out of room on the screen: lift the finger and put it down again in the middle.
    if (_pointer.x + pixels < screen.x * 0.05f || _pointer.x + pixels > screen.x * 0.95f) {
        InputSystem::InjectPointerUp(_pointer.x, _pointer.y);
        InputSystem::InjectPointerDown(middle.x, middle.y);
        _pointer = middle;
    }
    _pointer.x += pixels;
    InputSystem::InjectPointerMove(_pointer.x, _pointer.y);
}

void Autopilot::Release() {
    if (!_dragging) return;
    InputSystem::InjectPointerUp(_pointer.x, _pointer.y);
    _dragging = false;
}

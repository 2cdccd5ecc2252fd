#pragma once
// A built-in player. Before each frame it looks at the game as a player would and feeds the
// engine's input the same gestures a finger makes: taps on the screens' buttons where they
// are drawn, and during a run one long horizontal drag that steers the runner toward a point
// ahead on the level's racing line. Ads are closed once their close button shows (rewarded
// ones once their reward is earned, or after a long wait), and the ads' consent form is declined.
#include "engine/math/Math.h"
#include "game/bonuses/BonusManager.h"

#include <array>
#include <cstddef>
#include <vector>

namespace wisp {
class Button;
}
class Bonuses;
class Character;
class RacingLine;

class Autopilot {
public:
    enum class Mode {
        Steer,  // plays to win
        Idle,   // taps the same buttons but never steers
    };
    // Distance along the racing line to the point steered at, world units.
    static constexpr float LOOK_AHEAD = 1.6f;
    // Largest turn asked of one frame's drag, degrees.
    static constexpr float MAX_TURN_PER_FRAME = 12.0f;
    // Frames between two taps, so one press is handled before the next.
    static constexpr int TAP_COOLDOWN = 12;
    // Frames between two looks at the ads on screen, as a player's reaction time.
    static constexpr int AD_LOOK_INTERVAL = 6;
    // Frames on the home screen it waits for an offered bonus to become available before
    // declining the offer.
    static constexpr int OFFER_PATIENCE = 300;
    // Frames it watches a rewarded ad for its reward before closing it without.
    static constexpr int REWARD_PATIENCE = 60 * 60;

    explicit Autopilot(Mode mode = Mode::Steer) : _mode(mode) {}

    // Accept the special level offer on the win screen (otherwise decline it).
    bool takeSpecialOffers = false;
    // Take a bonus the home screen offers, watching its ad, when it is one this autopilot has
    // not had yet (otherwise decline the offer): over many runs it tries each bonus once.
    bool takeBonusOffers = false;

    // Injects this coming frame's input; call before each frame.
    void BeforeFrame();

    Mode mode() const { return _mode; }

private:
    bool CloseAds();
    void TapButtons();
    // Taps an offered bonus not had yet, once it can be tapped; false when none is offered.
    bool TakeBonus(const Bonuses& offer);
    void NoteBonusesHad(const Bonuses& offer);
    bool Tap(const wisp::Button* button);
    void Steer(Character& runner, const RacingLine& line);
    void Release();

    Mode _mode;
    int _cooldown = 0;
    int _frame = 0;
    bool _adOnScreen = false;
    int _adLooks = 0;  // looks at the full-screen ad on screen since it showed
    bool _dragging = false;
    wisp::Vec2 _pointer{0};
    // The racing line in world points, taken when a new line shows up, and the index of the
    // point the runner last passed.
    const RacingLine* _line = nullptr;
    std::vector<wisp::Vec3> _points;
    size_t _progress = 0;
    bool _bonusWatched = false;  // a rewarded ad was shown on this visit to the home screen
    int _offerWait = 0;
    int _lastHomeFrame = -2;
    std::array<bool, size_t(Bonus::Count)> _bonusesHad{};
};

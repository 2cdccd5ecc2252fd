#pragma once
// What the local ad network has on screen, for the desktop player to draw. Rectangles are in
// normalised screen coordinates: (0, 0) bottom left, (1, 1) top right.
#include "engine/sdk/AdTypes.h"

#include <glm/vec2.hpp>
#include <string>

namespace wisp {

struct NormalisedRect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(glm::vec2 point) const {
        return point.x >= x && point.x <= x + width && point.y >= y && point.y <= y + height;
    }
};

struct AdOverlay {
    // A full-screen ad covering the game.
    bool fullScreen = false;
    AdFormat format = AdFormat::Interstitial;
    std::string title;
    std::string networkName;
    // Real seconds until the close button appears; 0 once it is there.
    float closeCountdown = 0;
    bool closeButtonVisible = false;
    NormalisedRect closeButton{0.86f, 0.90f, 0.10f, 0.06f};
    // Rewarded ads: real seconds still to watch for the reward; 0 once earned; and the line
    // that says so ("Reward in 3 s", "Reward earned!") in the app's language.
    float rewardCountdown = 0;
    bool rewardEarned = false;
    std::string rewardText;

    // The bottom banner.
    bool banner = false;
    std::string bannerText;
    NormalisedRect bannerRect{0.0f, 0.0f, 1.0f, 0.08f};

    // The consent form, in the app's language, with its two answers.
    bool consentForm = false;
    std::string consentTitle, consentText, acceptText, declineText;
    NormalisedRect acceptButton{0.52f, 0.36f, 0.36f, 0.06f};
    NormalisedRect declineButton{0.12f, 0.36f, 0.36f, 0.06f};

    bool mediationDebugger = false;
};

}  // namespace wisp

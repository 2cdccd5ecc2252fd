#pragma once
// Keys of the desktop player that reach the kit directly, for trying it before the game's own
// screens exist: F2 settings window, F5 music on/off, F6 interstitial ad, F7 rewarded ad.
class DeveloperKeys {
public:
    // Reads this frame's keys; call after each frame.
    static void Handle();
};

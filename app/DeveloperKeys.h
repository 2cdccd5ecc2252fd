#pragma once
// Keys of the desktop player that reach the kit directly: F2 settings window; in test builds
// (--dev) also F5 music on/off, F6 interstitial ad, F7 rewarded ad.
class DeveloperKeys {
public:
    // Reads this frame's keys; call after each frame.
    static void Handle(bool developerBuild);
};

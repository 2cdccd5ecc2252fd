#pragma once
// Draws what the local ad network has on screen, above everything else: the full-screen ad
// (title, network, countdown, then the close button; rewarded ads say when the reward is
// earned), the banner, the consent form with its two answers and the mediation debugger. The
// network supplies their texts in the game's language. Taps on them go to the network and do
// not reach the game.
#include "engine/desktop/Font.h"
#include "engine/desktop/QuadBatch.h"
#include "engine/sdk/AdOverlay.h"

#include <string>

namespace wisp {

class LocalAdNetwork;

class AdOverlayView {
public:
    explicit AdOverlayView(Font& font) : _font(font) {}

    // The running engine's network when it is the local one (and has been set up).
    static LocalAdNetwork* Network();

    // Adds the overlay to the batch (phone screen pixels).
    void Draw(QuadBatch& batch, const AdOverlay& overlay, Vec2 screen);
    // A press at `point` (phone screen pixels): true when the ads took it.
    static bool Tap(LocalAdNetwork& network, Vec2 point, Vec2 screen);

    // The button that closes the debugger, in normalised coordinates.
    static NormalisedRect ModalButton();

private:
    void DrawFullScreen(QuadBatch& batch, const AdOverlay& overlay, Vec2 screen);
    void DrawModal(QuadBatch& batch, const std::string& title, const std::string& body, Vec2 screen);
    void DrawButton(QuadBatch& batch, const NormalisedRect& place, const std::string& label, Vec2 screen);
    Font& _font;
};

}  // namespace wisp

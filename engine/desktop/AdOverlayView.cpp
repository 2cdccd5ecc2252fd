/*
 * Paints the local ad network's overlay state into a quad batch and turns taps into calls on that
 * network. Places arrive as fractions of the screen and are scaled to it, with y growing upwards.
 * Drawing goes from back to front: banner, full-screen ad, then either the consent form or the
 * mediation debugger. Tap handling keeps the same precedence between those last two, so what is on
 * top is what responds.
 */
#include "engine/desktop/AdOverlayView.h"

#include "engine/core/Engine.h"
#include "engine/sdk/LocalAdNetwork.h"

#include <cmath>
#include <string>

namespace wisp {
namespace {

// On a 1000 x 2000 screen, {0.25, 0.36, 0.5, 0.06} becomes the corners (250, 720) and (750, 840).
Rect ToScreen(const NormalisedRect& r, Vec2 screen) {
    return {Vec2(r.x, r.y) * screen, Vec2(r.x + r.width, r.y + r.height) * screen};
}

// Moves every side inwards, so width and height each shrink by twice the amount.
Rect Inset(const Rect& r, float by) { return {r.min + Vec2(by), r.max - Vec2(by)}; }

const Color kShade{0.05f, 0.06f, 0.09f, 0.96f};
const Color kWhite{1, 1, 1, 1};
const Color kInk{0.12f, 0.13f, 0.18f, 1};

}  // namespace

// Gives null when no engine is current, when it has no ad network slot, or when the network in use
// is of another type. The slot is checked before AdNetwork::Get is called.
LocalAdNetwork* AdOverlayView::Network() {
    Engine* engine = Engine::Current();
    if (!engine || !engine->GetSystem<ServiceSlot<AdNetwork>>()) return nullptr;
    return dynamic_cast<LocalAdNetwork*>(&AdNetwork::Get());
}

NormalisedRect AdOverlayView::ModalButton() { return {0.25f, 0.36f, 0.5f, 0.06f}; }

bool AdOverlayView::Tap(LocalAdNetwork& network, Vec2 point, Vec2 screen) {
    // Taps are compared as fractions, like the layout, so both screen sides must be nonzero.
    Vec2 n = point / screen;
    AdOverlay overlay = network.overlay();
    // The debugger takes taps only while no consent form is up, matching Draw. It swallows those
    // that miss its button too, so nothing beneath reacts.
    if (!overlay.consentForm && overlay.mediationDebugger) {
        if (ModalButton().Contains(n)) network.CloseMediationDebugger();
        return true;
    }
    return network.Tap(n);
}

void AdOverlayView::Draw(QuadBatch& batch, const AdOverlay& overlay, Vec2 screen) {
    if (overlay.banner) {
        Rect bar = ToScreen(overlay.bannerRect, screen);
        batch.Rectangle(bar, {0.97f, 0.97f, 0.95f, 1});
        batch.Rectangle({bar.min, {bar.max.x, bar.min.y + 3}}, {0.8f, 0.8f, 0.8f, 1});
        batch.Rectangle({{bar.min.x, bar.max.y - 3}, bar.max}, {0.8f, 0.8f, 0.8f, 1});
        float h = bar.height();
        // Sizes follow the bar's height: at 100 the tag starts 20 from the left and is 55 wide and
        // 40 high.
        Rect tag{{bar.min.x + h * 0.2f, bar.min.y + h * 0.3f}, {bar.min.x + h * 0.75f, bar.max.y - h * 0.3f}};
        batch.RoundedRectangle(tag, 8, {0.98f, 0.71f, 0.16f, 1});
        batch.Text(_font, "Ad", tag, h * 0.26f, TextAnchor::MiddleCenter, kInk);
        Rect text{{tag.max.x + h * 0.25f, bar.min.y}, {bar.max.x - h * 0.2f, bar.max.y}};
        batch.Text(_font, overlay.bannerText, text, h * 0.3f, TextAnchor::MiddleLeft, kInk, false);
    }
    if (overlay.fullScreen) DrawFullScreen(batch, overlay, screen);
    // Drawn after the full-screen ad so that it covers it; the debugger waits while the form is
    // up.
    if (overlay.consentForm) {
        DrawModal(batch, overlay.consentTitle, overlay.consentText, screen);
        Rect decline = ToScreen(overlay.declineButton, screen);
        batch.RoundedRectangle(decline, decline.height() * 0.5f, {0.2f, 0.55f, 0.98f, 1});
        // A white pill 5 smaller on each side, its radius reduced by the same 5, leaves an even
        // blue outline.
        batch.RoundedRectangle(Inset(decline, 5), decline.height() * 0.5f - 5, kWhite);
        batch.Text(_font, overlay.declineText, decline, 46, TextAnchor::MiddleCenter, {0.2f, 0.55f, 0.98f, 1});
        DrawButton(batch, overlay.acceptButton, overlay.acceptText, screen);
    } else if (overlay.mediationDebugger) {
        DrawModal(batch, "Mediation debugger", "Local ad network\nInterstitial, rewarded and banner ad units ready.",
                  screen);
        DrawButton(batch, ModalButton(), "Close", screen);
    }
}

void AdOverlayView::DrawFullScreen(QuadBatch& batch, const AdOverlay& overlay, Vec2 screen) {
    // The nearly opaque shade also hides a banner drawn before it.
    batch.Rectangle({Vec2(0), screen}, kShade);
    bool rewarded = overlay.format == AdFormat::Rewarded;
    Color accent = rewarded ? Color{0.99f, 0.69f, 0.18f, 1} : Color{0.47f, 0.36f, 0.93f, 1};

    // The creative: a bright card in the middle.
    Rect card{{screen.x * 0.08f, screen.y * 0.28f}, {screen.x * 0.92f, screen.y * 0.74f}};
    batch.RoundedRectangle(card, 60, accent);
    batch.RoundedRectangle(Inset(card, 18), 46, {1, 1, 1, 0.12f});
    // The title takes the card's upper half and the network name the lower, since y grows upwards.
    Rect title{{card.min.x + 50, card.center().y}, {card.max.x - 50, card.max.y - 120}};
    batch.Text(_font, overlay.title, title, 92, TextAnchor::MiddleCenter, kWhite);
    Rect network{{card.min.x + 50, card.min.y + 140}, {card.max.x - 50, card.center().y - 40}};
    batch.Text(_font, overlay.networkName, network, 54, TextAnchor::MiddleCenter, {1, 1, 1, 0.85f});

    // Only the badge's position scales with the screen; its size stays 110 x 70.
    Rect badge{{screen.x * 0.04f, screen.y * 0.925f}, {screen.x * 0.04f + 110, screen.y * 0.925f + 70}};
    batch.RoundedRectangle(badge, 18, {0.98f, 0.71f, 0.16f, 1});
    batch.Text(_font, "Ad", badge, 44, TextAnchor::MiddleCenter, kInk);

    // Close: a countdown ring, then the button.
    Rect close = ToScreen(overlay.closeButton, screen);
    // Using the shorter side keeps the disc round: a 120 x 90 button gives a centred disc 90
    // across.
    float side = std::min(close.width(), close.height());
    Rect disc{close.center() - Vec2(side * 0.5f), close.center() + Vec2(side * 0.5f)};
    batch.RoundedRectangle(disc, side * 0.5f, {1, 1, 1, overlay.closeButtonVisible ? 0.95f : 0.25f});
    // Rounding up shows 2.1 seconds as 3 and keeps 1 on display until the countdown reaches zero.
    std::string mark = overlay.closeButtonVisible ? "\xE2\x9C\x95"  // ✕
                                                  : std::to_string(int(std::ceil(overlay.closeCountdown)));
    batch.Text(_font, mark, disc, side * 0.5f, TextAnchor::MiddleCenter, overlay.closeButtonVisible ? kInk : kWhite);

    // Rewarded ads alone get this bar; its text turns from white to the accent colour once the
    // reward is earned.
    if (rewarded) {
        Rect bar{{card.min.x, screen.y * 0.18f}, {card.max.x, screen.y * 0.18f + 110}};
        batch.RoundedRectangle(bar, 55, {1, 1, 1, 0.12f});
        batch.Text(_font, overlay.rewardText, bar, 56, TextAnchor::MiddleCenter,
                   overlay.rewardEarned ? accent : kWhite);
    }
}

void AdOverlayView::DrawModal(QuadBatch& batch, const std::string& title, const std::string& body, Vec2 screen) {
    batch.Rectangle({Vec2(0), screen}, {0, 0, 0, 0.55f});
    Rect panel{{screen.x * 0.08f, screen.y * 0.32f}, {screen.x * 0.92f, screen.y * 0.68f}};
    batch.RoundedRectangle(panel, 48, kWhite);
    batch.Text(_font, title, {{panel.min.x + 60, panel.max.y - 200}, {panel.max.x - 60, panel.max.y - 60}}, 64,
               TextAnchor::MiddleCenter, kInk);
    // On a 1000 x 2000 screen the panel runs from y 640 to 1360 and the body from 900 to 1130,
    // which clears the debugger's Close button at 720 to 840.
    batch.Text(_font, body, {{panel.min.x + 70, panel.min.y + 260}, {panel.max.x - 70, panel.max.y - 230}}, 42,
               TextAnchor::UpperCenter, {0.3f, 0.32f, 0.38f, 1});
}

void AdOverlayView::DrawButton(QuadBatch& batch, const NormalisedRect& place, const std::string& label, Vec2 screen) {
    Rect b = ToScreen(place, screen);
    // A radius of half the height rounds the ends fully into a pill.
    batch.RoundedRectangle(b, b.height() * 0.5f, {0.2f, 0.55f, 0.98f, 1});
    batch.Text(_font, label, b, 46, TextAnchor::MiddleCenter, kWhite);
}

}  // namespace wisp

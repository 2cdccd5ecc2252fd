/*
 * Shows and hides a screen by switching its entity on and off, and wraps button actions so that
 * the press feedback runs before them.
 */
#include "game/menus/AMenu.h"
#include "engine/content/Reflection.h"

#include "engine/core/Entity.h"
#include "engine/ui/Button.h"
#include "kit/audio/SoundManager.h"
#include "kit/audio/VibrationManager.h"
#include "kit/core/KSManager.h"

void AMenu::Display() { entity().SetActive(true); }

void AMenu::Hide() { entity().SetActive(false); }

bool AMenu::IsDisplayed() const { return entity().activeSelf(); }

void AMenu::OnClick(wisp::Button& button, std::function<void()> action) {
    button.onClick.Add([action = std::move(action)] {
        Feedback();
        action();
    });
}

void AMenu::Feedback() {
    // Without the hub, or with one manager missing, that part of the feedback is skipped and the
    // button's action still runs.
    if (!KSMANAGER) return;
    if (KSMANAGER->soundManager) KSMANAGER->soundManager->PlayEffect("Click", 1, "ui", 0.03f);
    if (KSMANAGER->vibrationManager) KSMANAGER->vibrationManager->LightImpact(0.03f, "ui");
}

WISP_FIELDS(AMenu)

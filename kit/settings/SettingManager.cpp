/*
 * Picks a window template, instantiates it under this entity and starts its first drawing; when
 * that yields no window, settingsWindow stays empty and Show does nothing.
 */
#include "kit/settings/SettingManager.h"
#include "engine/content/Reflection.h"

#include "engine/log/Log.h"
#include "kit/core/KSManager.h"
#include "kit/settings/SettingsWindow.h"

void SettingManager::Awake() {
    KSManager& hub = *ksManager();
    hub.settingManager = this;
    const KSConfig& config = *hub.ksConfig;
    // The override needs both the switch and a template; with either absent the default is used.
    const wisp::Template* source = config.overrideSettingsWindow && config.newSettingsWindowTemplate
                                       ? config.newSettingsWindowTemplate.get()
                                       : defaultSettingsWindowTemplate.get();
    if (!source) {
        wisp::Log::Error("[Vantor] SettingManager : no settings window template; the settings screen is off");
        return;
    }
    settingsWindow = wisp::Instantiate(*source, &entity())->GetComponent<SettingsWindow>();
    if (!settingsWindow) return;
    // Init reads the hub reference that the window's own Awake stores, so it must follow the
    // instantiation. The routine is started on this component because that Awake also hides the
    // window.
    settingsWindow->Init();
    StartRoutine(settingsWindow->Prepare());
}

void SettingManager::Show() {
    if (settingsWindow) settingsWindow->Show();
}

WISP_FIELDS(SettingManager, defaultSettingsWindowTemplate)

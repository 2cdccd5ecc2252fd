#include "kit/settings/SettingManager.h"
#include "engine/content/Reflection.h"

#include "kit/core/KSManager.h"
#include "kit/settings/SettingsWindow.h"

void SettingManager::Awake() {
    KSManager& hub = *ksManager();
    hub.settingManager = this;
    const KSConfig& config = *hub.ksConfig;
    const wisp::Template& source = config.overrideSettingsWindow && config.newSettingsWindowTemplate
                                       ? *config.newSettingsWindowTemplate
                                       : *defaultSettingsWindowTemplate;
    settingsWindow = wisp::Instantiate(source, &entity())->GetComponent<SettingsWindow>();
    settingsWindow->Init();
}

void SettingManager::Show() { settingsWindow->Show(); }

WISP_FIELDS(SettingManager, defaultSettingsWindowTemplate)

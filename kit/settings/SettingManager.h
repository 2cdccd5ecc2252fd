#pragma once
// The kit manager of the settings window: creates the window once, hidden, when the hub starts
// (the game's own window when the configuration asks for one), and shows it on request.
#include "engine/content/Template.h"
#include "engine/core/Component.h"
#include "kit/core/BaseManager.h"

#include <memory>

class SettingsWindow;

class SettingManager : public BaseManager {
public:
    WISP_TYPE(SettingManager, BaseManager)

    std::shared_ptr<wisp::Template> defaultSettingsWindowTemplate;
    wisp::Ref<SettingsWindow> settingsWindow;

    void Show();

    void Awake() override;
};

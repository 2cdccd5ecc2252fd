/*
 * Inspects the hub template and lists what would stop the kit or leave it without a manager.
 * CheckHubTemplate looks at the root first, then searches the entity tree for each type in the
 * manager table. A check registered during static initialisation runs the same function on the
 * content template and turns its findings into content errors.
 */
#include "kit/core/HubTemplateCheck.h"

#include "engine/content/ContentChecker.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Entity.h"
#include "kit/core/KSManager.h"

#include <cstring>

namespace {

// The managers by type name; without the store the kit keeps no settings or counters, so it
// does not start.
struct Manager {
    const char* type;
    bool essential;
};
constexpr Manager kManagers[] = {
    {"KSDataManager", true},     {"ABTestingManager", false},        {"AdsManager", false},
    {"AnalyticsManager", false}, {"AnalyticsServiceManager", false}, {"I18nManager", false},
    {"MmpManager", false},       {"PushNotificationManager", false}, {"RequestManager", false},
    {"SettingManager", false},   {"SocialManager", false},           {"SoundManager", false},
    {"VibrationManager", false},
};

// True when a component of that type wakes with the template: on an active entity.
bool HasLive(const wisp::Entity& e, const char* type) {
    // An inactive entity hides its whole subtree, so a manager on an active child of an inactive
    // parent does not count.
    if (!e.activeSelf()) return false;
    for (const auto& c : e.components())
        if (std::strcmp(c->TypeName(), type) == 0) return true;
    for (const wisp::Entity* child : e.children())
        if (HasLive(*child, type)) return true;
    return false;
}

// The variable exists so that its initialiser registers the check before main needs to call
// anything here.
const bool g_checked = [] {
    wisp::ContentChecker::AddFolderCheck([](wisp::ContentErrors& errors) {
        std::string error;
        std::filesystem::path file = wisp::Resources::Resolve(typeid(wisp::Template), "KSManager", error);
        if (file.empty()) {
            errors.push_back({(wisp::Resources::Root() / "KSManager.template.json").string(), "",
                              "the kit's hub template is missing"});
            return;
        }
        // A template that does not load is listed with its own errors.
        auto hub = wisp::Resources::Load<wisp::Template>("KSManager", &error);
        if (!hub) return;
        // The fatal flag is not carried over, so a missing optional manager is also listed as a
        // content error.
        for (const HubProblem& p : CheckHubTemplate(hub->root()))
            errors.push_back({file.string(), p.location, p.message});
    });
    return true;
}();

}  // namespace

std::vector<HubProblem> CheckHubTemplate(const wisp::Entity& root) {
    std::vector<HubProblem> problems;
    const KSManager* hub = root.GetComponent<KSManager>();
    // Without the hub there is no configuration to look at, so this single problem is returned and
    // the managers are not searched.
    if (!hub) return {{root.name(), "the template's root has no KSManager component", true}};
    if (!hub->ksConfig) problems.push_back({root.name(), "the hub has no configuration (ksConfig)", true});
    for (const Manager& m : kManagers)
        if (!HasLive(root, m.type))
            problems.push_back({"",
                                std::string("no active ") + m.type + " in the template" +
                                    (m.essential ? "" : "; the kit runs without it"),
                                m.essential});
    return problems;
}

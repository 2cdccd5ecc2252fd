/*
 * Offers special maps in rotation. `_id` is the next map to offer and `_currentId` the one on
 * screen; Display moves the first on and stores it, while GoSpecialLevel plays the second. Both
 * buttons act only after a possible interstitial, and leaving the offer gives the win screen its
 * content back.
 */
#include "game/menus/MenuRewardLevel.h"
#include "engine/content/Reflection.h"

#include "engine/log/Log.h"
#include "game/menus/KitServices.h"
#include "game/menus/MenuWin.h"
#include "game/progression/DataManager.h"
#include "game/progression/ResourcesManager.h"
#include "game/run/Game.h"
#include "game/run/Map.h"
#include "game/run/Trace.h"
#include "kit/core/KSManager.h"
#include "kit/services/AnalyticsManager.h"

using namespace wisp;

namespace wisp::reflect {
// {"heroType": [2, 5]}
template <>
struct Traits<MenuRewardLevel::HeroesType> {
    static const char* Name() { return "heroes of a special map"; }
    static std::string Read(MenuRewardLevel::HeroesType& m, const Json& v, LoadContext& ctx) {
        // An empty string means success; any other text is the error, prefixed below with the
        // field it came from.
        if (!v.is_object() || !v.contains("heroType")) return "expected {\"heroType\": [hero, hero]}";
        if (std::string err = Traits<std::vector<HeroType>>::Read(m.heroType, v["heroType"], ctx); !err.empty())
            return "heroType: " + err;
        return "";
    }
};
}  // namespace wisp::reflect

namespace {
// Brings any id into 0 to n-1, negatives included: with n = 5, 7 gives 2 and -1 gives 4. An empty
// rotation gives 0.
int Wrap(int id, int n) { return n > 0 ? ((id % n) + n) % n : 0; }

const char* KindKey(const AssetRef<Template>& special) {
    // Reads the Map straight from the template's root, so the kind is known without spawning the
    // map.
    const Map* map = special ? special->root().GetComponent<Map>() : nullptr;
    switch (map ? map->specialMapType : SpecialMapType::NONE) {
        case SpecialMapType::DESTROY:
            return "SPECIAL_DESTROY";
        case SpecialMapType::RUN:
            return "SPECIAL_RUN";
        case SpecialMapType::SAVE:
            return "SPECIAL_SAVE";
        default:
            return "SPECIAL_LEVEL";
    }
}
}  // namespace

// Set up when created, so the first display already has the stored id and working buttons.
void MenuRewardLevel::Awake() {
    AMenu::Awake();
    // The stored id may lie past the end if the rotation is now shorter, so it is wrapped before
    // use.
    _id = Wrap(DATAMANAGER->GetSpecialMapId(), int(heroesType.size()));
    // The callbacks hold a Ref and test it, because the menu may be gone when the ad closes.
    Ref<MenuRewardLevel> self(this);
    if (bUnlock)
        OnClick(*bUnlock, [self] {
            kit::Interstitial("special_accept", [self] {
                if (self) self->GoSpecialLevel();
            });
        });
    if (bClose)
        OnClick(*bClose, [self] {
            kit::Interstitial("special_decline", [self] {
                Trace::Event("special_declined", {{"special", self ? self->_currentId : -1}});
                if (self) self->Hide();
                if (GAME) GAME->SetState(States::Home);
            });
        });
}

void MenuRewardLevel::Display() {
    AMenu::Display();
    const int n = int(heroesType.size());
    if (n == 0) return;
    _id = Wrap(_id, n);
    Log::Info("[MenuRewardLevel] special map " + std::to_string(_id));
    const std::vector<HeroType>& heroes = heroesType[size_t(_id)].heroType;
    // Fills at most two portraits; with fewer heroes the remaining images keep their sprite.
    for (size_t i = 0; i < iHeroes.size() && i < 2; ++i)
        if (iHeroes[i] && i < heroes.size()) iHeroes[i]->sprite = RESOURCESMANAGER->GetHeroSprite(heroes[i]);
    if (tKind) tKind->text = kit::Text(KindKey(RESOURCESMANAGER->GetSpecialMaps(_id)));
    // The rotation advances on display, so a declined offer is used up too. With three maps and
    // `_id` 2, map 2 is offered and 0 is stored for next time.
    _currentId = _id;
    _id = (_id + 1) % n;
    DATAMANAGER->SetSpecialMapID(_id);
    Trace::Event("special_offer", {{"special", _currentId}});
}

void MenuRewardLevel::Hide() {
    AMenu::Hide();
    // Undoes MenuWin::Next, which hides this content while the offer is up.
    if (GAME && GAME->menuWin && GAME->menuWin->winContent) GAME->menuWin->winContent->SetActive(true);
}

void MenuRewardLevel::GoSpecialLevel() {
    Trace::Event("special_accepted", {{"special", _currentId}});
    // Set before entering Home, so that state already sees the chosen special level.
    GAME->SetSpecialLevelId(_currentId);
    GAME->SetState(States::Home);
    Hide();
    if (KSMANAGER && KSMANAGER->analyticsManager) KSMANAGER->analyticsManager->AddCustomEvent(ACCEPT_EVENT, 1);
}

WISP_FIELDS(MenuRewardLevel, iHeroes, bUnlock, bClose, tKind, heroesType)

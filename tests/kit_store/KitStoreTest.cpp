// The kit's settings and counters on a real hub: defaults, the effect-volume coupling,
// milestone events once per install, first-launch time, and the revenue table across restarts.
#include "support/KitFixture.h"

#include "engine/log/Log.h"
#include "kit/core/ADataManager.h"

using namespace wisp;
using ks::ADataManager;

// Checks the data manager's settings and counters through its typed getters, the raw preferences
// beneath them, and the events that reach the attribution double and the analytics log. SetUp
// starts the kit and runs its first frame before attaching the double, so the double sees just
// what a test triggers afterwards. A restart keeps the preferences but begins with an empty double
// and an empty event count, which separates "once per install" from "once per run".
class KitStoreTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Start();
        engine->Step();
        mmp = &AttachMmp(hub());
    }
    // Relaunches and attaches a fresh attribution double.
    void Restart() {
        // The old double was attached to the hub that quits here, so mmp has to be taken again; a
        // reference kept from data() must be fetched anew too.
        KitFixture::Restart();
        engine->Step();
        mmp = &AttachMmp(hub());
    }
    ScriptedMmp* mmp = nullptr;
};

TEST_F(KitStoreTest, FreshInstallReadsTheDefaults) {
    KSDataManager& d = data();
    EXPECT_TRUE(d.GetVibration());
    EXPECT_TRUE(d.GetSoundEffect());
    EXPECT_TRUE(d.GetSoundMusic());
    EXPECT_FLOAT_EQ(d.GetSoundEffectVolume(), 1);
    EXPECT_FLOAT_EQ(d.GetSoundMusicVolume(), 1);
    ks::ADataManager::DeleteKey(KSDataManager::LANGUAGE);  // the localisation manager stored one at start-up
    EXPECT_EQ(d.GetLanguage(), "EN");
    EXPECT_FALSE(d.HasLanguage());
    d.DeletePlayerSample();  // the A/B manager drew one on the first frame
    EXPECT_FALSE(d.HasPlayerSample());
    EXPECT_EQ(d.GetPlayerSample(), "");
    EXPECT_EQ(d.GetAdvertisingId(), "");
    EXPECT_FALSE(d.GetDebugWindowOpened());
    EXPECT_EQ(d.GetPlayerGameCount(), 0);
    EXPECT_EQ(d.GetInterstitialsNb(), 0);
    EXPECT_EQ(d.GetRewardedsNb(), 0);
    EXPECT_TRUE(d.GetRedRockRevenue().empty());
    d.SetLanguage("FR");
    EXPECT_TRUE(d.HasLanguage());
    // Reads past the data manager to pin the stored name, which is the key with "1" appended.
    // Changing that suffix would orphan the settings of existing installs.
    EXPECT_EQ(Preferences::GetString("LANGUAGE1"), "FR");
}

TEST_F(KitStoreTest, ZeroEffectVolumeKeepsEffectsOffButNotMusic) {
    KSDataManager& d = data();
    d.SetSoundEffect(true);
    d.SetSoundEffectVolume(0);
    EXPECT_FALSE(d.GetSoundEffect());
    d.ToggleSoundEffect();
    // The stored switch is on while the getter still says off, because the getter also needs a
    // volume above zero. The false default makes a missing key fail here.
    EXPECT_TRUE(ADataManager::GetBool(KSDataManager::SOUNDEFFECT, false));
    EXPECT_FALSE(d.GetSoundEffect());  // off until the volume rises
    d.SetSoundEffectVolume(0.2f);
    EXPECT_TRUE(d.GetSoundEffect());

    d.SetSoundMusicVolume(0);
    // Music has no such coupling: the getter follows the switch alone, so the toggle below goes
    // from on to off even at zero volume.
    EXPECT_TRUE(d.GetSoundMusic());
    d.ToggleSoundMusic();
    EXPECT_FALSE(d.GetSoundMusic());
}

TEST_F(KitStoreTest, AdCounterMilestonesAreSentOncePerInstall) {
    struct Case {
        const char* counter;
        void (KSDataManager::*increment)();
        int milestone;
        const char* event;
    };
    const Case cases[] = {
        {"INTERSTITIALS_NB", &KSDataManager::IncrementInterstitialsNb, 10, "10_interstitials_watched"},
        {"INTERSTITIALS_NB", &KSDataManager::IncrementInterstitialsNb, 15, "15_interstitials_watched"},
        {"REWARDEDS_NB", &KSDataManager::IncrementRewardedsNb, 2, "2_rewardeds_watched"},
        {"REWARDEDS_NB", &KSDataManager::IncrementRewardedsNb, 7, "7_rewardeds_watched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        std::string ks = std::string("ks_") + c.event;
        // Seeding two below the milestone shows the event fires on the exact count: for 10 the
        // counter starts at 8, 9 stays silent and 10 sends. Milestones on one counter are
        // remembered separately, so 15 still fires after 10 was sent.
        ADataManager::SetInt(c.counter, c.milestone - 2);
        (data().*c.increment)();
        EXPECT_EQ(mmp->Count(c.event), 0);
        (data().*c.increment)();
        EXPECT_EQ(mmp->Count(c.event), 1);
        EXPECT_EQ(CountAnalytics(ks), 1);
        EXPECT_TRUE(data().IsMmpEventSent(c.event));
        EXPECT_TRUE(Preferences::GetInt(std::string("MMP_EVENT_") + c.event + "1", 0) == 1);

        // Reaching the milestone again, even after a restart, sends nothing.
        Restart();
        // The counter is wound back by hand, so one increment lands on the milestone again. The
        // stored flag is what keeps it quiet, as the counter itself still moves.
        ADataManager::SetInt(c.counter, c.milestone - 1);
        (data().*c.increment)();
        EXPECT_EQ(ADataManager::GetInt(c.counter, 0), c.milestone);
        EXPECT_EQ(mmp->Count(c.event), 0);
        EXPECT_EQ(CountAnalytics(ks), 0);
    }
    // Goes from 10 to 11. The double is fresh from the last restart in the loop, so the whole list
    // can be required to be empty.
    ADataManager::SetInt("INTERSTITIALS_NB", 10);  // between milestones: nothing
    data().IncrementInterstitialsNb();
    EXPECT_TRUE(mmp->sent.empty());
}

TEST_F(KitStoreTest, LevelMilestonesFollowWinsOnly) {
    KSDataManager& d = data();
    // A lost level is still logged as finished but does not use up the milestone, which the first
    // win below must be able to send.
    d.IncrementLevelPlayed(5, false);
    EXPECT_EQ(mmp->Count("5_level_reached"), 0);
    EXPECT_EQ(CountAnalytics("ks_level_finished"), 1);
    d.IncrementLevelPlayed(5, true);
    d.IncrementLevelPlayed(5, true);
    EXPECT_EQ(mmp->Count("5_level_reached"), 1);
    EXPECT_EQ(CountAnalytics("ks_5_level_reached"), 1);
    d.IncrementLevelPlayed(6, true);  // not a milestone
    d.IncrementLevelPlayed(500, true);
    // Comparing the whole list also proves that level 6 and the repeated win on level 5 added
    // nothing.
    EXPECT_EQ(mmp->sent, (std::vector<std::string>{"5_level_reached", "500_level_reached"}));
    // One loss and four wins, the repeated one included.
    EXPECT_EQ(CountAnalytics("ks_level_finished"), 5);
}

TEST_F(KitStoreTest, FirstLaunchTimeIsWrittenOnceAndKept) {
    ASSERT_TRUE(ADataManager::HasKey(KSDataManager::TIMESTAMP));
    int first = ADataManager::GetInt(KSDataManager::TIMESTAMP, 0);
    // The slack of 2 allows for the clock moving on between start-up and this check.
    EXPECT_LE(std::abs(first - KSDataManager::GetTimestamp()), 2);
    // Backdating makes a rewrite visible: if the restart stored the time again, the value would
    // jump forward by about 100 and the difference below would be near 0.
    ADataManager::SetInt(KSDataManager::TIMESTAMP, first - 100);
    Restart();
    EXPECT_EQ(ADataManager::GetInt(KSDataManager::TIMESTAMP, 0), first - 100);
    EXPECT_GE(data().GetDiffTimestamp(), 100);
    EXPECT_LE(data().GetDiffTimestamp(), 102);
}

TEST_F(KitStoreTest, RevenueSumsCarryOverRestartsUnchanged) {
    // Three small amounts of one key, each after a restart, cross the 0.0001 reporting threshold.
    const std::string key = "INTERSTITIALLocalHouseAdsFR";
    double expected = 0;
    for (int i = 0; i < 3; ++i) {
        auto table = data().GetRedRockRevenue();
        // On the first pass the key is absent and indexing inserts 0, which matches the starting
        // sum. The comparison is exact on purpose: expected goes through the same additions, so
        // any rounding in the stored text would show.
        EXPECT_EQ(table[key], expected);
        EXPECT_LT(table[key], 0.0001);
        table[key] += 0.00004;
        expected += 0.00004;
        // The table is a local copy, so the new sum reaches the preferences only through this
        // call.
        data().SetRedRockRevenue(table);
        Restart();
    }
    EXPECT_EQ(data().GetRedRockRevenue()[key], expected);
    // The sums run 0.00004, 0.00008, 0.00012, so only the third crosses the threshold; losing an
    // amount at a restart would keep it below.
    EXPECT_GE(expected, 0.0001);
    nlohmann::json stored = nlohmann::json::parse(Preferences::GetString("REDROCK_REVENUE1"));
    ASSERT_TRUE(stored.is_object());
    EXPECT_EQ(stored[key].get<double>(), expected);
}

TEST_F(KitStoreTest, DamagedRevenueTableIsLoggedAndReadAsEmpty) {
    // From text that does not parse, through arrays, to objects with a wrong value type. In the
    // last one a valid amount sits beside a null, and the whole table is dropped rather than just
    // the bad entry.
    for (const char* text : {"not json", "[1, 2]", R"([["a", 0.5]])", R"({"a": "0.5"})", R"({"a": 0.5, "b": null})"}) {
        SCOPED_TRACE(text);
        ADataManager::SetString(KSDataManager::REDROCK_REVENUE, text);
        LogCapture log;
        EXPECT_TRUE(data().GetRedRockRevenue().empty());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Stored ad revenue is not a JSON object of amounts"));
    }
    // Damage does not stick: the next write replaces the text and reads work again.
    data().SetRedRockRevenue({{"a", 0.00002}});
    EXPECT_EQ(data().GetRedRockRevenue().at("a"), 0.00002);
}

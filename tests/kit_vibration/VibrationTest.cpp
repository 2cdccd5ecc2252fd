// Haptics through the kit: presets under their key prefixes, the per-key rate limit in game
// time, the smart impact thresholds, and the switches that silence everything.
#include "support/KitFixture.h"

#include "engine/core/Time.h"
#include "kit/audio/VibrationManager.h"

#include <optional>
#include <vector>

using namespace wisp;

namespace {

// Requests haptics through the hub's vibration manager and reads what the headless device
// recorded, so a refused request shows up as a missing entry. Clear() empties that record but not
// the manager's rate limits, which is why later steps of a test use new keys or let game time
// pass. Time moves when a test steps the engine, so the gaps between requests are exact.
class VibrationTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Launch();
        // Drops whatever start-up may have played, so each test counts from zero.
        haptics->Clear();
    }
    VibrationManager& vibration() { return *hub().vibrationManager; }
    std::vector<std::optional<HapticPreset>> Played() const {
        std::vector<std::optional<HapticPreset>> out;
        // The preset is empty for a custom vibration, which carries its own intensity, sharpness
        // and duration instead.
        for (const auto& p : haptics->played()) out.push_back(p.preset);
        return out;
    }
    size_t Count() const { return haptics->played().size(); }
};

TEST_F(VibrationTest, EachOperationPlaysItsPreset) {
    using Op = void (VibrationManager::*)(float, const std::string&);
    struct Case {
        Op op;
        HapticPreset preset;
    };
    const Case cases[] = {
        {&VibrationManager::Selection, HapticPreset::Selection},
        {&VibrationManager::Success, HapticPreset::Success},
        {&VibrationManager::Warning, HapticPreset::Warning},
        {&VibrationManager::Failure, HapticPreset::Failure},
        {&VibrationManager::LightImpact, HapticPreset::LightImpact},
        {&VibrationManager::MediumImpact, HapticPreset::MediumImpact},
        {&VibrationManager::HeavyImpact, HapticPreset::HeavyImpact},
        {&VibrationManager::RigidImpact, HapticPreset::RigidImpact},
        {&VibrationManager::SoftImpact, HapticPreset::SoftImpact},
    };
    // The same caller key under every operation: each prefix keeps its own limit.
    for (const Case& c : cases) (vibration().*c.op)(10, "k");
    // Must stop the test on a mismatch, since the loop below indexes the record by case and would
    // run past its end.
    ASSERT_EQ(Count(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Played()[i], cases[i].preset) << i;
}

TEST_F(VibrationTest, SameKeyWaitsForItsDeltaOfGameTime) {
    vibration().HeavyImpact(0.03f, "");
    engine->Step(0.02);
    vibration().HeavyImpact(0.03f, "");
    // Only 0.02 s have passed, short of the 0.03 s delta. The empty caller key is limited like any
    // other.
    EXPECT_EQ(Count(), 1u);
    engine->Step(0.03);  // 0.05 s after the first
    vibration().HeavyImpact(0.03f, "");
    EXPECT_EQ(Count(), 2u);

    // A skipped request does not push the limit on: a steady stream pulses once per delta.
    haptics->Clear();
    // Requests come at 0, 0.02 and so on up to 0.22 s. If a refused one restarted the wait, the
    // gap would stay at 0.02 s and only the first would play.
    for (int frame = 0; frame < 12; ++frame) {
        vibration().MediumImpact(0.1f, "stream");
        engine->Step(0.02);
    }
    EXPECT_EQ(Count(), 3u);  // at 0, 0.10 and 0.20 s

    // Other keys are independent.
    haptics->Clear();
    vibration().LightImpact(10, "a");
    vibration().LightImpact(10, "b");
    // Shares "a" with the light impact above, yet plays, because the operation is part of the key.
    vibration().HeavyImpact(10, "a");
    EXPECT_EQ(Count(), 3u);
}

TEST_F(VibrationTest, FrozenGameTimeHoldsTheLimit) {
    vibration().HeavyImpact(0.03f, "");
    Time::SetTimeScale(0);
    // A third of a second is far more than the 0.03 s delta, but at time scale 0 none of it counts
    // as game time.
    engine->Step(1.0 / 3);
    vibration().HeavyImpact(0.03f, "");
    EXPECT_EQ(Count(), 1u);
    Time::SetTimeScale(1);
    // With the scale back at 1 this step alone supplies the 0.05 s that lift the limit.
    engine->Step(0.05);
    vibration().HeavyImpact(0.03f, "");
    EXPECT_EQ(Count(), 2u);
}

TEST_F(VibrationTest, SmartImpactThresholds) {
    struct Case {
        float impact;
        HapticPreset preset;
    };
    // Each pair of neighbouring values brackets a threshold: light turns to medium between 0.33
    // and 0.34, medium to heavy between 0.66 and 0.67. The ends 0 and 1 are covered as well.
    const Case cases[] = {{0, HapticPreset::LightImpact},      {0.33f, HapticPreset::LightImpact},
                          {0.34f, HapticPreset::MediumImpact}, {0.66f, HapticPreset::MediumImpact},
                          {0.67f, HapticPreset::HeavyImpact},  {1, HapticPreset::HeavyImpact}};
    for (const Case& c : cases) {
        haptics->Clear();
        vibration().SmartImpact(c.impact, 0, "smart");
        ASSERT_EQ(Count(), 1u) << c.impact;
        EXPECT_EQ(Played()[0], c.preset) << c.impact;
        engine->Step();  // the zero delta has passed
    }
}

TEST_F(VibrationTest, CustomVibrationIsPassedThroughUnderTheBareKey) {
    vibration().CustomVibration(0.8f, 0.3f, 0.5f, 10, "hit");
    vibration().LightImpact(10, "hit");  // its key is "LightImpact-hit"
    ASSERT_EQ(Count(), 2u);
    const auto& custom = haptics->played()[0];
    EXPECT_FALSE(custom.preset);
    EXPECT_FLOAT_EQ(custom.intensity, 0.8f);
    EXPECT_FLOAT_EQ(custom.sharpness, 0.3f);
    EXPECT_FLOAT_EQ(custom.duration, 0.5f);
    // Different strengths do not get round the limit: the key "hit" is still held for 10 s by the
    // first custom vibration.
    vibration().CustomVibration(1, 1, 1, 10, "hit");
    EXPECT_EQ(Count(), 2u);
}

TEST_F(VibrationTest, SwitchedOffVibratesNothingAndStoresNothing) {
    data().SetVibration(false);
    vibration().HeavyImpact(10, "");
    vibration().CustomVibration(1, 1, 1, 10, "c");
    EXPECT_EQ(Count(), 0u);
    data().SetVibration(true);  // nothing was stored while off, so no limit holds now
    vibration().HeavyImpact(10, "");
    vibration().CustomVibration(1, 1, 1, 10, "c");
    EXPECT_EQ(Count(), 2u);

    haptics->Clear();
    // The configuration has its own switch beside the player's setting, and either one being off
    // is enough to silence haptics.
    hub().ksConfig->Vibration = false;
    // Soft impact has not been used in this test, so no earlier limit can explain the silence.
    vibration().SoftImpact(10, "");
    EXPECT_EQ(Count(), 0u);
    hub().ksConfig->Vibration = true;
    // Plays at once despite the delta of 10, so the request refused above left no limit behind.
    vibration().SoftImpact(10, "");
    EXPECT_EQ(Count(), 1u);
}

}  // namespace

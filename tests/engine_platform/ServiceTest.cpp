// Service slots: one implementation per engine, installed or made on first use.
#include "engine/core/Engine.h"
#include "engine/platform/Application.h"
#include "engine/platform/CurlHttp.h"
#include "engine/platform/DesktopApplication.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/Device.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/HeadlessAdvertisingId.h"
#include "engine/platform/HeadlessHaptics.h"
#include "engine/platform/Http.h"

#include <gtest/gtest.h>

namespace {

using namespace wisp;

TEST(ServiceSlotTest, EachEngineHasItsOwnServices) {
    Engine first;
    auto& haptics = static_cast<HeadlessHaptics&>(Haptics::Get());
    haptics.Play(HapticPreset::HeavyImpact);
    EXPECT_EQ(&Haptics::Get(), &haptics);
    {
        Engine second;
        EXPECT_NE(&Haptics::Get(), &haptics);
        EXPECT_TRUE(static_cast<HeadlessHaptics&>(Haptics::Get()).played().empty());
    }
    EXPECT_EQ(&Haptics::Get(), &haptics);
    ASSERT_EQ(haptics.played().size(), 1u);
    EXPECT_EQ(haptics.played()[0].preset, HapticPreset::HeavyImpact);
}

TEST(ServiceSlotTest, InstallReplacesTheCurrentImplementation) {
    Engine engine;
    Haptics& made = Haptics::Get();
    auto replacement = std::make_unique<HeadlessHaptics>();
    HeadlessHaptics* raw = replacement.get();
    EXPECT_EQ(&Haptics::Install(std::move(replacement)), raw);
    EXPECT_NE(&Haptics::Get(), &made);
    Haptics::Get().PlayConstant(0.5f, 0.25f, 0.1f);
    ASSERT_EQ(raw->played().size(), 1u);
    EXPECT_FALSE(raw->played()[0].preset.has_value());
    EXPECT_FLOAT_EQ(raw->played()[0].sharpness, 0.25f);
}

// Game code reaches for services from inside callbacks that run during a frame phase (a
// button click in input sampling, an ad notification in the service poll): a service made
// there must not disturb the phase that is running.
TEST(ServiceSlotTest, ServicesFirstUsedInsideAPollAreSafe) {
    Engine engine;
    int answers = 0;
    AdvertisingId& advertising = AdvertisingId::Get(); // polled first, with others after it
    Device::Get();
    Haptics::Get();
    advertising.Request([&](const AdvertisingIdAnswer&) {
        ++answers;
        Haptics::Get().Play(HapticPreset::Selection);
        Http::Get();
        Application::Get();
    });
    engine.RunFrames(3);
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(static_cast<HeadlessHaptics&>(Haptics::Get()).played().size(), 1u);
}

TEST(ServiceSlotTest, DesktopPlatformInstallsTheRealServices) {
    Engine engine;
    EXPECT_EQ(Application::Get().platformName(), "Headless");
    ApplicationOptions options;
    options.identifier = "com.wisprun.test";
    InstallDesktopPlatform(options);
    EXPECT_NE(dynamic_cast<DesktopApplication*>(&Application::Get()), nullptr);
    EXPECT_EQ(Application::Get().identifier(), "com.wisprun.test");
    EXPECT_NE(dynamic_cast<CurlHttp*>(&Http::Get()), nullptr);
    EXPECT_NE(Device::Get().model(), "Headless");
}

} // namespace

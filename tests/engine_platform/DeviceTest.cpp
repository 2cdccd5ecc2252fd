// Device facts and the per-install identifiers kept in the data folder.
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/platform/DesktopAdvertisingId.h"
#include "engine/platform/DesktopDevice.h"
#include "engine/platform/InstallIdentifier.h"
#include "support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace wisp;
namespace fs = std::filesystem;

using InstallFolder = TestFolder;

// Each device is a temporary that is gone after its statement, so the second one can match the
// first only through what was kept in the folder.
TEST_F(InstallFolder, DeviceIdentifierIsStableAcrossInstancesAndDiffersPerInstall) {
    std::string first = DesktopDevice(folder).uniqueIdentifier();
    EXPECT_TRUE(InstallIdentifier::IsUuid(first)) << first;
    EXPECT_EQ(DesktopDevice(folder).uniqueIdentifier(), first);

    fs::path other = folder / "other-install";
    EXPECT_NE(DesktopDevice(other).uniqueIdentifier(), first);
}

TEST_F(InstallFolder, DamagedIdentifierFileIsReplacedOnce) {
    // The unnamed stream closes at the end of this statement, so the bad text is on disk before
    // the device reads it.
    std::ofstream(folder / "device-id") << "not-a-uuid";
    LogCapture log;
    std::string id = DesktopDevice(folder).uniqueIdentifier();
    EXPECT_TRUE(InstallIdentifier::IsUuid(id));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "damaged"));
    // A second device gets the same id, which shows that the replacement was written back and not
    // just made up for one call.
    EXPECT_EQ(DesktopDevice(folder).uniqueIdentifier(), id);
    // "device-id" has no dot and so an empty extension. A temporary file left over from the
    // replacement, such as one ending in ".tmp", would be caught here.
    for (const auto& entry : fs::directory_iterator(folder)) EXPECT_EQ(entry.path().extension(), "") << entry.path();
}

TEST(InstallIdentifierTest, UuidsAreVersion4AndDistinct) {
    std::string a = InstallIdentifier::NewUuid(), b = InstallIdentifier::NewUuid();
    // This is an ASSERT because the lines below index into the text and need its full length.
    ASSERT_TRUE(InstallIdentifier::IsUuid(a));
    // In the 8-4-4-4-12 layout, index 14 starts the third group and holds the version digit. Index
    // 19 starts the fourth group, where the variant bits allow only 8, 9, a or b.
    EXPECT_EQ(a[14], '4');
    EXPECT_NE(std::string("89ab").find(a[19]), std::string::npos);
    EXPECT_NE(a, b);
}

TEST(DesktopDeviceTest, ReadsTheSystemFiles) {
    const char* cpuinfo = "processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Xeon(R) CPU @ 2.20GHz\n"
                          "cpu MHz\t\t: 2199.998\ncache size\t: 56320 KB\n\nprocessor\t: 1\ncpu MHz\t\t: 1800.000\n";
    // 2199.998 must be rounded, since cutting it off would give 2199. The first processor's value
    // counts, not the 1800 of the second.
    EXPECT_EQ(DesktopDevice::FrequencyMHzFromCpuinfo(cpuinfo), 2200);
    EXPECT_EQ(DesktopDevice::ProcessorTypeFromCpuinfo(cpuinfo), "Intel(R) Xeon(R) CPU @ 2.20GHz");
    const char* arm = "processor\t: 0\nBogoMIPS\t: 48.00\nCPU implementer\t: 0x41\n\nHardware\t: Qualcomm SDM845\n";
    // BogoMIPS is not taken for a clock speed, so the answer is 0 for unknown. The processor type
    // falls back to the Hardware line when there is no model name.
    EXPECT_EQ(DesktopDevice::FrequencyMHzFromCpuinfo(arm), 0);
    EXPECT_EQ(DesktopDevice::ProcessorTypeFromCpuinfo(arm), "Qualcomm SDM845");
    // 16303412 kB divided by 1024 is about 15921.3, reported as 15921. Without a MemTotal line the
    // result is 0, and MemFree does not stand in for it.
    EXPECT_EQ(DesktopDevice::MemoryMBFromMeminfo("MemTotal:       16303412 kB\nMemFree:         1200000 kB\n"), 15921);
    EXPECT_EQ(DesktopDevice::MemoryMBFromMeminfo("MemFree: 12 kB\n"), 0);
}

// These values come from the machine running the test, so they are checked only for being
// plausible. The screen size is the exception: it is whatever was last set.
TEST_F(InstallFolder, DesktopDeviceDescribesThisMachine) {
    DesktopDevice device(folder);
    EXPECT_FALSE(device.model().empty());
    EXPECT_NE(device.operatingSystem().find("Linux"), std::string::npos) << device.operatingSystem();
    EXPECT_GT(device.memoryMB(), 0);
    EXPECT_GT(device.processorCount(), 0);
    EXPECT_FALSE(device.processorType().empty());
    device.SetScreenSize(540, 1170);
    EXPECT_EQ(device.screenSize().width, 540);
    EXPECT_EQ(device.screenSize().height, 1170);
}

TEST_F(InstallFolder, AdvertisingIdAnswersOnAFollowingFrameAndStaysTheSame) {
    Engine engine;
    AdvertisingId& service = AdvertisingId::Install(std::make_unique<DesktopAdvertisingId>(folder));
    std::vector<AdvertisingIdAnswer> answers;
    service.Request([&](const AdvertisingIdAnswer& a) { answers.push_back(a); });
    // Request never calls back from inside itself; the answer is delivered by the next Step.
    EXPECT_TRUE(answers.empty());
    engine.Step();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(InstallIdentifier::IsUuid(answers[0].id));
    EXPECT_TRUE(answers[0].trackingEnabled);
    EXPECT_EQ(answers[0].error, "");

    // A request made from inside an answer waits for the next frame.
    service.Request([&](const AdvertisingIdAnswer& a) {
        answers.push_back(a);
        service.Request([&](const AdvertisingIdAnswer& again) { answers.push_back(again); });
    });
    // Two answers, not three: the inner request was queued while this Step was delivering, so it
    // has to wait. Running it in the same pass would let a callback that keeps asking hold up the
    // frame.
    engine.Step();
    ASSERT_EQ(answers.size(), 2u);
    engine.Step();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2].id, answers[0].id);
    // Both ids are kept in the same folder but must stay separate values.
    EXPECT_NE(answers[0].id, DesktopDevice(folder).uniqueIdentifier());
}

} // namespace

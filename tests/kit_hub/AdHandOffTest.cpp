// What the ads manager reports through the hub lands in the analytics session under its format.
#include "support/KitFixture.h"

#include "kit/services/AnalyticsData.h"
#include "kit/services/AnalyticsManager.h"

using namespace wisp;

namespace {

class AdHandOffTest : public KitFixture {};

// Gives the amount of the first entry with this name, and 0 when there is none, so an event that
// was not recorded fails as a plain wrong count.
int EventCount(const SessionData& s, const std::string& key) {
    for (const auto& [name, amount] : s.events)
        if (name == key) return amount;
    return 0;
}

}  // namespace

TEST_F(AdHandOffTest, ShowsClicksAndPaidImpressionsAreCountedPerFormat) {
    KSManager& hub = Start();
    engine->Step();
    struct Case {
        AdFormat format;
        const char* name;
        // A pointer to member, so one loop can read a different session list for each format
        // through s.*c.ads.
        std::vector<AdData> SessionData::*ads;
    };
    const Case cases[] = {
        {AdFormat::Interstitial, "interstitial", &SessionData::ads_interstitial},
        {AdFormat::Rewarded, "rewarded", &SessionData::ads_rewarded},
        {AdFormat::Banner, "banner", &SessionData::ads_banner},
    };
    // Shows are sent once, twice and three times in table order, so counts that land under the
    // wrong format cannot match by chance.
    int n = 0;
    for (const Case& c : cases) {
        ++n;
        AdData ad;
        ad.network_name = c.name;
        for (int i = 0; i < n; ++i) hub.adShown.Invoke(c.format);
        hub.adClicked.Invoke(c.format);
        hub.adRevenuePaid.Invoke(c.format, ad);
    }
    const SessionData& s = hub.analyticsManager->GetSession();
    // Starts again from zero because the second loop must rebuild the same 1, 2, 3 in the same
    // order.
    n = 0;
    for (const Case& c : cases) {
        ++n;
        EXPECT_EQ(EventCount(s, std::string(c.name) + "_show"), n) << c.name;
        EXPECT_EQ(EventCount(s, std::string(c.name) + "_click"), 1) << c.name;
        // Has to be an ASSERT: the next line reads element 0, which an empty list does not have.
        ASSERT_EQ((s.*c.ads).size(), 1u) << c.name;
        EXPECT_EQ((s.*c.ads)[0].network_name, c.name);
    }
}

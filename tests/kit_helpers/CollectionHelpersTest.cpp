/*
 * Checks the JSON form of plain arrays and the helpers that shuffle and filter vectors. Arrays are
 * written as a bare JSON array and read back by element type, with malformed text reported by
 * exception. The shuffles draw from the engine's global random generator, so each test seeds it
 * first and its outcome repeats from run to run. RandomSelf reorders its argument, while Random
 * and RemoveAt return a new vector.
 */
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "kit/core/JsonUtilityArray.h"
#include "kit/core/KsArrayExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <stdexcept>

using namespace ks;

namespace {
struct Record {
    std::string name;
    int level = 0;
    std::vector<float> speeds;
    bool operator==(const Record&) const = default;
};
// Has to stand in the namespace of Record, because the JSON library finds the conversion functions
// by argument-dependent lookup.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Record, name, level, speeds)
} // namespace

TEST(JsonUtilityArray, BareArrayRoundTrip) {
    // The quotes in the name test escaping, and the empty speeds test a nested array without
    // elements.
    std::vector<Record> records{{"a", 1, {0.5f}}, {"b \"quoted\"", 2, {}}};
    std::string text = JsonUtilityArray::ToJson(records);
    ASSERT_EQ(text.front(), '[');
    ASSERT_EQ(text.back(), ']');
    EXPECT_TRUE(nlohmann::json::parse(text).is_array());
    EXPECT_EQ(JsonUtilityArray::FromJson<Record>(text), records);

    EXPECT_EQ(JsonUtilityArray::ToJson(std::vector<int>{}), "[]");
    EXPECT_EQ(JsonUtilityArray::FromJson<int>("[3, 4]"), (std::vector<int>{3, 4}));
    EXPECT_THROW(JsonUtilityArray::FromJson<int>("[3,"), nlohmann::json::parse_error);
}

TEST(KsArrayExtensions, RandomSelfShufflesInPlaceReproducibly) {
    std::vector<int> original(100);
    std::iota(original.begin(), original.end(), 0);

    wisp::Random::Seed(7);
    std::vector<int> a = original;
    std::vector<int>& same = KsArrayExtensions::RandomSelf(a);
    EXPECT_EQ(&same, &a);
    // With 100 elements a shuffle returns the original order with a chance of 1 in 100!, so this
    // cannot realistically fail by luck.
    EXPECT_NE(a, original);
    EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), original.begin(), original.end()));

    // The same engine seed gives the same order; the next draw another one.
    wisp::Random::Seed(7);
    std::vector<int> b = original;
    KsArrayExtensions::RandomSelf(b);
    EXPECT_EQ(a, b);
    // No new seed here: the generator goes on from where RandomSelf left it, which is why c
    // differs from b.
    std::vector<int> c = KsArrayExtensions::Random(original);
    EXPECT_NE(c, b);
    EXPECT_TRUE(std::is_permutation(c.begin(), c.end(), original.begin(), original.end()));
    EXPECT_EQ(original[99], 99); // Random leaves its source alone

    std::vector<int> one{5};
    EXPECT_EQ(KsArrayExtensions::RandomSelf(one), std::vector<int>{5});
    std::vector<int> none;
    EXPECT_TRUE(KsArrayExtensions::RandomSelf(none).empty());
}

TEST(KsArrayExtensions, RandomSelfReachesEveryOrder) {
    // Each of the 6 orders of three elements turns up at a fair rate.
    wisp::Random::Seed(11);
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> v{0, 1, 2};
        ++seen[KsArrayExtensions::RandomSelf(v)];
    }
    ASSERT_EQ(seen.size(), 6u);
    // 6000 runs over 6 orders give 1000 each on average. The standard deviation is about 29, so
    // 150 allows five of them yet still catches a biased shuffle.
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, 1000, 150);
}

TEST(KsArrayExtensions, RemoveAtAndRemoveDisable) {
    std::vector<int> v{1, 2, 3};
    EXPECT_EQ(KsArrayExtensions::RemoveAt(v, 0), (std::vector<int>{2, 3}));
    // Index 2 is still valid because the call before returned a copy and left v with three
    // elements.
    EXPECT_EQ(KsArrayExtensions::RemoveAt(v, 2), (std::vector<int>{1, 2}));
    EXPECT_EQ(v.size(), 3u);
    // 3 equals the size and is the first index past the end.
    EXPECT_THROW(KsArrayExtensions::RemoveAt(v, 3), std::out_of_range);
    EXPECT_THROW(KsArrayExtensions::RemoveAt(v, -1), std::out_of_range);

    wisp::Engine engine;
    wisp::Entity* e = wisp::Entity::Create("e");
    struct Probe : wisp::Component {};
    std::vector<Probe*> probes{e->AddComponent<Probe>(), e->AddComponent<Probe>(), e->AddComponent<Probe>()};
    probes[1]->SetEnabled(false);
    EXPECT_EQ(KsArrayExtensions::RemoveDisable(probes), (std::vector<Probe*>{probes[0], probes[2]}));
}

/*
 * Table-driven checks for three stateless helper classes that turn whole numbers, floats and
 * strings into display text or colours. Most tests walk a list of inputs with expected results and
 * stream the input into the failure message, so a broken row names itself. Nothing is shared
 * between the tests, so they can run in any order.
 */
#include "kit/core/KsFloatExtensions.h"
#include "kit/core/KsIntegerExtensions.h"
#include "kit/core/KsStringExtensions.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

using namespace ks;

TEST(KsIntegerExtensions, OrdinalSuffixes) {
    // The last two digits decide before the last one does: 11, 12, 13 and 111, 112, 113 take "th",
    // while 21, 101 and 1001 go back to "st".
    const std::vector<std::pair<int, std::string>> cases = {
        {1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},       {11, "11th"},   {12, "12th"},
        {13, "13th"},   {21, "21st"},   {22, "22nd"},   {23, "23rd"},     {100, "100th"}, {101, "101st"},
        {111, "111th"}, {112, "112th"}, {113, "113th"}, {1001, "1001st"}, {0, "0th"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(KsIntegerExtensions::ToStringWithSuffix(n), text) << n;
}

TEST(KsIntegerExtensions, ThousandsSeparators) {
    // INT_MIN has no positive counterpart in int, so a conversion that negates first would
    // overflow on that row. The -999 row guards against a comma straight after the sign.
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "0"},          {999, "999"},   {1000, "1,000"},     {1234567, "1,234,567"},
        {-1234, "-1,234"}, {-999, "-999"}, {100000, "100,000"}, {INT_MIN, "-2,147,483,648"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(KsIntegerExtensions::ToDisplay(n), text) << n;
}

TEST(KsFloatExtensions, MinutesAndSecondsOfWholeSeconds) {
    // Fractions are cut, not rounded: 75.9 gives 01:15. Minutes do not roll over into hours, so
    // 3600 gives 60:00 and 6000 gives a three-digit 100:00.
    const std::vector<std::pair<float, std::string>> cases = {
        {75.9f, "01:15"}, {59.99f, "00:59"}, {3600, "60:00"}, {0, "00:00"}, {0.99f, "00:00"}, {6000, "100:00"},
    };
    for (const auto& [t, text] : cases) EXPECT_EQ(KsFloatExtensions::ToStringTime(t), text) << t;
}

TEST(KsStringExtensions, Casing) {
    struct Case {
        std::string in, spaced, camel, enumText;
    };
    // The enum text is the spaced form with its first letter raised and the rest lowered:
    // "IronMan" becomes "Iron Man", then "Iron man". Camel case lowers just the first letter and
    // joins at spaces.
    const std::vector<Case> cases = {
        {"SilverSurfer", "Silver Surfer", "silverSurfer", "Silver surfer"},
        {"IronMan", "Iron Man", "ironMan", "Iron man"},
        {"Hulk", "Hulk", "hulk", "Hulk"},
        {"", "", "", ""},
        // Only lower-then-upper pairs split; acronyms and digits stay together.
        {"HTTPServer", "HTTPServer", "hTTPServer", "Httpserver"},
        {"level2Boss", "level2Boss", "level2Boss", "Level2boss"},
        {"already spaced", "already spaced", "alreadySpaced", "Already spaced"},
        {"two  spaces", "two  spaces", "twoSpaces", "Two  spaces"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KsStringExtensions::AddSpacesToSentence(c.in), c.spaced) << c.in;
        EXPECT_EQ(KsStringExtensions::ToCamelCase(c.in), c.camel) << c.in;
        EXPECT_EQ(KsStringExtensions::EnumToString(c.in), c.enumText) << c.in;
    }
    EXPECT_EQ(KsStringExtensions::ToCapitalize("flash gordon"), "Flash gordon");
    EXPECT_EQ(KsStringExtensions::ToCapitalize(""), "");
}

TEST(KsStringExtensions, HtmlColours) {
    using wisp::Color;
    // Short forms double each digit, so the A in #F0A is AA, or 170. #FF00 has four digits and
    // reads as FF, FF, 00, 00: yellow with zero alpha. Bad digits, a length of five or a missing #
    // give all zeros.
    const std::vector<std::pair<std::string, Color>> cases = {
        {"#FF0000", {1, 0, 0, 1}},
        {"#00ff0080", {0, 1, 0, 128 / 255.0f}},
        {"#F0A", {1, 0, 170 / 255.0f, 1}},
        {"#F0A8", {1, 0, 170 / 255.0f, 136 / 255.0f}},
        {"Orange", {1, 165 / 255.0f, 0, 1}},
        {"#GG0000", {0, 0, 0, 0}},
        {"#FF00", {1, 1, 0, 0}},
        {"#FF000", {0, 0, 0, 0}},
        {"FF0000", {0, 0, 0, 0}},
        {"", {0, 0, 0, 0}},
    };
    for (const auto& [text, color] : cases) EXPECT_EQ(KsStringExtensions::ToColor(text), color) << text;
}

// What the content checker and the JSON reader refuse beyond templates: documents nested too
// deep, settings files and language tables of the wrong shape; and broken files read once.
#include "ContentFixture.h"

#include "engine/content/ContentChecker.h"
#include "engine/content/ContentJson.h"
#include "engine/log/Log.h"
#include "engine/render/Material.h"

#include <nlohmann/json.hpp>

using namespace wisp;

namespace {

// Builds depth arrays inside one another around inner, which gives exact control over how deep a
// document nests.
std::string Nested(int depth, const std::string& inner = "") {
    return std::string(size_t(depth), '[') + inner + std::string(size_t(depth), ']');
}

class ContentCheckTest : public ContentFixture {};

}  // namespace

TEST(ContentJson, NestingLimitAndPlacedErrors) {
    nlohmann::json out;
    std::string location, message;
    // The limit is inclusive: exactly kMaxJsonDepth levels still parse.
    EXPECT_TRUE(ParseContentJson(Nested(kMaxJsonDepth), out, location, message)) << message;

    EXPECT_FALSE(ParseContentJson(Nested(kMaxJsonDepth + 1), out, location, message));
    // The document is a single line of brackets, so the column is that of the first bracket over
    // the limit.
    EXPECT_EQ(location, std::string("line 1, column ").append(std::to_string(kMaxJsonDepth + 1)));
    EXPECT_NE(message.find("nested deeper"), std::string::npos);

    // A string holding brackets does not count as nesting.
    std::string brackets = R"({"a": ")";
    brackets.append(1000, '[').append(R"("})");
    EXPECT_TRUE(ParseContentJson(brackets, out, location, message));

    // Far past the limit the reader must still return an error instead of recursing until the
    // stack runs out.
    EXPECT_FALSE(ParseContentJson(Nested(100000), out, location, message));
    EXPECT_FALSE(ParseContentJson("{\n  \"speed\": 1e400\n}", out, location, message));
    // The place is where the number starts: two spaces, the quoted key, a colon and a space take
    // up columns 1 to 11 of the second line.
    EXPECT_EQ(location, "line 2, column 12");
    EXPECT_NE(message.find("number overflow"), std::string::npos);
    // A document that ends too early is reported through the same strings as one over a limit.
    EXPECT_FALSE(ParseContentJson("{\"a\": [1, 2", out, location, message));
    EXPECT_NE(message.find("invalid JSON"), std::string::npos);
}

TEST_F(ContentCheckTest, SettingsAndLanguageTablesAreCheckedByShape) {
    // The table below keeps only a pointer into this string, so it has to outlive the loop.
    const std::string deepTitle = "{\"banner\": {\"title\": " + Nested(100000) + "}}";
    // Each row puts one file into an otherwise empty folder. The expected text is either a dotted
    // setting name, a JSON path such as /ignore/0/1 (the second name of the first pair), or part
    // of the message.
    struct Case {
        const char* file;
        const char* json;
        const char* expected;  // in the error; null: the file passes
    } const cases[] = {
        {"settings/ads.json", R"({"interstitial": {"fillRate": 0.5}})", nullptr},
        {"settings/ads.json", R"({"interstitial": {"fillRate": "half"}})", "interstitial.fillRate"},
        {"settings/ads.json", R"({"banner": 3})", "banner: expected an object"},
        {"settings/ads.json", deepTitle.c_str(), "nested deeper"},
        {"settings/physics.json", R"({"ignore": [["Ghost", "Ghost"]]})", nullptr},
        {"settings/physics.json", R"({"ignore": [["Ghost", "Nowhere"]]})", "/ignore/0/1"},
        {"settings/physics.json", R"({"ignore": 1e400})", "number overflow"},
        {"settings/attribution.json", R"({"answerSeconds": 0.5})", nullptr},
        {"settings/attribution.json", R"({"answerSeconds": "soon"})", "answerSeconds"},
        {"I18n/FR.json", R"({"PLAY": "JOUER"})", nullptr},
        {"I18n/FR.json", R"({"PLAY": 3})", "FR.json at /PLAY"},
        {"I18nBase/FR.json", R"(["JOUER"])", "expected a JSON object of texts"},
    };
    for (const Case& c : cases) {
        // The text is cut to 60 characters because the deep document is over 200000 long.
        SCOPED_TRACE(std::string(c.file) + " " + std::string(c.json).substr(0, 60));
        // Clears the file of the previous case, so that the single error expected below can only
        // come from this one. Write creates the folder again.
        std::filesystem::remove_all(root);
        Write(c.file, c.json);
        LogCapture quiet;
        ContentErrors errors = Check();
        if (!c.expected) {
            // The streamed part is evaluated only when the check fails, so front() is not called
            // on an empty list.
            EXPECT_TRUE(errors.empty()) << errors.front().ToString();
            continue;
        }
        ASSERT_EQ(errors.size(), 1u);
        std::string text = errors[0].ToString();
        // An error has to name both the file and the spot or problem in it, since authors find
        // their mistake from this text alone.
        EXPECT_NE(text.find(c.file), std::string::npos) << text;
        EXPECT_NE(text.find(c.expected), std::string::npos) << text;
    }
}

TEST_F(ContentCheckTest, BrokenAssetIsReadOnceUntilTheCacheIsCleared) {
    // 1e400 is beyond the range of a double, so the file fails while it is being parsed, before
    // its fields are looked at.
    Write("Materials/Big.material.json", R"({"color": [1, 0, 0, 1e400]})");
    LogCapture log;
    std::string error;
    EXPECT_FALSE(Resources::Load<Material>("Materials/Big", &error));
    EXPECT_NE(error.find("number overflow"), std::string::npos) << error;
    // Mended on disk: still the remembered failure, so every user of the file shares one read.
    Write("Materials/Big.material.json", R"({"color": [1, 0, 0, 1]})");
    EXPECT_FALSE(Resources::Load<Material>("Materials/Big"));
    // Clearing the cache drops remembered failures as well as loaded assets, so the next load
    // reads the mended file.
    Resources::ClearCache();
    EXPECT_TRUE(Resources::Load<Material>("Materials/Big"));
}

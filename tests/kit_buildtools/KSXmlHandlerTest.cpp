// Manifest editing on a realistic Android manifest.
#include "engine/log/Log.h"
#include "kit/buildtools/KSXmlHandler.h"
#include "kit/buildtools/ManifestOperations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <iterator>
#include <unistd.h>

namespace {

// The expected orders and counts in the fixture's tests follow from this layout: two permissions,
// then one application holding one activity. Only the android prefix is declared, so an attribute
// of type Tools has to bring its own namespace declaration.
const char* kManifest = R"(<?xml version="1.0" encoding="utf-8"?>
<manifest xmlns:android="http://schemas.android.com/apk/res/android" package="com.wisprun.game">
    <uses-permission android:name="android.permission.INTERNET" />
    <uses-permission android:name="android.permission.VIBRATE" />
    <application android:label="Wisp Run" android:icon="@mipmap/app_icon">
        <activity android:name="com.wisprun.MainActivity" android:exported="true">
            <meta-data android:name="unityplayer.UnityActivity" android:value="true" />
        </activity>
    </application>
</manifest>
)";

// Parses a new document before each test, so edits made by one test do not reach the next. root is
// a handle into doc, so it dangles once doc is loaded again and must then be fetched anew.
class KSXmlHandlerTest : public testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs on a
        // half-loaded document.
        ASSERT_TRUE(doc.load_string(kManifest));
        root = doc.document_element();
    }
    // Flattens the direct children of root to "name:android:name" strings, so that one vector
    // comparison checks kind, identity and position together. pugixml reads a missing attribute as
    // empty text, which is why the application appears as "application:".
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (pugi::xml_node n : root.children()) names.push_back(std::string(n.name()) + ":" + n.attribute("android:name").value());
        return names;
    }
    // The empty first field is the root path and stands for the node passed as root. The attribute
    // name carries no prefix; its type decides which prefix is written.
    static KSXmlElement Permission(const std::string& name) {
        return {"", "uses-permission", {KSXmlAttribute("name", KSAttributeType::Android, name)}};
    }
    pugi::xml_document doc;
    pugi::xml_node root;
};

} // namespace

TEST_F(KSXmlHandlerTest, CreateIsIdempotentAndPlacesBesideItsKind) {
    // INTERNET is already in the manifest, so this call must add nothing and the count stays at
    // two.
    KSXmlHandler::CreateElement(doc, root, Permission("android.permission.INTERNET"), false);
    EXPECT_EQ(root.select_nodes("uses-permission").size(), 2u);
    // The last argument picks the side. With false the element goes after the last of its kind,
    // here VIBRATE; with true it goes before the first, here INTERNET. The application therefore
    // stays at the end.
    KSXmlHandler::CreateElement(doc, root, Permission("android.permission.ACCESS_NETWORK_STATE"), false);
    KSXmlHandler::CreateElement(doc, root, Permission("com.google.android.gms.permission.AD_ID"), true);
    EXPECT_EQ(Order(), (std::vector<std::string>{"uses-permission:com.google.android.gms.permission.AD_ID",
                                                 "uses-permission:android.permission.INTERNET",
                                                 "uses-permission:android.permission.VIBRATE",
                                                 "uses-permission:android.permission.ACCESS_NETWORK_STATE",
                                                 "application:"}));
    // A kind not present yet goes last under its root.
    KSXmlHandler::CreateElement(doc, root, {"", "queries", {KSXmlAttribute("id", KSAttributeType::None, "q")}}, true);
    // The true passed above has no effect, as there is no sibling of that kind to go before.
    EXPECT_STREQ(root.last_child().name(), "queries");
    // Type None writes the bare name, without a namespace prefix.
    EXPECT_STREQ(root.last_child().attribute("id").value(), "q");
}

TEST_F(KSXmlHandlerTest, UpdateKeepsOtherAttributesAndCreatesWhenAsked) {
    // These attributes only select the element to change. The values to write are passed to
    // UpdateElement as a separate list.
    KSXmlElement activity{"/manifest/application", "activity",
                          {KSXmlAttribute("name", KSAttributeType::Android, "com.wisprun.MainActivity")}};
    KSXmlHandler::UpdateElement(doc, root, activity,
                                {KSXmlAttribute("exported", KSAttributeType::Android, "false"),
                                 KSXmlAttribute("replace", KSAttributeType::Tools, "android:exported")},
                                false, false);
    // The path is relative to root, the manifest element, and picks the activity that was already
    // there.
    pugi::xml_node a = root.select_node("application/activity").node();
    // The manifest says "true" here, so the existing attribute was overwritten in place.
    EXPECT_STREQ(a.attribute("android:exported").value(), "false");
    EXPECT_STREQ(a.attribute("android:name").value(), "com.wisprun.MainActivity");
    // The tools namespace was not declared: it is declared on the document element.
    EXPECT_STREQ(a.attribute("tools:replace").value(), "android:exported");
    // Without this declaration the tools prefix would be unbound, and a namespace-aware parser
    // would reject the manifest.
    EXPECT_STREQ(root.attribute("xmlns:tools").value(), KSXmlHandler::kToolsNamespace);

    // The manifest has no service, so what happens next depends on the create flag alone.
    KSXmlElement service{"/manifest/application", "service",
                         {KSXmlAttribute("name", KSAttributeType::Android, "com.wisprun.Push")}};
    // One list serves both as the condition and as the new values. The first flag is false, so an
    // element that is not found stays absent.
    KSXmlHandler::UpdateElement(doc, root, service, service.attributes, false, false);
    EXPECT_FALSE(KSXmlHandler::GetExistingNode(root, service));
    // The same call with the first flag true finds nothing, creates the element, and the lookup by
    // the same attributes then succeeds.
    KSXmlHandler::UpdateElement(doc, root, service, service.attributes, true, false);
    EXPECT_TRUE(KSXmlHandler::GetExistingNode(root, service));
}

TEST_F(KSXmlHandlerTest, NamespacesFollowTheDocumentsPrefixes) {
    pugi::xml_document other;
    // This document binds the Android namespace to the prefix a. The handler has to find the
    // prefix by its URI, since a fixed "android:" would be unbound here and "a:name" would not
    // exist.
    ASSERT_TRUE(other.load_string(R"(<manifest xmlns:a="http://schemas.android.com/apk/res/android"/>)"));
    KSXmlHandler::CreateElement(other, other.document_element(), Permission("x"), false);
    EXPECT_STREQ(other.document_element().first_child().attribute("a:name").value(), "x");
    // For type Xmlns the name is the prefix being declared, so "tools" becomes the attribute
    // xmlns:tools.
    KSXmlHandler::SetAttribute(other.document_element(), KSXmlAttribute("tools", KSAttributeType::Xmlns, KSXmlHandler::kToolsNamespace));
    // The type can also be given as text. One that names no known namespace leads to an attribute
    // without a prefix.
    KSXmlHandler::SetAttribute(other.document_element(), KSXmlAttribute("plain", "SomeTypeName", "v"));
    EXPECT_STREQ(other.document_element().attribute("xmlns:tools").value(), KSXmlHandler::kToolsNamespace);
    EXPECT_STREQ(other.document_element().attribute("plain").value(), "v");
}

TEST_F(KSXmlHandlerTest, DeleteAndRootPathErrors) {
    // Two permissions go down to one: the attributes take part in the match, so INTERNET survives
    // although its element name is the same.
    KSXmlHandler::DeleteNode(root, Permission("android.permission.VIBRATE"));
    EXPECT_EQ(root.select_nodes("uses-permission").size(), 1u);
    // Deleting an element that is not there changes nothing and needs no check by the caller.
    KSXmlHandler::DeleteNode(root, Permission("android.permission.NOT_THERE"));
    EXPECT_EQ(root.select_nodes("uses-permission").size(), 1u);
    wisp::LogCapture log;
    // The path lacks its leading slash. The lookup answers with a null node and an error in the
    // log instead of taking the path as relative.
    KSXmlElement bad{"manifest/application", "activity", {}};
    EXPECT_FALSE(KSXmlHandler::GetElementRoot(root, bad));
    EXPECT_TRUE(log.Contains(wisp::LogLevel::Error, "Root Path must start with a'/'"));
    KSXmlHandler::CreateElement(doc, root, bad, false);
    // The manifest already has one activity, so only a second one would show that the create went
    // ahead despite the bad path.
    EXPECT_FALSE(root.select_node("application/activity[2]"));
}

TEST_F(KSXmlHandlerTest, ValuesWithQuotesAndXPathSyntaxMatchLiterally) {
    // The value holds both kinds of quote. An XPath 1.0 string literal has no escape for its own
    // delimiter, so this text cannot be written as one quoted literal and shows whether the lookup
    // copes with that.
    const std::string tricky = R"(it's "quoted"' or '1'='1)";
    KSXmlElement meta{"/manifest/application", "meta-data", {KSXmlAttribute("name", KSAttributeType::Android, tricky)}};
    KSXmlHandler::CreateElement(doc, root, meta, false);
    pugi::xml_node found = KSXmlHandler::GetExistingNode(root, meta);
    ASSERT_TRUE(found);
    // The in-memory value is the unescaped text; entities appear only once the document is written
    // out.
    EXPECT_EQ(found.attribute("android:name").value(), tricky);
    // An injection attempt matches nothing instead of everything.
    KSXmlElement injected{"", "uses-permission", {KSXmlAttribute("name", KSAttributeType::Android, "x' or '1'='1")}};
    // Pasted between single quotes, the value would turn the condition into name='x' or '1'='1',
    // which holds for both permissions. Compared as plain text it equals neither, so the result is
    // a null node.
    EXPECT_FALSE(KSXmlHandler::GetExistingNode(root, injected));
    KSXmlElement badName{"", "uses-permission[1] | //*", {KSXmlAttribute("name", KSAttributeType::Android, "x")}};
    wisp::LogCapture log;
    EXPECT_FALSE(KSXmlHandler::GetExistingNode(root, badName));
    EXPECT_TRUE(log.Contains(wisp::LogLevel::Error, "Invalid element name"));
}

TEST_F(KSXmlHandlerTest, OwnChildrenOfTheNameComeBeforeDeeperOnes) {
    // One meta-data lies deeper, inside the activity, and comes first in document order; the other
    // is a direct child of the application. A search that took the first or last match at any
    // depth could not tell which one should place the new element.
    ASSERT_TRUE(doc.load_string(R"(<manifest><application>
        <activity><meta-data id="deep" /></activity>
        <meta-data id="own" />
        <service />
    </application></manifest>)"));
    // Loading the text again destroyed the nodes of the previous document, including the one root
    // pointed to.
    root = doc.document_element();
    auto meta = [](const char* rootPath, const char* id) {
        return KSXmlElement{rootPath, "meta-data", {KSXmlAttribute("id", KSAttributeType::None, id)}};
    };
    // Both new elements gather around "own": "after" follows it and "before" precedes it. Neither
    // lands inside the activity next to "deep".
    KSXmlHandler::CreateElement(doc, root, meta("/manifest/application", "after"), false);
    KSXmlHandler::CreateElement(doc, root, meta("/manifest/application", "before"), true);
    std::vector<std::string> order;
    for (pugi::xml_node n : root.child("application").children())
        order.push_back(std::string(n.name()) + ":" + n.attribute("id").value());
    EXPECT_EQ(order, (std::vector<std::string>{"activity:", "meta-data:before", "meta-data:own", "meta-data:after",
                                               "service:"}));
    // With none of its own, the deeper ones place it: beside the child that holds them.
    KSXmlHandler::CreateElement(doc, root, meta("", "top"), false);
    // Here the search starts at the manifest, whose one child is the application. That child holds
    // the existing meta-data, so the new element becomes its next sibling.
    EXPECT_STREQ(root.first_child().next_sibling().attribute("id").value(), "top");
}

// The manifest on disk: what the operations change and nothing else.
class ManifestFileTest : public testing::Test {
protected:
    // Laid out as tools and people write manifests: byte order mark, CRLF, comments, an
    // instruction, attributes on lines of their own, single quotes, entities, an explicit end tag.
    static constexpr const char* kLaidOut =
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n"
        "<!-- Generated by the build. -->\r\n"
        "<manifest xmlns:android=\"http://schemas.android.com/apk/res/android\"\r\n"
        "    package=\"com.wisprun.game\">\r\n"
        "\r\n"
        "    <uses-permission android:name=\"android.permission.INTERNET\" />\r\n"
        "    <!-- haptics -->\r\n"
        "    <uses-permission android:name='android.permission.VIBRATE'/>\r\n"
        "    <?build keep?>\r\n"
        "    <application\r\n"
        "        android:label=\"Wisp &amp; Run\"\r\n"
        "        android:icon=\"@mipmap/app_icon\">\r\n"
        "        <activity\r\n"
        "            android:name=\"com.wisprun.MainActivity\"\r\n"
        "            android:exported=\"true\">\r\n"
        "            <meta-data android:name=\"unity\" android:value=\"true\"></meta-data>\r\n"
        "        </activity>\r\n"
        "        <queries/>\r\n"
        "    </application>\r\n"
        "</manifest>\r\n";

    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = std::filesystem::temp_directory_path() / ("wisprun-manifest-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        // Binary mode keeps the CRLF line ends as they are. The temporary stream closes at the end
        // of the statement, so the file is complete before the handler reads it.
        std::ofstream(dir / "AndroidManifest.xml", std::ios::binary) << kLaidOut;
        KSXmlHandler::SetDataFolder(dir);
    }
    void TearDown() override {
        // The data folder is static state of the handler. It is pointed elsewhere before the
        // directory goes, so later tests do not resolve paths in a deleted folder.
        KSXmlHandler::SetDataFolder(".");
        std::filesystem::remove_all(dir);
    }
    // Applies the operations to the file; false and `error` when they are refused.
    bool Apply(const std::string& operations) {
        // Text left by an earlier call would otherwise pass for the result of this one.
        error.clear();
        // The callback's result decides whether the file is written: true saves the edited
        // document, false leaves the file alone and comes back as the result of UpdateDocument.
        return KSXmlHandler::UpdateDocument("AndroidManifest.xml", [&](pugi::xml_document& d, pugi::xml_node) {
            return ManifestOperations::Apply(d, operations, error);
        });
    }
    std::string File() const {
        std::ifstream in(dir / "AndroidManifest.xml", std::ios::binary);
        // The empty braces are the end-of-stream iterator. Reading raw bytes keeps the byte order
        // mark and carriage returns, so comparisons are byte for byte.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path dir;
    std::string error;
};

TEST_F(ManifestFileTest, OnlyWhatTheOperationsChangeIsRewritten) {
    ASSERT_TRUE(Apply(R"({"operations": []})"));
    // Loading and saving must not reformat. Writing the parsed tree out afresh would change the
    // single quotes, the attribute lines and the explicit end tag.
    EXPECT_EQ(File(), kLaidOut);

    // The five operations run in order on one document, and the order matters: AD_ID is placed
    // before INTERNET, which is deleted only afterwards. An operation without a rootPath works at
    // the manifest element.
    ASSERT_TRUE(Apply(R"({"operations": [
        {"op": "create", "element": "uses-permission",
         "attributes": [{"name": "name", "type": "Android", "value": "android.permission.WAKE_LOCK"}]},
        {"op": "create", "element": "uses-permission", "insertBefore": true,
         "attributes": [{"name": "name", "type": "Android", "value": "com.google.android.gms.permission.AD_ID"}]},
        {"op": "update", "rootPath": "/manifest/application", "element": "activity",
         "attributes": [{"name": "name", "type": "Android", "value": "com.wisprun.MainActivity"}],
         "newAttributes": [{"name": "exported", "type": "Android", "value": "false"},
                           {"name": "replace", "type": "Tools", "value": "android:exported"}]},
        {"op": "delete", "element": "uses-permission",
         "attributes": [{"name": "name", "type": "Android", "value": "android.permission.INTERNET"}]},
        {"op": "create", "rootPath": "/manifest/application/queries", "element": "package",
         "attributes": [{"name": "name", "type": "Android", "value": "com.example\"q<"}]}]})"))
        << error;
    // Exactly these edits, each in the layout around it.
    std::string expected = kLaidOut;
    // Replaces the first occurrence. The assertion makes a misspelt search text fail here with
    // that text; inside a lambda it leaves the lambda, not the whole test.
    auto edit = [&](const std::string& from, const std::string& to) {
        ASSERT_NE(expected.find(from), std::string::npos) << from;
        expected.replace(expected.find(from), from.size(), to);
    };
    // The last manifest attribute sits on a line of its own, so the new declaration gets its own
    // line too, with the same four spaces.
    edit("    package=\"com.wisprun.game\">\r\n",
         "    package=\"com.wisprun.game\"\r\n    xmlns:tools=\"http://schemas.android.com/tools\">\r\n");
    // The insertion before INTERNET and the later deletion of INTERNET add up to one line whose
    // name has changed.
    edit("<uses-permission android:name=\"android.permission.INTERNET\" />",
         "<uses-permission android:name=\"com.google.android.gms.permission.AD_ID\" />");
    // The new element copies the indentation and CRLF of the line before it, but not that line's
    // single quotes.
    edit("'android.permission.VIBRATE'/>\r\n",
         "'android.permission.VIBRATE'/>\r\n    <uses-permission android:name=\"android.permission.WAKE_LOCK\" />\r\n");
    // The changed value stays where it was, while the added attribute goes on a new line with the
    // twelve spaces of its siblings.
    edit("android:exported=\"true\">",
         "android:exported=\"false\"\r\n            tools:replace=\"android:exported\">");
    // A self-closing element has to be opened to take a child, which is indented four spaces
    // deeper than its parent, twelve instead of eight. The quote and the less-than sign in the
    // value are written as entities.
    edit("<queries/>", "<queries>\r\n            <package android:name=\"com.example&quot;q&lt;\" />\r\n        </queries>");
    EXPECT_EQ(File(), expected);

    // This second pass works on the file the first one wrote, so layout made by the handler itself
    // has to survive being parsed and edited again.
    ASSERT_TRUE(Apply(R"({"operations": [{"op": "delete", "element": "uses-permission",
        "attributes": [{"name": "name", "type": "Android", "value": "android.permission.WAKE_LOCK"}]}]})"));
    edit("    <uses-permission android:name=\"android.permission.WAKE_LOCK\" />\r\n", "");
    EXPECT_EQ(File(), expected) << "the removed element's line goes with it";
}

TEST_F(ManifestFileTest, RefusedOperationsLeaveTheFileAsItWas) {
    // says is a fragment that must occur in the error text, not the whole message.
    struct Case {
        const char* operation;
        const char* says;
    };
    // The cases cover names, values and root paths. A prefix inside an attribute name is refused
    // because the type supplies it. XML 1.0 has no way to write U+0000, U+0001 or U+001F, not even
    // as character references, so such values are refused rather than altered.
    const Case cases[] = {
        {R"({"op": "create", "element": "uses permission", "attributes": []})", "Invalid element name"},
        {R"({"op": "create", "element": "meta-data", "attributes": [{"name": "na me", "value": "x"}]})",
         "Invalid attribute name"},
        {R"({"op": "create", "element": "meta-data",
             "attributes": [{"name": "android:name", "type": "Android", "value": "x"}]})",
         "Invalid attribute name"},
        {R"({"op": "create", "element": "meta-data", "attributes": [{"name": "name", "value": "a\u0001"}]})",
         "cannot carry"},
        {R"({"op": "create", "element": "meta-data", "attributes": [{"name": "name", "value": "cut\u0000here"}]})",
         "cannot carry"},
        {R"({"op": "update", "element": "uses-permission",
             "attributes": [{"name": "name", "type": "Android", "value": "android.permission.INTERNET"}],
             "newAttributes": [{"name": "maxSdkVersion", "type": "Android", "value": "\u001f"}]})",
         "cannot carry"},
        {R"({"op": "delete", "rootPath": "manifest/application", "element": "activity", "attributes": []})",
         "Root Path must start with a'/'"},
        {R"({"op": "create", "rootPath": "/manifest[", "element": "activity", "attributes": []})",
         "Invalid root path"},
        {R"({"op": "create", "rootPath": "/manifest/nowhere", "element": "activity", "attributes": []})",
         "selects no element"},
    };
    for (const Case& c : cases) {
        // A valid create precedes each faulty operation. If the file is still unchanged
        // afterwards, the list was applied as a whole or not at all, rather than up to the
        // failure.
        std::string operations = std::string(R"({"operations": [{"op": "create", "element": "uses-permission",
            "attributes": [{"name": "name", "type": "Android", "value": "android.permission.CAMERA"}]}, )") +
                                 c.operation + "]}";
        EXPECT_FALSE(Apply(operations)) << c.operation;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // The file is not written again between cases, so a change that slipped through in one
        // round would also show in those after it.
        EXPECT_EQ(File(), kLaidOut) << c.operation;
    }
}

// Manifest editing on a realistic Android manifest.
#include "engine/log/Log.h"
#include "kit/buildtools/KSXmlHandler.h"
#include "kit/buildtools/ManifestOperations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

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

class KSXmlHandlerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(doc.load_string(kManifest));
        root = doc.document_element();
    }
    std::vector<std::string> Order() const {
        std::vector<std::string> names;
        for (pugi::xml_node n : root.children()) names.push_back(std::string(n.name()) + ":" + n.attribute("android:name").value());
        return names;
    }
    static KSXmlElement Permission(const std::string& name) {
        return {"", "uses-permission", {KSXmlAttribute("name", KSAttributeType::Android, name)}};
    }
    pugi::xml_document doc;
    pugi::xml_node root;
};

} // namespace

TEST_F(KSXmlHandlerTest, CreateIsIdempotentAndPlacesBesideItsKind) {
    KSXmlHandler::CreateElement(doc, root, Permission("android.permission.INTERNET"), false);
    EXPECT_EQ(root.select_nodes("uses-permission").size(), 2u);
    KSXmlHandler::CreateElement(doc, root, Permission("android.permission.ACCESS_NETWORK_STATE"), false);
    KSXmlHandler::CreateElement(doc, root, Permission("com.google.android.gms.permission.AD_ID"), true);
    EXPECT_EQ(Order(), (std::vector<std::string>{"uses-permission:com.google.android.gms.permission.AD_ID",
                                                 "uses-permission:android.permission.INTERNET",
                                                 "uses-permission:android.permission.VIBRATE",
                                                 "uses-permission:android.permission.ACCESS_NETWORK_STATE",
                                                 "application:"}));
    // A kind not present yet goes last under its root.
    KSXmlHandler::CreateElement(doc, root, {"", "queries", {KSXmlAttribute("id", KSAttributeType::None, "q")}}, true);
    EXPECT_STREQ(root.last_child().name(), "queries");
    EXPECT_STREQ(root.last_child().attribute("id").value(), "q");
}

TEST_F(KSXmlHandlerTest, UpdateKeepsOtherAttributesAndCreatesWhenAsked) {
    KSXmlElement activity{"/manifest/application", "activity",
                          {KSXmlAttribute("name", KSAttributeType::Android, "com.wisprun.MainActivity")}};
    KSXmlHandler::UpdateElement(doc, root, activity,
                                {KSXmlAttribute("exported", KSAttributeType::Android, "false"),
                                 KSXmlAttribute("replace", KSAttributeType::Tools, "android:exported")},
                                false, false);
    pugi::xml_node a = root.select_node("application/activity").node();
    EXPECT_STREQ(a.attribute("android:exported").value(), "false");
    EXPECT_STREQ(a.attribute("android:name").value(), "com.wisprun.MainActivity");
    // The tools namespace was not declared: it is declared on the document element.
    EXPECT_STREQ(a.attribute("tools:replace").value(), "android:exported");
    EXPECT_STREQ(root.attribute("xmlns:tools").value(), KSXmlHandler::kToolsNamespace);

    KSXmlElement service{"/manifest/application", "service",
                         {KSXmlAttribute("name", KSAttributeType::Android, "com.wisprun.Push")}};
    KSXmlHandler::UpdateElement(doc, root, service, service.attributes, false, false);
    EXPECT_FALSE(KSXmlHandler::GetExistingNode(root, service));
    KSXmlHandler::UpdateElement(doc, root, service, service.attributes, true, false);
    EXPECT_TRUE(KSXmlHandler::GetExistingNode(root, service));
}

TEST_F(KSXmlHandlerTest, NamespacesFollowTheDocumentsPrefixes) {
    pugi::xml_document other;
    ASSERT_TRUE(other.load_string(R"(<manifest xmlns:a="http://schemas.android.com/apk/res/android"/>)"));
    KSXmlHandler::CreateElement(other, other.document_element(), Permission("x"), false);
    EXPECT_STREQ(other.document_element().first_child().attribute("a:name").value(), "x");
    KSXmlHandler::SetAttribute(other.document_element(), KSXmlAttribute("tools", KSAttributeType::Xmlns, KSXmlHandler::kToolsNamespace));
    KSXmlHandler::SetAttribute(other.document_element(), KSXmlAttribute("plain", "SomeTypeName", "v"));
    EXPECT_STREQ(other.document_element().attribute("xmlns:tools").value(), KSXmlHandler::kToolsNamespace);
    EXPECT_STREQ(other.document_element().attribute("plain").value(), "v");
}

TEST_F(KSXmlHandlerTest, DeleteAndRootPathErrors) {
    KSXmlHandler::DeleteNode(root, Permission("android.permission.VIBRATE"));
    EXPECT_EQ(root.select_nodes("uses-permission").size(), 1u);
    KSXmlHandler::DeleteNode(root, Permission("android.permission.NOT_THERE"));
    EXPECT_EQ(root.select_nodes("uses-permission").size(), 1u);
    wisp::LogCapture log;
    KSXmlElement bad{"manifest/application", "activity", {}};
    EXPECT_FALSE(KSXmlHandler::GetElementRoot(root, bad));
    EXPECT_TRUE(log.Contains(wisp::LogLevel::Error, "Root Path must start with a'/'"));
    KSXmlHandler::CreateElement(doc, root, bad, false);
    EXPECT_FALSE(root.select_node("application/activity[2]"));
}

TEST_F(KSXmlHandlerTest, ValuesWithQuotesAndXPathSyntaxMatchLiterally) {
    const std::string tricky = R"(it's "quoted"' or '1'='1)";
    KSXmlElement meta{"/manifest/application", "meta-data", {KSXmlAttribute("name", KSAttributeType::Android, tricky)}};
    KSXmlHandler::CreateElement(doc, root, meta, false);
    pugi::xml_node found = KSXmlHandler::GetExistingNode(root, meta);
    ASSERT_TRUE(found);
    EXPECT_EQ(found.attribute("android:name").value(), tricky);
    // An injection attempt matches nothing instead of everything.
    KSXmlElement injected{"", "uses-permission", {KSXmlAttribute("name", KSAttributeType::Android, "x' or '1'='1")}};
    EXPECT_FALSE(KSXmlHandler::GetExistingNode(root, injected));
    KSXmlElement badName{"", "uses-permission[1] | //*", {KSXmlAttribute("name", KSAttributeType::Android, "x")}};
    wisp::LogCapture log;
    EXPECT_FALSE(KSXmlHandler::GetExistingNode(root, badName));
    EXPECT_TRUE(log.Contains(wisp::LogLevel::Error, "Invalid element name"));
}

TEST_F(KSXmlHandlerTest, DocumentRoundTripAndOperationsFile) {
    auto dir = std::filesystem::temp_directory_path() / ("wisprun-manifest-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "AndroidManifest.xml") << kManifest;
    KSXmlHandler::SetDataFolder(dir);
    std::string error;
    bool applied = false;
    ASSERT_TRUE(KSXmlHandler::UpdateDocument("AndroidManifest.xml", [&](pugi::xml_document& d, pugi::xml_node) {
        return applied = ManifestOperations::Apply(d, R"({"operations": [
            {"op": "create", "element": "uses-permission",
             "attributes": [{"name": "name", "type": "Android", "value": "android.permission.WAKE_LOCK"}]},
            {"op": "delete", "element": "uses-permission",
             "attributes": [{"name": "name", "type": "Android", "value": "android.permission.VIBRATE"}]}]})", error);
    }));
    EXPECT_TRUE(applied) << error;
    pugi::xml_document reread;
    ASSERT_TRUE(reread.load_file((dir / "AndroidManifest.xml").c_str()));
    EXPECT_TRUE(reread.select_node("/manifest/uses-permission[@android:name='android.permission.WAKE_LOCK']"));
    EXPECT_FALSE(reread.select_node("/manifest/uses-permission[@android:name='android.permission.VIBRATE']"));
    EXPECT_FALSE(ManifestOperations::Apply(reread, R"({"operations": [{"op": "explode", "element": "x"}]})", error));
    EXPECT_NE(error.find("unknown op"), std::string::npos);
    KSXmlHandler::SetDataFolder(".");
    std::filesystem::remove_all(dir);
}

/*
 * Describes the session document's JSON as ordered tables of member names and types, and holds
 * parsed documents against them. Check parses a posted body, then walks down from the document to
 * its session, attribution, games, ads and events. ExpectMembers compares one object with one
 * table and asks HasType about each member's value. Problems are reported as GoogleTest failures,
 * so a test only has to call Check and can go on using the document it returns.
 */
#pragma once
// What the games API expects of a session document: member names in this order, of these JSON
// types. Checked on every document the tests see posted.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

namespace session_document {

using Json = nlohmann::ordered_json;
using Members = std::vector<std::pair<std::string, std::string>>;  // name, JSON type ("text?": string or null)

inline const Members kApp = {
    {"device_key", "text"},         {"device_platform", "int"},       {"device_advertising_id", "text"},
    {"device_model", "text"},       {"device_os_version", "text"},    {"device_memory_size", "int"},
    {"device_processor_count", "int"}, {"device_processor_frequency", "int"}, {"device_processor_type", "text"},
    {"game_key", "text"},           {"game_version", "text"},         {"game_ab_testing", "text"},
    {"sdk_version", "text"},        {"session", "object?"},
};
// Order counts here: a member added to the document needs its row at the same place in this table,
// or the name comparison in ExpectMembers fails.
inline const Members kSession = {
    {"key", "text"},          {"is_first", "bool"},         {"is_consent_flow_shown", "bool"},
    {"consent_flow_status", "int"}, {"nb_start", "int"},    {"nb_win", "int"},
    {"nb_lose", "int"},       {"playtime", "int"},          {"time_load", "int"},
    {"time_no_ads", "int"},   {"time_ads", "int"},          {"fps", "int"},
    {"fps_no_ads", "int"},    {"fps_ads", "int"},           {"app_tracking_status", "text"},
    {"push_notif_status", "text"}, {"tenjin", "object?"},   {"bundleID", "text"},
    {"mmp", "text"},          {"mediation", "text"},        {"installerName", "text"},
    {"subplatform", "text"},  {"events", "object"},         {"games", "array"},
    {"ads_interstitial", "array"}, {"ads_rewarded", "array"}, {"ads_banner", "array"},
    {"ads_inapp", "array"},
};
inline const Members kGame = {{"level", "int"}, {"data", "text"}, {"status", "text"}, {"playtime", "int"}};
inline const Members kAd = {
    {"revenue", "number"},      {"country_code", "text?"},      {"currency", "text?"}, {"network_name", "text?"},
    {"ad_unit_id", "text?"},    {"network_placement", "text?"}, {"placement", "text?"}, {"creative_id", "text?"},
};
inline const Members kAttribution = {
    {"is_init", "bool"},           {"advertising_id", "text?"}, {"ad_network", "text?"},
    {"campaign_id", "text?"},      {"campaign_name", "text?"},  {"site_id", "text?"},
    {"referrer", "text?"},         {"deferred_deeplink_url", "text?"}, {"clicked_tenjin_link", "bool"},
    {"is_first_session", "bool"},
};

// Takes the type by value because a trailing '?' is cut off before the comparison: "text?" accepts
// null at once, and otherwise is checked as "text". An unknown type name matches nothing, so a
// typo in a table shows up as a failure.
inline bool HasType(const Json& v, std::string type) {
    if (type.back() == '?') {
        if (v.is_null()) return true;
        type.pop_back();
    }
    if (type == "text") return v.is_string();
    if (type == "int") return v.is_number_integer();
    // Also true for integers, so a revenue of 0 passes as well as 0.5, whereas "int" refuses 0.5.
    if (type == "number") return v.is_number();
    if (type == "bool") return v.is_boolean();
    if (type == "object") return v.is_object();
    if (type == "array") return v.is_array();
    return false;
}

inline void ExpectMembers(const Json& object, const Members& members, const std::string& where) {
    // A failed ASSERT leaves only this helper; Check carries on with the other parts.
    ASSERT_TRUE(object.is_object()) << where;
    std::vector<std::string> names, expected;
    for (auto it = object.begin(); it != object.end(); ++it) names.push_back(it.key());
    for (const auto& [name, type] : members) {
        expected.push_back(name);
        // Absent members are skipped because indexing a const object needs an existing key; the
        // list comparison at the end reports them.
        if (object.contains(name)) {
            EXPECT_TRUE(HasType(object[name], type)) << where << "." << name << " should be " << type << ": "
                                                     << object[name].dump();
        }
    }
    // One comparison catches missing, extra and misplaced members, since ordered_json keeps the
    // order of the text.
    EXPECT_EQ(names, expected) << where;
}

// Parses a posted body and checks every member of it; returns the parsed document.
inline Json Check(const std::string& body) {
    // With exceptions off, a malformed body gives a discarded value, which becomes a test failure
    // with the body in its message.
    Json doc = Json::parse(body, nullptr, false);
    EXPECT_FALSE(doc.is_discarded()) << body;
    if (doc.is_discarded()) return doc;
    ExpectMembers(doc, kApp, "document");
    if (!doc.contains("session") || doc["session"].is_null()) return doc;
    const Json& s = doc["session"];
    ExpectMembers(s, kSession, "session");
    if (s.contains("tenjin") && s["tenjin"].is_object()) ExpectMembers(s["tenjin"], kAttribution, "tenjin");
    for (const Json& game : s.value("games", Json::array())) ExpectMembers(game, kGame, "game");
    for (const char* list : {"ads_interstitial", "ads_rewarded", "ads_banner", "ads_inapp"})
        for (const Json& ad : s.value(list, Json::array())) ExpectMembers(ad, kAd, list);
    // A named copy, because value() returns a new object on each call and begin and end must come
    // from the same one. Event names are free; only their counts are checked to be integers.
    const Json events = s.value("events", Json::object());
    for (auto it = events.begin(); it != events.end(); ++it)
        EXPECT_TRUE(it->is_number_integer()) << "event " << it.key();
    return doc;
}

}  // namespace session_document

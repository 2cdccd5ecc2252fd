/*
 * Turns the analytics structs into ordered JSON, built from the inside out: the app document nests
 * the session, which nests its games, ads and attribution record. Optional texts and revenue pass
 * through small helpers that settle how absent or unusual values are written. The ordered JSON
 * type keeps keys as they are inserted, so the order of the assignments below is the order in the
 * output. Nothing here changes its input.
 */
#include "kit/services/AnalyticsData.h"

#include <charconv>
#include <cmath>

using Json = nlohmann::ordered_json;

namespace {

Json Text(const OptionalText& text) { return text ? Json(*text) : Json(nullptr); }

// The float's shortest text, so a revenue of 0.00004f reads 4e-05 rather than its double expansion.
Json Number(float value) {
    // JSON has no NaN or infinity, so these become null.
    if (!std::isfinite(value)) return nullptr;
    // Shortest float text fits easily in 32 characters, so the error code of to_chars is not
    // checked. It writes no terminating zero, hence the string is built from the end pointer.
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    // Parsing gives a JSON number instead of a string. 0.1f is written as 0.1; a direct conversion
    // to double would give 0.10000000149011612.
    return Json::parse(std::string(text, end));
}

Json Ads(const std::vector<AdData>& ads) {
    // Starting from an array makes an empty list read [] instead of null.
    Json list = Json::array();
    for (const AdData& ad : ads) list.push_back(ToJson(ad));
    return list;
}

}  // namespace

Json ToJson(const AdData& ad) {
    Json j;
    j["revenue"] = Number(ad.revenue);
    j["country_code"] = Text(ad.country_code);
    j["currency"] = Text(ad.currency);
    j["network_name"] = Text(ad.network_name);
    j["ad_unit_id"] = Text(ad.ad_unit_id);
    j["network_placement"] = Text(ad.network_placement);
    j["placement"] = Text(ad.placement);
    j["creative_id"] = Text(ad.creative_id);
    return j;
}

Json ToJson(const GameData& game) {
    Json j;
    j["level"] = game.level;
    j["data"] = game.data;
    j["status"] = game.status;
    j["playtime"] = game.playtime;
    return j;
}

Json ToJson(const AttributionData& a) {
    Json j;
    j["is_init"] = a.is_init;
    j["advertising_id"] = Text(a.advertising_id);
    j["ad_network"] = Text(a.ad_network);
    j["campaign_id"] = Text(a.campaign_id);
    j["campaign_name"] = Text(a.campaign_name);
    j["site_id"] = Text(a.site_id);
    j["referrer"] = Text(a.referrer);
    j["deferred_deeplink_url"] = Text(a.deferred_deeplink_url);
    j["clicked_tenjin_link"] = a.clicked_tenjin_link;
    j["is_first_session"] = a.is_first_session;
    return j;
}

Json ToJson(const SessionData& s) {
    Json j;
    j["key"] = s.key;
    j["is_first"] = s.is_first;
    j["is_consent_flow_shown"] = s.is_consent_flow_shown;
    j["consent_flow_status"] = s.consent_flow_status;
    j["nb_start"] = s.nb_start;
    j["nb_win"] = s.nb_win;
    j["nb_lose"] = s.nb_lose;
    j["playtime"] = s.playtime;
    j["time_load"] = s.time_load;
    j["time_no_ads"] = s.time_no_ads;
    j["time_ads"] = s.time_ads;
    j["fps"] = s.fps;
    j["fps_no_ads"] = s.fps_no_ads;
    j["fps_ads"] = s.fps_ads;
    j["app_tracking_status"] = Text(s.app_tracking_status);
    j["push_notif_status"] = Text(s.push_notif_status);
    // The record is read at this moment, so whatever the provider has filled in by now is what
    // gets written. No record at all gives null.
    j["tenjin"] = s.tenjin ? ToJson(*s.tenjin) : Json(nullptr);
    j["bundleID"] = Text(s.bundleID);
    j["mmp"] = Text(s.mmp);
    j["mediation"] = Text(s.mediation);
    j["installerName"] = Text(s.installerName);
    j["subplatform"] = Text(s.subplatform);
    // Events become one object with the event name as key, {} when there are none. A repeated name
    // would overwrite the earlier count, so names must be unique in the vector;
    // AnalyticsManager::AddEvent sees to that by adding to an existing entry.
    Json events = Json::object();
    for (const auto& [name, count] : s.events) events[name] = count;
    j["events"] = std::move(events);
    Json games = Json::array();
    for (const GameData& game : s.games) games.push_back(ToJson(game));
    j["games"] = std::move(games);
    j["ads_interstitial"] = Ads(s.ads_interstitial);
    j["ads_rewarded"] = Ads(s.ads_rewarded);
    j["ads_banner"] = Ads(s.ads_banner);
    j["ads_inapp"] = Ads(s.ads_inapp);
    return j;
}

Json ToJson(const AppData& a) {
    Json j;
    j["device_key"] = Text(a.device_key);
    j["device_platform"] = a.device_platform;
    j["device_advertising_id"] = Text(a.device_advertising_id);
    j["device_model"] = Text(a.device_model);
    j["device_os_version"] = Text(a.device_os_version);
    j["device_memory_size"] = a.device_memory_size;
    j["device_processor_count"] = a.device_processor_count;
    j["device_processor_frequency"] = a.device_processor_frequency;
    j["device_processor_type"] = Text(a.device_processor_type);
    j["game_key"] = Text(a.game_key);
    j["game_version"] = Text(a.game_version);
    j["game_ab_testing"] = Text(a.game_ab_testing);
    j["sdk_version"] = Text(a.sdk_version);
    // An app document without an open session still carries the key, with null as its value.
    j["session"] = a.session ? ToJson(*a.session) : Json(nullptr);
    return j;
}

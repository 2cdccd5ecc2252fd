#pragma once
// The session analytics document posted to the publisher's games API, and its JSON form.
// Members are written in declaration order under these exact names; an absent text
// (an empty optional) is written as null.
#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using OptionalText = std::optional<std::string>;

// One paid ad impression.
struct AdData {
    float revenue = 0;
    OptionalText country_code;
    OptionalText currency;
    OptionalText network_name;
    OptionalText ad_unit_id;
    OptionalText network_placement;
    OptionalText placement;
    OptionalText creative_id;
};

// One game of the session.
struct GameData {
    int level = 0;
    // The game's own JSON text, embedded as a string.
    std::string data = "{}";
    std::string status = "START";
    int playtime = 0;
};

// The attribution provider's install record.
struct AttributionData {
    bool is_init = false;
    OptionalText advertising_id;
    OptionalText ad_network;
    OptionalText campaign_id;
    OptionalText campaign_name;
    OptionalText site_id;
    OptionalText referrer;
    OptionalText deferred_deeplink_url;
    bool clicked_tenjin_link = false;
    bool is_first_session = false;
};

struct SessionData {
    std::string key;
    bool is_first = false;
    bool is_consent_flow_shown = false;
    int consent_flow_status = 0;
    int nb_start = 0;
    int nb_win = 0;
    int nb_lose = 0;
    int playtime = 0;
    int time_load = 0;
    int time_no_ads = 0;
    int time_ads = 0;
    int fps = 0;
    int fps_no_ads = 0;
    int fps_ads = 0;
    OptionalText app_tracking_status;
    OptionalText push_notif_status;
    // Shared with the attribution provider, which fills it when its answer comes.
    std::shared_ptr<const AttributionData> tenjin;
    OptionalText bundleID;
    OptionalText mmp;
    OptionalText mediation;
    OptionalText installerName;
    OptionalText subplatform;
    // Counted events in the order they first occurred.
    std::vector<std::pair<std::string, int>> events;
    std::vector<GameData> games;
    std::vector<AdData> ads_interstitial;
    std::vector<AdData> ads_rewarded;
    std::vector<AdData> ads_banner;
    std::vector<AdData> ads_inapp;
};

struct AppData {
    OptionalText device_key;
    int device_platform = 0;
    OptionalText device_advertising_id;
    OptionalText device_model;
    OptionalText device_os_version;
    int device_memory_size = 0;
    int device_processor_count = 0;
    int device_processor_frequency = 0;
    OptionalText device_processor_type;
    OptionalText game_key;
    OptionalText game_version;
    OptionalText game_ab_testing;
    OptionalText sdk_version;
    std::optional<SessionData> session;
};

nlohmann::ordered_json ToJson(const AdData& ad);
nlohmann::ordered_json ToJson(const GameData& game);
nlohmann::ordered_json ToJson(const AttributionData& attribution);
nlohmann::ordered_json ToJson(const SessionData& session);
nlohmann::ordered_json ToJson(const AppData& app);

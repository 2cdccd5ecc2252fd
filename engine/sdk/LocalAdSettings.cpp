/*
 * Builds the ad settings from JSON laid over built-in defaults. Small readers walk the document
 * and share one error text, so the first problem stops later reads and is the one reported. Load
 * uses the result only if that text is empty and otherwise falls back to the defaults as a whole.
 * The same parser is registered as a content check, so both accept the same files.
 */
#include "engine/sdk/LocalAdSettings.h"

#include "engine/content/ContentChecker.h"
#include "engine/log/Log.h"
#include "engine/sdk/SdkSettings.h"

#include <nlohmann/json.hpp>

namespace wisp {
namespace {

using nlohmann::json;

// Reads optional members, remembering the first one that has the wrong type.
class Reader {
public:
    // The object and the error text are held by reference and must outlive the reader. Child
    // readers pass on the same error text.
    Reader(const json& object, std::string path, std::string& error)
        : _object(object), _path(std::move(path)), _error(error) {}

    template <class T>
    void operator()(const char* key, T& out) {
        // A missing member leaves the output as it was, which is how defaults survive. A null
        // member is present and counts as a wrong type.
        if (!_error.empty() || !_object.is_object() || !_object.contains(key)) return;
        try {
            _object.at(key).get_to(out);
        } catch (const json::exception&) {
            _error = _path + key + ": expected " + Expected<T>() + ", found " + _object.at(key).dump();
        }
    }
    void Rate(const char* key, double& out) {
        (*this)(key, out);
        // A fillRate of 1.5 under "rewarded" gives "rewarded.fillRate: must lie between 0 and 1".
        if (_error.empty() && (out < 0 || out > 1)) _error = _path + key + ": must lie between 0 and 1";
    }
    Reader Child(const char* key) const {
        // Static because the returned reader keeps a reference to it when the child is missing; a
        // local object would be gone by then.
        static const json kEmpty = json::object();
        if (_error.empty() && _object.is_object() && _object.contains(key) && !_object.at(key).is_object())
            _error = _path + key + ": expected an object, found " + _object.at(key).dump();
        return Reader(_object.is_object() && _object.contains(key) ? _object.at(key) : kEmpty, _path + key + ".",
                      _error);
    }

private:
    template <class T>
    static const char* Expected() {
        if constexpr (std::is_same_v<T, std::string>) return "text";
        if constexpr (std::is_arithmetic_v<T>) return "a number";
        return "another kind of value";
    }
    const json& _object;
    std::string _path;
    std::string& _error;
};

void ReadFormat(Reader r, LocalAdFormatSettings& f) {
    r("loadSeconds", f.loadSeconds);
    r.Rate("fillRate", f.fillRate);
    r.Rate("displayFailureRate", f.displayFailureRate);
    r("closeAfterSeconds", f.closeAfterSeconds);
    r("rewardAfterSeconds", f.rewardAfterSeconds);
    r("refreshSeconds", f.refreshSeconds);
    r("revenueMin", f.revenueMin);
    r("revenueMax", f.revenueMax);
    r("title", f.title);
}

}  // namespace

// Sets only what differs between the formats; everything else keeps the defaults declared with the
// members.
LocalAdSettings::LocalAdSettings() {
    interstitial.title = "Local interstitial";
    rewarded.title = "Local rewarded video";
    rewarded.rewardAfterSeconds = 15;
    banner.title = "Local banner";
    banner.closeAfterSeconds = 0;
}

const LocalAdFormatSettings& LocalAdSettings::format(AdFormat f) const {
    // Every format other than the first two gets the banner settings.
    return f == AdFormat::Interstitial ? interstitial : f == AdFormat::Rewarded ? rewarded : banner;
}
LocalAdFormatSettings& LocalAdSettings::format(AdFormat f) {
    // Casting away const is valid here because this overload runs on a non-const object.
    return const_cast<LocalAdFormatSettings&>(std::as_const(*this).format(f));
}

LocalAdSettings LocalAdSettings::FromJson(const json& j, std::string& error) {
    // On an error the result is only partly filled, so callers must test the error text before
    // using it.
    LocalAdSettings s;
    error.clear();
    if (!j.is_object()) {
        error = "the settings are not a JSON object";
        return s;
    }
    Reader r(j, "", error);
    r("initializationSeconds", s.initializationSeconds);
    r.Child("configuration")("countryCode", s.configuration.countryCode);
    // Read as text first, so an absent member stays empty and keeps the default, while an unknown
    // word is an error.
    std::string geography;
    r.Child("configuration")("consentGeography", geography);
    if (geography == "Gdpr")
        s.configuration.consentGeography = ConsentGeography::Gdpr;
    else if (geography == "Other")
        s.configuration.consentGeography = ConsentGeography::Other;
    else if (geography == "Unknown")
        s.configuration.consentGeography = ConsentGeography::Unknown;
    else if (!geography.empty() && error.empty())
        error =
            "configuration.consentGeography: expected \"Gdpr\", \"Other\" or \"Unknown\", found \"" + geography + "\"";
    r("consentFormError", s.consentFormError);
    r("consentFormAutoCloseSeconds", s.consentFormAutoCloseSeconds);
    r.Child("reward")("label", s.reward.label);
    r.Child("reward")("amount", s.reward.amount);
    if (j.contains("networks")) {
        const json& list = j.at("networks");
        if (!list.is_array() || list.empty()) {
            if (error.empty()) error = "networks: expected a non-empty list";
        } else {
            // The listed networks replace the built-in ones instead of joining them. The old list
            // is dropped only once the new one is known to be a non-empty array.
            s.networks.clear();
            for (size_t i = 0; i < list.size(); ++i) {
                LocalAdNetworkEntry entry;
                Reader n(list[i], "networks[" + std::to_string(i) + "].", error);
                n("name", entry.name);
                n("placement", entry.placement);
                s.networks.push_back(entry);
            }
        }
    }
    ReadFormat(r.Child("interstitial"), s.interstitial);
    ReadFormat(r.Child("rewarded"), s.rewarded);
    ReadFormat(r.Child("banner"), s.banner);
    // Compared after all reading, so defaults count too: a file that sets only revenueMin is
    // refused if that exceeds the default maximum.
    for (auto [name, f] :
         {std::pair{"interstitial", &s.interstitial}, {"rewarded", &s.rewarded}, {"banner", &s.banner}})
        if (error.empty() && f->revenueMax < f->revenueMin)
            error = std::string(name) + ".revenueMax is below revenueMin";
    return s;
}

namespace {
// Initializing this constant registers the check during static initialization. The value itself
// carries no information.
const bool g_checked = [] {
    ContentChecker::AddDocumentCheck("settings/ads.json", [](const json& document, ContentErrors& problems) {
        std::string error;
        LocalAdSettings::FromJson(document, error);
        if (!error.empty()) problems.push_back({"", "", error});
    });
    return true;
}();
}  // namespace

LocalAdSettings LocalAdSettings::Load() {
    std::optional<json> file = LoadSdkSettings("ads");
    // Without settings to read, the built-in defaults apply and nothing is logged here.
    if (!file) return {};
    std::string error;
    LocalAdSettings s = FromJson(*file, error);
    if (error.empty()) return s;
    Log::Error("settings/ads.json: " + error + "; using built-in ad settings");
    // One bad value discards the whole file, so the game does not run on a mixture of read and
    // default settings.
    return {};
}

}  // namespace wisp

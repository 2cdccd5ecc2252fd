#pragma once
// Top-level JSON arrays through a one-field wrapper record, for serialisers that only read and
// write objects: FromJson("[1,2]") reads {"data":[1,2]}; ToJson writes the wrapper and cuts it
// back to the bare array. Elements use their nlohmann to_json / from_json.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace ks {

class JsonUtilityArray {
public:
    JsonUtilityArray() = delete;

    template <class T>
    struct ObjectJson {
        std::vector<T> data;
        NLOHMANN_DEFINE_TYPE_INTRUSIVE(ObjectJson, data)
    };

    // Throws nlohmann::json's exception when the text is not an array of T.
    template <class T>
    static std::vector<T> FromJson(const std::string& str) {
        return nlohmann::json::parse("{\"data\":" + str + "}").get<ObjectJson<T>>().data;
    }

    template <class T>
    static std::string ToJson(const std::vector<T>& data) {
        std::string wrapped = nlohmann::json(ObjectJson<T>{data}).dump();
        // Drops `{"data":` and the closing brace.
        return wrapped.substr(8, wrapped.size() - 9);
    }
};

} // namespace ks

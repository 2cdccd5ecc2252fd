#pragma once
// A list of element operations read from JSON and applied to an XML document:
//   {"operations": [
//     {"op": "create", "rootPath": "", "element": "uses-permission", "insertBefore": false,
//      "attributes": [{"name": "name", "type": "Android", "value": "android.permission.INTERNET"}]},
//     {"op": "update", "element": "activity", "attributes": [...], "newAttributes": [...],
//      "createIfNotFound": true},
//     {"op": "delete", "element": "uses-permission", "attributes": [...]}]}
// "type" is None, Android, Xmlns or Tools (default None).
#include <pugixml.hpp>

#include <string>

class ManifestOperations {
public:
    // Applies every operation in order; false and `error` when the JSON is malformed.
    static bool Apply(pugi::xml_document& document, const std::string& json, std::string& error);
};

/*
 * Applies a JSON list of edits to an XML document in memory. Apply parses the text, then takes the
 * operations one at a time: it checks the entry's shape, builds a KSXmlElement from it, asks
 * KSXmlHandler whether that element and the new attributes can be used, and then hands over the
 * edit. Checking and applying alternate, so a failure at operation 2 leaves operations 0 and 1 in
 * the document, and the caller has to drop that document when Apply returns false.
 */
#include "kit/buildtools/ManifestOperations.h"

#include "kit/buildtools/KSXmlHandler.h"

#include <nlohmann/json.hpp>

using Json = nlohmann::json;

namespace {

// A missing key counts as an empty list. The error names no position, as Apply puts the operation
// number in front of it. Entries ahead of a bad one stay in out, so use it only after true.
bool ReadAttributes(const Json& op, const char* key, std::vector<KSXmlAttribute>& out, std::string& error) {
    if (!op.contains(key)) return true;
    if (!op[key].is_array()) {
        error = std::string("\"") + key + "\" must be an array";
        return false;
    }
    for (const Json& a : op[key]) {
        // The object test comes first because value() throws on other JSON types. A missing name
        // or value becomes null and fails the string test, while a missing type passes as None.
        if (!a.is_object() || !a.value("name", Json()).is_string() || !a.value("value", Json()).is_string() ||
            !a.value("type", Json("None")).is_string()) {
            error = std::string("every entry of \"") + key + "\" needs a string \"name\" and \"value\" (and \"type\")";
            return false;
        }
        std::string type = a.value("type", std::string("None"));
        KSAttributeType t;
        if (type == "None") t = KSAttributeType::None;
        else if (type == "Android") t = KSAttributeType::Android;
        else if (type == "Xmlns") t = KSAttributeType::Xmlns;
        else if (type == "Tools") t = KSAttributeType::Tools;
        else {
            error = "unknown attribute type '" + type + "'";
            return false;
        }
        out.emplace_back(a["name"].get<std::string>(), t, a["value"].get<std::string>());
    }
    return true;
}

// Leaves out untouched when the key is absent, so the caller's initial value is the default.
bool ReadFlag(const Json& op, const char* key, bool& out) {
    if (!op.contains(key)) return true;
    if (!op[key].is_boolean()) return false;
    out = op[key].get<bool>();
    return true;
}

} // namespace

bool ManifestOperations::Apply(pugi::xml_document& document, const std::string& text, std::string& error) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which becomes an
    // ordinary error below.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("operations") || !json["operations"].is_array()) {
        error = "expected a JSON object with an \"operations\" array";
        return false;
    }
    pugi::xml_node root = document.document_element();
    size_t index = 0;
    for (const Json& op : json["operations"]) {
        std::string at = "operation " + std::to_string(index++) + ": ";
        if (!op.is_object() || !op.value("op", Json()).is_string() || !op.value("element", Json()).is_string()) {
            error = at + "needs a string \"op\" and \"element\"";
            return false;
        }
        KSXmlElement element;
        element.elementName = op["element"].get<std::string>();
        if (op.contains("rootPath") && !op["rootPath"].is_string()) {
            error = at + "\"rootPath\" must be a string";
            return false;
        }
        element.rootPath = op.value("rootPath", std::string());
        std::vector<KSXmlAttribute> newAttributes;
        if (!ReadAttributes(op, "attributes", element.attributes, error) ||
            !ReadAttributes(op, "newAttributes", newAttributes, error)) {
            error = at + error;
            return false;
        }
        bool insertBefore = false, createIfNotFound = false;
        if (!ReadFlag(op, "insertBefore", insertBefore) || !ReadFlag(op, "createIfNotFound", createIfNotFound)) {
            error = at + "\"insertBefore\" and \"createIfNotFound\" must be true or false";
            return false;
        }
        std::string kind = op["op"].get<std::string>();
        if (kind != "create" && kind != "update" && kind != "delete") {
            error = at + "unknown op '" + kind + "' (create, update or delete)";
            return false;
        }
        // Refused before anything is written: a wrong name, value or path would make the file invalid
        // or the operation do nothing.
        std::string problem = KSXmlHandler::ElementProblem(root, element);
        // The first reason found is kept, so a problem with the element is reported ahead of one
        // with a new attribute.
        for (const KSXmlAttribute& a : newAttributes)
            if (problem.empty()) problem = KSXmlHandler::AttributeProblem(a);
        // A delete, or an update that may not create, passes even when the root path selects
        // nothing, because it needs no parent to put an element in.
        bool creates = kind == "create" || (kind == "update" && createIfNotFound);
        if (problem.empty() && creates && !KSXmlHandler::GetElementRoot(root, element))
            problem = "root path '" + element.rootPath + "' selects no element to create '" + element.elementName +
                      "' in";
        if (!problem.empty()) {
            error = at + problem;
            return false;
        }
        if (kind == "create")
            KSXmlHandler::CreateElement(document, root, element, insertBefore);
        else if (kind == "update")
            KSXmlHandler::UpdateElement(document, root, element, newAttributes, createIfNotFound, insertBefore);
        else
            KSXmlHandler::DeleteNode(root, element);
    }
    return true;
}

#include "kit/buildtools/KSXmlHandler.h"

#include "engine/log/Log.h"

#include <cctype>
#include <string>

namespace {

std::filesystem::path g_dataFolder = ".";

// An XML name with an optional prefix; anything else could not be a tag and must not reach a query.
bool IsXmlName(const std::string& name) {
    if (name.empty()) return false;
    auto start = [](unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; };
    auto rest = [&](unsigned char c) { return start(c) || std::isdigit(c) || c == '-' || c == '.'; };
    bool atStart = true;
    int colons = 0;
    for (unsigned char c : name) {
        if (c == ':') {
            if (atStart || ++colons > 1) return false;
            atStart = true;
            continue;
        }
        if (atStart ? !start(c) : !rest(c)) return false;
        atStart = false;
    }
    return !atStart;
}

// The prefix the document declares for a namespace, declaring `preferred` when it has none.
std::string PrefixFor(pugi::xml_node element, const char* uri, const char* preferred) {
    pugi::xml_node top = element;
    for (pugi::xml_node n = element; n && n.type() == pugi::node_element; n = n.parent()) {
        top = n;
        for (pugi::xml_attribute a : n.attributes()) {
            std::string name = a.name();
            if (name.rfind("xmlns:", 0) == 0 && std::string(a.value()) == uri) return name.substr(6);
        }
    }
    top.append_attribute((std::string("xmlns:") + preferred).c_str()).set_value(uri);
    return preferred;
}

void Write(pugi::xml_node element, const std::string& name, const std::string& value) {
    pugi::xml_attribute a = element.attribute(name.c_str());
    if (!a) a = element.append_attribute(name.c_str());
    a.set_value(value.c_str());
}

} // namespace

void KSXmlHandler::SetDataFolder(const std::filesystem::path& folder) { g_dataFolder = folder; }

bool KSXmlHandler::UpdateDocument(const std::string& filePath, const Updates& updates) {
    std::filesystem::path file = g_dataFolder / filePath;
    pugi::xml_document document;
    pugi::xml_parse_result loaded = document.load_file(file.c_str(), pugi::parse_default | pugi::parse_declaration);
    if (!loaded) {
        wisp::Log::Error("Cannot read " + file.string() + ": " + loaded.description());
        return false;
    }
    if (updates) updates(document, document.document_element());
    if (!document.save_file(file.c_str(), "    ")) {
        wisp::Log::Error("Cannot write " + file.string());
        return false;
    }
    return true;
}

pugi::xml_node KSXmlHandler::GetElementRoot(pugi::xml_node documentElement, const KSXmlElement& element) {
    if (element.rootPath.empty()) return documentElement;
    if (element.rootPath[0] != '/') {
        wisp::Log::Error("Root Path must start with a'/'");
        return {};
    }
    try {
        return documentElement.select_node(element.rootPath.c_str()).node();
    } catch (const pugi::xpath_exception& e) {
        wisp::Log::Error(std::string("Invalid root path '") + element.rootPath + "': " + e.what());
        return {};
    }
}

pugi::xml_node KSXmlHandler::GetExistingNode(pugi::xml_node documentElement, const KSXmlElement& element) {
    pugi::xml_node root = GetElementRoot(documentElement, element);
    if (!root) return {};
    if (!IsXmlName(element.elementName)) {
        wisp::Log::Error("Invalid element name '" + element.elementName + "'");
        return {};
    }
    // Attribute names and values travel as XPath variables, so quotes or XPath syntax in them
    // are compared as text and can never change the query.
    pugi::xpath_variable_set variables;
    std::string query = element.elementName + "[";
    for (size_t i = 0; i < element.attributes.size(); ++i) {
        std::string n = "n" + std::to_string(i), v = "v" + std::to_string(i);
        variables.set(n.c_str(), element.attributes[i].name.c_str());
        variables.set(v.c_str(), element.attributes[i].value.c_str());
        query += (i ? " and " : "") + ("@*[local-name()=$" + n + "]=$" + v);
    }
    query += "]";
    if (element.attributes.empty()) query = element.elementName;
    try {
        pugi::xpath_query compiled(query.c_str(), &variables);
        return compiled.evaluate_node(root).node();
    } catch (const pugi::xpath_exception& e) {
        wisp::Log::Error(std::string("Invalid element query: ") + e.what());
        return {};
    }
}

void KSXmlHandler::CreateElement(pugi::xml_document&, pugi::xml_node documentElement, const KSXmlElement& element,
                                 bool insertBefore) {
    if (GetExistingNode(documentElement, element)) return;
    pugi::xml_node root = GetElementRoot(documentElement, element);
    if (!root || !IsXmlName(element.elementName)) return;
    pugi::xpath_node_set same = root.select_nodes((".//" + element.elementName).c_str());
    pugi::xml_node created;
    if (same.empty()) {
        created = root.append_child(element.elementName.c_str());
    } else {
        same.sort();
        pugi::xml_node anchor = insertBefore ? same.first().node() : same[same.size() - 1].node();
        // The anchor may sit deeper than the root: insert beside the root's child that holds it.
        while (anchor.parent() && anchor.parent() != root) anchor = anchor.parent();
        created = insertBefore ? root.insert_child_before(element.elementName.c_str(), anchor)
                               : root.insert_child_after(element.elementName.c_str(), anchor);
    }
    SetAttributes(created, element.attributes);
}

void KSXmlHandler::UpdateElement(pugi::xml_document& document, pugi::xml_node documentElement,
                                 const KSXmlElement& element, const std::vector<KSXmlAttribute>& newAttributes,
                                 bool createIfNotFound, bool insertBefore) {
    if (pugi::xml_node existing = GetExistingNode(documentElement, element)) {
        SetAttributes(existing, newAttributes);
        return;
    }
    if (!createIfNotFound) return;
    KSXmlElement created = element;
    created.attributes = newAttributes;
    CreateElement(document, documentElement, created, insertBefore);
}

void KSXmlHandler::DeleteNode(pugi::xml_node documentElement, const KSXmlElement& element) {
    if (pugi::xml_node existing = GetExistingNode(documentElement, element)) existing.parent().remove_child(existing);
}

void KSXmlHandler::SetAttributes(pugi::xml_node element, const std::vector<KSXmlAttribute>& attributes) {
    for (const KSXmlAttribute& a : attributes) SetAttribute(element, a);
}

void KSXmlHandler::SetAttribute(pugi::xml_node element, const KSXmlAttribute& attribute) {
    switch (attribute.ksAttributeType) {
    case KSAttributeType::Tools:
        Write(element, PrefixFor(element, kToolsNamespace, "tools") + ":" + attribute.name, attribute.value);
        break;
    case KSAttributeType::Android:
        Write(element, PrefixFor(element, kAndroidNamespace, "android") + ":" + attribute.name, attribute.value);
        break;
    case KSAttributeType::Xmlns: Write(element, "xmlns:" + attribute.name, attribute.value); break;
    case KSAttributeType::None: Write(element, attribute.name, attribute.value); break;
    }
}

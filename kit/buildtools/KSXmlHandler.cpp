/*
 * Edits XML files through a callback and writes them back only when their text has changed.
 * UpdateDocument reads and parses the file, runs the callback on the tree and saves the result.
 * Inside the callback, CreateElement, UpdateElement and DeleteNode find their place through
 * FindRoot and GetExistingNode, and SetAttribute writes the values. Those edits return nothing and
 * only log a problem, so a caller who must know beforehand can ask ElementProblem. The data folder
 * is one setting shared by all calls.
 */
#include "kit/buildtools/KSXmlHandler.h"

#include "engine/log/Log.h"
#include "kit/buildtools/XmlSourceDocument.h"

#include <cctype>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Until SetDataFolder is called, paths are relative to the working directory.
std::filesystem::path g_dataFolder = ".";

// An XML name with an optional prefix; anything else could not be a tag and must not reach a query.
bool IsXmlName(const std::string& name) {
    if (name.empty()) return false;
    // Bytes from 0x80 up are accepted without decoding, so names with non-ASCII letters in UTF-8
    // pass.
    auto start = [](unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; };
    auto rest = [&](unsigned char c) { return start(c) || std::isdigit(c) || c == '-' || c == '.'; };
    // True at the beginning and again after the colon, so both halves must start properly.
    // "android:name" passes; ":name", "a:" and "a:b:c" do not.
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

// Whether every character of `text` is one XML 1.0 can hold (no U+0000, no control characters
// but tab and line breaks, no U+FFFE or U+FFFF), in well-formed UTF-8.
bool IsXmlText(const std::string& text) {
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
            ++i;
            continue;
        }
        // The lead byte gives the length of the sequence. 0x80 to 0xBF are continuation bytes and
        // cannot lead, hence 0.
        size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        // A lead above 0xF4 would exceed U+10FFFF. The size test keeps the loop below from reading
        // past the end.
        if (length == 0 || c > 0xF4 || i + length > text.size()) return false;
        // The mask keeps the payload bits of the lead byte. For C3 A9 it leaves 3, and the loop
        // makes (3 << 6) | 0x29 = 0xE9.
        uint32_t code = c & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest code each length may carry, indexed by length. C0 80 decodes to 0, below
        // 0x80, and is refused as overlong. The range D800 to DFFF is reserved for surrogates.
        const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) || code == 0xFFFE ||
            code == 0xFFFF)
            return false;
        i += length;
    }
    return true;
}

// The element `rootPath` selects from the document element; none, with the problem when the
// path itself is wrong, or without one when it selects no element.
pugi::xml_node FindRoot(pugi::xml_node documentElement, const std::string& rootPath, std::string& problem) {
    if (rootPath.empty()) return documentElement;
    if (rootPath[0] != '/') {
        problem = "Root Path must start with a'/'";
        return {};
    }
    try {
        // A leading "/" makes the XPath start at the document, so the path names the document
        // element too, as in "/manifest/application".
        pugi::xml_node root = documentElement.select_node(rootPath.c_str()).node();
        if (root.type() == pugi::node_element) return root;
    } catch (const pugi::xpath_exception& e) {
        // A malformed path becomes a message instead of an exception that leaves the callback.
        problem = "Invalid root path '" + rootPath + "': " + e.what();
    }
    return {};
}

// The prefix the document declares for a namespace, declaring `preferred` when it has none.
std::string PrefixFor(pugi::xml_node element, const char* uri, const char* preferred) {
    // Climbs from the element, so the nearest matching declaration wins. `top` ends as the
    // outermost element; a missing declaration is added there, where later calls find it.
    pugi::xml_node top = element;
    for (pugi::xml_node n = element; n && n.type() == pugi::node_element; n = n.parent()) {
        top = n;
        for (pugi::xml_attribute a : n.attributes()) {
            std::string name = a.name();
            // Drops the six characters of "xmlns:". A document declaring xmlns:a for this
            // namespace gets its attributes written as a:name.
            if (name.rfind("xmlns:", 0) == 0 && std::string(a.value()) == uri) return name.substr(6);
        }
    }
    top.append_attribute((std::string("xmlns:") + preferred).c_str()).set_value(uri);
    return preferred;
}

// Overwrites an attribute of the same name, so an element never gets it twice through here.
void Write(pugi::xml_node element, const std::string& name, const std::string& value) {
    pugi::xml_attribute a = element.attribute(name.c_str());
    if (!a) a = element.append_attribute(name.c_str());
    a.set_value(value.c_str());
}

bool ReadFile(const std::filesystem::path& file, std::string& text) {
    // Binary mode keeps line breaks as they are, so the later comparison with the edited text is
    // exact.
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    content << in.rdbuf();
    text = content.str();
    return !in.bad();
}

bool WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so the test after it also catches data that could not be written
    // out.
    out.close();
    return bool(out);
}

} // namespace

void KSXmlHandler::SetDataFolder(const std::filesystem::path& folder) { g_dataFolder = folder; }

// Returns false if reading, parsing, the callback or writing fails. An empty callback is skipped.
bool KSXmlHandler::UpdateDocument(const std::string& filePath, const Updates& updates) {
    std::filesystem::path file = g_dataFolder / filePath;
    std::string text, error;
    XmlSourceDocument source;
    // If the file cannot be read, Load is not called and `error` stays empty; the message then
    // gives only the path.
    if (!ReadFile(file, text) || !source.Load(text, error)) {
        wisp::Log::Error("Cannot read " + file.string() + (error.empty() ? "" : ": " + error));
        return false;
    }
    // A callback that returns false abandons its changes: they exist only in memory, and the file
    // is not touched.
    if (updates && !updates(source.document(), source.document().document_element())) return false;
    std::string edited;
    if (!source.Write(edited, error)) {
        wisp::Log::Error("Cannot update " + file.string() + ": " + error);
        return false;
    }
    if (edited != text && !WriteFile(file, edited)) {
        wisp::Log::Error("Cannot write " + file.string());
        return false;
    }
    return true;
}

std::string KSXmlHandler::AttributeProblem(const KSXmlAttribute& attribute) {
    // A namespaced attribute gets its prefix here: its own name must not carry one.
    bool prefixed = attribute.ksAttributeType != KSAttributeType::None;
    // With type Android, "name" is written under the Android prefix; a name that already had one
    // would end up with two. Plain attributes may contain a colon.
    if (!IsXmlName(attribute.name) || (prefixed && attribute.name.find(':') != std::string::npos))
        return "Invalid attribute name '" + attribute.name + "'";
    if (!IsXmlText(attribute.value))
        return "The value of attribute '" + attribute.name + "' holds a character XML cannot carry";
    return "";
}

// Returns the first problem found, or an empty string. A valid path that selects nothing is not a
// problem here.
std::string KSXmlHandler::ElementProblem(pugi::xml_node documentElement, const KSXmlElement& element) {
    if (!IsXmlName(element.elementName)) return "Invalid element name '" + element.elementName + "'";
    for (const KSXmlAttribute& a : element.attributes)
        if (std::string problem = AttributeProblem(a); !problem.empty()) return problem;
    std::string problem;
    FindRoot(documentElement, element.rootPath, problem);
    return problem;
}

// Logs a wrong path, but stays silent when a valid one selects no element.
pugi::xml_node KSXmlHandler::GetElementRoot(pugi::xml_node documentElement, const KSXmlElement& element) {
    std::string problem;
    pugi::xml_node root = FindRoot(documentElement, element.rootPath, problem);
    if (!problem.empty()) wisp::Log::Error(problem);
    return root;
}

// Looks only among the direct children of the root, and a match must have every listed attribute.
// Attributes are compared by local name, so their namespace type plays no part.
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
    // For two attributes this builds activity[@*[local-name()=$n0]=$v0 and
    // @*[local-name()=$n1]=$v1].
    std::string query = element.elementName + "[";
    for (size_t i = 0; i < element.attributes.size(); ++i) {
        std::string n = "n" + std::to_string(i), v = "v" + std::to_string(i);
        variables.set(n.c_str(), element.attributes[i].name.c_str());
        variables.set(v.c_str(), element.attributes[i].value.c_str());
        query += (i ? " and " : "") + ("@*[local-name()=$" + n + "]=$" + v);
    }
    query += "]";
    // Empty brackets are not valid XPath. Without attributes the bare tag is used, which matches
    // any child of that name.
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
    // All attributes are checked before the tree is changed, so a bad one cannot leave a
    // half-filled element behind.
    if (std::string problem = ElementProblem(documentElement, element); !problem.empty()) {
        wisp::Log::Error(problem);
        return;
    }
    // An element that already matches is left as it is, so repeating the same call adds nothing.
    if (GetExistingNode(documentElement, element)) return;
    pugi::xml_node root = GetElementRoot(documentElement, element);
    if (!root) return;
    const char* name = element.elementName.c_str();
    // Beside the root's own children of that name; only when it has none, beside deeper ones,
    // at the root's child that holds them.
    pugi::xml_node anchor = root.child(name);
    // Moves on to the last child of that name, so the new element follows the whole group.
    if (anchor && !insertBefore)
        for (pugi::xml_node n = anchor; n; n = n.next_sibling(name)) anchor = n;
    if (!anchor) {
        // Document order is needed for first and last to mean position in the file; a node set is
        // not sorted by itself.
        pugi::xpath_node_set deeper = root.select_nodes((std::string(".//") + name).c_str());
        deeper.sort();
        // The insert calls need a direct child of the root, so the match is followed upwards. If
        // the only meta-data lies inside application, the new one goes beside application.
        if (!deeper.empty()) anchor = insertBefore ? deeper.first().node() : deeper[deeper.size() - 1].node();
        while (anchor && anchor.parent() != root) anchor = anchor.parent();
    }
    pugi::xml_node created = !anchor       ? root.append_child(name)
                             : insertBefore ? root.insert_child_before(name, anchor)
                                            : root.insert_child_after(name, anchor);
    SetAttributes(created, element.attributes);
}

// `element` is used for finding, `newAttributes` for writing. An existing element keeps attributes
// that are not listed. A created one gets only `newAttributes`, so these must include the
// identifying values if it is to be found again.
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

// Removes one match per call and does nothing when there is none.
void KSXmlHandler::DeleteNode(pugi::xml_node documentElement, const KSXmlElement& element) {
    if (pugi::xml_node existing = GetExistingNode(documentElement, element)) existing.parent().remove_child(existing);
}

void KSXmlHandler::SetAttributes(pugi::xml_node element, const std::vector<KSXmlAttribute>& attributes) {
    for (const KSXmlAttribute& a : attributes) SetAttribute(element, a);
}

// A bad attribute is logged and skipped, while the others in the list are still written.
void KSXmlHandler::SetAttribute(pugi::xml_node element, const KSXmlAttribute& attribute) {
    if (std::string problem = AttributeProblem(attribute); !problem.empty()) {
        wisp::Log::Error(problem);
        return;
    }
    switch (attribute.ksAttributeType) {
    // The prefix comes from the document where one is declared, so "tools" and "android" are only
    // fallbacks.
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

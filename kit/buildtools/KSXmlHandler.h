#pragma once
// Build-time edits of XML files, chiefly the Android manifest: create, update and delete
// elements found by name and attribute values, writing Android- and tools-namespace attributes
// with the prefixes the document declares.
#include "kit/buildtools/KSXmlElement.h"

#include <pugixml.hpp>

#include <filesystem>
#include <functional>
#include <string>

class KSXmlHandler {
public:
    static constexpr const char* kAndroidNamespace = "http://schemas.android.com/apk/res/android";
    static constexpr const char* kToolsNamespace = "http://schemas.android.com/tools";

    // The folder file paths are relative to (the project's data folder); the working folder by default.
    static void SetDataFolder(const std::filesystem::path& folder);

    // Returns false to leave the file as it was.
    using Updates = std::function<bool(pugi::xml_document&, pugi::xml_node documentElement)>;
    // Loads dataFolder/filePath, runs `updates`, writes back what they changed and only that:
    // the rest of the file stays byte for byte. False when it cannot be read or written, or
    // when `updates` gave up.
    static bool UpdateDocument(const std::string& filePath, const Updates& updates);

    // Why an attribute cannot be written: a name that is no XML name (or carries a prefix where
    // its type gives one), a value with a character XML cannot carry. "" when it can.
    static std::string AttributeProblem(const KSXmlAttribute& attribute);
    // Why an element cannot be looked for or created: its name, its attributes, a root path
    // that is not a valid path from "/". "" when it can (its root may still select nothing).
    static std::string ElementProblem(pugi::xml_node documentElement, const KSXmlElement& element);

    static pugi::xml_node GetElementRoot(pugi::xml_node documentElement, const KSXmlElement& element);
    static pugi::xml_node GetExistingNode(pugi::xml_node documentElement, const KSXmlElement& element);
    static void CreateElement(pugi::xml_document& document, pugi::xml_node documentElement, const KSXmlElement& element,
                              bool insertBefore);
    static void UpdateElement(pugi::xml_document& document, pugi::xml_node documentElement, const KSXmlElement& element,
                              const std::vector<KSXmlAttribute>& newAttributes, bool createIfNotFound,
                              bool insertBefore);
    static void DeleteNode(pugi::xml_node documentElement, const KSXmlElement& element);
    static void SetAttributes(pugi::xml_node element, const std::vector<KSXmlAttribute>& attributes);
    static void SetAttribute(pugi::xml_node element, const KSXmlAttribute& attribute);
};

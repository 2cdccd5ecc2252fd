#pragma once
// Build-time edits of XML files, chiefly the Android manifest: create, update and delete
// elements found by name and attribute values, writing Android- and tools-namespace attributes
// with the prefixes the document declares.
#include "kit/buildtools/KSXmlElement.h"

#include <pugixml.hpp>

#include <filesystem>
#include <functional>

class KSXmlHandler {
public:
    static constexpr const char* kAndroidNamespace = "http://schemas.android.com/apk/res/android";
    static constexpr const char* kToolsNamespace = "http://schemas.android.com/tools";

    // The folder file paths are relative to (the project's data folder); the working folder by default.
    static void SetDataFolder(const std::filesystem::path& folder);

    using Updates = std::function<void(pugi::xml_document&, pugi::xml_node documentElement)>;
    // Loads dataFolder/filePath, runs `updates`, saves it back. False when it cannot be read or written.
    static bool UpdateDocument(const std::string& filePath, const Updates& updates);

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

#pragma once
// Identifies a manifest element: where to look (rootPath), its tag, the attribute values it has.
#include "kit/buildtools/KSXmlAttribute.h"

#include <string>
#include <vector>

struct KSXmlElement {
    // "" for the document element, else an XPath starting with "/" selecting the parent.
    std::string rootPath;
    std::string elementName;
    std::vector<KSXmlAttribute> attributes;
};

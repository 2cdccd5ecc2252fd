#pragma once
// One attribute of a manifest element: its name, which XML namespace it lives in, its value.
#include <string>

enum class KSAttributeType { None = 0, Android = 1, Xmlns = 2, Tools = 3 };

struct KSXmlAttribute {
    KSXmlAttribute() = default;
    KSXmlAttribute(std::string name, KSAttributeType type, std::string value)
        : name(std::move(name)), ksAttributeType(type), value(std::move(value)) {}
    // Built from a type name: written as a plain attribute (the name selects no namespace).
    KSXmlAttribute(std::string name, std::string typeName, std::string value)
        : name(std::move(name)), ksAttributeTypeName(std::move(typeName)), value(std::move(value)) {}

    std::string name;
    KSAttributeType ksAttributeType = KSAttributeType::None;
    std::string ksAttributeTypeName;
    std::string value;
};

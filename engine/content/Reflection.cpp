/*
 * Keeps the table of content types by name. Registering stores only a builder; the first lookup,
 * by name or by C++ type, runs it and keeps the resulting TypeInfo, which the table owns. Copying
 * fields and calling methods work from that TypeInfo, and the readers at the end serve the field
 * traits in the header.
 */
#include "engine/content/Reflection.h"

#include <algorithm>

namespace wisp {
namespace {

struct Entry {
    std::type_index type;
    TypeRegistry::Builder build;
    std::unique_ptr<TypeInfo> info;  // built on first use, so bases may register in any order
    bool building = false;
};

// Transparent comparison: lookups by a type's name build no string.
std::map<std::string, Entry, std::less<>>& Entries() {
    static std::map<std::string, Entry, std::less<>> entries;
    return entries;
}

}  // namespace

void TypeRegistry::Add(const std::string& name, std::type_index type, Builder build) {
    // A repeated name replaces the earlier entry and frees its TypeInfo, so pointers from earlier
    // lookups of that name end here.
    Entries().insert_or_assign(name, Entry{type, std::move(build), nullptr, false});
}

TypeInfo* TypeRegistry::Build(std::string_view name) {
    auto it = Entries().find(name);
    if (it == Entries().end()) return nullptr;
    Entry& e = it->second;
    // A builder looks up its base through this function. While the flag is set, a request for the
    // type being built gets null instead of running the builder again without end.
    if (!e.info && !e.building) {
        e.building = true;
        auto info = std::make_unique<TypeInfo>();
        info->name = std::string(name);
        info->type = e.type;
        e.build(*info);
        e.info = std::move(info);
        e.building = false;
    }
    return e.info.get();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) { return Build(name); }

const TypeInfo* TypeRegistry::Find(std::type_index type) {
    // Goes through the entries in name order, so a type registered under two names is found by the
    // first.
    for (auto& [name, e] : Entries())
        if (e.type == type) return Build(name);
    return nullptr;
}

std::vector<std::string> TypeRegistry::Names() {
    std::vector<std::string> names;
    for (auto& [name, e] : Entries()) names.push_back(name);
    return names;
}

void TypeRegistry::CopyFields(const TypeInfo& info, Component& dst, const Component& src, const CloneMap& map) {
    void* d = info.fromComponent(&dst);
    // fromComponent takes a mutable pointer, hence the cast; the copy functions get the source as
    // const.
    const void* s = info.fromComponent(const_cast<Component*>(&src));
    for (const FieldInfo& f : info.fields) f.copy(d, s, map);
}

bool TypeRegistry::CallMethod(Component& component, const std::string& method, int arg) {
    const TypeInfo* info = Find(component.TypeName());
    return info && CallMethod(*info, component, method, arg);
}

bool TypeRegistry::CallMethod(const TypeInfo& info, Component& component, const std::string& method, int arg) {
    const MethodInfo* m = info.FindMethod(method);
    if (!m) return false;
    m->call(info.fromComponent(&component), arg);
    return true;
}

const FieldInfo* TypeInfo::FindField(const std::string& field) const {
    auto it = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& f) { return f.name == field; });
    return it == fields.end() ? nullptr : &*it;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& method) const {
    auto it = methods.find(method);
    return it == methods.end() ? nullptr : &it->second;
}

namespace reflect {

std::string ReadFloats(const Json& v, float* out, int n, const char* what) {
    // Elements are written as they are read, so with [1, 2, "x"] the first two are already in out
    // when the error returns.
    if (!v.is_array() || int(v.size()) != n) return "expected an array of " + std::to_string(n) + " " + what;
    for (int i = 0; i < n; ++i) {
        if (!v[size_t(i)].is_number()) return "expected an array of " + std::to_string(n) + " " + what;
        if (!FloatFits(v[size_t(i)])) return "number out of range";
        out[i] = v[size_t(i)].get<float>();
    }
    return "";
}

bool FloatFits(const Json& v) {
    // v must be a number already, or get throws. Compared before narrowing: 1e39 is a fine double
    // but above the float maximum of about 3.4e38.
    double d = v.get<double>();
    return d >= -double(std::numeric_limits<float>::max()) && d <= double(std::numeric_limits<float>::max());
}

std::string ParseReference(const Json& v, std::string& path) {
    // The emptiness test must come before the look at the first character. "@a/b" gives the path
    // "a/b", and "@" alone gives an empty path.
    if (!v.is_string() || v.get<std::string>().empty() || v.get<std::string>()[0] != '@')
        return "expected a reference \"@path\" inside the template";
    path = v.get<std::string>().substr(1);
    return "";
}

}  // namespace reflect
}  // namespace wisp

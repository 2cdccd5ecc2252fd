/*
 * Turns each registered class into a table of named functions that work on a void pointer, so
 * callers can read, copy and call members without knowing the class. The macros at the end create
 * a static registrar, which hands TypeRegistry a builder to run on the first lookup. In it
 * TypeBuilder makes a read and a copy function from each member pointer, and these pick the Traits
 * for the member's type at compile time. References need two steps: LoadContext binds them when
 * the tree exists, and CloneMap moves them to the copies when a tree is cloned.
 */
#pragma once
// Field tables for components and data assets: the one description that the template
// loader, instantiation (copy with reference remapping) and the content checker share.
//
//   class Coin : public Component {
//   public:
//       WISP_TYPE(Coin, Component)
//       float value = 1;
//       Ref<Entity> sparkle;
//   };
//   WISP_FIELDS(Coin, value, sparkle)
//
// Content JSON: numbers, strings, booleans, arrays for vectors ([x, y, z], colours [r, g, b, a],
// rotations as Euler degrees), "@path" for a reference inside the template ("@" the root,
// "@a/b" a descendant; "@a/b#1" the second component of the field's type there), a resource
// path for an asset, null for none, arrays for lists.
#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/math/Math.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace wisp {

using Json = nlohmann::json;

// Maps objects of a source tree to their copies during instantiation.
class CloneMap {
public:
    // Reserving before the Add calls avoids rehashing while a tree is copied.
    void Reserve(size_t n) { _map.reserve(n); }
    // Neither object is owned. Adding the same source again replaces its copy.
    void Add(const Object* source, Object* copy) { _map[source] = copy; }
    // Null means the object was not added, which the copying of references takes as lying outside
    // the copied tree.
    Object* Find(const Object* source) const {
        auto it = _map.find(source);
        return it == _map.end() ? nullptr : it->second;
    }

private:
    std::unordered_map<const Object*, Object*> _map;
};

// What a field reader needs: asset loading, deferred reference resolution, error context.
class LoadContext {
public:
    virtual ~LoadContext() = default;
    // Loads an asset of `type` by resource path; returns null and sets `error` on failure.
    virtual std::shared_ptr<Asset> LoadAsset(std::type_index type, const std::string& path, std::string& error) = 0;
    // Resolves "@path" once the whole tree exists. `bind` gets the entity (never null) and
    // returns an error text, or "" when bound.
    virtual void DeferReference(const std::string& ref, std::function<std::string(Entity*, int index)> bind) = 0;
};

// One field with its types erased. Both functions expect the pointer that fromComponent or
// fromAsset returns, not a Component or Asset pointer, because the addresses can differ under
// multiple inheritance.
struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<std::string(void* object, const Json& value, LoadContext& ctx)> read;  // "" or an error
    std::function<void(void* dst, const void* src, const CloneMap& map)> copy;
};

// Every call passes an argument; a method without a parameter ignores it, and takesInt tells the
// two kinds apart.
struct MethodInfo {
    std::function<void(void* object, int arg)> call;
    bool takesInt = false;
};

// Filled by the function that reflect::Register stores. A component type has fromComponent and an
// asset type has fromAsset; the other one stays empty, as does the matching create function.
class TypeInfo {
public:
    std::string name;
    std::type_index type = typeid(void);
    bool isComponent = false;
    // Empty for an abstract type or one without a default constructor, so test it before the call.
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::shared_ptr<Asset>()> createAsset;
    // From Component* / Asset* to the object pointer the fields expect.
    std::function<void*(Component*)> fromComponent;
    std::function<void*(Asset*)> fromAsset;
    // Inherited fields come first, then the type's own in the order they were added. FindField
    // takes the first match, so a name used by both finds the inherited field.
    std::vector<FieldInfo> fields;
    // One entry per name: the type's own method, added later, replaces an inherited one.
    std::map<std::string, MethodInfo> methods;

    const FieldInfo* FindField(const std::string& field) const;
    const MethodInfo* FindMethod(const std::string& method) const;
};

class TypeRegistry {
public:
    // Null for an unknown name. The first lookup of a type also builds its table and those of its
    // bases.
    static const TypeInfo* Find(std::string_view name);
    // Searches entry by entry, unlike the lookup by name.
    static const TypeInfo* Find(std::type_index type);
    static std::vector<std::string> Names();
    // Copies every registered field from `src` to `dst` (same type), remapping references.
    static void CopyFields(const TypeInfo& info, Component& dst, const Component& src, const CloneMap& map);
    // Calls a named method (animation events, messages) on a component; false if it has none.
    static bool CallMethod(Component& component, const std::string& method, int arg);
    // The same on a component whose type info is already known (`info` is its TypeName's).
    static bool CallMethod(const TypeInfo& info, Component& component, const std::string& method, int arg);

    using Builder = std::function<void(TypeInfo&)>;
    static void Add(const std::string& name, std::type_index type, Builder build);

private:
    static TypeInfo* Build(std::string_view name);
};

// ---- field traits: reading JSON into a member and copying it -------------------

namespace reflect {

std::string ExpectNumber(const Json& v);
// Whether a JSON integer converts to M without wrapping.
template <class M>
bool IntegerFits(const Json& v) {
    // Compared as unsigned, because a value above the int64_t maximum would not survive a signed
    // read. 300 for a uint8_t is above 255 and is refused.
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= uint64_t(std::numeric_limits<M>::max());
    // Parsed text gets here with negative numbers, as the library stores the others as unsigned.
    // For an unsigned M the test i >= 0 is needed: -1 cast to uint64_t is the largest value and
    // would pass as a uint64_t.
    int64_t i = v.get<int64_t>();
    if constexpr (std::is_signed_v<M>)
        return i >= int64_t(std::numeric_limits<M>::min()) && i <= int64_t(std::numeric_limits<M>::max());
    else
        return i >= 0 && uint64_t(i) <= uint64_t(std::numeric_limits<M>::max());
}
// Whether a JSON number fits a float.
bool FloatFits(const Json& v);
// Returns "" on success. The last argument names the elements in the error, as in "expected an
// array of 3 numbers".
std::string ReadFloats(const Json& v, float* out, int n, const char* what);

// The second parameter is there for enable_if, so that a whole family such as the integers shares
// one specialisation. The general template has no body, so registering a member of a type without
// Traits fails to compile.
template <class M, class = void>
struct Traits;
// Declared ahead because the list's Copy calls it before its definition.
template <class M>
void CopyValue(M& dst, const M& src, const CloneMap& map);

template <>
struct Traits<bool> {
    static const char* Name() { return "bool"; }
    static std::string Read(bool& m, const Json& v, LoadContext&) {
        // Strict: 0 and 1 are not taken as booleans.
        if (!v.is_boolean()) return "expected a boolean";
        m = v.get<bool>();
        return "";
    }
};
// bool is an integral type too; it is left out here because it has its own reader above.
template <class M>
struct Traits<M, std::enable_if_t<std::is_integral_v<M> && !std::is_same_v<M, bool>>> {
    static const char* Name() { return "int"; }
    static std::string Read(M& m, const Json& v, LoadContext&) {
        // True for signed and unsigned JSON integers, but not for 3.0, which the library stores as
        // a float.
        if (!v.is_number_integer()) return "expected an integer";
        if (!IntegerFits<M>(v)) return "integer out of range";
        m = v.get<M>();
        return "";
    }
};
template <class M>
struct Traits<M, std::enable_if_t<std::is_enum_v<M>>> {
    static const char* Name() { return "enum"; }
    static std::string Read(M& m, const Json& v, LoadContext&) {
        if (!v.is_number_integer()) return "expected an integer (enum value)";
        // The number is held against the range of the underlying type, not against the list of
        // enumerators.
        if (!IntegerFits<std::underlying_type_t<M>>(v)) return "integer out of range";
        m = M(v.get<std::underlying_type_t<M>>());
        return "";
    }
};
template <class M>
struct Traits<M, std::enable_if_t<std::is_floating_point_v<M>>> {
    static const char* Name() { return "float"; }
    static std::string Read(M& m, const Json& v, LoadContext&) {
        if (!v.is_number()) return "expected a number";
        // Only float members need this test, since a JSON number is a double at most. Integers
        // pass is_number as well, so 1 and 1.0 read alike.
        if (sizeof(M) == sizeof(float) && !FloatFits(v)) return "number out of range";
        m = v.get<M>();
        return "";
    }
};
template <>
struct Traits<std::string> {
    static const char* Name() { return "string"; }
    static std::string Read(std::string& m, const Json& v, LoadContext&) {
        if (!v.is_string()) return "expected a string";
        m = v.get<std::string>();
        return "";
    }
};
// Shared by the vector types. It writes through the address of the first component, so the N
// floats must lie next to each other in memory.
template <int N>
struct VecTraits {
    template <class V>
    static std::string Read(V& m, const Json& v) {
        return ReadFloats(v, &m[0], N, "numbers");
    }
};
template <>
struct Traits<Vec2> {
    static const char* Name() { return "vec2"; }
    static std::string Read(Vec2& m, const Json& v, LoadContext&) { return VecTraits<2>::Read(m, v); }
};
template <>
struct Traits<Vec3> {
    static const char* Name() { return "vec3"; }
    static std::string Read(Vec3& m, const Json& v, LoadContext&) { return VecTraits<3>::Read(m, v); }
};
template <>
struct Traits<Vec4> {
    static const char* Name() { return "vec4"; }
    static std::string Read(Vec4& m, const Json& v, LoadContext&) { return VecTraits<4>::Read(m, v); }
};
template <>
struct Traits<Quat> {
    static const char* Name() { return "rotation"; }
    static std::string Read(Quat& m, const Json& v, LoadContext&) {
        // The angles go to a temporary, so the rotation changes only when all three are good.
        // Content gives three numbers here, not the four of a quaternion.
        Vec3 e;
        std::string err = ReadFloats(v, &e[0], 3, "Euler angles in degrees");
        if (err.empty()) m = math::Euler(e);
        return err;
    }
};

// Checks only the form of the text; whether the path leads to an entity shows when the reference
// is bound.
std::string ParseReference(const Json& v, std::string& path);

template <class T>
struct Traits<Ref<T>> {
    static const char* Name() { return std::is_same_v<T, Entity> ? "entity reference" : "component reference"; }
    static std::string Read(Ref<T>& m, const Json& v, LoadContext& ctx) {
        if (v.is_null()) {
            m = nullptr;
            return "";
        }
        std::string path;
        if (std::string err = ParseReference(v, path); !err.empty()) return err;
        // The binding runs after this function has returned, so it keeps the address of the
        // member. The object that holds the member must stay in place until the references are
        // resolved.
        Ref<T>* slot = &m;
        ctx.DeferReference(path, [slot](Entity* e, int index) -> std::string {
            // For an entity the index plays no part. For a component it counts those of type T on
            // that entity: index 1 takes the second one and is an error when the entity has only
            // one.
            if constexpr (std::is_same_v<T, Entity>) {
                *slot = e;
                return "";
            } else {
                std::vector<T*> found = e->GetComponents<T>();
                if (index >= int(found.size())) return "the entity has no such component";
                *slot = found[size_t(index)];
                return "";
            }
        });
        return "";
    }
    static void Copy(Ref<T>& dst, const Ref<T>& src, const CloneMap& map) {
        T* s = src.Get();
        // A target that was copied along is replaced by its copy. One outside the copied tree has
        // no entry, so the new reference points at the same object as the old one, and null stays
        // null.
        Object* c = s ? map.Find(s) : nullptr;
        // The cast from Object is unchecked and relies on the copy having the type of its source.
        dst = c ? static_cast<T*>(c) : s;
    }
};

template <class A>
struct Traits<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static const char* Name() { return "asset"; }
    static std::string Read(std::shared_ptr<A>& m, const Json& v, LoadContext& ctx) {
        if (v.is_null()) {
            m = nullptr;
            return "";
        }
        if (!v.is_string()) return "expected a resource path";
        std::string err;
        // Asked for by the member's own asset type; the static cast below relies on the loader
        // returning an object of that type.
        auto asset = ctx.LoadAsset(typeid(A), v.get<std::string>(), err);
        // The member keeps its earlier value when the load fails.
        if (!asset) return err;
        m = std::static_pointer_cast<A>(asset);
        return "";
    }
};

template <class E>
struct Traits<std::vector<E>> {
    static const char* Name() { return "list"; }
    static std::string Read(std::vector<E>& m, const Json& v, LoadContext& ctx) {
        if (!v.is_array()) return "expected an array";
        // Clearing first makes each element start from its default, not from an entry the list
        // already held.
        m.clear();
        // The list has its full size before any element is read, because a deferred reference
        // keeps the address of its element and later growth would move it.
        m.resize(v.size());
        // Stops at the first bad element. Nested lists add their index from the inside out, as in
        // "element 1: element 0: expected a number".
        for (size_t i = 0; i < v.size(); ++i)
            if (std::string err = Traits<E>::Read(m[i], v[i], ctx); !err.empty())
                return "element " + std::to_string(i) + ": " + err;
        return "";
    }
    static void Copy(std::vector<E>& dst, const std::vector<E>& src, const CloneMap& map) {
        // Each element goes through CopyValue and not through a plain list assignment, so
        // references inside lists, nested ones too, are remapped.
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) CopyValue(dst[i], src[i], map);
    }
};

template <class M>
void CopyValue(M& dst, const M& src, const CloneMap& map) {
    // A type takes part in remapping by having a Copy function in its Traits. The rest are
    // assigned, so a copied component shares its assets with the source.
    if constexpr (requires { Traits<M>::Copy(dst, src, map); })
        Traits<M>::Copy(dst, src, map);
    else
        dst = src;
}

}  // namespace reflect

// Fills one TypeInfo by chained calls. It holds a reference to the info, while the functions it
// stores capture member pointers and not the builder, so they go on working after the builder is
// gone.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    template <class M>
    TypeBuilder& Field(const std::string& name, M T::*member) {
        FieldInfo f;
        f.name = name;
        f.typeName = reflect::Traits<M>::Name();
        // The cast from void is unchecked: the pointer must come from this type's fromComponent or
        // fromAsset. The Traits are fixed here at compile time by the type of the member.
        f.read = [member](void* o, const Json& v, LoadContext& ctx) {
            return reflect::Traits<M>::Read(static_cast<T*>(o)->*member, v, ctx);
        };
        f.copy = [member](void* d, const void* s, const CloneMap& map) {
            reflect::CopyValue(static_cast<T*>(d)->*member, static_cast<const T*>(s)->*member, map);
        };
        _info.fields.push_back(std::move(f));
        return *this;
    }
    // A field set through accessors (for values with side effects).
    template <class M>
    TypeBuilder& Property(const std::string& name, M (T::*getter)() const, void (T::*setter)(M)) {
        FieldInfo f;
        f.name = name;
        // The accessors may pass the value by const reference; decay gives the plain type that has
        // Traits.
        f.typeName = reflect::Traits<std::decay_t<M>>::Name();
        f.read = [setter](void* o, const Json& v, LoadContext& ctx) {
            // Read into a temporary, so the setter runs once with the finished value, and not at
            // all after an error.
            std::decay_t<M> value{};
            std::string err = reflect::Traits<std::decay_t<M>>::Read(value, v, ctx);
            if (err.empty()) (static_cast<T*>(o)->*setter)(value);
            return err;
        };
        // The copy goes through the setter too, so its side effects also happen on the new object.
        // The map is not used: the getter's value is passed on as it is.
        f.copy = [getter, setter](void* d, const void* s, const CloneMap&) {
            (static_cast<T*>(d)->*setter)((static_cast<const T*>(s)->*getter)());
        };
        _info.fields.push_back(std::move(f));
        return *this;
    }
    TypeBuilder& Method(const std::string& name, void (T::*method)()) {
        // Stored with the same signature as the overload below, dropping the argument.
        _info.methods[name] = {[method](void* o, int) { (static_cast<T*>(o)->*method)(); }, false};
        return *this;
    }
    TypeBuilder& Method(const std::string& name, void (T::*method)(int)) {
        _info.methods[name] = {[method](void* o, int a) { (static_cast<T*>(o)->*method)(a); }, true};
        return *this;
    }
    // Inherits the fields and methods of a registered base type.
    template <class B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        // The lookup builds the base first if needed, and that build looks up its own base in
        // turn, so one step here brings in the whole chain. A base that is not registered adds
        // nothing.
        const TypeInfo* base = TypeRegistry::Find(std::type_index(typeid(B)));
        if (!base) return *this;
        for (const FieldInfo& bf : base->fields) {
            // The base's functions expect a pointer to B, but get one to T. Casting from void to T
            // and then to B lets the compiler adjust the address; a direct cast from void to B
            // would keep it and could hit the wrong member when T has several bases.
            FieldInfo f = bf;
            f.read = [r = bf.read](void* o, const Json& v, LoadContext& ctx) {
                return r(static_cast<B*>(static_cast<T*>(o)), v, ctx);
            };
            f.copy = [c = bf.copy](void* d, const void* s, const CloneMap& map) {
                c(static_cast<B*>(static_cast<T*>(d)), static_cast<const B*>(static_cast<const T*>(s)), map);
            };
            _info.fields.push_back(std::move(f));
        }
        // The wrapper takes an argument in either case, so takesInt is carried over from the base.
        for (const auto& [n, m] : base->methods)
            _info.methods[n] = {[call = m.call](void* o, int a) { call(static_cast<B*>(static_cast<T*>(o)), a); },
                                m.takesInt};
        return *this;
    }

private:
    TypeInfo& _info;
};

namespace reflect {
template <class T>
void Register(const char* name, std::function<void(TypeBuilder<T>&)> build) {
    // Only stored here; the lambda runs at the first lookup. Its order matters: creation and
    // casts, then the inherited members, then the type's own.
    TypeRegistry::Add(name, typeid(T), [build](TypeInfo& info) {
        if constexpr (std::is_base_of_v<Component, T>) {
            info.isComponent = true;
            // An abstract type can still be registered to serve as a base; it just gets no create
            // function.
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                info.createComponent = [] {
                    auto c = std::make_unique<T>();
                    // PhasesOf needs the concrete class, which is known here and no longer once
                    // the object is returned as a Component.
                    c->SetPhases(Component::PhasesOf<T>());
                    return std::unique_ptr<Component>(std::move(c));
                };
            // Unchecked, so the component passed in must really be a T or derive from it.
            info.fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
        } else {
            static_assert(std::is_base_of_v<Asset, T>, "registered types are components or assets");
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                info.createAsset = [] { return std::shared_ptr<Asset>(std::make_shared<T>()); };
            info.fromAsset = [](Asset* a) -> void* { return static_cast<T*>(a); };
        }
        TypeBuilder<T> builder(info);
        // WispSelf is inherited like any member type, so a class without its own WISP_TYPE would
        // show its parent's here, and the assertion stops the build. A type with no WispSelf at
        // all is registered without inherited members.
        if constexpr (requires { typename T::WispSelf; }) {
            static_assert(std::is_same_v<typename T::WispSelf, T>, "the class lacks its own WISP_TYPE");
            builder.template Base<typename T::WispBase>();
        }
        // Runs after the base, which lets the type's own methods replace inherited ones. An empty
        // builder is allowed.
        if (build) build(builder);
    });
}
template <class T, class F>
void RunBuilder(TypeBuilder<T>& t, F&& build) {
    // WISP_FIELDS passes nullptr as its builder. That cannot be called, so the call is removed at
    // compile time.
    if constexpr (!std::is_null_pointer_v<std::decay_t<F>>) build(t);
}
// A static object of this type runs its function while statics are initialised, so a type
// registers itself with no call from elsewhere.
struct Registrar {
    template <class F>
    explicit Registrar(F&& f) {
        f();
    }
};
}  // namespace reflect

}  // namespace wisp

// Two steps, because ## does not expand its operands. Going through WISP_CONCAT turns __LINE__
// into its number first, which gives a name such as wispRegistrar_42 and lets one source file
// register several types.
#define WISP_CONCAT_(a, b) a##b
#define WISP_CONCAT(a, b) WISP_CONCAT_(a, b)

// WISP_FOR_EACH(M, T, a, b, c) expands to M(T, a) M(T, b) M(T, c); up to 64 arguments.
#define WISP_EXPAND(x) x
// The end of the chain. Each longer macro handles one argument and passes the rest to the one a
// step shorter: three arguments go through WISP_FE_3, WISP_FE_2 and WISP_FE_1. There is one macro
// per count because a macro is not expanded again inside itself.
#define WISP_FE_1(M, T, x) M(T, x)
#define WISP_FE_2(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_1(M, T, __VA_ARGS__))
#define WISP_FE_3(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_2(M, T, __VA_ARGS__))
#define WISP_FE_4(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_3(M, T, __VA_ARGS__))
#define WISP_FE_5(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_4(M, T, __VA_ARGS__))
#define WISP_FE_6(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_5(M, T, __VA_ARGS__))
#define WISP_FE_7(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_6(M, T, __VA_ARGS__))
#define WISP_FE_8(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_7(M, T, __VA_ARGS__))
#define WISP_FE_9(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_8(M, T, __VA_ARGS__))
#define WISP_FE_10(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_9(M, T, __VA_ARGS__))
#define WISP_FE_11(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_10(M, T, __VA_ARGS__))
#define WISP_FE_12(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_11(M, T, __VA_ARGS__))
#define WISP_FE_13(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_12(M, T, __VA_ARGS__))
#define WISP_FE_14(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_13(M, T, __VA_ARGS__))
#define WISP_FE_15(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_14(M, T, __VA_ARGS__))
#define WISP_FE_16(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_15(M, T, __VA_ARGS__))
#define WISP_FE_17(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_16(M, T, __VA_ARGS__))
#define WISP_FE_18(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_17(M, T, __VA_ARGS__))
#define WISP_FE_19(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_18(M, T, __VA_ARGS__))
#define WISP_FE_20(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_19(M, T, __VA_ARGS__))
#define WISP_FE_21(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_20(M, T, __VA_ARGS__))
#define WISP_FE_22(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_21(M, T, __VA_ARGS__))
#define WISP_FE_23(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_22(M, T, __VA_ARGS__))
#define WISP_FE_24(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_23(M, T, __VA_ARGS__))
#define WISP_FE_25(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_24(M, T, __VA_ARGS__))
#define WISP_FE_26(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_25(M, T, __VA_ARGS__))
#define WISP_FE_27(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_26(M, T, __VA_ARGS__))
#define WISP_FE_28(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_27(M, T, __VA_ARGS__))
#define WISP_FE_29(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_28(M, T, __VA_ARGS__))
#define WISP_FE_30(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_29(M, T, __VA_ARGS__))
#define WISP_FE_31(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_30(M, T, __VA_ARGS__))
#define WISP_FE_32(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_31(M, T, __VA_ARGS__))
#define WISP_FE_33(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_32(M, T, __VA_ARGS__))
#define WISP_FE_34(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_33(M, T, __VA_ARGS__))
#define WISP_FE_35(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_34(M, T, __VA_ARGS__))
#define WISP_FE_36(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_35(M, T, __VA_ARGS__))
#define WISP_FE_37(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_36(M, T, __VA_ARGS__))
#define WISP_FE_38(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_37(M, T, __VA_ARGS__))
#define WISP_FE_39(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_38(M, T, __VA_ARGS__))
#define WISP_FE_40(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_39(M, T, __VA_ARGS__))
#define WISP_FE_41(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_40(M, T, __VA_ARGS__))
#define WISP_FE_42(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_41(M, T, __VA_ARGS__))
#define WISP_FE_43(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_42(M, T, __VA_ARGS__))
#define WISP_FE_44(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_43(M, T, __VA_ARGS__))
#define WISP_FE_45(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_44(M, T, __VA_ARGS__))
#define WISP_FE_46(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_45(M, T, __VA_ARGS__))
#define WISP_FE_47(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_46(M, T, __VA_ARGS__))
#define WISP_FE_48(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_47(M, T, __VA_ARGS__))
#define WISP_FE_49(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_48(M, T, __VA_ARGS__))
#define WISP_FE_50(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_49(M, T, __VA_ARGS__))
#define WISP_FE_51(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_50(M, T, __VA_ARGS__))
#define WISP_FE_52(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_51(M, T, __VA_ARGS__))
#define WISP_FE_53(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_52(M, T, __VA_ARGS__))
#define WISP_FE_54(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_53(M, T, __VA_ARGS__))
#define WISP_FE_55(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_54(M, T, __VA_ARGS__))
#define WISP_FE_56(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_55(M, T, __VA_ARGS__))
#define WISP_FE_57(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_56(M, T, __VA_ARGS__))
#define WISP_FE_58(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_57(M, T, __VA_ARGS__))
#define WISP_FE_59(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_58(M, T, __VA_ARGS__))
#define WISP_FE_60(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_59(M, T, __VA_ARGS__))
#define WISP_FE_61(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_60(M, T, __VA_ARGS__))
#define WISP_FE_62(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_61(M, T, __VA_ARGS__))
#define WISP_FE_63(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_62(M, T, __VA_ARGS__))
#define WISP_FE_64(M, T, x, ...) M(T, x) WISP_EXPAND(WISP_FE_63(M, T, __VA_ARGS__))
// The arguments push the countdown to the right, so N lands on their count. With three arguments
// the numbers 64 to 4 fill _4 to _64, and N is 3, which selects WISP_FE_3.
#define WISP_FE_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, _21, \
                     _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, _33, _34, _35, _36, _37, _38, _39, _40,  \
                     _41, _42, _43, _44, _45, _46, _47, _48, _49, _50, _51, _52, _53, _54, _55, _56, _57, _58, _59,  \
                     _60, _61, _62, _63, _64, N, ...)                                                                \
    WISP_FE_##N
// For a higher limit, the numbered macros, the parameters of WISP_FE_PICK and this countdown must
// grow together, or the wrong macro is picked.
#define WISP_FOR_EACH(M, T, ...)                                                                                      \
    WISP_EXPAND(WISP_FE_PICK(__VA_ARGS__, 64, 63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, \
                             45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24,  \
                             23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2,          \
                             1)(M, T, __VA_ARGS__))

// The member's own name becomes the key in content, so renaming a member also changes the key that
// JSON files must use.
#define WISP_FIELD_(Type, field) .Field(#field, &Type::field)
// For Coin, value, sparkle this gives .Field("value", &Coin::value) .Field("sparkle",
// &Coin::sparkle). An empty list must give nothing, since WISP_FOR_EACH would count it as one
// empty argument.
#define WISP_FIELD_LIST_(Type, ...) __VA_OPT__(WISP_FOR_EACH(WISP_FIELD_, Type, __VA_ARGS__))

// At namespace scope in the type's .cpp: registers its fields by member name (the base's are
// inherited), built lazily on first use.
//   WISP_FIELDS(Coin, value, sparkle)
// Properties (values set through accessors) and methods go in a builder run after the fields:
//   WISP_REGISTER(Coin, [](auto& t) { t.Method("Spin", &Coin::Spin); }, value, sparkle)
#define WISP_REGISTER(Type, build, ...)                                                     \
    static ::wisp::reflect::Registrar WISP_CONCAT(wispRegistrar_, __LINE__)([] {            \
        ::wisp::reflect::Register<Type>(#Type, [](::wisp::TypeBuilder<Type>& wispBuilder) { \
            (void)wispBuilder WISP_FIELD_LIST_(Type, __VA_ARGS__);                          \
            ::wisp::reflect::RunBuilder(wispBuilder, build);                                \
        });                                                                                 \
    });
// The comma sits inside __VA_OPT__, so WISP_FIELDS(Coin) with no fields becomes
// WISP_REGISTER(Coin, nullptr) without a stray comma.
#define WISP_FIELDS(Type, ...) WISP_REGISTER(Type, nullptr __VA_OPT__(, ) __VA_ARGS__)

#pragma once
// One declaration of a type's saved fields drives template loading, copying and the state dump.
//
//     class Mover : public Component {
//     public:
//         static void DeclareFields(FieldTable<Mover>& f) {
//             f.Field("speed", &Mover::_speed).Field("target", &Mover::_target);
//         }
//     private:
//         float _speed = 1;
//         Ref<Transform> _target;
//     };
//
// Supported field types: bool, integers, float, double, std::string, enums with EnumNames,
// glm::vec2/3/4, glm::quat (Euler degrees), Color, std::vector of any of these, Ref<SceneObject>,
// Ref<Transform>, Ref<AnyComponent>, assets (std::shared_ptr<const Asset>) and plain structs that
// declare their own fields the same way. A field that fails to load keeps its previous value.
#include <array>
#include <cmath>
#include <functional>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldContext.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// The owner of an enum specialises this to list its constant names:
//     template <> struct EnumNames<Unit::Kind> {
//         static constexpr std::array<EnumName<Unit::Kind>, 2> Values{{{"Item", Unit::Kind::Item},
//                                                                     {"Skin", Unit::Kind::Skin}}};
//     };
template <class E>
struct EnumName {
    std::string_view Name;
    E Value;
};
template <class E>
struct EnumNames;

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::Values;
};

// Type-erased operations of one declared field on an object of the declaring type.
struct FieldEntry {
    std::string Name;
    std::function<bool(void* object, const Json& value, FieldLoadContext& ctx)> Load;
    std::function<Json(const void* object, const FieldDumpContext& ctx)> Dump;
    std::function<void(const void* source, void* copy, const FieldCopyContext& ctx)> Copy;
};

template <class T>
struct FieldCodec;  // per field type: Load, Dump, Copy (specialised below)

template <class T>
class FieldTable {
public:
    // A data member of T (or of a base of T).
    template <class M, class C>
    requires std::is_base_of_v<C, T> FieldTable& Field(std::string name, M C::*member) {
        M T::*m = member;
        _entries.push_back(
            FieldEntry{std::move(name),
                       [m](void* o, const Json& j, FieldLoadContext& ctx) {
                           T& t = *static_cast<T*>(o);
                           M value = t.*m;  // a struct or list keeps the parts the JSON leaves out
                           if (!FieldCodec<M>::Load(j, value, ctx)) return false;
                           t.*m = std::move(value);
                           return true;
                       },
                       [m](const void* o, const FieldDumpContext& ctx) {
                           return FieldCodec<M>::Dump(static_cast<const T*>(o)->*m, ctx);
                       },
                       [m](const void* s, void* d, const FieldCopyContext& ctx) {
                           FieldCodec<M>::Copy(static_cast<const T*>(s)->*m, static_cast<T*>(d)->*m, ctx);
                       }});
        return *this;
    }

    // A value reached through a getter and a setter (for types that react to a change).
    template <class Getter, class Setter>
    FieldTable& Property(std::string name, Getter get, Setter set) {
        using M = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
        return PropertyAs<FieldCodec<M>>(std::move(name), std::move(get), std::move(set));
    }

    // The same, read and written by `Codec` (Load, Dump and Copy like a FieldCodec) in place of
    // the value type's own codec: for a value that its file spells its own way.
    template <class Codec, class Getter, class Setter>
    FieldTable& PropertyAs(std::string name, Getter get, Setter set) {
        using M = std::remove_cvref_t<std::invoke_result_t<Getter, const T&>>;
        _entries.push_back(
            FieldEntry{std::move(name),
                       [get, set](void* o, const Json& j, FieldLoadContext& ctx) {
                           T& t = *static_cast<T*>(o);
                           M value = std::invoke(get, std::as_const(t));
                           if (!Codec::Load(j, value, ctx)) return false;
                           std::invoke(set, t, std::move(value));
                           return true;
                       },
                       [get](const void* o, const FieldDumpContext& ctx) {
                           return Codec::Dump(std::invoke(get, *static_cast<const T*>(o)), ctx);
                       },
                       [get, set](const void* s, void* d, const FieldCopyContext& ctx) {
                           T& dst = *static_cast<T*>(d);
                           M value = std::invoke(get, std::as_const(dst));
                           Codec::Copy(std::invoke(get, *static_cast<const T*>(s)), value, ctx);
                           std::invoke(set, dst, std::move(value));
                       }});
        return *this;
    }

    // The fields a base class declares for itself (its privates stay its own business).
    template <class Base>
    requires(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>) FieldTable& Include() {
        FieldTable<Base> base;
        Base::DeclareFields(base);
        for (const FieldEntry& e : base.GetEntries()) {
            _entries.push_back(
                FieldEntry{e.Name,
                           [load = e.Load](void* o, const Json& j, FieldLoadContext& ctx) {
                               return load(static_cast<Base*>(static_cast<T*>(o)), j, ctx);
                           },
                           [dump = e.Dump](const void* o, const FieldDumpContext& ctx) {
                               return dump(static_cast<const Base*>(static_cast<const T*>(o)), ctx);
                           },
                           [copy = e.Copy](const void* s, void* d, const FieldCopyContext& ctx) {
                               copy(static_cast<const Base*>(static_cast<const T*>(s)),
                                    static_cast<Base*>(static_cast<T*>(d)), ctx);
                           }});
        }
        return *this;
    }

    const std::vector<FieldEntry>& GetEntries() const { return _entries; }
    const FieldEntry* Find(std::string_view name) const {
        for (const FieldEntry& e : _entries)
            if (e.Name == name) return &e;
        return nullptr;
    }

private:
    std::vector<FieldEntry> _entries;
};

template <class S>
concept DeclaresFields = requires(FieldTable<S>& f) {
    S::DeclareFields(f);
};

// The table S declares, built once.
template <DeclaresFields S>
const FieldTable<S>& FieldsOf() {
    static const FieldTable<S> table = [] {
        FieldTable<S> t;
        S::DeclareFields(t);
        return t;
    }();
    return table;
}

// ---- helpers shared by the codecs (FieldTable.cpp) ----
namespace field_detail {
// Short text of a JSON value for error messages.
std::string Describe(const Json& j);
// A JSON number that fits a float; false for anything else (or a value beyond float range).
bool ReadFloat(const Json& j, float& out);
// The component on `object` that the registered type `typeName` names ("Transform" included).
Component* FindComponentByTypeName(SceneObject& object, std::string_view typeName,
                                   const ComponentRegistry* registry, std::string& error);
std::string TypeNameOf(const Component& c, const ComponentRegistry* registry);
bool ParseHexColor(std::string_view text, Color& out);
// Readable name of a C++ type, for errors about types nobody registered.
std::string TypeIdName(const std::type_info& type);
}  // namespace field_detail

// Whether copying a value may have to remap references into the copied tree.
template <class T>
struct FieldNeedsRemap : std::false_type {};
template <class T>
struct FieldNeedsRemap<Ref<T>> : std::true_type {};
template <class T>
struct FieldNeedsRemap<std::vector<T>> : FieldNeedsRemap<T> {};
template <DeclaresFields S>
struct FieldNeedsRemap<S> : std::true_type {};

// Plain values copy by assignment.
template <class T>
struct PlainFieldCodec {
    static void Copy(const T& src, T& dst, const FieldCopyContext&) { dst = src; }
};

template <>
struct FieldCodec<bool> : PlainFieldCodec<bool> {
    static bool Load(const Json& j, bool& out, FieldLoadContext& ctx) {
        if (!j.is_boolean()) return ctx.Fail("expected true or false, got " + field_detail::Describe(j));
        out = j.get<bool>();
        return true;
    }
    static Json Dump(bool v, const FieldDumpContext&) { return v; }
};

template <class I>
requires(std::is_integral_v<I> && !std::is_same_v<I, bool>) struct FieldCodec<I> : PlainFieldCodec<I> {
    static bool Load(const Json& j, I& out, FieldLoadContext& ctx) {
        using L = std::numeric_limits<I>;
        if (j.is_number_unsigned()) {
            const auto v = j.get<uint64_t>();
            if (v > static_cast<uint64_t>(L::max())) return ctx.Fail("integer out of range: " + j.dump());
            out = static_cast<I>(v);
            return true;
        }
        if (j.is_number_integer()) {
            const auto v = j.get<int64_t>();
            if constexpr (std::is_unsigned_v<I>) {
                if (v < 0) return ctx.Fail("expected a non-negative integer, got " + j.dump());
                if (static_cast<uint64_t>(v) > static_cast<uint64_t>(L::max()))
                    return ctx.Fail("integer out of range: " + j.dump());
            } else if (v < static_cast<int64_t>(L::min()) || v > static_cast<int64_t>(L::max())) {
                return ctx.Fail("integer out of range: " + j.dump());
            }
            out = static_cast<I>(v);
            return true;
        }
        if (j.is_number_float()) {  // 3.0 is still a whole number
            const double d = j.get<double>();
            if (std::isfinite(d) && d == std::floor(d) && d >= static_cast<double>(L::min()) &&
                d < static_cast<double>(L::max()) + 1.0) {
                out = static_cast<I>(d);
                return true;
            }
        }
        return ctx.Fail("expected an integer, got " + field_detail::Describe(j));
    }
    static Json Dump(I v, const FieldDumpContext&) { return v; }
};

template <class F>
requires std::is_floating_point_v<F>
struct FieldCodec<F> : PlainFieldCodec<F> {
    static bool Load(const Json& j, F& out, FieldLoadContext& ctx) {
        if constexpr (std::is_same_v<F, float>) {
            if (!field_detail::ReadFloat(j, out))
                return ctx.Fail("expected a number, got " + field_detail::Describe(j));
        } else {
            if (!j.is_number()) return ctx.Fail("expected a number, got " + field_detail::Describe(j));
            out = static_cast<F>(j.get<double>());
        }
        return true;
    }
    static Json Dump(F v, const FieldDumpContext&) { return v; }
};

template <>
struct FieldCodec<std::string> : PlainFieldCodec<std::string> {
    static bool Load(const Json& j, std::string& out, FieldLoadContext& ctx) {
        if (!j.is_string()) return ctx.Fail("expected a string, got " + field_detail::Describe(j));
        out = j.get<std::string>();
        return true;
    }
    static Json Dump(const std::string& v, const FieldDumpContext&) { return v; }
};

template <NamedEnum E>
struct FieldCodec<E> : PlainFieldCodec<E> {
    static bool Load(const Json& j, E& out, FieldLoadContext& ctx) {
        if (!j.is_string()) return ctx.Fail("expected a constant name, got " + field_detail::Describe(j));
        const auto& name = j.get_ref<const Json::string_t&>();
        for (const auto& e : EnumNames<E>::Values)
            if (e.Name == name) {
                out = e.Value;
                return true;
            }
        return ctx.Fail("unknown constant \"" + name + "\"");
    }
    static Json Dump(E v, const FieldDumpContext&) {
        for (const auto& e : EnumNames<E>::Values)
            if (e.Value == v) return std::string(e.Name);
        return static_cast<std::underlying_type_t<E>>(v);  // a value without a name
    }
};

template <glm::length_t L, glm::qualifier Q>
struct FieldCodec<glm::vec<L, float, Q>> : PlainFieldCodec<glm::vec<L, float, Q>> {
    using V = glm::vec<L, float, Q>;
    static bool Load(const Json& j, V& out, FieldLoadContext& ctx) {
        // A 3D vector may leave out z: the game is flat.
        const bool sizeOk = j.is_array() && (j.size() == L || (L == 3 && j.size() == 2));
        if (sizeOk) {
            V v(0);
            bool numbers = true;
            for (size_t i = 0; i < j.size(); ++i) {
                if (!j[i].is_number())
                    numbers = false;
                else
                    v[static_cast<glm::length_t>(i)] = j[i].get<float>();
            }
            if (numbers) {
                out = v;
                return true;
            }
        }
        return ctx.Fail("expected " + std::to_string(L) + " numbers, got " + field_detail::Describe(j));
    }
    static Json Dump(const V& v, const FieldDumpContext&) {
        Json a = Json::array();
        for (glm::length_t i = 0; i < L; ++i)
            a.push_back(v[i]);
        return a;
    }
};

// Rotations are written as Euler angles in degrees, [x, y, z].
template <>
struct FieldCodec<glm::quat> : PlainFieldCodec<glm::quat> {
    static bool Load(const Json& j, glm::quat& out, FieldLoadContext& ctx) {
        glm::vec3 euler(0);
        if (!FieldCodec<glm::vec3>::Load(j, euler, ctx)) return false;
        out = Transform::EulerToQuat(euler);
        return true;
    }
    static Json Dump(const glm::quat& q, const FieldDumpContext& ctx) {
        return FieldCodec<glm::vec3>::Dump(Transform::QuatToEuler(q), ctx);
    }
};

// [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> : PlainFieldCodec<Color> {
    static bool Load(const Json& j, Color& out, FieldLoadContext& ctx) {
        if (j.is_string()) {
            if (field_detail::ParseHexColor(j.get_ref<const Json::string_t&>(), out)) return true;
        } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            float c[4] = {0, 0, 0, 1};
            bool numbers = true;
            for (size_t i = 0; i < j.size(); ++i) {
                if (!j[i].is_number())
                    numbers = false;
                else
                    c[i] = j[i].get<float>();
            }
            if (numbers) {
                out = Color(c[0], c[1], c[2], c[3]);
                return true;
            }
        }
        return ctx.Fail("expected a colour ([r, g, b, a] or \"#RRGGBB\"), got " + field_detail::Describe(j));
    }
    static Json Dump(const Color& c, const FieldDumpContext&) { return Json::array({c.R, c.G, c.B, c.A}); }
};

template <class E>
struct FieldCodec<std::vector<E>> {
    static bool Load(const Json& j, std::vector<E>& out, FieldLoadContext& ctx) {
        if (!j.is_array()) return ctx.Fail("expected a list, got " + field_detail::Describe(j));
        std::vector<E> list;
        list.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            E value{};
            if (!FieldCodec<E>::Load(j[i], value, ctx))
                return ctx.Fail("[" + std::to_string(i) + "]: " + ctx.Error);
            list.push_back(std::move(value));
        }
        out = std::move(list);
        return true;
    }
    static Json Dump(const std::vector<E>& v, const FieldDumpContext& ctx) {
        Json a = Json::array();
        for (const auto& e : v)
            a.push_back(FieldCodec<E>::Dump(e, ctx));
        return a;
    }
    static void Copy(const std::vector<E>& src, std::vector<E>& dst, const FieldCopyContext& ctx) {
        dst = src;
        if constexpr (FieldNeedsRemap<E>::value)
            for (size_t i = 0; i < src.size(); ++i)
                FieldCodec<E>::Copy(src[i], dst[i], ctx);
    }
};

// {"ref": "Path/From/Root"} names an object; {"ref": "Path", "component": "Type"} picks a
// component; "" is the root. Without "component", the first component of the field's type.
template <class T>
struct FieldCodec<Ref<T>> {
    static bool Load(const Json& j, Ref<T>& out, FieldLoadContext& ctx) {
        if (j.is_null()) {
            out = nullptr;
            return true;
        }
        const auto ref = j.is_object() ? j.find("ref") : j.end();
        if (!j.is_object() || ref == j.end() || !ref->is_string())
            return ctx.Fail("expected {\"ref\": path}, got " + field_detail::Describe(j));
        const auto& path = ref->template get_ref<const Json::string_t&>();
        std::string typeName;
        if (const auto c = j.find("component"); c != j.end()) {
            if (!c->is_string()) return ctx.Fail("\"component\" must be a type name");
            typeName = c->template get<std::string>();
        }
        SceneObject* object = ctx.FindObject(path);
        if (!object) return ctx.Fail("no object at \"" + path + "\"");
        if constexpr (std::is_same_v<T, SceneObject>) {
            if (!typeName.empty()) return ctx.Fail("an object reference names no component");
            out = object;
            return true;
        } else {
            T* target = nullptr;
            if (typeName.empty()) {
                target = object->template GetComponent<T>();
                if (!target) return ctx.Fail("no component of the wanted type on \"" + path + "\"");
            } else {
                std::string error;
                Component* c =
                    field_detail::FindComponentByTypeName(*object, typeName, ctx.GetRegistry(), error);
                if (!c) return ctx.Fail(error);
                target = dynamic_cast<T*>(c);
                if (!target) return ctx.Fail(typeName + " on \"" + path + "\" is not of the wanted type");
            }
            out = target;
            return true;
        }
    }
    static Json Dump(const Ref<T>& r, const FieldDumpContext& ctx) {
        T* target = r.Get();
        if (!target) return nullptr;
        if constexpr (std::is_same_v<T, SceneObject>) {
            return ctx.DumpObjectRef(*target);
        } else {
            SceneObject& owner = target->GetSceneObject();
            Json j = ctx.DumpObjectRef(owner);
            if (j.is_object() && owner.template GetComponent<T>() != target)
                j["component"] = field_detail::TypeNameOf(*target, ctx.GetRegistry());
            return j;
        }
    }
    static void Copy(const Ref<T>& src, Ref<T>& dst, const FieldCopyContext& ctx) {
        dst = src;
        if (T* target = src.Get())
            if (Object* copy = ctx.FindCopy(target)) dst = dynamic_cast<T*>(copy);
    }
};

// Assets are shared, never copied: {"asset": "Game/Sprites/x"}.
template <class A>
struct FieldCodec<std::shared_ptr<const A>> : PlainFieldCodec<std::shared_ptr<const A>> {
    static bool Load(const Json& j, std::shared_ptr<const A>& out, FieldLoadContext& ctx) {
        if (j.is_null()) {
            out.reset();
            return true;
        }
        const auto a = j.is_object() ? j.find("asset") : j.end();
        if (!j.is_object() || a == j.end() || !a->is_string())
            return ctx.Fail("expected {\"asset\": path}, got " + field_detail::Describe(j));
        const auto& path = a->template get_ref<const Json::string_t&>();
        if (!Resources::IsSafePath(path)) return ctx.Fail("unsafe asset path " + a->dump());
        Resources* resources = ctx.GetResources();
        std::shared_ptr<const A> asset = resources ? resources->template Load<A>(path) : nullptr;
        if (!asset) return ctx.Fail("missing asset \"" + path + "\"");
        out = std::move(asset);
        return true;
    }
    static Json Dump(const std::shared_ptr<const A>& asset, const FieldDumpContext& ctx) {
        if (!asset) return nullptr;
        const std::string path = ctx.GetAssetPath(asset.get());
        if (path.empty()) return nullptr;
        return Json{{"asset", path}};
    }
};

// A plain record with its own DeclareFields, written as a JSON object.
template <DeclaresFields S>
struct FieldCodec<S> {
    static const FieldTable<S>& Table() { return FieldsOf<S>(); }
    static bool Load(const Json& j, S& out, FieldLoadContext& ctx) {
        if (!j.is_object()) return ctx.Fail("expected an object, got " + field_detail::Describe(j));
        S value = out;
        for (const auto& [key, v] : j.items()) {
            const FieldEntry* e = Table().Find(key);
            if (!e) return ctx.Fail("unknown field \"" + key + "\"");
            if (!e->Load(&value, v, ctx)) return ctx.Fail(key + ": " + ctx.Error);
        }
        out = std::move(value);
        return true;
    }
    static Json Dump(const S& s, const FieldDumpContext& ctx) {
        Json o = Json::object();
        for (const FieldEntry& e : Table().GetEntries())
            o[e.Name] = e.Dump(&s, ctx);
        return o;
    }
    static void Copy(const S& src, S& dst, const FieldCopyContext& ctx) {
        dst = src;
        for (const FieldEntry& e : Table().GetEntries())
            e.Copy(&src, &dst, ctx);
    }
};

}  // namespace engine

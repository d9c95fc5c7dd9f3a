#pragma once
// Base of every catalogue asset (Characters, Children, Couples, Levels, and the Child and Couple
// records they hold), and the reading of catalogue files.
//
// A catalogue file is a JSON object whose keys are the type's declared fields (the engine's
// FieldTable): records are objects, lists are arrays, other assets {"asset": path}, and the
// game's enumerations their stored ordinal (a constant name is accepted too). A bad field keeps
// its default, with one error line "file: field: problem"; a file that is not a JSON object
// loads nothing.
#include <array>
#include <concepts>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/io/Json.h"
#include "engine/resources/Resources.h"
#include "engine/scene/FieldTable.h"

namespace roomhop {

class Data {
public:
    virtual ~Data() = default;
    // Runs once, on the loader's own copy, right after loading: builds lookup tables.
    virtual void Init() {}

protected:
    Data() = default;
    Data(const Data&) = default;
    Data& operator=(const Data&) = default;
};

// What DataBase can load: a Data with its bare name (the file "Data/" + TypeName) that is an
// engine asset and can be copied, so each loader works on a copy of its own.
template <class T>
concept CatalogueType =
    std::derived_from<T, Data> && std::copy_constructible<T> && engine::AssetType<T> && requires {
    { T::TypeName } -> std::convertible_to<std::string_view>;
};

// The constant names of a game enumeration whose values run 0, 1, 2 ... in steps of one:
//     template <> struct OrdinalNames<SexType> {
//         static constexpr std::array<std::string_view, 3> Values{"Male", "Female", "Hermaphrodite"};
//     };
template <class E>
struct OrdinalNames;

// The constant's name, or its decimal number for a value without one.
template <class E>
std::string NameOf(E value) {
    const auto i = static_cast<std::underlying_type_t<E>>(value);
    const auto& names = OrdinalNames<E>::Values;
    if (i >= 0 && static_cast<size_t>(i) < names.size()) return std::string(names[static_cast<size_t>(i)]);
    return std::to_string(i);
}

// Field codec of such an enumeration: catalogues store the ordinal; a template may write the
// constant's name. Dumps show the name.
template <class E>
struct OrdinalEnumCodec : engine::PlainFieldCodec<E> {
    static bool Load(const engine::Json& j, E& out, engine::FieldLoadContext& ctx) {
        const auto& names = OrdinalNames<E>::Values;
        if (j.is_number_integer()) {
            const auto v = j.get<int64_t>();
            if (v < 0 || static_cast<uint64_t>(v) >= names.size())
                return ctx.Fail("no constant with the value " + j.dump());
            out = static_cast<E>(v);
            return true;
        }
        if (j.is_string()) {
            const auto& name = j.get_ref<const engine::Json::string_t&>();
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == name) {
                    out = static_cast<E>(i);
                    return true;
                }
            return ctx.Fail("unknown constant \"" + name + "\"");
        }
        return ctx.Fail("expected a constant's value or name, got " + engine::field_detail::Describe(j));
    }
    static engine::Json Dump(E v, const engine::FieldDumpContext&) { return NameOf(v); }
};

namespace data_detail {
// The file's JSON object; nothing, with one error line naming the file, for anything else.
std::optional<engine::Json> ReadObject(const std::filesystem::path& file);
void LogFieldError(const std::filesystem::path& file, std::string_view field, std::string_view problem);

// Catalogues are not scene trees: references to objects find nothing, assets load by path.
class CatalogueLoadContext : public engine::FieldLoadContext {
public:
    explicit CatalogueLoadContext(engine::Resources* resources) : _resources(resources) {}
    engine::SceneObject* FindObject(std::string_view) const override { return nullptr; }
    const engine::ComponentRegistry* GetRegistry() const override { return nullptr; }
    engine::Resources* GetResources() const override { return _resources; }

private:
    engine::Resources* _resources;
};
}  // namespace data_detail

// Reads a catalogue file into a new T through T's declared fields (see the top of this file).
// `resources` resolves asset fields; without it they stay empty.
template <engine::DeclaresFields T>
std::shared_ptr<T> ReadCatalogueFile(const std::filesystem::path& file, engine::Resources* resources) {
    auto json = data_detail::ReadObject(file);
    if (!json) return nullptr;
    auto out = std::make_shared<T>();
    data_detail::CatalogueLoadContext ctx(resources);
    const auto& table = engine::FieldsOf<T>();
    for (const auto& [key, value] : json->items()) {
        const engine::FieldEntry* field = table.Find(key);
        if (!field)
            data_detail::LogFieldError(file, key, "unknown field, ignored");
        else if (!field->Load(out.get(), value, ctx))
            data_detail::LogFieldError(file, key, ctx.Error);
    }
    return out;
}

}  // namespace roomhop

#pragma once
// Maps game values to JSON trees and back; Utils::ToJson / FromJson / Copy put text around it.
//
// Supported values:
//   bool; integers (read with a range check, never wrapped); enumerations (as their integer
//   value); float and double (always written with a fractional part, 80 -> 80.0; a float is
//   written with its shortest decimal form, 0.1f -> 0.1); std::string; std::vector<T> (array);
//   records (a struct with a static JsonFields(), see JsonField.h: an object, keys in declared
//   order).
//   Values that may be missing are std::optional<T> (std::optional<std::string> is the nullable
//   string, its default nullopt is "missing") or std::shared_ptr<T>; missing is written as null.
//   A plain std::string, record or list never reads null: that is a wrong type.
//
// Reading: missing keys keep the record's defaults, unknown keys are ignored, a nested record
// member is filled in place, a list is replaced. Anything else raises JsonError.
//
// No saved value is polymorphic, so type names are never written or honoured; a value is always
// read as the declared type that holds it.
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/util/JsonError.h"
#include "game/util/JsonField.h"

namespace roomhop {

template <class T>
concept JsonRecord = requires {
    T::JsonFields();
};

class JsonCodec {
public:
    using Written = nlohmann::ordered_json;
    // Reading only looks keys up, so it uses the tree-keyed form: a hostile object with a huge
    // number of keys stays cheap to build, and a repeated key keeps its last value.
    using Parsed = nlohmann::json;

    // Deeper text is refused before it is built; saved records are a handful of levels deep.
    static constexpr int MaxDepth = 256;
    // The most a file of the game's JSON (a save, the level catalogue) may hold. A collection of
    // 700,000 children is about 50 MB; a larger file is refused unread, like any unreadable one.
    static constexpr size_t MaxFileBytes = size_t{64} << 20;

    // Where a value sits in the document. Lives on the stack; becomes text only for a message.
    struct Path {
        static constexpr size_t NoIndex = static_cast<size_t>(-1);
        const Path* Parent = nullptr;
        std::string_view Key;
        size_t Index = NoIndex;

        std::string ToString() const;
    };

    template <class T>
    static Written Write(const T& value, const Path& path);
    template <class T>
    static void Read(const Parsed& json, T& out, const Path& path);

    // Malformed text, invalid UTF-8, NaN/Infinity literals, trailing content and nesting deeper
    // than MaxDepth raise JsonError ("malformed JSON: ...", cut as engine::JsonText cuts it).
    // Linear in the length of the text.
    static Parsed Parse(std::string_view text);
    // Compact (no whitespace) or indented by two spaces; UTF-8, non-ASCII written as is.
    static std::string Dump(const Written& json, bool indented);

    [[noreturn]] static void Fail(const Path& path, std::string_view what);
    [[noreturn]] static void WrongType(const Path& path, std::string_view expected, const Parsed& found);

private:
    template <class T>
    struct IsOptional : std::false_type {};
    template <class T>
    struct IsOptional<std::optional<T>> : std::true_type {};
    template <class T>
    struct IsSharedPtr : std::false_type {};
    template <class T>
    struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
    template <class T>
    struct IsVector : std::false_type {};
    template <class T, class A>
    struct IsVector<std::vector<T, A>> : std::true_type {};
    template <class>
    static constexpr bool Unsupported = false;

    static Written WriteFloat(float value, const Path& path);
    static Written WriteDouble(double value, const Path& path);
    static float ReadFloat(const Parsed& json, const Path& path);
    static double ReadDouble(const Parsed& json, const Path& path);

    template <class T, class Field>
    static void ReadField(const Parsed& json, T& out, const Field& field, const Path& path) {
        const auto it = json.find(field.Name);
        if (it != json.end()) Read(*it, out.*field.Pointer, Path{&path, field.Name});
    }

    template <std::integral I>
    static I ReadInteger(const Parsed& json, const Path& path) {
        if (json.is_number_unsigned()) {
            const auto v = json.get<uint64_t>();
            if (std::in_range<I>(v)) return static_cast<I>(v);
            Fail(path, "integer out of range");
        }
        if (json.is_number_integer()) {
            const auto v = json.get<int64_t>();
            if (std::in_range<I>(v)) return static_cast<I>(v);
            Fail(path, "integer out of range");
        }
        WrongType(path, "an integer", json);
    }
};

template <class T>
JsonCodec::Written JsonCodec::Write(const T& value, const Path& path) {
    if constexpr (std::is_same_v<T, bool>) {
        return Written(value);
    } else if constexpr (std::is_enum_v<T>) {
        return Written(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T>) {
        return Written(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return WriteFloat(value, path);
    } else if constexpr (std::is_same_v<T, double>) {
        return WriteDouble(value, path);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Written(value);
    } else if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
        if (!value) return Written(nullptr);
        return Write(*value, path);
    } else if constexpr (IsVector<T>::value) {
        Written array = Written::array();
        for (size_t i = 0; i < value.size(); ++i) {
            const typename T::value_type& element = value[i];
            array.push_back(Write(element, Path{&path, {}, i}));
        }
        return array;
    } else if constexpr (JsonRecord<T>) {
        Written object = Written::object();
        std::apply(
            [&](const auto&... field) {
                ((object[std::string(field.Name)] = Write(value.*field.Pointer, Path{&path, field.Name})),
                 ...);
            },
            T::JsonFields());
        return object;
    } else {
        static_assert(Unsupported<T>, "this type has no JSON form; give it a static JsonFields()");
    }
}

template <class T>
void JsonCodec::Read(const Parsed& json, T& out, const Path& path) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) WrongType(path, "a boolean", json);
        out = json.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        out = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(json, path));
    } else if constexpr (std::is_integral_v<T>) {
        out = ReadInteger<T>(json, path);
    } else if constexpr (std::is_same_v<T, float>) {
        out = ReadFloat(json, path);
    } else if constexpr (std::is_same_v<T, double>) {
        out = ReadDouble(json, path);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) WrongType(path, "a string", json);
        out = json.get_ref<const std::string&>();
    } else if constexpr (IsOptional<T>::value) {
        if (json.is_null()) {
            out.reset();
            return;
        }
        typename T::value_type fresh{};
        Read(json, fresh, path);
        out = std::move(fresh);
    } else if constexpr (IsSharedPtr<T>::value) {
        if (json.is_null()) {
            out.reset();
            return;
        }
        // Always a new object: a copy read from text shares nothing with anything.
        auto fresh = std::make_shared<typename T::element_type>();
        Read(json, *fresh, path);
        out = std::move(fresh);
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) WrongType(path, "an array", json);
        T list;
        list.reserve(json.size());
        for (size_t i = 0; i < json.size(); ++i) {
            typename T::value_type element{};
            Read(json[i], element, Path{&path, {}, i});
            list.push_back(std::move(element));
        }
        out = std::move(list);
    } else if constexpr (JsonRecord<T>) {
        if (!json.is_object()) WrongType(path, "an object", json);
        std::apply([&](const auto&... field) { (ReadField(json, out, field, path), ...); }, T::JsonFields());
    } else {
        static_assert(Unsupported<T>, "this type has no JSON form; give it a static JsonFields()");
    }
}

}  // namespace roomhop

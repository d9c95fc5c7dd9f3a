#pragma once
// Stateless helpers shared by the whole game: JSON text for everything saved, Base64, random
// choice and shuffling, clearing and re-layering scene objects, aiming in the screen plane,
// ray queries, canvas positions and file listing. Everything runs on the main thread.
#include <cstdint>
#include <string>
#include <string_view>

#include "game/util/JsonCodec.h"

namespace roomhop {

class Utils {
public:
    Utils() = delete;

    enum class MoveType : int32_t { OnlyX = 0, OnlyY = 1, Free = 2 };
    enum class RotateType : int32_t { OnlyX = 0, OnlyY = 1, Free = 2 };
    enum class MoveDirection : int32_t { Left = 0, Right = 1, Down = 2, Top = 3 };
    enum class UpdateType : int32_t { PhysicsStep = 0, AfterFrame = 1, EachFrame = 2 };

    enum class Formatting { Compact, Indented };

    // ---- JSON text (value forms: JsonCodec.h; record fields: JsonField.h) ----

    // Raises JsonError for a value with no JSON form at run time (a non-finite number, a string
    // that is not UTF-8).
    template <class T>
    static std::string ToJson(const T& obj, Formatting formatting = Formatting::Compact) {
        return JsonCodec::Dump(JsonCodec::Write(obj, JsonCodec::Path{}), formatting == Formatting::Indented);
    }

    // Raises JsonError for text that does not read as a T. The text "null" reads only into a
    // nullable T (std::optional, std::shared_ptr), as nothing.
    template <class T>
    static T FromJson(std::string_view str) {
        const JsonCodec::Parsed json = JsonCodec::Parse(str);
        T value{};
        JsonCodec::Read(json, value, JsonCodec::Path{});
        return value;
    }

    // A deep copy through JSON text: only what is written survives, nothing is shared.
    template <class T>
    static T Copy(const T& a) {
        return FromJson<T>(ToJson(a, Formatting::Compact));
    }

    // Tries to read `text` as each of the given types, swallowing JsonError; returns how many
    // read. A fuzz target calls it with every saved type; anything but JsonError escapes.
    template <class... T>
    static int TryFromJsonEach(std::string_view text) {
        JsonCodec::Parsed json;
        try {
            json = JsonCodec::Parse(text);
        } catch (const JsonError&) {
            return 0;
        }
        return (0 + ... + TryRead<T>(json));
    }

private:
    template <class T>
    static int TryRead(const JsonCodec::Parsed& json) {
        try {
            T value{};
            JsonCodec::Read(json, value, JsonCodec::Path{});
            return 1;
        } catch (const JsonError&) {
            return 0;
        }
    }
};

}  // namespace roomhop

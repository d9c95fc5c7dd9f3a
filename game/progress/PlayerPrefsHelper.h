#pragma once
// Values kept in the platform preferences store, one key per PlayerPrefsType constant (its
// name), each value the compact JSON of what was saved. Uses the current engine's store.
// No operation of the game uses these keys.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/io/Preferences.h"
#include "engine/runtime/Engine.h"
#include "game/util/Utils.h"

namespace roomhop {

class PlayerPrefsHelper {
public:
    PlayerPrefsHelper() = delete;

    enum class PlayerPrefsType : int32_t { Agreement = 0, LeaveSessionEvent = 1, Intro = 2 };

    static std::string KeyOf(PlayerPrefsType type);

    // Stores the JSON of `val` and flushes the store to disk.
    template <class V>
    static void Save(PlayerPrefsType type, const V& val) {
        Store().SetString(KeyOf(type), Utils::ToJson(val));
        Store().Save();
    }

    // V's default (nothing, zero, false) for a missing key, an empty value or text that does not
    // read as a V.
    template <class V>
    static V Load(PlayerPrefsType type) {
        return LoadDefault<V>(type, V{});
    }

    template <class V>
    static V LoadDefault(PlayerPrefsType type, V def) {
        const std::string text = Store().GetString(KeyOf(type), "");
        if (text.empty()) return def;
        try {
            return Utils::FromJson<V>(text);
        } catch (const std::exception&) {
            return def;
        }
    }

    // Deletes the key, if present, and flushes.
    static void Remove(PlayerPrefsType type);
    static bool IsExist(PlayerPrefsType type);
    // Deletes every key of the store, other users' keys included, and flushes.
    static void Clear();

private:
    static engine::Preferences& Store() { return engine::Engine::Current().GetPreferences(); }
};

}  // namespace roomhop

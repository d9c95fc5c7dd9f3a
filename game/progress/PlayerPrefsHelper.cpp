/*
 * Maps each preference type to its key and removes entries from the store, flushing after a
 * deletion.
 */
#include "game/progress/PlayerPrefsHelper.h"

namespace roomhop {

// A value outside the table, negatives included since they wrap to huge indexes, gives an empty
// key.
std::string PlayerPrefsHelper::KeyOf(PlayerPrefsType type) {
    static constexpr std::array<std::string_view, 3> names{"Agreement", "LeaveSessionEvent", "Intro"};
    const auto i = static_cast<size_t>(type);
    return i < names.size() ? std::string(names[i]) : std::string();
}

void PlayerPrefsHelper::Remove(PlayerPrefsType type) {
    const std::string key = KeyOf(type);
    if (!Store().HasKey(key)) return;
    Store().DeleteKey(key);
    Store().Save();
}

bool PlayerPrefsHelper::IsExist(PlayerPrefsType type) {
    return Store().HasKey(KeyOf(type));
}

void PlayerPrefsHelper::Clear() {
    Store().DeleteAll();
    Store().Save();
}

}  // namespace roomhop

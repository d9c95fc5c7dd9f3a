#pragma once
// The resource folders the game's services load from.
#include <string_view>

namespace roomhop {

struct Paths {
    static constexpr std::string_view AudioFolder = "Game/Audio/";
    static constexpr std::string_view WindowsFolder = "Game/Prefabs/Windows/";
    static constexpr std::string_view SingletonFolder = "Game/Prefabs/Singleton/";
};

}  // namespace roomhop

#include "engine/platform/PlatformPaths.h"

#include <SDL.h>

namespace engine {

std::filesystem::path PlatformPaths::DefaultDataFolder() {
    // No organisation folder: the game's data sits directly in the user's data folder.
    char* path = SDL_GetPrefPath("", "Roomhop");
    if (!path) return {};
    std::filesystem::path result = path;
    SDL_free(path);
    return result;
}

std::filesystem::path PlatformPaths::ExecutableFolder() {
    char* path = SDL_GetBasePath();
    if (!path) return {};
    std::filesystem::path result = path;
    SDL_free(path);
    return result;
}

}  // namespace engine

#pragma once
// Folders the platform decides.
#include <filesystem>

namespace engine {

class PlatformPaths {
public:
    // The per-user folder for saves and preferences (created by the platform); empty if the
    // platform has none, and the caller falls back to a folder beside the working directory.
    static std::filesystem::path DefaultDataFolder();
    // The folder of the running executable, empty if unknown.
    static std::filesystem::path ExecutableFolder();
};

}  // namespace engine

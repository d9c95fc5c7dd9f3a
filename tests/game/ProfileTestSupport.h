#pragma once
// Shared by the save and progression tests: a fresh data folder per test, whole-file reads and
// writes, the game started over a data folder (the profile is the game master's), and running a
// check without root's file-system powers.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/AtomicFile.h"
#include "engine/runtime/Engine.h"
#include "game/core/GameComponents.h"
#include "game/core/GameMaster.h"
#include "game/progress/Levels.h"
#include "game/progress/Profile.h"

namespace roomhop::testing {

namespace fs = std::filesystem;

// A new empty folder under the system temp folder, removed (permissions restored) at the end.
class TempDataFolder {
public:
    explicit TempDataFolder(const fs::path& parent = fs::temp_directory_path()) {
        std::string pattern = (parent / "roomhop-saves-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        _path = pattern;
    }
    ~TempDataFolder() {
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(_path, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
            fs::permissions(it->path(), fs::perms::owner_all, ec);
        fs::permissions(_path, fs::perms::owner_all, ec);
        fs::remove_all(_path, ec);
    }
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const fs::path& Path() const { return _path; }
    fs::path Saves() const { return _path / "Saves"; }

private:
    fs::path _path;
};

// The file's bytes, or "<missing>" when there is no readable file.
inline std::string ReadFile(const fs::path& file) {
    return engine::AtomicFile::Read(file).value_or("<missing>");
}

inline void WriteFile(const fs::path& file, const std::string& content) {
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
}

inline std::shared_ptr<Levels> ShippedLevels() {
    return Levels::FromJson(ReadFile(fs::path(ROOMHOP_ASSETS_DIR) / "Data" / "Levels.json"));
}

// The names in the folder, sorted ("<missing>" alone when there is no such folder).
inline std::vector<std::string> FileNames(const fs::path& folder) {
    if (!fs::is_directory(folder)) return {"<missing>"};
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The assets a started game reads: the shipped ones.
inline std::vector<fs::path> ShippedAssets() {
    return {fs::path(ROOMHOP_ASSETS_DIR)};
}

// The shipped assets with a level catalogue of the test's own laid over them from `overlay`.
inline std::vector<fs::path> ShippedAssetsWithLevels(const fs::path& overlay, const std::string& levelsJson) {
    WriteFile(overlay / "Data" / "Levels.json", levelsJson);
    return {fs::path(ROOMHOP_ASSETS_DIR), overlay};
}

// The game started as the app starts it: an engine over `dataFolder`, its game master and the
// game master's profile, whose Init has run (the progression restored or started, and saved).
// Files the start should find are written before; reopening the profile is a new GameRun over
// the same folder once the old one is gone.
class GameRun {
public:
    // `beforeStart` runs once the engine exists, just before the game master starts.
    explicit GameRun(const fs::path& dataFolder, std::vector<fs::path> assetRoots = ShippedAssets(),
                     const std::function<void()>& beforeStart = {}) {
        engine::EngineSettings settings;
        settings.DataFolder = dataFolder;
        settings.AssetRoots = std::move(assetRoots);
        _engine = std::make_unique<engine::Engine>(settings);
        RegisterGameComponents(_engine->GetRegistry());
        if (beforeStart) beforeStart();
        _master = GameMaster::Instance();
        if (!_master || !_master->GetProfile()) std::abort();
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    engine::Engine& GetEngine() { return *_engine; }
    GameMaster& Master() { return *_master; }
    Profile& GetProfile() { return *_master->GetProfile(); }
    // The level catalogue the progression plays, as the game master's loader holds it; null
    // without a loader.
    std::shared_ptr<const Levels> GetLevels() const {
        return _master->GetData() ? _master->GetData()->GetData<Levels>() : nullptr;
    }

private:
    std::unique_ptr<engine::Engine> _engine;
    GameMaster* _master = nullptr;
};

// Runs `check` in a child process that cannot override file permissions (root's children drop
// to an unprivileged user), so a folder without write permission really refuses writes.
// Returns the child's exit status: 0 when `check` returned true.
inline int RunUnprivileged(const std::function<bool()>& check) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

}  // namespace roomhop::testing

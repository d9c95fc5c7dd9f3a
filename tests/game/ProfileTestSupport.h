#pragma once
// Shared by the save and progression tests: a fresh data folder per test, whole-file reads and
// writes, the shipped level catalogue, and running a check without root's file-system powers.
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "engine/io/AtomicFile.h"
#include "game/progress/Levels.h"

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

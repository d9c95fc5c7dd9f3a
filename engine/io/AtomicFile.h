#pragma once
// Whole-file reads and crash-safe writes. A write goes to a temporary file in the same folder,
// is flushed to the disk and renamed over the target, then the folder is flushed: after a crash
// the target holds either the old or the new content, never a torn mix.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    // Returns an empty string on success, otherwise why it failed (the target is untouched).
    static std::string Write(const std::filesystem::path& path, std::string_view content);
    // The whole file, or nothing (with `error` filled) when it cannot be read.
    static std::optional<std::string> Read(const std::filesystem::path& path, std::string* error = nullptr);
};

}  // namespace engine

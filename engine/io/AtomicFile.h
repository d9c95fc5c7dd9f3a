#pragma once
// Whole-file reads and crash-safe writes. A write goes to a temporary file in the same folder,
// is flushed to the disk and renamed over the target, then the folder is flushed: after a crash
// the target holds either the old or the new content, never a torn mix.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class AtomicFile {
public:
    // Returns an empty string on success, otherwise why it failed (the target is untouched).
    static std::string Write(const std::filesystem::path& path, std::string_view content);
    // Write, unless the file already holds exactly `content`: then nothing is written (no
    // flush to wait for). `wrote`, when given, says which.
    static std::string WriteIfChanged(const std::filesystem::path& path, std::string_view content,
                                      bool* wrote = nullptr);
    // Reads refuse files larger than this by default: no file of ours comes near it, and a
    // hostile one must not take the memory.
    static constexpr size_t DefaultMaxBytes = size_t{64} << 20;

    // The whole file, or nothing (with `error` filled) when it cannot be read, is not a regular
    // file or holds more than `maxBytes`.
    static std::optional<std::string> Read(const std::filesystem::path& path, std::string* error = nullptr,
                                           size_t maxBytes = DefaultMaxBytes);
};

}  // namespace engine

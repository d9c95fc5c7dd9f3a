#pragma once
// The files a run writes on request (the state dump, screenshots; from the command line or a
// script step): one rule for all of them, checked when they are asked for and again just before
// each write, which goes through AtomicFile.
#include <filesystem>
#include <string>

namespace roomhop {

class OutputFile {
public:
    // "" when `file` may be written: its folder exists (none is made) and whatever is there is a
    // regular file to replace (never a folder, a device or a link). Otherwise why not.
    static std::string CheckWritable(const std::filesystem::path& file);
    // "" when `file` names a PNG (".png", any case): screenshots are PNG data.
    static std::string CheckScreenshotName(const std::filesystem::path& file);
};

}  // namespace roomhop

/*
 * Finds a usable font file on disk: the caller's override first, then one fixed path, then a
 * search through the usual font folders of several platforms. An unreadable override is logged and
 * the search goes on, so the result may be another font. If nothing is found the returned path is
 * empty, and the caller has to check for that.
 */
#include "engine/platform/FontLocator.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr const char* kFontFile = "DejaVuSans.ttf";

bool IsReadableFile(const std::filesystem::path& p) {
    // The error_code form reports a missing or forbidden path as false instead of throwing.
    std::error_code ec;
    return !p.empty() && std::filesystem::is_regular_file(p, ec);
}

// The order is the search order, so a user's own fonts come before the system's.
std::vector<std::filesystem::path> FontFolders() {
    std::vector<std::filesystem::path> folders;
    if (const char* home = std::getenv("HOME")) {
        folders.push_back(std::filesystem::path(home) / ".local/share/fonts");
        folders.push_back(std::filesystem::path(home) / ".fonts");
    }
    if (const char* dataDirs = std::getenv("XDG_DATA_DIRS")) {
        std::string all = dataDirs;
        // Splits at colons and skips empty parts: "/a::/b" gives /a/fonts and /b/fonts. After the
        // last part, start is one past the size, which ends the loop.
        for (size_t start = 0; start <= all.size();) {
            size_t end = all.find(':', start);
            if (end == std::string::npos) end = all.size();
            if (end > start)
                folders.push_back(std::filesystem::path(all.substr(start, end - start)) / "fonts");
            start = end + 1;
        }
    }
    folders.push_back("/usr/share/fonts");
    folders.push_back("/usr/local/share/fonts");
    folders.push_back("/system/fonts");     // Android
    folders.push_back("/Library/Fonts");    // macOS
    folders.push_back("C:/Windows/Fonts");  // Windows
    return folders;
}

}  // namespace

std::filesystem::path FontLocator::Find(const std::filesystem::path& overridePath) {
    if (!overridePath.empty()) {
        if (IsReadableFile(overridePath)) return overridePath;
        Log::Error("font file not found: " + overridePath.string() + "; using the default font");
    }
    // The Debian package's own place first: found without walking any folder.
    const std::filesystem::path debian = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (IsReadableFile(debian)) return debian;
    for (const auto& folder : FontFolders()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) continue;
        // The top level is tried first, which saves walking the tree.
        if (IsReadableFile(folder / kFontFile)) return folder / kFontFile;
        auto options = std::filesystem::directory_options::skip_permission_denied;
        // An error while walking ends this folder only; the next one starts with a fresh ec.
        for (auto it = std::filesystem::recursive_directory_iterator(folder, options, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (it->path().filename() == kFontFile) return it->path();
        }
    }
    return {};
}

}  // namespace engine

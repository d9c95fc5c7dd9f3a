/*
 * Finds files for resource paths under a list of root folders and keeps the loaded assets. A path
 * is first checked as text by IsSafePath, then the file found is resolved on disk and must lie
 * below its root, which also covers symlinks. _roots and _canonicalRoots run in step, with an
 * empty path for a root that was not found. _cache holds assets strongly by key, while _paths maps
 * an asset's address back to its path through a weak pointer.
 */
#include "engine/resources/Resources.h"

#include <system_error>

#include "engine/core/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Resource paths come from data files and saves: show them with hostile bytes made visible.
std::string Quoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // Control bytes print as two hex digits, so a line feed shows as \x0a. Bytes from 0x80 up
        // pass unchanged, which keeps UTF-8 names readable.
        if (c < 0x20 || c == 0x7f) {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

fs::path CanonicalRoot(const fs::path& root) {
    std::error_code ec;
    fs::path canonical = fs::canonical(root, ec);
    if (ec || !fs::is_directory(canonical, ec)) {
        Log::Error("asset root not found: " + root.string());
        return {};
    }
    return canonical;
}

// True when `path` is lexically below `folder`, no file access.
bool IsBelow(const fs::path& path, const fs::path& folder) {
    // From folder /a/b, the path /a/b/c gives "c" and is below it, /a/x gives "../x", and the
    // folder itself gives ".". Paths that cannot be related give an empty result.
    const fs::path rel = path.lexically_relative(folder);
    return !rel.empty() && *rel.begin() != ".." && *rel.begin() != ".";
}

}  // namespace

// Resolving the file needs it to exist, so a missing one counts as not inside. The root has to be
// canonical already, because the comparison is on text.
bool Resources::IsInside(const fs::path& file, const fs::path& canonicalRoot) {
    std::error_code ec;
    const fs::path canonical = fs::canonical(file, ec);
    return !ec && !canonicalRoot.empty() && IsBelow(canonical, canonicalRoot);
}

std::optional<fs::path> Resources::FindBeside(const fs::path& asset, std::string_view suffix,
                                              const Resources* resources) {
    fs::path file = asset;
    // += appends without a separator, so hero.png with the suffix .meta becomes hero.png.meta in
    // the same folder.
    file += std::string(suffix);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return std::nullopt;
    fs::path root;
    if (resources) {
        // Roots may lie inside one another: the innermost holding the asset is the strictest.
        const fs::path absolute = fs::absolute(asset, ec).lexically_normal();
        // Roots that hold the same path are prefixes of one another, so the longest is the
        // innermost: /game/mods wins over /game.
        for (const fs::path& r : resources->_canonicalRoots)
            if (!r.empty() && IsBelow(absolute, r) && r.native().size() > root.native().size()) root = r;
    }
    const bool inRoot = !root.empty();
    // For an asset outside the roots, its own folder becomes the limit. If that cannot be
    // resolved, root is empty and IsInside refuses the file.
    if (!inRoot) root = fs::canonical(fs::absolute(asset, ec).parent_path(), ec);
    if (!IsInside(file, root)) {
        Log::Error(file.string() + ": leads outside " + (inRoot ? "the asset roots" : "its folder") +
                   ": not read");
        return std::nullopt;
    }
    return file;
}

Resources::Resources(EngineContext& engine, std::vector<fs::path> roots) : _engine(engine) {
    for (auto& r : roots)
        AddRoot(r);
}

Resources::~Resources() = default;

// A root that is not found is still added to both vectors, so their indices keep matching. The
// cache is cleared because the newest root is searched first and may now hold a different file for
// a known path.
void Resources::AddRoot(const fs::path& root) {
    _roots.push_back(root);
    _canonicalRoots.push_back(CanonicalRoot(root));
    ClearCache();
}

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    for (const char ch : path) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f || ch == '\\' || ch == ':') return false;
    }
    size_t start = 0;
    // The <= lets a trailing slash produce one more, empty part: "a/" has size 2 and start reaches
    // 2, so it is refused.
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        const std::string_view part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool Resources::CheckPath(std::string_view path) const {
    if (IsSafePath(path)) return true;
    Log::Error("unsafe resource path " + Quoted(path) + ": nothing loaded");
    return false;
}

std::optional<fs::path> Resources::FindFile(std::string_view path,
                                            const std::vector<std::string_view>& extensions) const {
    if (!CheckPath(path)) return std::nullopt;
    return FindChecked(path, extensions);
}

// Expects a path that has passed CheckPath. Roots are tried from the last added to the first, and
// the extensions in their given order within each, so a later root wins even with a less preferred
// extension.
std::optional<fs::path> Resources::FindChecked(std::string_view path,
                                               const std::vector<std::string_view>& extensions) const {
    for (size_t i = _roots.size(); i-- > 0;) {
        const fs::path& root = _canonicalRoots[i];
        if (root.empty()) continue;
        for (const std::string_view ext : extensions) {
            fs::path candidate = root / fs::path(std::string(path) + std::string(ext));
            std::error_code ec;
            if (!fs::is_regular_file(candidate, ec)) continue;
            if (!IsInside(candidate, root)) {
                // A match that leads outside ends the search; the remaining roots are not tried as
                // a fallback.
                Log::Error("resource path " + Quoted(path) +
                           " leads outside the asset roots: nothing loaded");
                return std::nullopt;
            }
            return candidate;
        }
    }
    return std::nullopt;
}

std::vector<std::string> Resources::List(std::string_view folder,
                                         const std::vector<std::string_view>& extensions) const {
    if (!folder.empty() && folder.back() == '/') folder.remove_suffix(1);
    if (!folder.empty() && !CheckPath(folder)) return {};
    std::set<std::string> found;
    for (const fs::path& root : _canonicalRoots) {
        if (root.empty()) continue;
        const fs::path dir = folder.empty() ? root : root / fs::path(std::string(folder));
        std::error_code ec;
        // The root does not count as inside itself, so the test is skipped for an empty folder.
        if (!fs::is_directory(dir, ec) || (!folder.empty() && !IsInside(dir, root))) continue;
        // Folder symlinks are not followed; file symlinks must stay inside the root.
        for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec) || !IsInside(it->path(), root)) continue;
            std::string rel = it->path().lexically_relative(dir).generic_string();
            size_t cut = 0;
            if (extensions.empty()) {
                cut = it->path().extension().string().size();
            } else {
                bool matched = false;
                for (const std::string_view ext : extensions)
                    if (rel.size() > ext.size() && rel.ends_with(ext)) {
                        cut = ext.size();
                        matched = true;
                        break;
                    }
                if (!matched) continue;
            }
            // In folder "ui", the file ui/menu/a.json has rel "menu/a.json"; with .json cut off,
            // the listed path is "ui/menu/a".
            rel.resize(rel.size() - cut);
            std::string path = folder.empty() ? rel : std::string(folder) + "/" + rel;
            // A file named just ".json" in a subfolder leaves a path ending in a slash, which is
            // refused here. The set merges paths found under several roots.
            if (IsSafePath(path)) found.insert(std::move(path));
        }
    }
    return {found.begin(), found.end()};
}

void Resources::Remember(const Key& key, std::shared_ptr<const void> asset) {
    // This has to come before the move below empties asset. A null asset gets no path but is still
    // stored under its key.
    if (asset) _paths[asset.get()] = {asset, key.second};
    _cache[key] = std::move(asset);
}

std::string Resources::GetPathOf(const void* asset) const {
    const auto it = _paths.find(asset);
    // An address can be reused once its asset is gone, so an expired entry must not answer for a
    // new object.
    if (it == _paths.end() || it->second.first.expired()) return {};
    return it->second.second;
}

void Resources::ClearCache() {
    _cache.clear();
    // Runs after the cache has let go, so assets still held elsewhere keep their path.
    std::erase_if(_paths, [](const auto& p) { return p.second.first.expired(); });
}

// Frees entries that the cache alone holds, and null ones, whose use count is 0. If a template
// holds a sprite, one pass may free the template and the next the sprite; the pass after that
// frees nothing and ends the loop.
size_t Resources::ReleaseUnused() {
    size_t released = 0;
    // Dropping an asset may leave the last holder of another one (a template's sprites) to the
    // cache alone: repeat until a pass frees nothing.
    for (size_t freed = 1; freed > 0; released += freed)
        freed = std::erase_if(_cache, [](const auto& entry) { return entry.second.use_count() <= 1; });
    std::erase_if(_paths, [](const auto& p) { return p.second.first.expired(); });
    return released;
}

void Resources::LogLoadFailure(const fs::path& file, const char* what) {
    Log::Error(file.string() + ": cannot load: " + what);
}

void Resources::LogTooDeep(std::string_view path) {
    Log::Error("resource path " + Quoted(path) + ": loads nested more than " +
               std::to_string(MaxNestedLoads) + " deep: nothing loaded");
}

}  // namespace engine

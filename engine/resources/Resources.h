#pragma once
// Asset roots and typed, cached loading by resource path.
//
// A resource path names a file below the asset roots without its extension, with '/' between
// names: "Game/Prefabs/Levels/Level 1". The roots are searched from the last to the first, so an
// overlay folder wins over the built-in assets; within one root the asset type's extensions are
// tried in order. A path that is absolute, has "..", "." or empty names, a backslash, a colon,
// a control character, or that leads out of its root (a symlink) loads nothing and logs one line.
//
// An asset type declares where its files are and how to read one:
//     struct Sprite {
//         static constexpr std::array<std::string_view, 2> Extensions{".png", ".svg"};
//         static std::shared_ptr<Sprite> LoadFromFile(const std::filesystem::path& file, Resources& r);
//     };
// (the Resources parameter may be left out).
// LoadFromFile logs its own errors and returns null for a file it cannot read. A file it reads
// beside its own (settings such as "Hero.svg.json") comes from FindBeside, so it is held to the
// same root: every file opened from the asset roots passes IsInside.
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
class EngineContext;

class Resources;

// LoadFromFile may leave out the Resources parameter when it needs nothing else.
template <class T>
concept AssetType = requires {
    T::Extensions.size();
}
&&(
    requires(const std::filesystem::path& file, Resources& r) {
        { T::LoadFromFile(file, r) } -> std::convertible_to<std::shared_ptr<const T>>;
    } ||
    requires(const std::filesystem::path& file) {
        { T::LoadFromFile(file) } -> std::convertible_to<std::shared_ptr<const T>>;
    });

class Resources {
public:
    Resources(EngineContext& engine, std::vector<std::filesystem::path> roots);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    EngineContext& GetEngine() const { return _engine; }

    // Adds an overlay root that wins over every earlier one; drops the cache.
    void AddRoot(const std::filesystem::path& root);
    const std::vector<std::filesystem::path>& GetRoots() const { return _roots; }

    // True for a well-formed relative resource path (see above); no file access.
    static bool IsSafePath(std::string_view path);
    // The confinement check: true when `file` exists and, symlinks resolved, lies inside
    // `canonicalRoot` (a canonical folder).
    static bool IsInside(const std::filesystem::path& file, const std::filesystem::path& canonicalRoot);

    // Loads nested inside other loads (an asset that loads others as it is read) stop here.
    static constexpr size_t MaxNestedLoads = 256;

    // The file a resource path names, with the first extension that exists in the last root that
    // has one. Nothing for a missing file; nothing and one error line for an unsafe path.
    std::optional<std::filesystem::path> FindFile(std::string_view path,
                                                  const std::vector<std::string_view>& extensions) const;

    // The file beside an asset file, `asset` + `suffix` ("Hero.svg" + ".json"), when it is a
    // regular file that, symlinks resolved, stays inside the root holding `asset` (without
    // resources, or for a file below none of the roots: inside the asset's own folder). Nothing
    // when there is none; nothing and one error line when it leads outside.
    std::optional<std::filesystem::path> FindBeside(const std::filesystem::path& asset,
                                                    std::string_view suffix) const {
        return FindBeside(asset, suffix, this);
    }
    static std::optional<std::filesystem::path> FindBeside(const std::filesystem::path& asset,
                                                           std::string_view suffix,
                                                           const Resources* resources);

    // Loads (once) and caches; null for a missing or unreadable resource. The caller logs a miss.
    template <AssetType T>
    std::shared_ptr<const T> Load(std::string_view path);
    // True while `path` is being loaded as a T further up the stack (a nesting cycle).
    template <AssetType T>
    bool IsLoading(std::string_view path) const {
        return _loading.contains(Key{typeid(T), std::string(path)});
    }

    // Resource paths of all files below `folder` ("" for everything) in every root that end in one
    // of `extensions` (every file when empty), sorted, each once.
    std::vector<std::string> List(std::string_view folder,
                                  const std::vector<std::string_view>& extensions) const;
    template <AssetType T>
    std::vector<std::string> List(std::string_view folder) const {
        return List(folder, ExtensionsOf<T>());
    }

    // The resource path an asset was loaded from; empty for one that did not come from here.
    std::string GetPathOf(const void* asset) const;

    // Forgets every cached asset (those still held elsewhere stay alive).
    void ClearCache();
    // Releases what nothing uses: drops every cached asset that only the cache still holds
    // (assets held by other assets, a template's sprites, go with the last holder) and every
    // remembered miss, so a file added or fixed since is found on the next load. What anything
    // else still holds stays cached and comes back as the same object; a released path is read
    // from its file again. Returns how many entries went, misses included.
    size_t ReleaseUnused();
    // Cached entries, remembered misses included.
    size_t GetCachedCount() const { return _cache.size(); }

private:
    using Key = std::pair<std::type_index, std::string>;

    template <AssetType T>
    static std::vector<std::string_view> ExtensionsOf() {
        std::vector<std::string_view> out;
        for (const auto& e : T::Extensions)
            out.emplace_back(e);
        return out;
    }
    // Logs and returns false for a path that cannot be loaded safely.
    bool CheckPath(std::string_view path) const;
    std::optional<std::filesystem::path> FindChecked(std::string_view path,
                                                     const std::vector<std::string_view>& extensions) const;
    static void LogLoadFailure(const std::filesystem::path& file, const char* what);
    static void LogTooDeep(std::string_view path);
    void Remember(const Key& key, std::shared_ptr<const void> asset);

    EngineContext& _engine;
    std::vector<std::filesystem::path> _roots;
    std::vector<std::filesystem::path> _canonicalRoots;  // empty where a root does not exist
    std::map<Key, std::shared_ptr<const void>> _cache;   // null entries remember a miss
    // Asset address to its path; weak, so an address reused by another object is not mistaken.
    std::unordered_map<const void*, std::pair<std::weak_ptr<const void>, std::string>> _paths;
    std::set<Key> _loading;
};

template <AssetType T>
std::shared_ptr<const T> Resources::Load(std::string_view path) {
    Key key{typeid(T), std::string(path)};
    if (const auto it = _cache.find(key); it != _cache.end())
        return std::static_pointer_cast<const T>(it->second);
    if (_loading.contains(key)) return nullptr;  // a cycle; the loader that closes it reports it
    if (!CheckPath(path)) return nullptr;        // not cached: every attempt is reported
    if (_loading.size() >= MaxNestedLoads) {     // not cached either: it depends on the loads around it
        LogTooDeep(path);
        return nullptr;
    }
    std::shared_ptr<const T> asset;
    if (const auto file = FindChecked(path, ExtensionsOf<T>())) {
        _loading.insert(key);
        try {
            if constexpr (requires { T::LoadFromFile(*file, *this); })
                asset = T::LoadFromFile(*file, *this);
            else
                asset = T::LoadFromFile(*file);
        } catch (const std::exception& e) {
            LogLoadFailure(*file, e.what());
        }
        _loading.erase(key);
    }
    Remember(key, asset);
    return asset;
}

}  // namespace engine

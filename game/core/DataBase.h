#pragma once
// The catalogue loader: each catalogue type is loaded once, on first use, from the asset
// "Data/" + its bare name (T::TypeName) through the engine's resources, and kept here as a copy
// of its own, so run-time changes never touch the stored asset. Callers ask again each time
// (after the first call it is a map lookup) and keep nothing of their own.
//
// The game master owns the one instance. It tells the loader when the application quits
// (SetApplicationQuitQuery): from then on UnLoadData does nothing.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/resources/Resources.h"
#include "game/core/Data.h"

namespace roomhop {

class DataBase {
public:
    explicit DataBase(engine::Resources& resources) : _resources(resources) {}
    DataBase(const DataBase&) = delete;
    DataBase& operator=(const DataBase&) = delete;

    // Forgets every loaded catalogue.
    void Init();

    // The catalogue of type T, loaded and initialised on first use. A missing (or unreadable)
    // asset logs "Cant find data " + the name at information level and caches nothing, so the
    // next call tries again.
    template <CatalogueType T>
    std::shared_ptr<T> LoadData();
    // The loaded catalogue of type T; never loads.
    template <CatalogueType T>
    std::shared_ptr<T> GetData() const;
    // Drops the catalogue of type T, then has the engine release every asset nothing uses. Does
    // nothing once the application quits.
    template <CatalogueType T>
    void UnLoadData();

    // How the loader learns that the application quits (the game master's flag); by default it
    // never does.
    void SetApplicationQuitQuery(std::function<bool()> isApplicationQuit);
    bool IsApplicationQuit() const;

private:
    static constexpr std::string_view Folder = "Data/";
    static void LogMissing(std::string_view key);

    engine::Resources& _resources;
    std::map<std::string, std::shared_ptr<Data>, std::less<>> _data;
    std::function<bool()> _isApplicationQuit;
};

template <CatalogueType T>
std::shared_ptr<T> DataBase::LoadData() {
    const std::string_view key = T::TypeName;
    auto it = _data.find(key);
    if (it == _data.end()) {
        const auto stored = _resources.Load<T>(std::string(Folder) + std::string(key));
        if (!stored) {
            LogMissing(key);
            return nullptr;
        }
        auto copy = std::make_shared<T>(*stored);
        it = _data.emplace(std::string(key), copy).first;
        copy->Init();
    }
    return std::dynamic_pointer_cast<T>(it->second);
}

template <CatalogueType T>
std::shared_ptr<T> DataBase::GetData() const {
    const auto it = _data.find(T::TypeName);
    return it == _data.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
}

template <CatalogueType T>
void DataBase::UnLoadData() {
    if (IsApplicationQuit()) return;
    if (const auto it = _data.find(T::TypeName);
        it != _data.end() && std::dynamic_pointer_cast<T>(it->second))
        _data.erase(it);
    _resources.ReleaseUnused();
}

}  // namespace roomhop

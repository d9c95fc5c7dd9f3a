/*
 * Holds the loader's non-template parts: emptying the cache and the quit query.
 */
#include "game/core/DataBase.h"

#include "engine/core/Log.h"

namespace roomhop {

void DataBase::Init() {
    // Callers still holding a shared_ptr keep their copy; the next LoadData makes a fresh one.
    _data.clear();
}

void DataBase::SetApplicationQuitQuery(std::function<bool()> isApplicationQuit) {
    _isApplicationQuit = std::move(isApplicationQuit);
}

bool DataBase::IsApplicationQuit() const {
    // An unset query counts as not quitting; calling an empty std::function would throw.
    return _isApplicationQuit && _isApplicationQuit();
}

void DataBase::LogMissing(std::string_view key) {
    engine::Log::Info("Cant find data " + std::string(key));
}

}  // namespace roomhop

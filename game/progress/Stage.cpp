/*
 * Searches a stage's level list in two ways: by id text, or by object identity through pointer
 * comparison. Both scan from the front, so the first match wins, and null entries are tolerated.
 */
#include "game/progress/Stage.h"

#include <algorithm>

namespace roomhop {

LevelType Stage::Type() const {
    if (Levels.empty() || !Levels.front()) return LevelType::Usual;
    return Levels.front()->Type;
}

bool Stage::HasLevel(std::string_view id) const {
    return GetLevel(id) != nullptr;
}

bool Stage::HasLevel(const std::shared_ptr<Level>& l) const {
    return LevelIndex(l) >= 0;
}

std::shared_ptr<Level> Stage::GetLevel(std::string_view stageLevelId) const {
    for (const auto& level : Levels)
        if (level && level->Id == stageLevelId) return level;
    return nullptr;
}

int Stage::LevelIndex(const std::shared_ptr<Level>& currentLevel) const {
    // Without this check a null argument would match a null entry in Levels.
    if (!currentLevel) return -1;
    const auto it = std::find(Levels.begin(), Levels.end(), currentLevel);
    return it == Levels.end() ? -1 : static_cast<int>(it - Levels.begin());
}

}  // namespace roomhop

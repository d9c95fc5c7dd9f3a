#pragma once
// One stage of the catalogue: its levels in play order. Levels are shared objects, and the
// progression tells a catalogue level from an equal copy by identity.
#include <cstdint>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/progress/Level.h"
#include "game/progress/LevelType.h"
#include "game/util/JsonField.h"

namespace roomhop {

class Stage {
public:
    Stage() = default;
    explicit Stage(bool random) : IsRandom(random) {}

    int32_t Number = 0;
    std::vector<std::shared_ptr<Level>> Levels;
    bool IsRandom = false;  // selects how a saved stage is rebuilt

    // The first level's type; Usual for a stage without levels.
    LevelType Type() const;

    bool HasLevel(std::string_view id) const;
    // Whether this very object is one of the levels (an equal copy is not).
    bool HasLevel(const std::shared_ptr<Level>& l) const;
    std::shared_ptr<Level> GetLevel(std::string_view stageLevelId) const;
    // Position of this very object, -1 if absent.
    int LevelIndex(const std::shared_ptr<Level>& currentLevel) const;

    static constexpr auto JsonFields() {
        return std::tuple{JsonField("Number", &Stage::Number), JsonField("Levels", &Stage::Levels),
                          JsonField("IsRandom", &Stage::IsRandom)};
    }
};

}  // namespace roomhop

/*
 * Holds a stage by value for saving: its levels are plain records in a vector, not shared objects
 * as in Stage, and JsonFields pairs members with JSON keys.
 */
#pragma once
// The saved current stage, level by level.
#include <cstdint>
#include <tuple>
#include <vector>

#include "game/progress/LevelDto.h"
#include "game/util/JsonField.h"

namespace roomhop {

struct StageDto {
    int32_t Number = 0;
    std::vector<LevelDto> Levels;
    bool IsRandom = false;

    static constexpr auto JsonFields() {
        return std::tuple{JsonField("Number", &StageDto::Number), JsonField("Levels", &StageDto::Levels),
                          JsonField("IsRandom", &StageDto::IsRandom)};
    }
};

}  // namespace roomhop

#pragma once
// The saved progression: the profile variable Progress, file Saves/Progress.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <tuple>

#include "game/progress/StageDto.h"
#include "game/util/JsonField.h"

namespace roomhop {

struct ProgressDto {
    std::shared_ptr<StageDto> Stage = std::make_shared<StageDto>();  // null in a file: no saved stage
    int32_t LastStages = 0;  // the catalogue's count of usual stages when saved
    int32_t LastLevel = 0;   // position of the current level in Stage.Levels, -1 if absent
    bool IsLevelCompleted = false;
    std::optional<std::string> CharacterId;
    int32_t LevelNumber = 0;
    std::optional<std::string> CharacterSkinId;

    static constexpr auto JsonFields() {
        return std::tuple{JsonField("Stage", &ProgressDto::Stage),
                          JsonField("LastStages", &ProgressDto::LastStages),
                          JsonField("LastLevel", &ProgressDto::LastLevel),
                          JsonField("IsLevelCompleted", &ProgressDto::IsLevelCompleted),
                          JsonField("CharacterId", &ProgressDto::CharacterId),
                          JsonField("LevelNumber", &ProgressDto::LevelNumber),
                          JsonField("CharacterSkinId", &ProgressDto::CharacterSkinId)};
    }
};

}  // namespace roomhop

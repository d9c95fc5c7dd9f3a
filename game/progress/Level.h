#pragma once
// One level of the catalogue. Its towers and rooms are the level template named after Id.
#include <cstdint>
#include <string>
#include <tuple>

#include "game/progress/LevelType.h"
#include "game/util/JsonField.h"

namespace roomhop {

struct Level {
    std::string Id;      // unique; names the template "Game/Prefabs/Levels/" + Id
    int32_t Number = 0;  // reported with the level's analytics events
    int32_t Stage = 0;   // number of the stage holding it; only carried along
    int32_t Group = 0;   // a stage's highest Group is its group count
    int32_t Style = 0;   // visual style index for the world
    int32_t Arrows = 0;
    bool AvailableRandom = false;
    bool StaticStyle = false;
    LevelType Type = LevelType::Tutorial;

    static constexpr auto JsonFields() {
        return std::tuple{JsonField("Id", &Level::Id),
                          JsonField("Number", &Level::Number),
                          JsonField("Stage", &Level::Stage),
                          JsonField("Group", &Level::Group),
                          JsonField("Style", &Level::Style),
                          JsonField("Arrows", &Level::Arrows),
                          JsonField("AvailableRandom", &Level::AvailableRandom),
                          JsonField("StaticStyle", &Level::StaticStyle),
                          JsonField("Type", &Level::Type)};
    }
};

}  // namespace roomhop

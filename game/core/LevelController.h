#pragma once
// Marks the root of a level template, "Game/Prefabs/Levels/<Id>": the level master replaces the
// object holding it when the next level comes. It has no fields and no behaviour of its own.
#include <string_view>

#include "engine/scene/Component.h"

namespace roomhop {

class LevelController final : public engine::Component {
public:
    static constexpr std::string_view TypeName = "LevelController";
};

}  // namespace roomhop

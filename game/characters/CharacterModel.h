#pragma once
// The base of the character models: what tower units and windows hold a character's look by.
#include "engine/scene/Component.h"

namespace roomhop {

class CharacterModel : public engine::Component {};

}  // namespace roomhop

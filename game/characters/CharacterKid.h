#pragma once
// Marks a kid's model, so code that walks a hierarchy can tell a child from a grown character.
#include "engine/scene/Component.h"

namespace roomhop {

class CharacterKid : public engine::Component {};

}  // namespace roomhop

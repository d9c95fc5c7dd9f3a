#pragma once
// What the character selection window hands the player's choice to: the hero controller of the
// loaded level, found in the scene when the player confirms.
#include "game/characters/CharacterType.h"
#include "game/characters/SexType.h"

namespace roomhop {

class ICharacterSelector {
public:
    virtual ~ICharacterSelector() = default;
    // Builds the hero of that kind and sex and stores the choice in the progression.
    virtual void SelectCharacter(CharacterType t, SexType sex) = 0;
};

}  // namespace roomhop

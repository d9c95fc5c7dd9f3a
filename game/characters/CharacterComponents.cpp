#include "game/characters/CharacterComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/characters/CharacterKid.h"
#include "game/characters/CharacterModel.h"
#include "game/characters/CharacterRiggedModel.h"
#include "game/characters/SkinRig.h"
#include "game/characters/WindowSelectCharacter.h"

namespace roomhop {

void RegisterCharacterComponents(engine::ComponentRegistry& registry) {
    registry.Register<WindowSelectCharacter>("WindowSelectCharacter")
        .Expose("OnToggleSex", &WindowSelectCharacter::OnToggleSex)
        .Expose("OnToggleCharacter", &WindowSelectCharacter::OnToggleCharacter)
        .Expose("Click", &WindowSelectCharacter::Click)
        .Expose("OnClickSelect", &WindowSelectCharacter::OnClickSelect);

    // The rigged model and its skins.
    registry.Register<CharacterModel>("CharacterModel");
    registry.Register<CharacterKid>("CharacterKid");
    registry.Register<CharacterRiggedModel>("CharacterRiggedModel");
    registry.Register<SkinRig>("SkinRig");
}

}  // namespace roomhop

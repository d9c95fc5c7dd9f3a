#include "game/characters/CharacterComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/characters/WindowSelectCharacter.h"

namespace roomhop {

void RegisterCharacterComponents(engine::ComponentRegistry& registry) {
    registry.Register<WindowSelectCharacter>("WindowSelectCharacter")
        .Expose("OnToggleSex", &WindowSelectCharacter::OnToggleSex)
        .Expose("OnToggleCharacter", &WindowSelectCharacter::OnToggleCharacter)
        .Expose("Click", &WindowSelectCharacter::Click)
        .Expose("OnClickSelect", &WindowSelectCharacter::OnClickSelect);
}

}  // namespace roomhop

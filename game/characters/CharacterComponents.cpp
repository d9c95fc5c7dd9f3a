#include "game/characters/CharacterComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/characters/ChildSlotCommon.h"
#include "game/characters/WindowNewKid.h"
#include "game/characters/WindowSelectCharacter.h"

namespace roomhop {

void RegisterCharacterComponents(engine::ComponentRegistry& registry) {
    registry.Register<WindowSelectCharacter>("WindowSelectCharacter")
        .Expose("OnToggleSex", &WindowSelectCharacter::OnToggleSex)
        .Expose("OnToggleCharacter", &WindowSelectCharacter::OnToggleCharacter)
        .Expose("Click", &WindowSelectCharacter::Click)
        .Expose("OnClickSelect", &WindowSelectCharacter::OnClickSelect);

    // The birth overlay and the child card.
    registry.Register<WindowNewKid>("WindowNewKid");
    registry.Register<ChildSlotCommon>("ChildSlotCommon").Expose("OnClick", &ChildSlotCommon::OnClick);
}

}  // namespace roomhop

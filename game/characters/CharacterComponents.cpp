#include "game/characters/CharacterComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/characters/CharacterKid.h"
#include "game/characters/CharacterModel.h"
#include "game/characters/CharacterRiggedModel.h"
#include "game/characters/ChildSlotCommon.h"
#include "game/characters/SkinRig.h"
#include "game/characters/WindowChildrenCollection.h"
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
    // The children collection.
    registry.Register<WindowChildrenCollection>("WindowChildrenCollection")
        .Expose("OnClickClose", &WindowChildrenCollection::OnClickClose)
        .Expose("OnClickNextPage", &WindowChildrenCollection::OnClickNextPage)
        .Expose("OnClickPreviousPage", &WindowChildrenCollection::OnClickPreviousPage);
    // The rigged model and its skins.
    registry.Register<CharacterModel>("CharacterModel");
    registry.Register<CharacterKid>("CharacterKid");
    registry.Register<CharacterRiggedModel>("CharacterRiggedModel");
    registry.Register<SkinRig>("SkinRig");
}

}  // namespace roomhop

/*
 * Ties component names, as text, to the classes that implement them, so that templates can create
 * these components and bind their operations. Each class is registered under its own name, and
 * Expose is chained on the entry just made to add callable methods. The compiler checks the method
 * pointers but not the strings against the templates, so a renamed class or method has to keep its
 * old string unless the templates change too.
 */
#include "game/characters/CharacterComponents.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/characters/CharacterClear.h"
#include "game/characters/CharacterKid.h"
#include "game/characters/CharacterModel.h"
#include "game/characters/CharacterRiggedModel.h"
#include "game/characters/ChildSlotCommon.h"
#include "game/characters/ModelAnimationOutlined.h"
#include "game/characters/NoPhysicJoint.h"
#include "game/characters/Outline.h"
#include "game/characters/OutlineAnimatorShadow.h"
#include "game/characters/OutlineController.h"
#include "game/characters/SkinRig.h"
#include "game/characters/WindowChildrenCollection.h"
#include "game/characters/WindowNewKid.h"
#include "game/characters/WindowSelectCharacter.h"
#include "game/characters/body.h"

namespace roomhop {

void RegisterCharacterComponents(engine::ComponentRegistry& registry) {
    registry.Register<WindowSelectCharacter>("WindowSelectCharacter")
        .Expose("OnToggleSex", &WindowSelectCharacter::OnToggleSex)
        .Expose("OnToggleCharacter", &WindowSelectCharacter::OnToggleCharacter)
        .Expose("Click", &WindowSelectCharacter::Click)
        .Expose("OnClickSelect", &WindowSelectCharacter::OnClickSelect);

    // The birth overlay and the child card.
    registry.Register<WindowNewKid>("WindowNewKid");
    // OnClick has to be exposed here for a template to bind a click on the card to it.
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
    // Like the other models in this group it exposes no operation, so it is registered by name
    // alone.
    registry.Register<SkinRig>("SkinRig");

    // Loose parts that swing, the wobble of a top part, and the template flattener.
    registry.Register<NoPhysicJoint>("NoPhysicJoint");
    // The class name is lower case, and the registered string follows it exactly.
    registry.Register<body>("body");
    // Convert is exposed so that a button in a scene can start the flattening.
    registry.Register<CharacterClear>("CharacterClear").Expose("Convert", &CharacterClear::Convert);

    // Outlines: the request, the two techniques and the marker on outlined animations.
    registry.Register<Outline>("Outline");
    // This group exposes nothing, so templates can place these components but bind no operation of
    // theirs.
    registry.Register<OutlineController>("OutlineController");
    registry.Register<OutlineAnimatorShadow>("OutlineAnimatorShadow");
    registry.Register<ModelAnimationOutlined>("ModelAnimationOutlined");
}

}  // namespace roomhop

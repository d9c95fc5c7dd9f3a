/*
 * Delays the hero's model until a character has been chosen, and moves its container between the
 * root and the stabilizer while dragging. _setCharacter holds back both the build and the outline;
 * _outLineSetted lets the outline through once. The base class calls these overrides from its
 * first frame and its build, so they must cope with running before a choice.
 */
#include "game/tower/TowerChunkCharacterPlayer.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/characters/CharacterRiggedModel.h"
#include "game/characters/OutlineAnimatorShadow.h"
#include "game/tower/DragHandler.h"

namespace roomhop {

void TowerChunkCharacterPlayer::DeclareFields(engine::FieldTable<TowerChunkCharacterPlayer>& f) {
    f.Include<TowerChunkCharacter>();
    f.Field("stabilizer", &TowerChunkCharacterPlayer::stabilizer)
        .Field("stabilizerPivot", &TowerChunkCharacterPlayer::stabilizerPivot)
        .Field("_dragHandler", &TowerChunkCharacterPlayer::_dragHandler)
        .Field("_setCharacter", &TowerChunkCharacterPlayer::_setCharacter)
        .Field("_outLineSetted", &TowerChunkCharacterPlayer::_outLineSetted);
}

void TowerChunkCharacterPlayer::OnFirstFrame() {
    TowerChunkCharacter::OnFirstFrame();
    SetLevel(Level);
}

// Before SetCharacter this does nothing, even when IsAutoCreateCharacter asks for a model on the
// first frame.
void TowerChunkCharacterPlayer::CreateCharacter() {
    // A later choice keeps the model built for the first one.
    if (_setCharacter && !Model()) TowerChunkCharacter::CreateCharacter();
}

void TowerChunkCharacterPlayer::CreateOutline() {
    if (_outLineSetted || !_setCharacter) return;
    CharacterRiggedModel* model = Model();
    if (!model) return;  // a choice without a model: the outline waits for one
    _outLineSetted = true;
    model->AddOutline();
}

void TowerChunkCharacterPlayer::SetCharacter(CharacterType characterType, SexType sex) {
    _setCharacter = true;
    Type = characterType;
    Sex = sex;
    Data = FindCharacter(Type, Sex);
    CreateCharacter();
    // A fresh build has already added the outline, and the flag turns this call into a no-op. It
    // matters when a model exists but has no outline yet.
    CreateOutline();
}

void TowerChunkCharacterPlayer::StartDrag(bool s) {
    engine::Transform* container = _container.Get();
    if (!container) return;
    if (engine::Transform* pivot = stabilizerPivot.Get()) container->SetParent(pivot);
    if (engine::SceneObject* ring = stabilizer.Get()) ring->SetActive(s);
    if (s) return;
    // The end of a drag also passes through the pivot above before the container returns to the
    // root.
    if (engine::SceneObject* root = _root.Get()) container->SetParent(&root->GetTransform());
    // The pose is reset after the parent change, so zero is measured from the new parent. The
    // quaternion has w first, which makes it the identity.
    container->SetLocalPosition(glm::vec3(0));
    container->SetLocalRotation(glm::quat(1, 0, 0, 0));
}

void TowerChunkCharacterPlayer::ShowLabel(bool b) {
    if (engine::SceneObject* label = _label.Get()) label->SetActive(b);
}

void TowerChunkCharacterPlayer::DisableOutline() {
    if (auto* shadow = GetComponentInChildren<OutlineAnimatorShadow>(true)) shadow->Show(false);
}

}  // namespace roomhop

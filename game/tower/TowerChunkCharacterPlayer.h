#pragma once
// The hero's unit. Its model is built once a character is chosen and kept when another is chosen
// later (only the record changes). While dragged the model hangs under the stabilizer's pivot.
#include "engine/core/Ref.h"
#include "game/tower/TowerChunkCharacter.h"

namespace roomhop {

class DragHandler;

class TowerChunkCharacterPlayer : public TowerChunkCharacter {
public:
    static void DeclareFields(engine::FieldTable<TowerChunkCharacterPlayer>& f);

    roomhop::DragHandler* DragHandler() const { return _dragHandler.Get(); }
    // Moves the model under the stabilizer pivot; `s` false puts it back under the root at zero.
    void StartDrag(bool s);
    // Chooses the hero's kind and sex: the record changes, a model is built only if none exists.
    void SetCharacter(CharacterType characterType, SexType sex);
    void ShowLabel(bool b);
    // Hides the hero's outline shadow, if it has one.
    void DisableOutline();

    void CreateCharacter() override;
    void CreateOutline() override;
    // The hero's label stays where the template put it.
    void SetHeightForLabel() override {}
    bool IsHero() const override { return true; }

protected:
    void OnFirstFrame() override;

    engine::Ref<engine::SceneObject> stabilizer;
    engine::Ref<engine::Transform> stabilizerPivot;
    engine::Ref<roomhop::DragHandler> _dragHandler;
    bool _setCharacter = false;
    bool _outLineSetted = false;
};

}  // namespace roomhop

#pragma once
// The component through which game code drives a character's look: named animations with an
// action moment, the dead look, equipment sprites and the outline.
//
// Animations are addressed by key ("Idle", "Attack", "Love" ...). Each row of the table maps a
// key to animator states; several rows may share a key. PlayAnim draws a row, then a state of it,
// with the engine's generator, and calls back after the row's ActionTime of game time (the moment
// a blow lands): the call does not depend on the model, so it comes even if the model is gone.
//
// At creation the model collects every animator below it (inactive ones too) and plays its start
// key; at its first frame it shows the live look. After each frame the equipment holder follows
// the current skin's wear anchor, so an item sits in the animated hand.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/characters/CharacterModel.h"

namespace engine {
template <class T>
class FieldTable;
class Animator;
class SceneObject;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace roomhop {

class SkinRig;

class CharacterRiggedModel : public CharacterModel {
public:
    struct AnimationContainer {
        std::string Key;
        std::vector<std::string> Animations;  // animator states; one is drawn
        float ActionTime = 0;                 // game seconds from the start to the action moment
        static void DeclareFields(engine::FieldTable<AnimationContainer>& f);
    };

    static void DeclareFields(engine::FieldTable<CharacterRiggedModel>& f);

    // Plays key `i` and runs `onAction` (may be empty) at the row's action moment; at once when
    // the key has no row or its row no state.
    void PlayAnim(std::string_view i, std::function<void()> onAction);
    // The dead look instead of the live one; nothing brings the live one back.
    void Death();
    // The current animator back to its default pose and entry state, then OnAnimResetEvent.
    void ResetAnim();
    bool HasEquip() const;
    bool HasAnimation(std::string_view bossName) const;
    void AddOutline();
    bool IsOutlined() const { return _outlined; }
    // A copy of the item's sprite in the equipment holder, replacing what it held.
    void Equip(engine::SpriteRenderer* s);
    engine::Transform* GetEquip() const;
    SkinRig* Skin() const;
    engine::SceneObject* Live() const { return _live.Get(); }
    engine::SceneObject* DeathLook() const { return _death.Get(); }
    const std::vector<AnimationContainer>& Animations() const { return _animations; }

    engine::Event<std::string> OnAnimAnimationEvent;  // the state each PlayAnim starts
    engine::Event<> OnAnimResetEvent;

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnAfterFrame() override;

private:
    // The first collected animator whose object is itself active, else the first.
    engine::Animator* CurrentAnimator() const;

    std::vector<std::string> _audio;  // held by the template for its sounds
    engine::Ref<engine::Transform> _equip;
    engine::Ref<engine::SceneObject> _live;
    engine::Ref<engine::SceneObject> _death;
    std::string _startAnim = "Idle";
    engine::Ref<SkinRig> _skin;
    bool _outlined = false;
    std::vector<AnimationContainer> _animations;
    std::vector<engine::Ref<engine::Animator>> _animators;
};

}  // namespace roomhop

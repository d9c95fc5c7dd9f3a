/*
 * Plays keyed animations and keeps an equipped item in a character's hand. OnCreate gathers the
 * animators that PlayAnim and ResetAnim choose from, then starts the opening animation.
 * OnFirstFrame sets the live look and makes an equipment holder if the template gave none. From
 * then on OnAfterFrame looks for a skin rig until it has one and moves the holder to that rig's
 * wear anchor. Equip only fills the holder, so an item follows the hand without any code of its
 * own.
 */
#include "game/characters/CharacterRiggedModel.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/characters/Outline.h"
#include "game/characters/SkinRig.h"
#include "game/services/TimeManager.h"
#include "game/util/Utils.h"

namespace roomhop {

namespace {
// Where an item sits relative to the wear anchor: in the palm rather than at the wrist.
constexpr glm::vec3 kWearPoint{0.4f, 0.2f, 0};
constexpr int kEquipSortingOrder = 3;
constexpr float kEquipScale = 0.3f;

// The first skin rig on an active, enabled component of the tree.
SkinRig* FindActiveSkinRig(engine::SceneObject& root) {
    SkinRig* found = nullptr;
    root.ForEachInTree(
        [&](engine::SceneObject& o) {
            // The callback cannot end the walk, so after the first match the remaining objects are
            // passed over; without this test a later rig would replace the first.
            if (found) return;
            for (SkinRig* rig : o.GetComponents<SkinRig>())
                if (rig->IsActiveAndEnabled()) {
                    found = rig;
                    return;
                }
        },
        false);
    return found;
}
}  // namespace

void CharacterRiggedModel::AnimationContainer::DeclareFields(engine::FieldTable<AnimationContainer>& f) {
    f.Field("Key", &AnimationContainer::Key)
        .Field("Animations", &AnimationContainer::Animations)
        .Field("ActionTime", &AnimationContainer::ActionTime);
}

void CharacterRiggedModel::DeclareFields(engine::FieldTable<CharacterRiggedModel>& f) {
    f.Field("_audio", &CharacterRiggedModel::_audio)
        .Field("_equip", &CharacterRiggedModel::_equip)
        .Field("_live", &CharacterRiggedModel::_live)
        .Field("_death", &CharacterRiggedModel::_death)
        .Field("_startAnim", &CharacterRiggedModel::_startAnim)
        .Field("Skin", &CharacterRiggedModel::_skin)
        .Field("_outlined", &CharacterRiggedModel::_outlined)
        .Field("_animations", &CharacterRiggedModel::_animations)
        .Field("_animators", &CharacterRiggedModel::_animators);
}

engine::Animator* CharacterRiggedModel::CurrentAnimator() const {
    engine::Animator* first = nullptr;
    for (const auto& ref : _animators) {
        engine::Animator* a = ref.Get();
        if (!a) continue;
        // Looks at the object's own flag only, so an animator under a hidden parent can still be
        // chosen.
        if (a->GetSceneObject().IsActiveSelf()) return a;
        if (!first) first = a;
    }
    return first;
}

void CharacterRiggedModel::PlayAnim(std::string_view i, std::function<void()> onAction) {
    std::vector<const AnimationContainer*> rows;
    // The pointers lead into _animations and are used only within this call, while the table does
    // not change.
    for (const AnimationContainer& row : _animations)
        if (row.Key == i) rows.push_back(&row);
    if (rows.empty()) {  // not an error: callers waiting for the action go on
        if (onAction) onAction();
        return;
    }
    // The row is drawn before the state, so states are weighted by row: with an even draw, rows
    // {A} and {B, C} under one key give A half of the time and B and C a quarter each.
    const AnimationContainer& row = *Utils::RandomElement(rows);
    if (row.Animations.empty()) {
        engine::Log::Error("No anims" + GetSceneObject().GetName());
        if (onAction) onAction();
        return;
    }
    const std::string state = Utils::RandomElement(row.Animations);
    // A model without an animator still raises the event and runs the delayed action, so game
    // logic does not depend on there being something to animate.
    if (engine::Animator* animator = CurrentAnimator()) animator->Play(state);
    OnAnimAnimationEvent.Raise(state);
    // Tied to nothing: the action comes even if the model is gone or plays something else.
    TimeManager::Instance()->ScaledTweenDelay(row.ActionTime, [onAction = std::move(onAction)] {
        if (onAction) onAction();
    });
}

// Lasts only if called after OnFirstFrame, which turns the live look on and the dead one off
// whatever was set before.
void CharacterRiggedModel::Death() {
    if (_live) _live->SetActive(false);
    if (_death) _death->SetActive(true);
}

void CharacterRiggedModel::ResetAnim() {
    if (engine::Animator* animator = CurrentAnimator()) animator->Rebind();
    OnAnimResetEvent.Raise();
}

bool CharacterRiggedModel::HasEquip() const {
    return _equip && _equip->GetChildCount() > 0;
}

bool CharacterRiggedModel::HasAnimation(std::string_view bossName) const {
    // A row with an empty state list counts too, although PlayAnim has nothing to play for it.
    for (const AnimationContainer& row : _animations)
        if (row.Key == bossName) return true;
    return false;
}

void CharacterRiggedModel::AddOutline() {
    // Keeps a second call from adding another Outline to the same looks. The flag is also a
    // declared field, so a model loaded with it set gets no outline here.
    if (_outlined) return;
    _outlined = true;
    for (const auto& look : {_death, _live})
        if (engine::SceneObject* o = look.Get()) o->AddComponent<Outline>().Init(false);
}

void CharacterRiggedModel::Equip(engine::SpriteRenderer* s) {
    // A null renderer leaves the item already held in place; it does not unequip.
    if (!s) return;
    if (_equip) Utils::ClearChildObjects(*_equip);
    // Until there is a holder the item hangs from the model itself.
    engine::Transform& parent = _equip ? *_equip : GetTransform();
    engine::SceneObject& item =
        GetScene()->CreateObject(s->GetSceneObject().GetName(), &parent.GetSceneObject());
    item.SetLayer(parent.GetSceneObject().GetLayer());  // drawn by the cameras that see the model
    auto& renderer = item.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite(s->GetSprite());
    renderer.SetSortingOrder(kEquipSortingOrder);
    engine::Transform& t = item.GetTransform();
    // The item sits at the holder's origin unrotated (the quaternion's first number is w, so this
    // is the identity), because the holder already carries the palm offset and the hand's angles.
    t.SetLocalScale(glm::vec3(kEquipScale));
    t.SetLocalPosition(glm::vec3(0));
    t.SetLocalRotation(glm::quat(1, 0, 0, 0));
}

engine::Transform* CharacterRiggedModel::GetEquip() const {
    return _equip.Get();
}

SkinRig* CharacterRiggedModel::Skin() const {
    return _skin.Get();
}

void CharacterRiggedModel::OnCreate() {
    // The list is a declared field as well, so entries that came with the template are dropped in
    // favour of what is found in the tree.
    _animators.clear();
    for (engine::Animator* a : GetSceneObject().GetComponentsInChildren<engine::Animator>(true))
        _animators.emplace_back(a);
    // Comes last because PlayAnim picks from the list just filled.
    PlayAnim(_startAnim, nullptr);
}

void CharacterRiggedModel::OnFirstFrame() {
    if (_live) _live->SetActive(true);
    if (_death) _death->SetActive(false);
    if (!_equip) {
        engine::SceneObject& equip = GetScene()->CreateObject("Equip", &GetSceneObject());
        equip.SetLayer(GetSceneObject().GetLayer());  // a model on the interface layer keeps it
        _equip = &equip.GetTransform();
    }
}

void CharacterRiggedModel::OnAfterFrame() {
    if (!_skin) {
        // The frame that finds the rig only stores it; the holder starts to follow on the next
        // one.
        _skin = FindActiveSkinRig(GetSceneObject());
        return;
    }
    if (!_equip) return;
    const SkinRig::SkinObject* skin = _skin->CurrentSkin();
    engine::SceneObject* anchor = skin ? skin->Wear.Get() : nullptr;
    if (anchor) {
        const engine::Transform& a = anchor->GetTransform();
        // kWearPoint is in the anchor's own space, so the offset turns and scales with the hand
        // instead of staying fixed in the world.
        _equip->SetPosition(a.TransformPoint(kWearPoint));
        _equip->SetEulerAngles(a.GetEulerAngles());
    } else {
        // Without an anchor the holder returns to its parent's origin, so it does not stay where
        // the last skin's hand was.
        _equip->SetLocalPosition(glm::vec3(0));
        _equip->SetEulerAngles(glm::vec3(0));
    }
}

}  // namespace roomhop

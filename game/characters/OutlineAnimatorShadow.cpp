#include "game/characters/OutlineAnimatorShadow.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Instantiate.h"
#include "game/characters/CharacterRiggedModel.h"
#include "game/characters/NoPhysicJoint.h"
#include "game/characters/body.h"

namespace roomhop {
namespace {

void SetGroupOrder(engine::SceneObject& o, int order) {
    auto* group = o.GetComponent<engine::SortingGroup>();
    if (!group) group = &o.AddComponent<engine::SortingGroup>();
    group->SetSortingOrder(order);
}

// A copy starts in the state, and at the time, its part plays now, so it shows the same pose.
void MatchAnimator(const engine::SceneObject& part, engine::SceneObject& copy) {
    const auto* source = part.GetComponent<engine::Animator>();
    auto* target = copy.GetComponent<engine::Animator>();
    if (!source || !target || source->CurrentState().empty()) return;
    target->Play(source->CurrentState());
    if (source->GetStateTime() > 0)
        target->Advance(float(source->GetStateTime() / std::max(source->GetSpeed(), 1e-3f)));
}

// Pairs every object below a part with the same object in each of its fresh copies (same
// shape, walked in step), so the copies can take the part's pose bone by bone.
template <class Bone>
void PairBones(engine::SceneObject& from, const std::vector<engine::SceneObject*>& copies,
               std::vector<Bone>& out) {
    const auto& a = from.GetChildren();
    for (size_t i = 0; i < a.size(); ++i) {
        Bone bone;
        bone.From = bone.FromNow = a[i].get();
        bone.FromSprite = bone.FromSpriteNow = a[i]->GetComponent<engine::SpriteRenderer>();
        std::vector<engine::SceneObject*> next;
        for (engine::SceneObject* copy : copies) {
            const auto& b = copy->GetChildren();
            if (i >= b.size()) continue;
            auto* sprite = b[i]->GetComponent<engine::SpriteRenderer>();
            bone.Copies.push_back({b[i].get(), sprite, b[i].get(), sprite});
            next.push_back(b[i].get());
        }
        out.push_back(std::move(bone));
        PairBones(*a[i], next, out);
    }
}

// The copy is posed from its part: whatever would move it on its own stands still. The animator
// stays, stopped, so it still knows the state it was told to play.
void StopPoseDrivers(engine::SceneObject& copy) {
    for (auto* a : copy.GetComponentsInChildren<engine::Animator>(true))
        a->SetEnabled(false);
    for (auto* b : copy.GetComponentsInChildren<body>(true))
        b->SetEnabled(false);
    for (auto* j : copy.GetComponentsInChildren<NoPhysicJoint>(true))
        j->SetEnabled(false);
}

// Black over black blends the same in any order, so the copies' draw order among themselves
// shows nothing: ranking their renderers by sprite brings every copy's same sprite into one run
// (one batch) instead of alternating sprites copy by copy.
int SpriteRank(std::vector<const engine::Sprite*>& seen, const engine::Sprite* sprite) {
    const auto it = std::find(seen.begin(), seen.end(), sprite);
    if (it != seen.end()) return int(it - seen.begin());
    seen.push_back(sprite);
    return int(seen.size()) - 1;
}

}  // namespace

CharacterRiggedModel* OutlineAnimatorShadow::RiggedCharacter() const {
    return _riggedCharacter.Get();
}

void OutlineAnimatorShadow::OnCreate() {
    engine::SceneObject& self = GetSceneObject();
    if (CharacterRiggedModel* model = self.GetComponentInParent<CharacterRiggedModel>()) {
        _riggedCharacter = model;
        model->OnAnimAnimationEvent.Connect(*this, [this](const std::string& a) { OnPlayAnimation(a); });
        model->OnAnimResetEvent.Connect(*this, [this] { OnResetAnimation(); });
    }

    _outlines = {{glm::vec3(1), {-kShift, 0, 0}, {}},
                 {glm::vec3(1), {kShift, 0, 0}, {}},
                 {glm::vec3(1), {0, kShift, 0}, {}},
                 {glm::vec3(1), {0, -kShift, 0}, {}}};

    std::vector<engine::SceneObject*> parts;
    for (const auto& child : self.GetChildren())
        parts.push_back(child.get());
    for (engine::SceneObject* part : parts)
        SetGroupOrder(*part, kPartOrder);

    engine::Scene& scene = *GetScene();
    for (engine::SceneObject* part : parts) {
        engine::SceneObject& container = scene.CreateObject("Outline", &self);
        engine::Transform& ct = container.GetTransform();
        ct.SetLocalScale(glm::vec3(1));
        ct.SetLocalRotation(glm::quat(1, 0, 0, 0));
        ct.SetLocalPosition(glm::vec3(0));
        // One block for the four copies rather than one each (a copy comes without the part's
        // own group): all black, their order among themselves shows nothing, and drawn together
        // the same sprite of each copy comes in a run, one batch instead of four.
        SetGroupOrder(container, kCopyOrder);
        CurrentView view{part, &container, {}};
        std::vector<Bone> bones;
        std::vector<engine::SceneObject*> copies;
        std::vector<const engine::Sprite*> sprites;
        for (const Outline& entry : _outlines) {
            engine::SceneObject& copy =
                engine::Instantiate(scene, *part, engine::Placement::Under(container));
            if (auto* group = copy.GetComponent<engine::SortingGroup>()) scene.DestroyImmediate(*group);
            Outline made{entry.Size, entry.Offset, &copy};
            // Every renderer, shown or not: parts that an animation shows later (tears, hearts)
            // must come up black too.
            for (engine::SpriteRenderer* r : copy.GetComponentsInChildren<engine::SpriteRenderer>(true)) {
                r->SetColor(engine::Color::Black());
                r->SetSortingOrder(SpriteRank(sprites, r->GetSprite().get()));
            }
            MatchAnimator(*part, copy);
            StopPoseDrivers(copy);
            copies.push_back(&copy);
            view.Outlines.push_back(made);
        }
        PairBones(*part, copies, bones);
        Follow(view, bones);
        _views.push_back(std::move(view));
        _bones.push_back(std::move(bones));
    }
}

void OutlineAnimatorShadow::Follow(const CurrentView& view, std::vector<Bone>& bones) {
    engine::SceneObject* original = view.Original.Get();
    engine::SceneObject* container = view.Obj.Get();
    if (!original || !container) return;
    // The part's position in the containers' space, computed once for its four copies. Every
    // value is written only when it changed, so what stood still keeps its world matrix.
    const engine::Transform& from = original->GetTransform();
    const engine::Transform& space = container->GetTransform();
    const bool sameSpace = space.GetLocalPosition() == glm::vec3(0) &&
                           space.GetLocalScale() == glm::vec3(1) &&
                           space.GetLocalRotation() == glm::quat(1, 0, 0, 0);
    const glm::vec3 at =
        sameSpace ? from.GetLocalPosition() : space.InverseTransformPoint(from.GetPosition());
    const bool shown = original->IsActiveSelf();
    for (const Outline& copy : view.Outlines) {
        engine::SceneObject* obj = copy.Obj.Get();
        if (!obj) continue;
        engine::Transform& t = obj->GetTransform();
        t.SetLocalScale(copy.Size);
        t.SetLocalPosition(at + copy.Offset);
        if (sameSpace) t.SetLocalRotation(from.GetLocalRotation());
        // A skin change shows another part: its copies come and go with it.
        if (obj->IsActiveSelf() != shown) obj->SetActive(shown);
    }
    if (!shown || !container->IsActiveSelf()) return;  // the pose of what is not drawn can wait
    // Objects may have gone since the last check (or in the hooks of the copies just shown).
    if (_bonesCheckedAt != engine::Object::GoneCount()) CheckBones();
    for (Bone& bone : bones) {
        engine::SceneObject* a = bone.FromNow;
        if (!a) continue;
        const engine::Transform& f = a->GetTransform();
        const bool active = a->IsActiveSelf();
        const engine::SpriteRenderer* fs = bone.FromSpriteNow;
        const engine::Sprite* sprite = fs ? fs->GetSprite().get() : nullptr;
        if (bone.Given && bone.Version == f.GetLocalVersion() && bone.Active == active &&
            bone.SpriteShown == sprite)
            continue;
        bool partGone = false;
        for (const Bone::Copy& c : bone.Copies) {
            engine::SceneObject* b = c.ToNow;
            if (!b) continue;
            if (b->IsActiveSelf() != active) {
                b->SetActive(active);
                // Showing a copy's bone runs its components' hooks, which may end objects.
                if (_bonesCheckedAt != engine::Object::GoneCount()) {
                    CheckBones();
                    partGone = bone.FromNow != a || bone.FromSpriteNow != fs;
                    if (partGone) break;
                    if (!c.ToNow) continue;
                }
            }
            if (!active) continue;
            b->GetTransform().SetLocalPlacement(f);
            engine::SpriteRenderer* ts = c.SpriteNow;
            if (fs && ts && ts->GetSprite() != fs->GetSprite()) ts->SetSprite(fs->GetSprite());
        }
        if (partGone) continue;  // given again from what is left, next time
        // A hidden bone's pose waits until it shows again: showing differs from what was given.
        bone.Given = true;
        bone.Version = f.GetLocalVersion();
        bone.Active = active;
        bone.SpriteShown = sprite;
    }
}

void OutlineAnimatorShadow::CheckBones() {
    for (auto& bones : _bones)
        for (Bone& bone : bones) {
            bone.FromNow = bone.From.Get();
            bone.FromSpriteNow = bone.FromSprite.Get();
            for (Bone::Copy& c : bone.Copies) {
                c.ToNow = c.To.Get();
                c.SpriteNow = c.Sprite.Get();
            }
        }
    _bonesCheckedAt = engine::Object::GoneCount();
}

void OutlineAnimatorShadow::ForgetGiven() {
    for (auto& bones : _bones)
        for (Bone& bone : bones)
            bone.Given = false;
}

void OutlineAnimatorShadow::OnAfterFrame() {
    for (size_t i = 0; i < _views.size(); ++i)
        Follow(_views[i], _bones[i]);
}

void OutlineAnimatorShadow::Show(bool b) {
    for (const CurrentView& view : _views)
        if (engine::SceneObject* container = view.Obj.Get()) container->SetActive(b);
}

void OutlineAnimatorShadow::OnPlayAnimation(const std::string& a) {
    for (const CurrentView& view : _views)
        for (const Outline& copy : view.Outlines)
            if (engine::SceneObject* obj = copy.Obj.Get())
                if (auto* animator = obj->GetComponent<engine::Animator>()) animator->Play(a);
    ForgetGiven();
}

void OutlineAnimatorShadow::OnResetAnimation() {
    for (const CurrentView& view : _views)
        for (const Outline& copy : view.Outlines)
            if (engine::SceneObject* obj = copy.Obj.Get())
                if (auto* animator = obj->GetComponent<engine::Animator>()) animator->Rebind();
    ForgetGiven();
}

void OutlineAnimatorShadow::OnDestroy() {
    if (CharacterRiggedModel* model = _riggedCharacter.Get()) {
        model->OnAnimAnimationEvent.Disconnect(*this);
        model->OnAnimResetEvent.Disconnect(*this);
    }
}

}  // namespace roomhop

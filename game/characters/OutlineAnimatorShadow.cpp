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
        // One block for the four copies rather than one each: all black, their order among
        // themselves shows nothing, and drawn together the same sprite of each copy comes in a
        // run, one batch instead of four.
        SetGroupOrder(container, kCopyOrder);
        CurrentView view{part, &container, {}};
        for (const Outline& entry : _outlines) {
            engine::SceneObject& copy =
                engine::Instantiate(scene, *part, engine::Placement::Under(container));
            Outline made{entry.Size, entry.Offset, &copy};
            // Every renderer, shown or not: parts that an animation shows later (tears, hearts)
            // must come up black too.
            for (engine::SpriteRenderer* r : copy.GetComponentsInChildren<engine::SpriteRenderer>(true))
                r->SetColor(engine::Color::Black());
            MatchAnimator(*part, copy);
            view.Outlines.push_back(made);
        }
        Follow(view);
        _views.push_back(std::move(view));
    }
}

void OutlineAnimatorShadow::Follow(const CurrentView& view) const {
    engine::SceneObject* original = view.Original.Get();
    engine::SceneObject* container = view.Obj.Get();
    if (!original || !container) return;
    // The part's position in the containers' space, computed once for its four copies; written
    // only when it changed, so a still part leaves its copies' world matrices as they are.
    const glm::vec3 at =
        container->GetTransform().InverseTransformPoint(original->GetTransform().GetPosition());
    const bool shown = original->IsActiveSelf();
    for (const Outline& copy : view.Outlines) {
        engine::SceneObject* obj = copy.Obj.Get();
        if (!obj) continue;
        engine::Transform& t = obj->GetTransform();
        if (t.GetLocalScale() != copy.Size) t.SetLocalScale(copy.Size);
        if (t.GetLocalPosition() != at + copy.Offset) t.SetLocalPosition(at + copy.Offset);
        // A skin change shows another part: its copies come and go with it.
        if (obj->IsActiveSelf() != shown) obj->SetActive(shown);
    }
}

void OutlineAnimatorShadow::OnAfterFrame() {
    for (const CurrentView& view : _views)
        Follow(view);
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
}

void OutlineAnimatorShadow::OnResetAnimation() {
    for (const CurrentView& view : _views)
        for (const Outline& copy : view.Outlines)
            if (engine::SceneObject* obj = copy.Obj.Get())
                if (auto* animator = obj->GetComponent<engine::Animator>()) animator->Rebind();
}

void OutlineAnimatorShadow::OnDestroy() {
    if (CharacterRiggedModel* model = _riggedCharacter.Get()) {
        model->OnAnimAnimationEvent.Disconnect(*this);
        model->OnAnimResetEvent.Disconnect(*this);
    }
}

}  // namespace roomhop

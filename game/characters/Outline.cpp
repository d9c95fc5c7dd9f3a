/*
 * Turns an outline request into the fitting outline component or controller call, then drops the
 * request. The first frame calls Init unless an earlier call, or a loaded _inited field, has
 * already marked it handled.
 */
#include "game/characters/Outline.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/characters/OutlineAnimatorShadow.h"
#include "game/characters/OutlineController.h"

namespace roomhop {

void Outline::DeclareFields(engine::FieldTable<Outline>& f) {
    f.Field("_inited", &Outline::_inited);
}

void Outline::OnFirstFrame() {
    if (!_inited) Init(false);
}

void Outline::Init(bool usual) {
    if (_inited) return;
    engine::SceneObject& look = GetSceneObject();
    const auto& parts = look.GetChildren();
    // The empty test must come first: the next branch calls front(), which needs at least one
    // part.
    if (parts.empty() || usual) {
        engine::Log::Info("Add outline " + look.GetPath());
    } else if (parts.front()->GetComponentInChildren<engine::Animator>(true)) {
        look.AddComponent<OutlineAnimatorShadow>();
    } else if (OutlineController* controller = OutlineController::Instance()) {
        controller->AddOutline(look);
    } else {
        // The scene is expected to hold one; without it the sprite look goes without an outline.
        engine::Log::Error("no OutlineController in the scene for " + look.GetPath());
    }
    if (engine::Scene* scene = GetScene()) scene->Destroy(*this);
    // Set on every path, even when no outline was made, so a failed request is not retried.
    _inited = true;
}

}  // namespace roomhop

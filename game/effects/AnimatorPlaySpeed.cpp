#include "game/effects/AnimatorPlaySpeed.h"

#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace roomhop {

void AnimatorPlaySpeed::DeclareFields(engine::FieldTable<AnimatorPlaySpeed>& f) {
    f.Field("_animator", &AnimatorPlaySpeed::_animator).Field("_speed", &AnimatorPlaySpeed::_speed);
}

void AnimatorPlaySpeed::OnFirstFrame() {
    if (engine::Animator* animator = _animator.Get()) {
        animator->SetSpeed(_speed);
    } else {
        // The opened scene is the tree this object sits in; its root bears the scene's name.
        engine::Log::Error(GetSceneObject().GetRoot()->GetName() + "No animator on ");
    }
    GetScene()->Destroy(*this);
}

}  // namespace roomhop

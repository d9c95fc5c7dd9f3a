#pragma once
// Sets its animator's playback speed once, at its first frame, and then removes itself.
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class FieldTable;
class Animator;
}  // namespace engine

namespace roomhop {

class AnimatorPlaySpeed : public engine::Component {
public:
    static void DeclareFields(engine::FieldTable<AnimatorPlaySpeed>& f);

protected:
    void OnFirstFrame() override;

private:
    engine::Ref<engine::Animator> _animator;
    float _speed = 1;
};

}  // namespace roomhop

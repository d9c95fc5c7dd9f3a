/*
 * Ties a component to the scene its owner lives in, and passes enabled and draw-order changes on
 * to them.
 */
#include "engine/scene/Component.h"

#include "engine/core/EngineContext.h"
#include "engine/scene/Scene.h"

namespace engine {

Component::~Component() = default;

const std::string& Component::GetName() const {
    return _owner->GetName();
}
Scene* Component::GetScene() const {
    return _owner ? _owner->GetScene() : nullptr;
}
EngineContext& Component::GetEngine() const {
    return GetScene()->GetEngine();
}

// The flag is stored before the owner and scene are told; without a scene, only the scene update
// is skipped.
void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    DrawOrderChanged();
    if (Scene* s = GetScene()) s->UpdateComponent(*this);
}

void Component::DrawOrderChanged() const {
    if (_owner) _owner->DrawOrderChanged();
}

bool Component::IsActiveAndEnabled() const {
    return _live;
}

}  // namespace engine

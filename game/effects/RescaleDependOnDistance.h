#pragma once
// Scales its object by how far a target has moved from its start: _scaleFrom at the start,
// _scaleTo at _maxTargetDistance or beyond, in between in proportion.
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class FieldTable;
class SceneObject;
}  // namespace engine

namespace roomhop {

class RescaleDependOnDistance : public engine::Component {
public:
    static void DeclareFields(engine::FieldTable<RescaleDependOnDistance>& f);

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Ref<engine::SceneObject> _target;
    glm::vec3 _startTargetPos{0};
    float _maxTargetDistance = 0;
    bool _autoStartTargetPos = false;
    float _scaleFrom = 1;
    float _scaleTo = 1;
    float _lastPercent = 0;
};

}  // namespace roomhop

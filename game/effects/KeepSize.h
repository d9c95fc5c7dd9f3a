#pragma once
// Keeps its object at the world size it had at its first frame, whatever its parents' scale
// does: after each frame's updates its local scale makes up for the change.
#include <glm/glm.hpp>
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class FieldTable;
}  // namespace engine

namespace roomhop {

class KeepSize : public engine::Component {
public:
    static void DeclareFields(engine::FieldTable<KeepSize>& f);

protected:
    void OnFirstFrame() override;
    void OnAfterFrame() override;

private:
    glm::vec3 _scale{1};       // world scale at the first frame
    glm::vec3 _scaleLocal{1};  // local scale at the first frame
    glm::vec3 Percent{1};
};

}  // namespace roomhop

#pragma once
// A springy wobble for a top part (a head, an upper body): a lagging point chases the root
// point, overshoots through its remembered velocity, and the top part tilts by 6 degrees per
// unit of lag (times `mass`): forward-backward from the depth lag, sideways (reversed) from the
// horizontal lag. The class keeps the lower-case name the templates use.
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {
template <class T>
class FieldTable;
}

namespace roomhop {

class body : public engine::Component {
public:
    static void DeclareFields(engine::FieldTable<body>& f);

    engine::Ref<engine::Transform> top_part;
    engine::Ref<engine::Transform> top_stabilizer;
    engine::Ref<engine::Transform> root_stabilizer;
    glm::vec3 stabPOS{0};
    glm::vec3 stabVEL{0};
    glm::vec3 oldPOS{0};  // kept for templates; the wobble does not read it
    float mass = 1;

protected:
    void OnEnable() override;
    void OnFrame() override;
};

}  // namespace roomhop

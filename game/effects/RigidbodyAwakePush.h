#pragma once
// Gives a 2D body a kick when it is created (a piece thrown off), then removes itself.
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class FieldTable;
class Body2D;
}  // namespace engine

namespace roomhop {

class RigidbodyAwakePush : public engine::Component {
public:
    static void DeclareFields(engine::FieldTable<RigidbodyAwakePush>& f);

protected:
    void OnCreate() override;

private:
    engine::Ref<engine::Body2D> _rigid;
    glm::vec2 _velocity{0};
};

}  // namespace roomhop

#pragma once
// Turns its object steadily: degrees per second about x, y and z, in game time, or in real time
// with _unscaled (a spinner on a paused screen keeps turning).
#include <glm/glm.hpp>
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class FieldTable;
}  // namespace engine

namespace roomhop {

class Rotator : public engine::Component {
public:
    static void DeclareFields(engine::FieldTable<Rotator>& f);

protected:
    void OnFrame() override;

private:
    glm::vec3 _axis{0};
    bool _unscaled = false;
};

}  // namespace roomhop

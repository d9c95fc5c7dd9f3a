#pragma once
// Rocks its object about its rest position along an axis: each frame it takes back the offset it
// added last frame and adds the new one, so moves made by anything else stay in effect.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {
template <class T>
class FieldTable;
}

namespace roomhop {

class AnimationSinMove : public engine::Component {
public:
    static void DeclareFields(engine::FieldTable<AnimationSinMove>& f);

    void SetSpeed(float sp2) { _speed = sp2; }
    void SetMaxDistance(float a) { _maxDistance = a; }
    void SetAxis(const glm::vec3& a) { _axis = a; }

protected:
    void OnFrame() override;

private:
    float _speed = 0;  // radians of the sine per second of game time
    float _maxDistance = 0;
    glm::vec3 _axis{0};
    glm::vec3 _rot{0};  // the offset applied last
    bool _first = false;
};

}  // namespace roomhop

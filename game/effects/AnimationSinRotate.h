#pragma once
// Rocks its object about its rest angles, about an axis: each frame it takes back the angles it
// added last frame and adds the new ones, so turns made by anything else stay in effect.
#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace engine {
template <class T>
class FieldTable;
}

namespace roomhop {

class AnimationSinRotate : public engine::Component {
public:
    static void DeclareFields(engine::FieldTable<AnimationSinRotate>& f);

    void SetSpeed(float a) { _speed = a; }
    void SetMaxAngle(float a) { _maxAngle = a; }
    void SetAxis(const glm::vec3& axis) { _axis = axis; }

protected:
    void OnFrame() override;

private:
    float _speed = 0;     // radians of the sine per second of game time
    float _maxAngle = 0;  // degrees
    glm::vec3 _axis{0};
    glm::vec3 _rot{0};  // the angles applied last
    bool _first = false;
};

}  // namespace roomhop

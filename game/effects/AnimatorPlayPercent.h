#pragma once
// Starts its animator in a named state part-way through, each time it is enabled (so copies of
// one template do not all move in step).
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class FieldTable;
class Animator;
}  // namespace engine

namespace roomhop {

class AnimatorPlayPercent : public engine::Component {
public:
    static void DeclareFields(engine::FieldTable<AnimatorPlayPercent>& f);

protected:
    void OnEnable() override;

private:
    engine::Ref<engine::Animator> _animator;
    std::string _name;  // state name
    float _time = 0;    // normalised start time, 0..1
};

}  // namespace roomhop

#pragma once
// Destroys its object _time seconds of game time after its first frame.

#include "engine/scene/Component.h"

namespace engine {
template <class T>
class FieldTable;
}  // namespace engine

namespace roomhop {

class DestroyByTime : public engine::Component {
public:
    static void DeclareFields(engine::FieldTable<DestroyByTime>& f);

protected:
    void OnFirstFrame() override;

private:
    float _time = 2;
};

}  // namespace roomhop

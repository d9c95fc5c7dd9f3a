#pragma once
// Counts game time down and destroys its object when the count reaches 0; it stands still while
// the game is paused.

#include "engine/scene/Component.h"

namespace engine {
template <class T>
class FieldTable;
}  // namespace engine

namespace roomhop {

class DestroyTimer : public engine::Component {
public:
    static void DeclareFields(engine::FieldTable<DestroyTimer>& f);
    // Restarts the count at `a` seconds from now.
    void Init(float a) { _destroyTime = a; }

protected:
    void OnFrame() override;

private:
    float _destroyTime = 2;
};

}  // namespace roomhop

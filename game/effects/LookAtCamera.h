#pragma once
// Faces the way the main camera faces, after each frame's updates (a billboard).

#include "engine/scene/Component.h"

namespace engine {
template <class T>
class FieldTable;
}  // namespace engine

namespace roomhop {

class LookAtCamera : public engine::Component {
public:
    static void DeclareFields(engine::FieldTable<LookAtCamera>& f);

protected:
    void OnAfterFrame() override;

private:
};

}  // namespace roomhop

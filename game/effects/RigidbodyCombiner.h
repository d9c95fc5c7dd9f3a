#pragma once
// Makes a hierarchy move as one body: at its first frame it destroys every 2D body below its
// object on active objects, keeping only its own object's.

#include "engine/scene/Component.h"

namespace engine {
template <class T>
class FieldTable;
}  // namespace engine

namespace roomhop {

class RigidbodyCombiner : public engine::Component {
public:
    static void DeclareFields(engine::FieldTable<RigidbodyCombiner>& f);

protected:
    void OnFirstFrame() override;

private:
};

}  // namespace roomhop

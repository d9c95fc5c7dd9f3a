#pragma once
// Turns a press on its object (an interface element or a collider) into OnClickEvent. It is a
// pointer receiver, so presses on its children come to it too.
#include "engine/core/Event.h"
#include "engine/input/PointerReceiver.h"
#include "engine/scene/Component.h"

namespace engine {
template <class T>
class FieldTable;
}  // namespace engine

namespace roomhop {

class ClickHandler : public engine::Component, public engine::PointerReceiver {
public:
    static void DeclareFields(engine::FieldTable<ClickHandler>& f) {}

    engine::Event<> OnClickEvent;

    void OnPointerDown(const engine::PointerEvent& e) override;
};

}  // namespace roomhop

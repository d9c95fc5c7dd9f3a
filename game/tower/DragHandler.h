#pragma once
// Turns a press on the hero's collider, the pointer's moves and the release into three drag
// events. It is a pointer receiver, so a press on a collider anywhere inside its object reaches
// it.
//
// While a drag runs, OnDragEvent comes once a frame with the pointer's screen position (pixels,
// bottom-left origin) and the handler's world z. The grab offset (`_offset`, world units, taken
// at the press) is kept but not subtracted from those pixels: the hero controller keeps the
// hero's own offset to the handler instead.
#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/input/PointerReceiver.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace roomhop {

class DragHandler : public engine::Component, public engine::PointerReceiver {
public:
    engine::Event<> OnDragStartEvent;
    engine::Event<> OnDragEndEvent;
    engine::Event<glm::vec3> OnDragEvent;

    bool IsDrag() const { return _isDrag; }
    const glm::vec2& GetOffset() const { return _offset; }

    // A press: starts a drag unless one runs.
    void DragStart();
    // Once a frame: the drag event while a drag runs.
    void Drag();
    // Ends a running drag.
    void DragEnd();

    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;

    static void DeclareFields(engine::FieldTable<DragHandler>& f);

protected:
    void OnFrame() override;

private:
    bool _isDrag = false;
    glm::vec2 _offset{0};
};

}  // namespace roomhop

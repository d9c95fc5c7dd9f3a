/*
 * Runs a drag as a two-state machine: a press starts it, each frame reports it and a release ends
 * it, with _isDrag deciding which calls count. Repeated presses and stray releases therefore raise
 * no events.
 */
#include "game/tower/DragHandler.h"

#include "engine/core/EngineContext.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace roomhop {

void DragHandler::DeclareFields(engine::FieldTable<DragHandler>& f) {
    f.Field("IsDrag", &DragHandler::_isDrag).Field("_offset", &DragHandler::_offset);
}

void DragHandler::DragStart() {
    if (_isDrag) return;
    const glm::vec3 position = GetTransform().GetPosition();
    const glm::vec2 pointer = GetEngine().GetInput().GetPointerPosition();
    // Without a main camera there is no world under the finger: the grab point is the handler.
    glm::vec3 world = position;
    if (engine::Camera* camera = engine::Camera::GetMain(GetEngine().GetScene()))
        world = camera->ScreenToWorldPoint(glm::vec3(pointer, position.z));
    // For a handler at x 2 pressed at world x 2.5, the offset is 0.5.
    _offset = glm::vec2(world.x - position.x, world.y - position.y);
    // Set before the event, so a listener already sees the drag as running.
    _isDrag = true;
    OnDragStartEvent.Raise();
}

void DragHandler::Drag() {
    if (!_isDrag) return;
    const glm::vec2 pointer = GetEngine().GetInput().GetPointerPosition();
    OnDragEvent.Raise(glm::vec3(pointer, GetTransform().GetPosition().z));
}

void DragHandler::DragEnd() {
    if (!_isDrag) return;
    // Cleared before the event, so a listener that calls DragEnd again causes no second one.
    _isDrag = false;
    OnDragEndEvent.Raise();
}

void DragHandler::OnPointerDown(const engine::PointerEvent&) {
    DragStart();
}

void DragHandler::OnPointerUp(const engine::PointerEvent&) {
    DragEnd();
}

void DragHandler::OnFrame() {
    Drag();
}

}  // namespace roomhop

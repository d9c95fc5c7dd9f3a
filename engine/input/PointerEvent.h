#pragma once
// What a pointer hook (Component::OnPointerDown/Up/Drag/Click) is told.
#include <glm/glm.hpp>

#include "engine/core/Ref.h"

namespace engine {

class SceneObject;

struct PointerEvent {
    glm::vec2 ScreenPosition{0};  // pixels, origin at the bottom-left, y up
    glm::vec2 Delta{0};           // screen movement since the previous event of this press
    glm::vec2 PressPosition{0};   // where the press began, screen pixels
    // For a press on a collider: the hit point, and later events stay in the plane through it that
    // faces the camera. For an interface element: the point on its canvas.
    glm::vec3 WorldPosition{0};
    int PointerId = 0;  // the mouse and the first finger are pointer 0
    // The object that got the press (the hit element or collider, or the receiver above it).
    Ref<SceneObject> PressedObject;
    bool IsOverInterface = false;  // the press landed on an interface element
};

}  // namespace engine

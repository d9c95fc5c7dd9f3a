#pragma once
// Finds the interface element under a screen point: the topmost graphic that is a ray target,
// whose canvas groups let rays hit it, inside the clip of its scroll views. Topmost: the last
// drawn (blocks by sorting order, elements later in the tree above earlier ones).
#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/UiTree.h"

namespace engine {

class Scene;
class Graphic;

class UiRaycaster {
public:
    struct Hit {
        Ref<Graphic> Element;
        glm::vec3 WorldPosition{0};  // the point on the element's plane
        explicit operator bool() const { return static_cast<bool>(Element); }
    };

    // Lays the interface out, builds a tree of its own and tests it: for game code and tools.
    // The engine's frame routes the pointer against the tree of its layout phase instead.
    static Hit Raycast(const Scene& scene, glm::vec2 screenPoint);
    // Tests a tree already built. Elements destroyed or switched off since it was built are
    // passed over.
    static Hit Raycast(const UiTree& tree, glm::vec2 screenPoint);
};

}  // namespace engine

#pragma once
// Appends the interface to a DrawList after the world passes: one pass per block of UiTree (a
// root canvas, or a nested canvas that overrides the sorting), in sorting order. Overlay blocks
// draw on the screen; Camera blocks on their camera's target and viewport. Every item carries the
// alpha of its canvas groups and the clip of the scroll views around it; elements whose groups
// are fully transparent are left out, and so are elements destroyed since the tree was built.
#include <glm/glm.hpp>

#include "engine/render/DrawList.h"
#include "engine/ui/UiTree.h"

namespace engine {

class Scene;

class InterfaceDrawListBuilder {
public:
    // Draws a tree already built from a laid-out interface (the engine's layout phase).
    static void Append(const UiTree& tree, glm::ivec2 screenSize, DrawList& out);
    // Lays the scene's interface out, builds a tree of its own (kept, so its buffers are reused)
    // and draws it: for tools and tests that have no engine frame.
    void Append(const Scene& scene, glm::ivec2 screenSize, DrawList& out);

private:
    UiTree _tree;
};

// Append(scene, ...) with a builder kept for the calling thread (tests, tools).
void AppendInterfaceDrawList(const Scene& scene, glm::ivec2 screenSize, DrawList& out);

}  // namespace engine

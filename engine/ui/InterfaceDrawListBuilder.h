#pragma once
// Appends the interface to a DrawList after the world passes: one pass per block of UiTree (a
// root canvas, or a nested canvas that overrides the sorting), in sorting order. Overlay blocks
// draw on the screen; Camera blocks on their camera's target and viewport. Every item carries the
// alpha of its canvas groups and the clip of the scroll views around it; elements whose groups
// are fully transparent are left out.
//
// Keep one builder alive across frames so its buffers are reused.
#include <glm/glm.hpp>

#include "engine/render/DrawList.h"
#include "engine/ui/UiTree.h"

namespace engine {

class Scene;

class InterfaceDrawListBuilder {
public:
    void Append(const Scene& scene, glm::ivec2 screenSize, DrawList& out);

private:
    UiTree _tree;
};

// Appends with a builder kept for the calling thread (tests, tools); a back end keeps its own.
void AppendInterfaceDrawList(const Scene& scene, glm::ivec2 screenSize, DrawList& out);

}  // namespace engine

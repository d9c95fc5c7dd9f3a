/*
 * Finds the topmost graphic under a screen point by walking the tree's blocks and elements in
 * reverse drawing order. Each candidate passes the cheap switches and the clip test before the
 * point is projected into its rectangle, and the first to pass them all is the hit.
 */
#include "engine/ui/UiRaycaster.h"

#include "engine/scene/SceneObject.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

UiRaycaster::Hit UiRaycaster::Raycast(const Scene& scene, glm::vec2 screenPoint) {
    // Layout must precede Build, which computes the clips from world corners.
    Canvas::UpdateAllLayouts(scene);
    UiTree tree;
    tree.Build(scene);
    return Raycast(tree, screenPoint);
}

UiRaycaster::Hit UiRaycaster::Raycast(const UiTree& tree, glm::vec2 screenPoint) {
    const auto& blocks = tree.GetBlocks();
    for (auto b = blocks.rbegin(); b != blocks.rend(); ++b) {
        const Canvas* root = b->Root.Get();
        if (!root) continue;
        const Camera* camera = root->GetEventCamera();
        for (auto e = b->Elements.rbegin(); e != b->Elements.rend(); ++e) {
            const Graphic* g = e->Source.Get();
            // Enabled state is read from the graphic now, while the ray switch of its groups dates
            // from the build.
            if (!g || !e->BlocksRaycasts || !g->IsRaycastTarget() || !g->IsActiveAndEnabled()) continue;
            if (e->HasClip && !(screenPoint.x >= e->Clip.X && screenPoint.x <= e->Clip.XMax() &&
                                screenPoint.y >= e->Clip.Y && screenPoint.y <= e->Clip.YMax()))
                continue;
            const RectTransform* r = g->GetRectTransform();
            glm::vec2 local;
            if (!r || !r->ScreenPointToLocalPoint(screenPoint, camera, local)) continue;
            const Rect rect = r->GetRect();
            // Edges count as inside, so on a border shared by two elements the one drawn later
            // wins.
            if (local.x < rect.X || local.x > rect.XMax() || local.y < rect.Y || local.y > rect.YMax())
                continue;
            return {e->Source, r->GetTransform().TransformPoint({local, 0})};
        }
    }
    return {};
}

}  // namespace engine

#include "engine/ui/UiRaycaster.h"

#include "engine/scene/SceneObject.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

UiRaycaster::Hit UiRaycaster::Raycast(const Scene& scene, glm::vec2 screenPoint) {
    UiTree tree;
    tree.Build(scene);
    return Raycast(tree, screenPoint);
}

UiRaycaster::Hit UiRaycaster::Raycast(const UiTree& tree, glm::vec2 screenPoint) {
    const auto& blocks = tree.GetBlocks();
    for (auto b = blocks.rbegin(); b != blocks.rend(); ++b) {
        const Camera* camera = b->Root->GetEventCamera();
        for (auto e = b->Elements.rbegin(); e != b->Elements.rend(); ++e) {
            if (!e->BlocksRaycasts || !e->Source->IsRaycastTarget()) continue;
            if (e->HasClip && !(screenPoint.x >= e->Clip.X && screenPoint.x <= e->Clip.XMax() &&
                                screenPoint.y >= e->Clip.Y && screenPoint.y <= e->Clip.YMax()))
                continue;
            const RectTransform* r = e->Source->GetRectTransform();
            glm::vec2 local;
            if (!r || !r->ScreenPointToLocalPoint(screenPoint, camera, local)) continue;
            const Rect rect = r->GetRect();
            if (local.x < rect.X || local.x > rect.XMax() || local.y < rect.Y || local.y > rect.YMax())
                continue;
            return {Ref<Graphic>(e->Source), r->GetTransform().TransformPoint({local, 0})};
        }
    }
    return {};
}

}  // namespace engine

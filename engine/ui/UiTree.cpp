/*
 * Flattens the scene's canvases into sorted blocks of graphics and models. Build finds the scene
 * roots that hold a canvas, walks each depth first with Visit, then sorts the blocks. Visit
 * carries alpha, ray switch, clip and current block down in a State passed by value, so what an
 * object changes reaches its descendants but not its siblings.
 */
#include "engine/ui/UiTree.h"

#include <algorithm>

#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace engine {

void UiTree::Build(const Scene& scene) {
    _blocks.clear();
    _clippers.clear();
    // Only the scene roots that hold a canvas are walked: a level's thousand objects outside the
    // interface cost nothing. Roots keep their scene order, the blocks' tie-break.
    _canvases.clear();
    _interfaceRoots.clear();
    Canvas::GetLiveCanvases(scene, _canvases);
    for (const Canvas* c : _canvases) {
        const SceneObject* top = &c->GetSceneObject();
        while (top->GetParent())
            top = top->GetParent();
        if (std::find(_interfaceRoots.begin(), _interfaceRoots.end(), top) == _interfaceRoots.end())
            _interfaceRoots.push_back(top);
    }
    if (_interfaceRoots.empty()) return;
    for (const auto& root : scene.GetRoots())
        if (std::find(_interfaceRoots.begin(), _interfaceRoots.end(), root.get()) != _interfaceRoots.end())
            Visit(*root, State{});
    // Sorting waits until the walk is over, because State refers to blocks by their position.
    std::stable_sort(_blocks.begin(), _blocks.end(),
                     [](const Block& a, const Block& b) { return a.SortingOrder < b.SortingOrder; });
}

void UiTree::Visit(SceneObject& o, State state) {
    if (!o.IsActiveSelf()) return;
    if (const Canvas* c = o.GetComponent<Canvas>()) {
        if (!c->IsEnabled()) return;  // a switched-off canvas hides its whole tree
        // Any other nested canvas opens no block, and its graphics join the block around it.
        if (c->IsRootCanvas() || c->IsOverrideSorting()) {
            _blocks.push_back(
                {c, c->GetRootCanvas(), c->GetSortingOrder(), static_cast<uint32_t>(_blocks.size()), {}, {}});
            state.BlockIndex = static_cast<int>(_blocks.size()) - 1;
        }
    }

    const auto groups = o.GetComponents<CanvasGroup>();
    bool resetParents = false;
    for (const CanvasGroup* g : groups)
        resetParents = resetParents || (g->IsEnabled() && g->IsIgnoreParentGroups());
    // The reset comes before this object's own groups are applied, so they still count: under a
    // parent alpha of 0.5, an ignoring group of 0.8 gives 0.8, not 0.4.
    if (resetParents) {
        state.Alpha = 1;
        state.BlocksRaycasts = true;
    }
    for (const CanvasGroup* g : groups) {
        if (!g->IsEnabled()) continue;
        state.Alpha *= std::clamp(g->GetAlpha(), 0.0f, 1.0f);
        state.BlocksRaycasts = state.BlocksRaycasts && g->IsBlocksRaycasts();
    }

    // Outside a block nothing is collected, but the children are still walked, since a canvas may
    // sit further down.
    if (state.BlockIndex >= 0) {
        // The viewport is noted before the children are visited, so the walk recognises it when it
        // gets there.
        if (const ScrollView* s = o.GetComponent<ScrollView>(); s && s->IsEnabled())
            if (const RectTransform* v = s->GetViewport()) _clippers.push_back(&v->GetSceneObject());
        const Canvas& root = *_blocks[static_cast<size_t>(state.BlockIndex)].Root.Get();
        if (std::find(_clippers.begin(), _clippers.end(), &o) != _clippers.end()) {
            if (const RectTransform* r = o.GetComponent<RectTransform>()) {
                glm::vec3 corners[4];
                r->GetWorldCorners(corners);
                glm::vec2 lo(root.WorldToScreen(corners[0])), hi = lo;
                // The box around all four corners is used, so a rotated viewport clips to its
                // upright bounds.
                for (const glm::vec3& w : corners) {
                    const glm::vec2 p = root.WorldToScreen(w);
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                }
                const Rect clip = Rect::FromMinMax(lo, hi);
                // Nested viewports narrow the clip: 0..100 around 50..150 leaves 50..100.
                state.Clip = state.HasClip ? state.Clip.Intersect(clip) : clip;
                state.HasClip = true;
            }
        }
        // Looked up again by index for each object, as a nested canvas may grow the vector and
        // move its blocks.
        Block& block = _blocks[static_cast<size_t>(state.BlockIndex)];
        if (!o.GetComponent<RectTransform>()) {
            // Only the topmost object of a model is recorded. With three elements collected so
            // far, Before is 3 and the model draws between the third and the fourth.
            if (!state.InModel)
                block.Models.push_back({Ref<SceneObject>(o), static_cast<uint32_t>(block.Elements.size()),
                                        state.Alpha, state.HasClip, state.Clip});
            state.InModel = true;
        } else {
            state.InModel = false;
        }
        // Switched-off graphics are kept too: consumers ask each one, so switching a graphic on
        // or off between builds shows at once.
        for (Graphic* g : o.GetComponents<Graphic>())
            block.Elements.push_back({g, state.Alpha, state.BlocksRaycasts, state.HasClip, state.Clip});
    }

    // Children follow their parent's own graphics, which places them above it in drawing order.
    for (size_t i = 0; i < o.GetChildren().size(); ++i)
        Visit(*o.GetChildren()[i], state);
}

}  // namespace engine

/*
 * Turns an interface tree into draw passes, one for each block whose root canvas still exists.
 * Within a block, elements and world models are merged into a single sequence, so a model can sit
 * between two elements. The scene overload updates the layouts, rebuilds the tree and passes it to
 * the tree overload. References are resolved while drawing, so objects gone since the tree was
 * built are skipped.
 */
#include "engine/ui/InterfaceDrawListBuilder.h"

#include <optional>
#include <typeinfo>

#include "engine/render/Camera.h"
#include "engine/render/WorldDrawListBuilder.h"
#include "engine/render/WorldPass.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Sorts and draws the world renderers of one model; it stops at the interface elements below.
WorldDrawListBuilder& ModelBuilder() {
    // Configured once per thread, then reused for each model drawn on it.
    thread_local WorldDrawListBuilder builder = [] {
        WorldDrawListBuilder b;
        b.LeaveOut(typeid(RectTransform));
        return b;
    }();
    return builder;
}

// A model's items carry what its elements would: the canvas groups' alpha and the clip.
void AppendModel(const UiTree::Model& model, WorldPass& pass, DrawList& out) {
    if (model.Alpha <= 0 || (model.HasClip && model.Clip.IsEmpty())) return;
    SceneObject* root = model.Root.Get();
    if (!root || !root->IsActiveInHierarchy()) return;
    // Marks where this model's items begin, so the loop below changes only those. An index stays
    // usable when the list grows.
    const size_t first = out.Items.size();
    ModelBuilder().AppendSubtree(*root, pass);
    for (size_t i = first; i < out.Items.size(); ++i) {
        DrawItem& item = out.Items[i];
        // Multiplies, keeping the renderer's own transparency: 0.5 under a group alpha of 0.5
        // gives 0.25.
        item.Tint.A *= model.Alpha;
        item.HasClip = model.HasClip;
        item.Clip = model.Clip;
    }
}

}  // namespace

void InterfaceDrawListBuilder::Append(const UiTree& tree, glm::ivec2 screenSize, DrawList& out) {
    for (const UiTree::Block& block : tree.GetBlocks()) {
        const Canvas* root = block.Root.Get();
        if (!root) continue;
        DrawPass pass;
        if (const Camera* cam = root->GetEventCamera()) {
            pass.CameraId = cam->GetId();
            pass.Target = cam->GetTargetTexture().get();
            // A camera drawing to a texture is measured by that texture, otherwise by the screen.
            const glm::ivec2 size = cam->GetTargetTexture() ? cam->GetTargetSize() : screenSize;
            pass.TargetWidth = size.x;
            pass.TargetHeight = size.y;
            pass.Viewport = cam->GetPixelRect(size);
        } else {
            pass.TargetWidth = screenSize.x;
            pass.TargetHeight = screenSize.y;
            pass.Viewport = {0, 0, static_cast<float>(screenSize.x), static_cast<float>(screenSize.y)};
        }
        out.BeginPass(pass);
        // World renderers of the block's models map like its elements: an overlay's world units
        // are pixels; a camera canvas goes through its camera.
        const Camera* cam = root->GetEventCamera();
        glm::mat4 overlay(1);
        // Drops depth while x and y pass through: (30, 40, 7) becomes (30, 40, 0).
        overlay[2][2] = 0;
        // Built when the first model is drawn, then shared by the rest of the block.
        std::optional<WorldPass> world;
        size_t nextModel = 0;
        const auto drawModelsBefore = [&](size_t element) {
            // The index only moves forward, so Models must be ordered by Before. With values 0, 2,
            // 2, one model is drawn before element 0 and two before element 2.
            for (; nextModel < block.Models.size() && block.Models[nextModel].Before <= element;
                 ++nextModel) {
                if (!world) {
                    if (cam)
                        world.emplace(*cam, glm::ivec2(pass.TargetWidth, pass.TargetHeight), out);
                    else
                        world.emplace(overlay, pass.Viewport, out);
                }
                AppendModel(block.Models[nextModel], *world, out);
            }
        };
        for (size_t i = 0; i < block.Elements.size(); ++i) {
            drawModelsBefore(i);
            const UiTree::Element& e = block.Elements[i];
            if (e.Alpha <= 0) continue;
            if (e.HasClip && e.Clip.IsEmpty()) continue;
            // The tree is a snapshot, so an element may have been destroyed or disabled since it
            // was built.
            if (const Graphic* g = e.Source.Get(); g && g->IsActiveAndEnabled())
                g->AppendDrawItems({out, *root, e.Alpha, e.HasClip, e.Clip});
        }
        // Draws the models that follow the last element, including those of a block with no
        // elements.
        drawModelsBefore(block.Elements.size());
    }
}

void InterfaceDrawListBuilder::Append(const Scene& scene, glm::ivec2 screenSize, DrawList& out) {
    // Must come before drawing, as the quads are projected from the transforms that the layout
    // sets.
    Canvas::UpdateAllLayouts(scene);
    _tree.Build(scene);
    Append(_tree, screenSize, out);
}

void AppendInterfaceDrawList(const Scene& scene, glm::ivec2 screenSize, DrawList& out) {
    // Keeps one builder per thread, so its tree member persists between calls, though it is
    // rebuilt on each.
    thread_local InterfaceDrawListBuilder builder;
    builder.Append(scene, screenSize, out);
}

}  // namespace engine

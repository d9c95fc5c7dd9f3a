#include "engine/ui/InterfaceDrawListBuilder.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

void InterfaceDrawListBuilder::Append(const UiTree& tree, glm::ivec2 screenSize, DrawList& out) {
    for (const UiTree::Block& block : tree.GetBlocks()) {
        const Canvas* root = block.Root.Get();
        if (!root) continue;
        DrawPass pass;
        if (const Camera* cam = root->GetEventCamera()) {
            pass.CameraId = cam->GetId();
            pass.Target = cam->GetTargetTexture().get();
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
        for (const UiTree::Element& e : block.Elements) {
            if (e.Alpha <= 0) continue;
            if (e.HasClip && e.Clip.IsEmpty()) continue;
            if (const Graphic* g = e.Source.Get(); g && g->IsActiveAndEnabled())
                g->AppendDrawItems({out, *root, e.Alpha, e.HasClip, e.Clip});
        }
    }
}

void InterfaceDrawListBuilder::Append(const Scene& scene, glm::ivec2 screenSize, DrawList& out) {
    Canvas::UpdateAllLayouts(scene);
    _tree.Build(scene);
    Append(_tree, screenSize, out);
}

void AppendInterfaceDrawList(const Scene& scene, glm::ivec2 screenSize, DrawList& out) {
    thread_local InterfaceDrawListBuilder builder;
    builder.Append(scene, screenSize, out);
}

}  // namespace engine

#include "engine/ui/InterfaceDrawListBuilder.h"

#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

void InterfaceDrawListBuilder::Append(const Scene& scene, glm::ivec2 screenSize, DrawList& out) {
    _tree.Build(scene);
    for (const UiTree::Block& block : _tree.GetBlocks()) {
        DrawPass pass;
        if (const Camera* cam = block.Root->GetEventCamera()) {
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
            e.Source->AppendDrawItems({out, *block.Root, e.Alpha, e.HasClip, e.Clip});
        }
    }
}

void AppendInterfaceDrawList(const Scene& scene, glm::ivec2 screenSize, DrawList& out) {
    thread_local InterfaceDrawListBuilder builder;
    builder.Append(scene, screenSize, out);
}

}  // namespace engine

/*
 * Looks up the scene's main camera once and assigns it to a canvas that has none.
 */
#include "game/ui/CanvasCameraMain.h"

#include "engine/render/Camera.h"

namespace roomhop {

void CanvasCameraMain::DeclareFields(engine::FieldTable<CanvasCameraMain>& f) {
    f.Field("_canvas", &CanvasCameraMain::_canvas);
}

void CanvasCameraMain::RefreshCamera() {
    engine::Canvas* canvas = _canvas.Get();
    if (!canvas || canvas->GetWorldCamera()) return;
    canvas->SetWorldCamera(engine::Camera::GetMain(*GetScene()));
}

}  // namespace roomhop

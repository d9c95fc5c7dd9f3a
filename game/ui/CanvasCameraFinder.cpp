/*
 * Fills in a canvas's missing camera by trying the tagged object first and the scene's main camera
 * second.
 */
#include "game/ui/CanvasCameraFinder.h"

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/ui/WindowBase.h"

namespace roomhop {

void CanvasCameraFinder::DeclareFields(engine::FieldTable<CanvasCameraFinder>& f) {
    f.Field("_canvas", &CanvasCameraFinder::_canvas);
}

void CanvasCameraFinder::RefreshCamera() {
    engine::Canvas* canvas = _canvas.Get();
    // A camera set beforehand, in the template or by code, is not overwritten.
    if (!canvas || canvas->GetWorldCamera()) return;
    const engine::Scene& scene = *GetScene();
    engine::Camera* camera = nullptr;
    if (const engine::SceneObject* tagged = scene.FindWithTag(WindowBase::UiCameraTag))
        camera = tagged->GetComponent<engine::Camera>();
    // Covers both a missing tagged object and one without a Camera component.
    if (!camera) camera = engine::Camera::GetMain(scene);
    canvas->SetWorldCamera(camera);
}

}  // namespace roomhop

#pragma once
// Gives its canvas, at its first frame, the interface camera (the object tagged "UiCamera"), or
// the scene's main camera when there is no such object or it has no camera. A canvas that already
// has a camera keeps it.
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/Canvas.h"

namespace roomhop {

class CanvasCameraFinder final : public engine::Component {
public:
    static constexpr std::string_view TypeName = "CanvasCameraFinder";

    static void DeclareFields(engine::FieldTable<CanvasCameraFinder>& f);

protected:
    void OnFirstFrame() override { RefreshCamera(); }

private:
    void RefreshCamera();

    engine::Ref<engine::Canvas> _canvas;
};

}  // namespace roomhop

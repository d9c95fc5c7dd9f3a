#pragma once
// Gives its canvas the scene's main camera at its first frame, unless the canvas has a camera.
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/Canvas.h"

namespace roomhop {

class CanvasCameraMain final : public engine::Component {
public:
    static constexpr std::string_view TypeName = "CanvasCameraMain";

    static void DeclareFields(engine::FieldTable<CanvasCameraMain>& f);

protected:
    void OnFirstFrame() override { RefreshCamera(); }

private:
    void RefreshCamera();

    engine::Ref<engine::Canvas> _canvas;
};

}  // namespace roomhop

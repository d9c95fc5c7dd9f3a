#pragma once
// ParticleSetToUpperCanvasLayer for a sorting group: the group's order follows its canvas's
// drawing order, so everything the group holds draws above the canvas.
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/render/SortingGroup.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/Canvas.h"

namespace roomhop {

class SortingGroupSetToUpperCanvasLayer final : public engine::Component {
public:
    static constexpr std::string_view TypeName = "SortingGroupSetToUpperCanvasLayer";

    static void DeclareFields(engine::FieldTable<SortingGroupSetToUpperCanvasLayer>& f);

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::SortingGroup> _sortingGroup;
    int _originalLayer = 0;
    int _currentLayer = 0;
};

}  // namespace roomhop

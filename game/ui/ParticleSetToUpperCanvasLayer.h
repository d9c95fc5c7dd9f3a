#pragma once
// Keeps a particle renderer's sorting order above its canvas's drawing order: at the first frame
// it records the renderer's own order; whenever the canvas's order changes (a window shown again
// moves its canvases to a new order) the renderer gets its own order plus the canvas's, one more
// if that would tie with the canvas. The last order followed starts at 0, so a canvas that stays
// at 0 is never followed and the renderer keeps its own order.
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/particles/ParticleRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/ui/Canvas.h"

namespace roomhop {

class ParticleSetToUpperCanvasLayer final : public engine::Component {
public:
    static constexpr std::string_view TypeName = "ParticleSetToUpperCanvasLayer";

    // `original` on top of `canvasOrder`, never level with the canvas.
    static int OrderAbove(int original, int canvasOrder) {
        const int order = original + canvasOrder;
        return order == canvasOrder ? order + 1 : order;
    }

    static void DeclareFields(engine::FieldTable<ParticleSetToUpperCanvasLayer>& f);

protected:
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::ParticleRenderer> _particle;
    int _originalLayer = 0;
    int _currentLayer = 0;
};

}  // namespace roomhop

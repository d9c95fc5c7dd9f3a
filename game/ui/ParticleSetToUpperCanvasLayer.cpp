/*
 * Watches the canvas's effective order each frame and re-sorts the particle renderer only when it
 * differs from the last one followed.
 */
#include "game/ui/ParticleSetToUpperCanvasLayer.h"

namespace roomhop {

void ParticleSetToUpperCanvasLayer::DeclareFields(engine::FieldTable<ParticleSetToUpperCanvasLayer>& f) {
    f.Field("_canvas", &ParticleSetToUpperCanvasLayer::_canvas)
        .Field("_particle", &ParticleSetToUpperCanvasLayer::_particle);
}

void ParticleSetToUpperCanvasLayer::OnFirstFrame() {
    if (const engine::ParticleRenderer* particle = _particle.Get())
        _originalLayer = particle->GetSortingOrder();
}

void ParticleSetToUpperCanvasLayer::OnFrame() {
    const engine::Canvas* canvas = _canvas.Get();
    engine::ParticleRenderer* particle = _particle.Get();
    if (!canvas || !particle) return;
    const int canvasOrder = canvas->GetEffectiveSortingOrder();
    if (canvasOrder == _currentLayer) return;
    // Built on the recorded order, not the current one, so changes do not add up: own order 5
    // gives 15 at canvas order 10 and 25 at 20. Own order 0 at 10 would tie, so it gives 11.
    particle->SetSortingOrder(OrderAbove(_originalLayer, canvasOrder));
    _currentLayer = canvasOrder;
}

}  // namespace roomhop

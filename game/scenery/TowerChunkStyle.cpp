/*
 * Copies the colours of the current sky's preset onto one room's sprites. OnCreate subscribes to
 * the level-loaded event, and both that event and the first frame lead to ApplyColors, which looks
 * the sky up afresh each time.
 */
#include "game/scenery/TowerChunkStyle.h"

#include "engine/scene/Scene.h"
#include "game/core/LevelMaster.h"
#include "game/scenery/Sky.h"

namespace roomhop {

void TowerChunkStyle::OnCreate() {
    if (LevelMaster* master = LevelMaster::Instance()) {
        // Remembered so that OnDestroy disconnects from this same master, if it still exists.
        _levelMaster = master;
        master->OnLevelLoadedEvent.Connect(*this, [this] { ApplyColors(); });
    }
}

void TowerChunkStyle::OnFirstFrame() {
    ApplyColors();
}

void TowerChunkStyle::OnDestroy() {
    if (LevelMaster* master = _levelMaster.Get()) master->OnLevelLoadedEvent.Disconnect(*this);
}

void TowerChunkStyle::ApplyColors() {
    const Sky* sky = GetScene() ? GetScene()->FindFirstActive<Sky>() : nullptr;
    const SkyPreset* preset = sky ? sky->Preset() : nullptr;
    // Without a preset the sprites keep their present colours.
    if (!preset) return;
    if (engine::SpriteRenderer* r = _roof1.Get()) r->SetColor(preset->ColorRoof1());
    if (engine::SpriteRenderer* r = _roof2.Get()) r->SetColor(preset->ColorRoof2());
    if (engine::SpriteRenderer* r = _center.Get()) r->SetColor(preset->ColorCenter());
    for (const auto& board : _boards)
        if (engine::SpriteRenderer* r = board.Get()) r->SetColor(preset->ColorBoarders());
}

}  // namespace roomhop

#pragma once
// One tower: a stack of rooms under `_container`, bottom first in sibling order, floor i at height
// `_spacing` * (i + 0.5). A tower is laid out by hand in the level, or built at random when the
// level starts (one unit per floor, levels growing with the tower and the floor). Rooms can be
// added at the bottom (the others rise) and removed (the ones above drop with a bounce).
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Transform.h"

namespace engine {
class Template;
}

namespace roomhop {

class TowerChunk;

class TowerSpawner : public engine::Component {
public:
    static void DeclareFields(engine::FieldTable<TowerSpawner>& f);

    // Builds a random tower (nothing when `_useRandom` is off) and returns its rooms.
    std::vector<engine::Ref<TowerChunk>> Spawn(int minLevel, int index);
    // Numbers the tower and its rooms.
    void Init(int indexOf);
    // Adds a room at the bottom; the rooms above rise one floor.
    TowerChunk* AddChunk();
    // Destroys a room at once; the rooms above drop one floor with a bounce.
    void RemoveChunk(TowerChunk* aChunk);
    // Shows the roof of the top room only where the tower's rule allows it.
    void RefreshRoof();

    const std::vector<engine::Ref<TowerChunk>>& Chunks() const { return _chunks; }
    engine::Transform* Container() const { return _container.Get(); }
    // The template AddChunk builds a room from; null without one.
    const std::shared_ptr<const engine::Template>& ChunkTemplate() const { return _chunk; }
    float Spacing() const { return _spacing; }

    int Index = 0;

protected:
    void OnFirstFrame() override;

private:
    void RefreshPositions(bool inst);
    glm::vec3 FloorPosition(int i) const;

    bool _useRandom = false;
    int32_t _sizeMin = 0;
    int32_t _sizeMax = 0;
    float _spacing = 0;
    engine::Ref<engine::Transform> _container;
    std::shared_ptr<const engine::Template> _chunk;
    std::vector<engine::Ref<TowerChunk>> _chunks;
    std::vector<std::shared_ptr<const engine::Template>> _units;
};

}  // namespace roomhop

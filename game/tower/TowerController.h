#pragma once
// Finds the level's towers, numbers them left to right, keeps the list of every room, finds the
// room nearest a point, and moves an emptied room from its tower to the bottom of another.
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace roomhop {

class TowerChunk;
class TowerSpawner;

class TowerController : public engine::Component {
public:
    static void DeclareFields(engine::FieldTable<TowerController>& f);

    // Builds the random towers and numbers every tower; tower i gets the minimum level i * l.
    void Spawn(int l);
    TowerChunk* GetFirst() const;
    // The room nearest `p`; on a tie the one earlier in `TowerChunks`; null without rooms.
    TowerChunk* GetClose(const glm::vec3& p) const;
    std::vector<TowerChunk*> GetChunksInLane(int i) const;
    TowerSpawner* GetTowerByIndex(int index) const;
    bool IsCanReplaceChunk(TowerChunk* removeChunk, int towerAddIndex) const;
    // Moves an empty room of a tower other than the first to the bottom of tower `towerAddIndex`.
    void ReplaceChuck(TowerChunk* removeChunk, int towerAddIndex);

    const std::vector<engine::Ref<TowerSpawner>>& Spawners() const { return _spawners; }

    std::vector<engine::Ref<TowerChunk>> TowerChunks;

private:
    std::vector<engine::Ref<TowerSpawner>> _spawners;
};

}  // namespace roomhop

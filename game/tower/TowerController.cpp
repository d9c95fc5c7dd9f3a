/*
 * Collects the scene's towers from left to right, has each one build its rooms, and keeps all
 * rooms in one list for lookups by place or tower. Spawn fills both lists that the other methods
 * read. The references can become empty when a room or tower goes away, so the searches skip empty
 * ones. ReplaceChuck trades an empty room in one tower for a new room in another.
 */
#include "game/tower/TowerController.h"

#include <algorithm>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "game/core/LevelMaster.h"
#include "game/tower/TowerChunk.h"
#include "game/tower/TowerSpawner.h"

namespace roomhop {

void TowerController::DeclareFields(engine::FieldTable<TowerController>& f) {
    f.Field("_spawners", &TowerController::_spawners).Field("TowerChunks", &TowerController::TowerChunks);
}

void TowerController::Spawn(int l) {
    engine::Scene& scene = *GetScene();
    std::vector<TowerSpawner*> spawners = scene.FindAll<TowerSpawner>();
    // Towers with equal x keep the order in which the scene returned them. The position in this
    // order becomes the index passed to Spawn and Init.
    std::stable_sort(spawners.begin(), spawners.end(), [](TowerSpawner* a, TowerSpawner* b) {
        return a->GetTransform().GetPosition().x < b->GetTransform().GetPosition().x;
    });
    _spawners.assign(spawners.begin(), spawners.end());

    // Gathered before any tower spawns, so that generated rooms are not picked up here and then
    // added a second time below. These rooms also come first in the list, ahead of the generated
    // ones.
    const std::vector<TowerChunk*> handMade = scene.FindAll<TowerChunk>();
    TowerChunks.assign(handMade.begin(), handMade.end());

    int m = 0;
    for (size_t i = 0; i < spawners.size(); ++i) {
        TowerSpawner& spawner = *spawners[i];
        std::vector<engine::Ref<TowerChunk>> rooms;
        try {
            rooms = spawner.Spawn(m, static_cast<int>(i));
        } catch (const std::exception& e) {
            // A tower that cannot draw its units ends with the rooms it built; the others go on.
            engine::Log::Error("tower " + spawner.GetSceneObject().GetPath() + ": " + e.what());
            rooms = spawner.Chunks();
        }
        TowerChunks.insert(TowerChunks.end(), rooms.begin(), rooms.end());
        spawner.Init(static_cast<int>(i));
        // The offset grows after each tower, even one that failed: with l = 10 the towers get 0,
        // 10 and 20.
        m += l;
    }
}

TowerChunk* TowerController::GetFirst() const {
    return TowerChunks.empty() ? nullptr : TowerChunks.front().Get();
}

// At equal distance the earlier room in the list wins, and without a live room the result is null.
TowerChunk* TowerController::GetClose(const glm::vec3& p) const {
    TowerChunk* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const auto& ref : TowerChunks) {
        TowerChunk* chunk = ref.Get();
        if (!chunk) continue;
        const float d = glm::distance(chunk->GetTransform().GetPosition(), p);
        if (d < bestDistance) {
            bestDistance = d;
            best = chunk;
        }
    }
    return best;
}

std::vector<TowerChunk*> TowerController::GetChunksInLane(int i) const {
    std::vector<TowerChunk*> out;
    for (const auto& ref : TowerChunks)
        if (TowerChunk* chunk = ref.Get(); chunk && chunk->TowerIndex == i) out.push_back(chunk);
    return out;
}

// Compares the tower's own Index, not its place in the list.
TowerSpawner* TowerController::GetTowerByIndex(int index) const {
    for (const auto& ref : _spawners)
        if (TowerSpawner* spawner = ref.Get(); spawner && spawner->Index == index) return spawner;
    return nullptr;
}

// An empty room in tower 1 may go to tower 2, but not to tower 1. Rooms whose index is 0 or lower
// never qualify.
bool TowerController::IsCanReplaceChunk(TowerChunk* removeChunk, int towerAddIndex) const {
    return removeChunk && removeChunk->TowerIndex > 0 && removeChunk->TowerIndex != towerAddIndex &&
           removeChunk->Units.empty();
}

void TowerController::ReplaceChuck(TowerChunk* removeChunk, int towerAddIndex) {
    if (!IsCanReplaceChunk(removeChunk, towerAddIndex)) return;
    TowerSpawner* target = GetTowerByIndex(towerAddIndex);
    // The target is checked before anything changes, so a wrong index leaves both towers as they
    // were.
    if (!target) return;
    TowerChunk* newRoom = target->AddChunk();
    TowerSpawner* source = GetTowerByIndex(removeChunk->TowerIndex);

    engine::Scene& scene = *GetScene();
    if (LevelMaster* master = LevelMaster::Instance()) {
        if (const auto& effect = master->DestroyWallEffectTemplate()) {
            engine::SceneObject& e = engine::Instantiate(
                scene, *effect, engine::Placement::At(removeChunk->GetTransform().GetPosition()));
            scene.Destroy(e, 2);
        }
    }
    if (source) {
        source->RemoveChunk(removeChunk);
        source->RefreshRoof();
    }
    // Drops every reference that is empty by now, including rooms lost earlier. The new room then
    // joins at the end, so the order of the others holds.
    std::erase_if(TowerChunks, [](const auto& c) { return !c; });
    TowerChunks.emplace_back(newRoom);
}

}  // namespace roomhop

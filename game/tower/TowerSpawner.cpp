/*
 * Keeps two views of one tower in step: the children of `_container`, whose sibling order decides
 * floor, height and roof, and `_chunks`, the list handed to callers. Spawn fills both from
 * templates, OnFirstFrame lists the rooms already standing under the container, and AddChunk and
 * RemoveChunk change both before RefreshPositions tweens the rooms to their floors. Spawn does not
 * number the rooms it builds; Init does that, so it has to run after Spawn.
 */
#include "game/tower/TowerSpawner.h"

#include <algorithm>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "game/services/AudioManager.h"
#include "game/tower/TowerChunk.h"
#include "game/tower/TowerChunkItem.h"
#include "game/util/Utils.h"

namespace roomhop {

void TowerSpawner::DeclareFields(engine::FieldTable<TowerSpawner>& f) {
    f.Field("_useRandom", &TowerSpawner::_useRandom)
        .Field("_sizeMin", &TowerSpawner::_sizeMin)
        .Field("_sizeMax", &TowerSpawner::_sizeMax)
        .Field("_spacing", &TowerSpawner::_spacing)
        .Field("_container", &TowerSpawner::_container)
        .Field("_chunk", &TowerSpawner::_chunk)
        .Field("_chunks", &TowerSpawner::_chunks)
        .Field("_units", &TowerSpawner::_units)
        .Field("Index", &TowerSpawner::Index);
}

// Local to the container, at the middle of the floor: with `_spacing` 2, floor 0 is at y = 1 and
// floor 2 at y = 5.
glm::vec3 TowerSpawner::FloorPosition(int i) const {
    const glm::vec3 up(0, 1, 0);
    return up * _spacing * static_cast<float>(i) + up * _spacing * 0.5f;
}

void TowerSpawner::OnFirstFrame() {
    if (!_container) return;
    const int count = _container->GetChildCount();
    for (int i = 0; i < count; ++i) {
        auto* chunk = _container->GetChild(i)->GetSceneObject().GetComponent<TowerChunk>();
        if (!chunk) continue;
        _chunks.emplace_back(chunk);
        // The roof goes on the last child, and only while `_sizeMax` is 0 or below.
        chunk->ShowRoof(i == count - 1 && _sizeMax <= 0);
        chunk->GetAllUnits();
        chunk->Init(Index);
    }
}

std::vector<engine::Ref<TowerChunk>> TowerSpawner::Spawn(int minLevel, int index) {
    if (!_useRandom) return {};
    _chunks.clear();
    if (!_container || !_chunk) {
        engine::Log::Error("tower " + GetSceneObject().GetPath() + " has no container or room template");
        return _chunks;
    }
    engine::Scene& scene = *GetScene();
    const int count = GetEngine().GetRandom().Range(_sizeMin, _sizeMax);
    for (int i = 0; i < count; ++i) {
        // Levels grow linearly with the floor: minLevel 5 gives 4, 8 and 12 on floors 0, 1 and 2,
        // and a TowerChunkItem gets half of that, 2, 4 and 6.
        const int v = (minLevel - 1) * (i + 1);
        engine::SceneObject& room =
            engine::Instantiate(scene, *_chunk, engine::Placement::Under(_container->GetSceneObject()));
        room.GetTransform().SetLocalPosition(FloorPosition(i));
        auto* chunk = room.GetComponent<TowerChunk>();
        if (!chunk) continue;
        _chunks.emplace_back(chunk);
        chunk->ShowRoof(i == count - 1);
        // The hero starts on the first tower's ground floor: it stays empty.
        if ((index == 0 && i == 0) || !chunk->HasFreePlace()) continue;
        const auto& unitTemplate = Utils::RandomElement(_units);
        // Without a template the room stays empty, but it is already in `_chunks` and counts as a
        // floor.
        if (!unitTemplate) continue;
        auto* unit = engine::Instantiate(scene, *unitTemplate).GetComponent<TowerChunkUnit>();
        if (!unit) continue;
        unit->SetLevel(dynamic_cast<TowerChunkItem*>(unit) ? v / 2 : v);
        if (!chunk->Enter(unit, false)) engine::Log::Error("cant enter");
    }
    return _chunks;
}

// Index is kept as well as passed on, because AddChunk gives it to rooms that join later.
void TowerSpawner::Init(int indexOf) {
    Index = indexOf;
    for (const auto& chunk : _chunks)
        if (chunk) chunk->Init(Index);
}

// Returns null without a container or template, or when the template has no TowerChunk.
TowerChunk* TowerSpawner::AddChunk() {
    if (!_container || !_chunk) return nullptr;
    engine::SceneObject& room =
        engine::Instantiate(*GetScene(), *_chunk, engine::Placement::Under(_container->GetSceneObject()));
    auto* chunk = room.GetComponent<TowerChunk>();
    if (chunk) chunk->ShowRoof(false);
    // Must come before RefreshPositions, which takes floors from sibling order: the new room
    // becomes floor 0 and the others count one higher.
    room.SetSiblingIndex(0);
    // Inserted at the front so that the list stays bottom first, like the siblings.
    if (chunk) _chunks.insert(_chunks.begin(), engine::Ref<TowerChunk>(chunk));
    RefreshPositions(false);
    if (chunk) chunk->Init(Index);
    return chunk;
}

void TowerSpawner::RemoveChunk(TowerChunk* aChunk) {
    if (!aChunk) return;
    // Compared by address while the room still exists; the list must let go of it before it is
    // destroyed.
    std::erase_if(_chunks, [aChunk](const auto& c) { return c.Get() == aChunk; });
    // At once, not at the end of the frame: the rooms above must see it gone.
    GetScene()->DestroyImmediate(aChunk->GetSceneObject());
    RefreshPositions(false);
    AudioManager::Instance()->PlayOneShot("BuildAppear");
}

// Allows a roof when the size is not random: `_sizeMax` at 0 or below, or a minimum that reaches
// the maximum. Sizes 3 and 3 show it on the last child, sizes 2 and 5 hide it on every room.
void TowerSpawner::RefreshRoof() {
    if (!_container) return;
    const int count = _container->GetChildCount();
    for (int i = 0; i < count; ++i)
        if (auto* chunk = _container->GetChild(i)->GetSceneObject().GetComponent<TowerChunk>())
            chunk->ShowRoof(i == count - 1 && (_sizeMax <= 0 || _sizeMin >= _sizeMax));
}

// Floor numbers count every child of the container, so a child that is not a room is left where it
// is but still takes up a floor. With `inst` the rooms jump to their places without a tween.
void TowerSpawner::RefreshPositions(bool inst) {
    if (!_container) return;
    engine::TweenManager& tweens = GetEngine().GetTweens();
    const int count = _container->GetChildCount();
    for (int i = 0; i < count; ++i) {
        engine::Transform& room = *_container->GetChild(i);
        if (!room.GetSceneObject().GetComponent<TowerChunk>()) continue;
        const glm::vec3 target = FloorPosition(i);
        if (inst) {
            room.SetLocalPosition(target);
            continue;
        }
        const glm::vec3 d = room.GetLocalPosition() - target;
        // Squared distance, so rooms within 0.00001 units of their floor are in place and get no
        // tween.
        if (glm::dot(d, d) < 1e-10f) continue;
        if (target.y < room.GetLocalPosition().y) {
            // Lands, bounces twice, a smaller hop each time.
            engine::Sequence drop = tweens.CreateSequence();
            // A fall from y = 3 to y = 1 passes through 1, 2, 1, 1.5 and 1, in 0.7 seconds
            // altogether.
            drop.Append(tweens.LocalMoveY(room, target.y, 0.2f).SetEase(engine::Ease::InSine))
                .Append(tweens.LocalMoveY(room, target.y + 1, 0.15f).SetEase(engine::Ease::OutSine))
                .Append(tweens.LocalMoveY(room, target.y, 0.15f).SetEase(engine::Ease::InSine))
                .Append(tweens.LocalMoveY(room, target.y + 0.5f, 0.1f).SetEase(engine::Ease::OutSine))
                .Append(tweens.LocalMoveY(room, target.y, 0.1f).SetEase(engine::Ease::InSine));
        } else {
            tweens.LocalMove(room, target, 0.5f);
        }
    }
}

}  // namespace roomhop

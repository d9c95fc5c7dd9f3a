/*
 * Keeps a room's list of units in step with the objects under its `_place` anchor and arranges
 * them there. Enter and Leave change both the list and the parent, then call RefreshPlaces. That
 * layout reads the anchor's children, not `Units`, so the parent has to be changed before the
 * refresh. GetAllUnits works the other way round and fills the list from the children. Without an
 * anchor the list still works, but nothing is laid out.
 */
#include "game/tower/TowerChunk.h"

#include <algorithm>
#include <string>

#include "engine/core/EngineContext.h"
#include "engine/render/SortingGroup.h"
#include "engine/tween/TweenManager.h"
#include "game/tower/TowerChunkItem.h"

namespace roomhop {

void TowerChunk::DeclareFields(engine::FieldTable<TowerChunk>& f) {
    f.Field("_roof", &TowerChunk::_roof)
        .Field("_usual", &TowerChunk::_usual)
        .Field("_select", &TowerChunk::_select)
        .Field("_highLight", &TowerChunk::_highLight)
        .Field("_maxPlace", &TowerChunk::_maxPlace)
        .Field("_place", &TowerChunk::_place)
        .Field("_spacingPlayer", &TowerChunk::_spacingPlayer)
        .Field("_spacingAi", &TowerChunk::_spacingAi)
        .Field("_startAiPlace", &TowerChunk::_startAiPlace)
        .Field("_startPlayerPlace", &TowerChunk::_startPlayerPlace)
        .Field("Units", &TowerChunk::Units)
        .Field("FloorIndex", &TowerChunk::FloorIndex)
        .Field("TowerIndex", &TowerChunk::TowerIndex);
}

void TowerChunk::OnCreate() {
    SetMode(Mode::Usual);
}

// The object must already stand at its final place among its siblings, as the floor number is read
// once here and does not follow later reordering.
void TowerChunk::Init(int towerIndex) {
    TowerIndex = towerIndex;
    FloorIndex = GetSceneObject().GetSiblingIndex();
}

void TowerChunk::SetMode(Mode mode) {
    const auto show = [](const engine::Ref<engine::SceneObject>& o, bool a) {
        if (o) o->SetActive(a);
    };
    // HighLight and Select leave `_usual` alone, so it stays shown along with them once OnCreate
    // has switched it on.
    switch (mode) {
        case Mode::Usual:
            show(_usual, true);
            show(_highLight, false);
            show(_select, false);
            break;
        case Mode::HighLight:
            show(_highLight, true);
            show(_select, false);
            break;
        case Mode::Select:
            show(_highLight, false);
            show(_select, true);
            break;
    }
}

bool TowerChunk::Enter(TowerChunkUnit* unit, bool force) {
    if (!unit) return false;
    // With `_maxPlace` 2 and two units inside, a third is refused unless forced. The hero takes up
    // a place like any other unit.
    if (static_cast<int>(Units.size()) >= _maxPlace && !force) return false;
    Units.emplace_back(unit);
    engine::Transform& t = unit->GetTransform();
    // A unit already under the anchor keeps its sibling place: the layout follows that order.
    if (_place && t.GetParent() != _place.Get()) t.SetParent(_place.Get(), true);
    if (unit->IsHero()) {
        // The unit is already in the list, so it is left out of the count. For n = 3 others the
        // hero stands at the start plus two spacings, for n = 1 at the start itself, and alone at
        // the anchor.
        const auto n = static_cast<int>(
            std::count_if(Units.begin(), Units.end(), [unit](const auto& u) { return u.Get() != unit; }));
        t.SetLocalPosition(
            n > 0 ? glm::vec3(_startPlayerPlace + _spacingPlayer * static_cast<float>(n - 1), 0, 0)
                  : glm::vec3(0));
    } else if (_place) {
        // Starts the unit at the anchor's world x and y with z set to 0. If the hero is absent,
        // the refresh below takes it on to its slot in the row.
        const glm::vec3 p = _place->GetPosition();
        t.SetPosition({p.x, p.y, 0});
    }
    RefreshPlaces(false);
    return true;
}

void TowerChunk::Leave(TowerChunkUnit* unit) {
    // The null test keeps a null `unit` from matching an empty reference. For a null unit or one
    // not in this room nothing is removed, but the list is still sorted and the layout refreshed.
    const auto it =
        std::find_if(Units.begin(), Units.end(), [unit](const auto& u) { return unit && u.Get() == unit; });
    if (it != Units.end()) {
        Units.erase(it);
        unit->GetTransform().SetParent(nullptr, true);
    }
    // Stable, so the order within items and within the rest is kept: [A, item, B] becomes [item,
    // A, B]. Only the list changes; the sibling order that the layout follows does not.
    std::stable_partition(Units.begin(), Units.end(),
                          [](const auto& u) { return dynamic_cast<TowerChunkItem*>(u.Get()) != nullptr; });
    RefreshPlaces(false);
}

bool TowerChunk::HasFreePlace() const {
    return static_cast<int>(Units.size()) < _maxPlace;
}

void TowerChunk::ShowRoof(bool p) {
    if (_roof) _roof->SetActive(p);
}

void TowerChunk::GetAllUnits() {
    Units.clear();
    if (!_place) return;
    std::vector<TowerChunkUnit*> found;
    for (const auto& child : _place->GetSceneObject().GetChildren())
        if (auto* unit = child->GetComponent<TowerChunkUnit>()) found.push_back(unit);
    // Forced, so a room holding more units than `_maxPlace` still gets them all into the list.
    for (TowerChunkUnit* unit : found)
        Enter(unit, true);
}

void TowerChunk::SetSort(int i) {
    if (auto* group = GetComponent<engine::SortingGroup>()) group->SetSortingOrder(i);
}

void TowerChunk::RefreshPlaces(bool instant) {
    if (!_place) return;
    TowerChunkUnit* hero = nullptr;
    std::vector<TowerChunkUnit*> others;
    for (const auto& child : _place->GetSceneObject().GetChildren()) {
        auto* unit = child->GetComponent<TowerChunkUnit>();
        if (!unit) continue;
        if (unit->IsHero())
            hero = unit;
        else
            others.push_back(unit);
    }
    const auto n = static_cast<int>(others.size());

    // A lone item without the hero skips the row: it goes straight to the anchor and is
    // highlighted, whatever `instant` says.
    if (!hero && n == 1 && dynamic_cast<TowerChunkItem*>(others[0])) {
        others[0]->GetTransform().SetLocalPosition(glm::vec3(0));
        others[0]->HightLight(true);
        return;
    }

    if (!hero) {
        for (int i = 0; i < n; ++i) {
            TowerChunkUnit& u = *others[static_cast<size_t>(i)];
            u.RotateDir(false);
            engine::SortingGroup* group = u.SortingGroup();
            if (!group) group = u.GetComponentInChildren<engine::SortingGroup>();
            if (group) {
                // The first unit draws over the later ones.
                const int order = n - i + 7;
                group->SetSortingOrder(order);
                u.GetSceneObject().SetName(std::to_string(order));
            }
            const glm::vec2 target(_startAiPlace + _spacingAi * static_cast<float>(i), 0);
            // Slot i lies i spacings from the start: with the default start 0 and spacing 0.5,
            // three units go to 0, 0.5 and 1. A single unit is placed at once, without a tween.
            if (instant || n == 1)
                u.GetTransform().SetLocalPosition({target, 0});
            else
                MoveUnit(u.GetTransform(), target);
        }
        return;
    }

    // While the hero is in the room the others keep their places, facing and order.
    const glm::vec2 target(n > 0 ? _startPlayerPlace + _spacingPlayer * static_cast<float>(n - 1) : 0.0f, 0);
    // Only the hero moves here. Its target follows the same formula as in Enter, but counts the
    // units under the anchor.
    if (instant)
        hero->GetTransform().SetLocalPosition({target, 0});
    else
        MoveUnit(hero->GetTransform(), target);
}

void TowerChunk::MoveUnit(engine::Transform& u, const glm::vec2& pos) {
    engine::TweenManager& tweens = GetEngine().GetTweens();
    // A room can be laid out again within the 0.2 seconds of a move, so the earlier tween is ended
    // first; otherwise two would pull the unit towards different places.
    tweens.Kill(u);
    tweens.LocalMove(u, {pos.x, pos.y, 0}, 0.2f);
}

}  // namespace roomhop

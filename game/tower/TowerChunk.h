#pragma once
// One room (one floor) of a tower. It owns the list of units standing in it, the hero included
// while there, and lays them out under its `_place` anchor: the other units in a row facing left,
// the hero at an anchor of its own that shifts with the number of others. It shows one of three
// looks while the hero is dragged, and a roof on a tower's top floor.
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "game/tower/TowerChunkUnit.h"

namespace roomhop {

class TowerChunk : public engine::Component {
public:
    enum class Mode : int32_t { Usual = 0, HighLight = 1, Select = 2 };

    static void DeclareFields(engine::FieldTable<TowerChunk>& f);

    // Numbers the room: its tower, and its floor from its sibling index.
    void Init(int towerIndex);
    void SetMode(Mode mode);
    // Puts a unit into the room; false, changing nothing, when it is full and not forced.
    bool Enter(TowerChunkUnit* unit, bool force);
    // Takes a unit out (to the scene root), puts items first and lays the rest out again.
    void Leave(TowerChunkUnit* unit);
    bool HasFreePlace() const;
    void ShowRoof(bool p);
    // Rebuilds `Units` from the units under the anchor (rooms laid out by hand).
    void GetAllUnits();
    void SetSort(int i);
    engine::SceneObject* Roof() const { return _roof.Get(); }
    engine::Transform* Place() const { return _place.Get(); }
    int MaxPlace() const { return _maxPlace; }

    std::vector<engine::Ref<TowerChunkUnit>> Units;
    int FloorIndex = 0;
    int TowerIndex = 0;

protected:
    void OnCreate() override;

private:
    void RefreshPlaces(bool instant);
    void MoveUnit(engine::Transform& u, const glm::vec2& pos);

    engine::Ref<engine::SceneObject> _roof;
    engine::Ref<engine::SceneObject> _usual;
    engine::Ref<engine::SceneObject> _select;
    engine::Ref<engine::SceneObject> _highLight;
    int32_t _maxPlace = 0;
    engine::Ref<engine::Transform> _place;
    float _spacingPlayer = 0.5f;
    float _spacingAi = 0.5f;
    float _startAiPlace = 0;
    float _startPlayerPlace = 0;
};

}  // namespace roomhop

template <>
struct engine::EnumNames<roomhop::TowerChunk::Mode> {
    using M = roomhop::TowerChunk::Mode;
    static constexpr std::array<EnumName<M>, 3> Values{
        {{"Usual", M::Usual}, {"HighLight", M::HighLight}, {"Select", M::Select}}};
};

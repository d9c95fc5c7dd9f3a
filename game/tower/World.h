#pragma once
// The level's world: its goal, and the visual style last applied to it. SetStyle loads the
// style's clouds, sky and ground tiles, in that order. The level templates cannot point at the
// scene's scenery, so a reference left empty is the scene's first active one.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace roomhop {

class Cloud;
class Sky;
class Tile;

class World : public engine::Component {
public:
    enum class GoalType : int32_t { MakeAllCouples = 0, CleanAllTowers = 1, CleanLastTower = 2 };

    static void DeclareFields(engine::FieldTable<World>& f);

    GoalType Goal() const { return _goal; }
    void SetStyle(int style);
    int Style() const { return _style; }
    bool IsStyleSet() const { return _styleSet; }

private:
    int32_t _style = -1;
    engine::Ref<Cloud> _cloud;
    engine::Ref<Sky> _sky;
    engine::Ref<Tile> _tile;
    GoalType _goal = GoalType::MakeAllCouples;
    bool _styleSet = false;
};

}  // namespace roomhop

template <>
struct engine::EnumNames<roomhop::World::GoalType> {
    using G = roomhop::World::GoalType;
    static constexpr std::array<EnumName<G>, 3> Values{{{"MakeAllCouples", G::MakeAllCouples},
                                                        {"CleanAllTowers", G::CleanAllTowers},
                                                        {"CleanLastTower", G::CleanLastTower}}};
};

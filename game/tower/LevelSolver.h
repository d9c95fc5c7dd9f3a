#pragma once
// A model of tower play for the level checker: the towers, rooms and units of a loaded level
// reduced to numbers (the hero's power, which room holds whom, each room's tower and floor
// number), and the drops a player can make on them, with the outcomes PlayerController gives.
// Its moves repeat PlayerController's code rule by rule (each names the function it follows);
// the checker plays the sequence it finds through the real game, so the two cannot drift apart
// unnoticed.
//
// A drop is modelled as made once the game has settled: the consume loop has stopped and an
// emptied room the hero left has moved (the player waits for both). The model is built right
// after the controller's first frame, before the hero has met anyone in its start room; that
// first meeting is the start of the search.
//
// A player aims only at rooms on the screen: with a view set, a drop is offered only onto a room
// whose centre lies inside the camera's width, and the camera moves as PlayerController::
// OwnedChunk sends it (sideways, to the hero's tower once that tower is clear).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/characters/SexType.h"
#include "game/tower/TowerChunkItem.h"
#include "game/tower/World.h"

namespace engine {
class Scene;
}

namespace roomhop {

class PlayerController;

class LevelSolver {
public:
    enum class UnitKind : uint8_t { Character, Item, Other };
    struct Unit {
        UnitKind Kind = UnitKind::Other;
        int Level = 0;
        SexType Sex = SexType::Male;
        TowerChunkItem::OperationType Operation = TowerChunkItem::OperationType::Plus;
    };
    // Who stands in a room, in its `Units` order: Hero, or 1 + an index into the unit table.
    static constexpr uint8_t Hero = 0;
    struct Room {
        int Tower = 0;  // TowerIndex
        int Floor = 0;  // FloorIndex (as numbered, which a moved room does not renumber)
        int Order = 0;  // sibling order in its tower, bottom first
        int MaxPlace = 0;
        bool Targetable = true;  // one of a tower's rooms, so a drop can name it
        bool Current = false;    // the controller's CurrentChunk
        std::vector<uint8_t> Units;
    };
    struct Tower {
        int Index = 0;
        // The room AddChunk would build; -1 when it builds none.
        int NewRoomMaxPlace = -1;
        float X = 0;  // world x of the tower's rooms
    };
    // What the camera shows sideways: it stands at the looked-at x + Offset and sees HalfWidth
    // either side. Not Limited: every room can be aimed at (models built by hand).
    struct View {
        bool Limited = false;
        float Offset = 0;
        float HalfWidth = 0;
    };
    struct State {
        int64_t HeroLevel = 0;
        // Sorted by tower, then order: rooms are named by that position.
        std::vector<Room> Rooms;
        // The controller's _indexPosition and the camera's looked-at x (LevelCamera::MovePlaceX).
        int CameraTower = 0;
        float LookX = 0;
    };
    // A drop onto the room on floor `Floor` (bottom first) of tower `Tower`.
    struct Drop {
        int Tower = 0;
        int Floor = 0;
        bool operator==(const Drop&) const = default;
    };
    enum class Outcome { Refused, Going, Won, Lost };

    struct Result {
        bool Winnable = false;
        // The search stopped at its state limit before it had looked everywhere.
        bool Incomplete = false;
        // Fewest drops to a win, and one such sequence (empty: won or lost before any drop).
        std::vector<Drop> Path;
        // The outcome before any drop (Going: the player must drop).
        Outcome Start = Outcome::Going;
        int FirstDrops = 0;        // drops the player can make first (refused ones not counted)
        int FirstDropsLosing = 0;  // of those, the ones that lose at once
        size_t States = 0;
        int64_t FinalHeroLevel = 0;  // the hero's power at the end of Path
    };

    // Reads the level now in `scene` as the controller left it after its first frame.
    static LevelSolver FromScene(const engine::Scene& scene, const PlayerController& controller);

    const State& Initial() const { return _initial; }
    void SetView(const View& view) { _view = view; }
    const View& GetView() const { return _view; }
    // Whether a room of tower `tower` is on the screen in `s`.
    bool IsInView(const State& s, int tower) const;
    // The drops the player can aim at in `s`, tower by tower, bottom first.
    std::vector<Drop> Drops(const State& s) const;
    // The hero's room named as a drop would name it; {-1, -1} outside the towers' rooms.
    static Drop CurrentRoom(const State& s);
    // Applies `drop` to `s` and runs the consume loop until the player must act again.
    Outcome Apply(State& s, const Drop& drop) const;
    // The consume loop of the current room.
    Outcome Consume(State& s) const;
    // Breadth first over the settled states, each once; stops after `maxStates`.
    Result Solve(size_t maxStates = 2'000'000) const;

    // Building a model by hand (the tests' small levels).
    LevelSolver(World::GoalType goal, bool hasBoss, bool restriction, SexType heroSex,
                std::vector<Unit> units, std::vector<Tower> towers, State initial);

    // A boss waits past the last tower: the win the search finds ends in its finale.
    bool HasBoss() const { return _hasBoss; }

private:
    bool IsFinish(const State& s) const;
    bool IsCharacterLeft(const State& s, bool otherSexOnly) const;
    bool IsVerticalClear(const State& s, int current, bool ignoreCurrent) const;
    bool ShouldConsumeNext(const State& s) const;
    const Tower* GetTowerByIndex(int index) const;
    static int CurrentOf(const State& s);
    static void Leave(Room& room, uint8_t who, const std::vector<Unit>& units);
    static bool Enter(Room& room, uint8_t who);
    void MoveTo(State& s, int room) const;
    void OwnedChunk(State& s) const;
    void ReplaceChuck(State& s, int old, int towerAddIndex) const;
    static void Sort(State& s);
    static std::string Key(const State& s);

    World::GoalType _goal = World::GoalType::MakeAllCouples;
    bool _hasBoss = false;
    bool _restriction = false;
    SexType _heroSex = SexType::Male;
    std::vector<Unit> _units;
    std::vector<Tower> _towers;
    State _initial;
    View _view;
};

}  // namespace roomhop

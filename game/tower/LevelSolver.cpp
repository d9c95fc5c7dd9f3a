/*
 * Reduces a loaded level to numbers and searches breadth first for the fewest drops that win it.
 * FromScene builds the model; Solve settles the first meeting, then for a state takes the list
 * from Drops and plays each drop on a copy with Apply. There MoveTo shifts the hero and Consume
 * runs the meetings until the player must act again. The unit and tower tables stay fixed during a
 * search and only the State changes. Rooms are named by position in the sorted list, so a position
 * must be looked up again after a room is added or removed.
 */
#include "game/tower/LevelSolver.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>

#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/templates/Template.h"
#include "game/tower/Boss.h"
#include "game/tower/LevelCamera.h"
#include "game/tower/PlayDump.h"
#include "game/tower/PlayerController.h"
#include "game/tower/TowerChunk.h"
#include "game/tower/TowerChunkCharacter.h"
#include "game/tower/TowerChunkCharacterPlayer.h"
#include "game/tower/TowerController.h"
#include "game/tower/TowerSpawner.h"

namespace roomhop {
namespace {

// Rooms outside every tower come after the towers' own in their lane.
constexpr int LooseOrder = 1 << 20;

}  // namespace

// Sorts the rooms, so a model built by hand may list them in any order; counting floors needs a
// tower's rooms side by side, bottom first.
LevelSolver::LevelSolver(World::GoalType goal, bool hasBoss, bool restriction, SexType heroSex,
                         std::vector<Unit> units, std::vector<Tower> towers, State initial)
    : _goal(goal),
      _hasBoss(hasBoss),
      _restriction(restriction),
      _heroSex(heroSex),
      _units(std::move(units)),
      _towers(std::move(towers)),
      _initial(std::move(initial)) {
    Sort(_initial);
}

// Null spawners, rooms and units are skipped. Without a hero the power is 0, without a tower
// controller there are no rooms, and without a world the goal is MakeAllCouples.
LevelSolver LevelSolver::FromScene(const engine::Scene& scene, const PlayerController& controller) {
    const TowerController* towers = controller.GetTowerController();
    const TowerChunkCharacterPlayer* hero = controller.Hero();
    const World* world = controller.GetWorld();

    std::vector<Unit> units;
    std::vector<Tower> towerList;
    State initial;
    initial.HeroLevel = hero ? hero->Level : 0;
    if (towers) {
        for (const auto& ref : towers->Spawners()) {
            const TowerSpawner* spawner = ref.Get();
            if (!spawner) continue;
            Tower t;
            t.Index = spawner->Index;
            t.X = spawner->GetTransform().GetPosition().x;
            // The size of a room this tower would add is read from the template itself, so nothing
            // is built. When a piece is missing, NewRoomMaxPlace stays -1 and ReplaceChuck adds no
            // room here.
            if (spawner->Container() && spawner->ChunkTemplate())
                if (const auto* room = spawner->ChunkTemplate()->GetRoot().GetComponent<TowerChunk>())
                    t.NewRoomMaxPlace = room->MaxPlace();
            towerList.push_back(t);
        }
        for (const auto& ref : towers->TowerChunks) {
            const TowerChunk* chunk = ref.Get();
            if (!chunk) continue;
            Room room;
            room.Tower = chunk->TowerIndex;
            room.Floor = chunk->FloorIndex;
            room.MaxPlace = chunk->MaxPlace();
            room.Current = chunk == controller.CurrentChunk();
            // A room counts as loose until its tower's spawner yields a floor for it: no drop can
            // name it, and it sorts after the rooms that have one.
            room.Targetable = false;
            room.Order = LooseOrder;
            if (const TowerSpawner* spawner = PlayDump::FindTower(scene, chunk->TowerIndex))
                if (const int floor = PlayDump::FloorOf(*spawner, *chunk); floor >= 0) {
                    room.Order = floor;
                    room.Targetable = true;
                }
            for (const auto& entry : chunk->Units) {
                const TowerChunkUnit* unit = entry.Get();
                if (!unit) continue;
                if (unit == hero) {
                    room.Units.push_back(Hero);
                    continue;
                }
                // Kind stays Other when neither cast below fits; Consume then stops at such a
                // unit.
                Unit u;
                u.Level = unit->Level;
                if (const auto* character = dynamic_cast<const TowerChunkCharacter*>(unit)) {
                    u.Kind = UnitKind::Character;
                    u.Sex = character->Sex;
                } else if (const auto* item = dynamic_cast<const TowerChunkItem*>(unit)) {
                    u.Kind = UnitKind::Item;
                    u.Operation = item->Operation();
                }
                units.push_back(u);
                // The size is taken after the push, so the first unit, at index 0, is named 1.
                // Name 0 is the hero's, which leaves 1 to 255 for units in a byte.
                room.Units.push_back(static_cast<uint8_t>(units.size()));
            }
            initial.Rooms.push_back(std::move(room));
        }
    }
    // The camera: where it looks now (the hero's room, placed there at the controller's first
    // frame) and how wide it sees, from its view size and the screen's shape.
    const LevelCamera* levelCamera = scene.FindFirstActive<LevelCamera>();
    const engine::Camera* camera = engine::Camera::GetMain(scene);
    View view;
    // If either camera is missing or the view is not orthographic, the view stays unlimited and
    // all towers count as on screen. The size is used as half the view's height: 9.4 with an
    // aspect of 0.5 sees 4.7 to either side.
    if (levelCamera && camera && camera->IsOrthographic()) {
        view.Limited = true;
        view.Offset = levelCamera->GetOffset().x;
        view.HalfWidth = camera->GetOrthographicSize() * camera->GetAspect();
        initial.LookX = levelCamera->GetMovePlaceX();
    }
    LevelSolver solver(world ? world->Goal() : World::GoalType::MakeAllCouples,
                       scene.FindFirstActive<Boss>() != nullptr,
                       controller.IsPreventMovingIfHorizontalNotClear(), hero ? hero->Sex : SexType::Male,
                       std::move(units), std::move(towerList), std::move(initial));
    solver.SetView(view);
    return solver;
}

// Both edges count as inside: with LookX 4, Offset 2 and HalfWidth 4, a tower at x 10 is exactly 4
// away and still in view. Under a limited view, an index missing from the tower table is out of
// view.
bool LevelSolver::IsInView(const State& s, int tower) const {
    if (!_view.Limited) return true;
    const Tower* t = GetTowerByIndex(tower);
    return t && std::abs(t->X - (s.LookX + _view.Offset)) <= _view.HalfWidth;
}

// PlayerController::OwnedChunk: once the hero's tower is clear, the camera looks at it, unless
// it already looks at the tower on its right.
void LevelSolver::OwnedChunk(State& s) const {
    const int current = CurrentOf(s);
    if (current < 0) return;
    const int tower = s.Rooms[static_cast<size_t>(current)].Tower;
    // Passing false makes the hero's own room count too: while someone still stands there with
    // him, the camera stays where it is.
    if (s.CameraTower == tower + 1 || !IsVerticalClear(s, current, false)) return;
    s.CameraTower = tower;
    if (const Tower* t = GetTowerByIndex(tower)) s.LookX = t->X;
}

// Stable, so rooms with the same tower and order, such as loose ones sharing LooseOrder, keep
// their relative places.
void LevelSolver::Sort(State& s) {
    std::stable_sort(s.Rooms.begin(), s.Rooms.end(), [](const Room& a, const Room& b) {
        return a.Tower != b.Tower ? a.Tower < b.Tower : a.Order < b.Order;
    });
}

int LevelSolver::CurrentOf(const State& s) {
    for (size_t i = 0; i < s.Rooms.size(); ++i)
        if (s.Rooms[i].Current) return static_cast<int>(i);
    return -1;
}

const LevelSolver::Tower* LevelSolver::GetTowerByIndex(int index) const {
    for (const Tower& t : _towers)
        if (t.Index == index) return &t;
    return nullptr;
}

// Floors are counted over targetable rooms and start again at 0 with each tower, so the list must
// be sorted. Two rooms in tower 1 and one in tower 2 give {1,0}, {1,1}, {2,0}. The count is
// independent of Room::Floor.
std::vector<LevelSolver::Drop> LevelSolver::Drops(const State& s) const {
    std::vector<Drop> out;
    int tower = 0;
    int floor = 0;
    bool first = true;
    for (const Room& room : s.Rooms) {
        if (!room.Targetable) continue;
        if (first || room.Tower != tower) floor = 0;
        first = false;
        tower = room.Tower;
        const int at = floor++;
        if (IsInView(s, tower)) out.push_back({tower, at});
    }
    return out;
}

// Counts floors the same way as Drops, so the result can be compared with a Drop directly.
LevelSolver::Drop LevelSolver::CurrentRoom(const State& s) {
    int tower = 0;
    int floor = 0;
    bool first = true;
    for (const Room& room : s.Rooms) {
        if (!room.Targetable) {
            if (room.Current) return {-1, -1};
            continue;
        }
        if (first || room.Tower != tower) floor = 0;
        first = false;
        tower = room.Tower;
        if (room.Current) return {tower, floor};
        ++floor;
    }
    return {-1, -1};
}

// TowerChunk::Leave: out of the list when there, then items first, in every case.
void LevelSolver::Leave(Room& room, uint8_t who, const std::vector<Unit>& units) {
    if (const auto it = std::find(room.Units.begin(), room.Units.end(), who); it != room.Units.end())
        room.Units.erase(it);
    // Consume meets the first unit in the list that is not the hero, so this order decides who
    // comes next. With 2 an item and 1 a character, the hero leaving [1, 0, 2] gives [2, 1]. Hero
    // must be tested first, as it has no entry in the unit table.
    std::stable_partition(room.Units.begin(), room.Units.end(),
                          [&units](uint8_t u) { return u != Hero && units[u - 1].Kind == UnitKind::Item; });
}

// TowerChunk::Enter, not forced.
bool LevelSolver::Enter(Room& room, uint8_t who) {
    // The hero takes a place like any unit: a room with MaxPlace 2 that already holds two units
    // turns him away.
    if (static_cast<int>(room.Units.size()) >= room.MaxPlace) return false;
    room.Units.push_back(who);
    return true;
}

// TowerController::ReplaceChuck (through PlayerController::ReplaceChuck).
void LevelSolver::ReplaceChuck(State& s, int old, int towerAddIndex) const {
    const Room& removed = s.Rooms[static_cast<size_t>(old)];
    // The room stays put if it is in tower 0 or below, is already in the target tower, or still
    // holds someone.
    if (removed.Tower <= 0 || removed.Tower == towerAddIndex || !removed.Units.empty()) return;
    const Tower* target = GetTowerByIndex(towerAddIndex);
    if (!target) return;
    // Must be read before the push below, which may reallocate the list and leave `removed`
    // dangling.
    const bool sourceExists = GetTowerByIndex(removed.Tower) != nullptr;
    if (target->NewRoomMaxPlace >= 0) {
        // TowerSpawner::AddChunk: at the bottom, numbered floor 0; the rooms above keep theirs.
        Room added;
        added.Tower = towerAddIndex;
        added.Floor = 0;
        added.MaxPlace = target->NewRoomMaxPlace;
        added.Order = 0;
        // Takes one less than the lowest order in use: beside orders 0 and 1 the new room gets -1,
        // and the next one -2. Orders are only compared, so negative values do no harm.
        for (const Room& r : s.Rooms)
            if (r.Tower == towerAddIndex && r.Targetable) added.Order = std::min(added.Order, r.Order - 1);
        s.Rooms.push_back(std::move(added));
    }
    // The new room went to the end, so `old` still names the emptied one; sorting first would
    // break that.
    if (sourceExists) s.Rooms.erase(s.Rooms.begin() + old);
    Sort(s);
}

// PlayerController::MoveTo. The emptied room's move half a second later is made at once: the
// room is empty and the target tower is left of the hero's, so no meeting in between sees it.
void LevelSolver::MoveTo(State& s, int chunk) const {
    const int current = CurrentOf(s);
    // Leaving comes before entering, so a drop onto the hero's own room frees his place first and
    // puts him back at the end of the list.
    if (current >= 0) Leave(s.Rooms[static_cast<size_t>(current)], Hero, _units);
    if (!Enter(s.Rooms[static_cast<size_t>(chunk)], Hero)) return;
    if (current >= 0) s.Rooms[static_cast<size_t>(current)].Current = false;
    s.Rooms[static_cast<size_t>(chunk)].Current = true;
    // One occupant means the hero is alone. Consume will find nobody to meet and so will not move
    // the camera, which is why it happens here.
    if (s.Rooms[static_cast<size_t>(chunk)].Units.size() == 1) OwnedChunk(s);
    // The emptied room goes to the tower left of the one entered. A move within tower 3 sends the
    // old room to tower 2; a move from tower 2 to tower 3 leaves it, as it is already there. This
    // comes last because it shifts positions.
    if (current >= 0 && current != chunk)
        ReplaceChuck(s, current, s.Rooms[static_cast<size_t>(chunk)].Tower - 1);
}

// PlayerController::IsCharacterLeft.
bool LevelSolver::IsCharacterLeft(const State& s, bool otherSexOnly) const {
    for (const Room& room : s.Rooms)
        for (const uint8_t u : room.Units) {
            if (u == Hero) continue;
            const Unit& unit = _units[u - 1];
            if (unit.Kind != UnitKind::Character) continue;
            if (!otherSexOnly || unit.Sex != _heroSex) return true;
        }
    return false;
}

// PlayerController::IsFinish (the last tower's test answers as all towers').
bool LevelSolver::IsFinish(const State& s) const {
    // Items never hold up a win; only characters are counted, in loose rooms as well.
    switch (_goal) {
        case World::GoalType::MakeAllCouples:
            return !IsCharacterLeft(s, true);
        case World::GoalType::CleanAllTowers:
        case World::GoalType::CleanLastTower:
            return !IsCharacterLeft(s, false);
    }
    return true;
}

// PlayerController::IsVerticalClear(ignore): every other room of the hero's tower is empty.
bool LevelSolver::IsVerticalClear(const State& s, int current, bool ignoreCurrent) const {
    // The current room may hold one occupant, or any number when ignored; other rooms of the tower
    // must be empty. With [hero, 3] and an empty room above, the tower is clear only when the
    // current room is ignored.
    if (current < 0) return true;
    const int tower = s.Rooms[static_cast<size_t>(current)].Tower;
    for (size_t i = 0; i < s.Rooms.size(); ++i) {
        const Room& room = s.Rooms[i];
        if ((ignoreCurrent && static_cast<int>(i) == current) || room.Tower != tower) continue;
        if (room.Units.size() > 1) return false;
        if (room.Units.size() == 1 && static_cast<int>(i) != current) return false;
    }
    return true;
}

// PlayerController::ShouldConsumeNext.
bool LevelSolver::ShouldConsumeNext(const State& s) const {
    // Further meetings follow by themselves only when the rest of the tower is empty. Otherwise
    // the player must drop again, and the hero's own room is a valid target.
    const int current = CurrentOf(s);
    return current >= 0 && GetTowerByIndex(s.Rooms[static_cast<size_t>(current)].Tower) &&
           s.Rooms[static_cast<size_t>(current)].Units.size() > 1 && IsVerticalClear(s, current, true);
}

// PlayerController::ConsumeChunk with FightRoutine, LoveRoutine and GetItemRoutine.
LevelSolver::Outcome LevelSolver::Consume(State& s) const {
    // Each pass meets at most one unit, and a pass that repeats has removed one, so the loop ends.
    for (;;) {
        const int current = CurrentOf(s);
        uint8_t met = Hero;
        if (current >= 0)
            for (const uint8_t u : s.Rooms[static_cast<size_t>(current)].Units)
                if (u != Hero) {
                    met = u;
                    break;
                }
        const Unit* unit = met == Hero ? nullptr : &_units[met - 1];
        if (unit && unit->Kind == UnitKind::Character) {
            // A fight with the hero's own sex is won by a stronger hero; a love is survived by a
            // hero stronger than the partner. Either way the hero gains the other's power.
            if (unit->Level >= s.HeroLevel) return Outcome::Lost;
            // Equal power loses: a hero of 5 beats a 3 and becomes 8, but an 8 would then defeat
            // him.
            s.HeroLevel += unit->Level;
            Leave(s.Rooms[static_cast<size_t>(current)], met, _units);
            if (!IsFinish(s) && !_hasBoss) OwnedChunk(s);
        } else if (unit && unit->Kind == UnitKind::Item) {
            switch (unit->Operation) {
                case TowerChunkItem::OperationType::Multiply:
                    s.HeroLevel *= unit->Level;
                    break;
                case TowerChunkItem::OperationType::Minus:
                    s.HeroLevel -= unit->Level;
                    break;
                case TowerChunkItem::OperationType::Plus:
                    s.HeroLevel += unit->Level;
                    break;
            }
            // Power must stay above zero: 6 minus 4 goes on with 2, while 6 minus 6 loses.
            if (s.HeroLevel <= 0) return Outcome::Lost;
            Leave(s.Rooms[static_cast<size_t>(current)], met, _units);
            OwnedChunk(s);
        }
        // Tested even when nobody was met, so a level with no required character left is won
        // before any drop.
        if (IsFinish(s)) return Outcome::Won;
        // A unit of no kind is met by nobody: the loop would wait on it for ever, the player drops.
        if (!ShouldConsumeNext(s) || (unit && unit->Kind == UnitKind::Other)) return Outcome::Going;
    }
}

// Plays the drop on `s` in place. A Refused drop returns before anything changes; after Lost, the
// state is left as the losing meeting found or made it. The view is not checked here, only in
// Drops.
LevelSolver::Outcome LevelSolver::Apply(State& s, const Drop& drop) const {
    int target = -1;
    {
        int floor = 0;
        int tower = 0;
        bool first = true;
        for (size_t i = 0; i < s.Rooms.size(); ++i) {
            const Room& room = s.Rooms[i];
            if (!room.Targetable) continue;
            if (first || room.Tower != tower) floor = 0;
            first = false;
            tower = room.Tower;
            if (room.Tower == drop.Tower && floor == drop.Floor) {
                target = static_cast<int>(i);
                break;
            }
            ++floor;
        }
    }
    if (target < 0) return Outcome::Refused;

    // PlayerController::OnDragEnd's restriction: the towers numbered from the drop's floor down
    // to the hero's (sic: lanes are towers) must hold nobody but the hero.
    const int current = CurrentOf(s);
    if (_restriction && current >= 0) {
        // From a target on floor 3 with the hero on floor 1, towers 3, 2 and 1 are checked. When
        // the target's floor number is lower than the hero's, the loop does not run and nothing is
        // refused.
        for (int i = s.Rooms[static_cast<size_t>(target)].Floor;
             i >= s.Rooms[static_cast<size_t>(current)].Floor; --i)
            for (const Room& r : s.Rooms) {
                if (r.Tower != i || r.Units.empty()) continue;
                if (std::find(r.Units.begin(), r.Units.end(), Hero) == r.Units.end()) return Outcome::Refused;
            }
    }
    MoveTo(s, target);
    return Consume(s);
}

// Packs into bytes what tells two settled states apart. A room's Order is left out because its
// place in the sorted list already shows it. The unit count precedes the names so that
// neighbouring rooms cannot run together.
std::string LevelSolver::Key(const State& s) {
    std::string key;
    key.reserve(16 + s.Rooms.size() * 8);
    // Writes the low byte first and drops what does not fit: 300 in two bytes becomes 2c 01.
    const auto put = [&key](int64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            key.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    put(s.HeroLevel, 8);
    put(s.CameraTower, 2);
    int32_t look = 0;
    static_assert(sizeof(look) == sizeof(s.LookX));
    // The float's bits are copied whole, so two looks match only when they are bitwise equal.
    std::memcpy(&look, &s.LookX, sizeof(look));
    put(look, 4);
    for (const Room& room : s.Rooms) {
        put(room.Tower, 2);
        put(room.Floor, 2);
        put(room.MaxPlace, 1);
        put((room.Current ? 1 : 0) | (room.Targetable ? 2 : 0), 1);
        put(static_cast<int64_t>(room.Units.size()), 1);
        for (const uint8_t u : room.Units)
            key.push_back(static_cast<char>(u));
    }
    return key;
}

LevelSolver::Result LevelSolver::Solve(size_t maxStates) const {
    Result result;
    State start = _initial;
    // The start room's meeting runs before the search; if it already decides the level, the result
    // has an empty Path and one state.
    result.Start = Consume(start);
    if (result.Start != Outcome::Going) {
        result.Winnable = result.Start == Outcome::Won;
        result.FinalHeroLevel = start.HeroLevel;
        result.States = 1;
        return result;
    }

    struct Node {
        State S;
        // An index rather than a pointer, since the vector moves its nodes as it grows.
        int Parent;
        Drop By;
    };
    std::vector<Node> nodes;
    std::unordered_map<std::string, int> seen;
    nodes.push_back({start, -1, {}});
    seen.emplace(Key(start), 0);

    // Collects drops from the last back to the root, whose Parent is -1, then reverses them. For
    // node 4 reached from node 1, itself reached from the root, the path is the drop into 1, the
    // drop into 4, then `last`.
    const auto pathTo = [&nodes](int node, const Drop& last) {
        std::vector<Drop> path{last};
        for (int n = node; nodes[static_cast<size_t>(n)].Parent >= 0;
             n = nodes[static_cast<size_t>(n)].Parent)
            path.push_back(nodes[static_cast<size_t>(n)].By);
        std::reverse(path.begin(), path.end());
        return path;
    };

    for (size_t head = 0; head < nodes.size(); ++head) {
        const std::vector<Drop> drops = Drops(nodes[head].S);
        for (const Drop& drop : drops) {
            // A copy, so sibling drops start from the same state and no reference into `nodes`
            // outlives the push below.
            State next = nodes[head].S;
            const Outcome outcome = Apply(next, drop);
            if (head == 0 && outcome != Outcome::Refused) {
                ++result.FirstDrops;
                if (outcome == Outcome::Lost) ++result.FirstDropsLosing;
            }
            if (outcome == Outcome::Won && !result.Winnable) {
                result.Winnable = true;
                result.Path = pathTo(static_cast<int>(head), drop);
                result.FinalHeroLevel = next.HeroLevel;
            }
            if (outcome != Outcome::Going) continue;
            // After a win the remaining drops are still played, for the first-drop counts, but no
            // new state is stored.
            if (result.Winnable) continue;
            // At the limit new states are turned away, yet those already stored are still expanded
            // and may still win.
            if (nodes.size() >= maxStates) {
                result.Incomplete = true;
                continue;
            }
            std::string key = Key(next);
            if (seen.contains(key)) continue;
            // The size before the push is the new node's index. States are marked when found, not
            // when expanded, so none is queued twice.
            seen.emplace(std::move(key), static_cast<int>(nodes.size()));
            nodes.push_back({std::move(next), static_cast<int>(head), drop});
        }
        // Breadth first: the first win found is among the shortest; the first drops are all counted.
        if (result.Winnable) break;
    }
    result.States = nodes.size();
    // A win found after the limit was hit is still among the shortest: a state turned away lies at
    // least as deep as the deepest one stored, so it could not have won sooner.
    if (result.Winnable) result.Incomplete = false;
    return result;
}

}  // namespace roomhop

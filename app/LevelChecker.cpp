/*
 * Checks each level of the catalogue by solving it on a model and then playing the solution in the
 * real game. Run lists the level ids and prints a table; CheckLevel gives each one a scratch
 * folder, a log capture and an engine of its own. LevelRun brings the game to the start of the
 * level, the solver searches from there, and PlayBack repeats the winning drops as drags while
 * comparing game and model. Whatever disagrees, is absent or gets logged as an error ends up in
 * the report's problems.
 */
#include "app/LevelChecker.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "game/characters/Character.h"
#include "game/characters/Characters.h"
#include "game/core/DataBase.h"
#include "game/core/GameComponents.h"
#include "game/core/GameComposition.h"
#include "game/core/GameMaster.h"
#include "game/core/LevelMaster.h"
#include "game/progress/Level.h"
#include "game/progress/Levels.h"
#include "game/progress/Profile.h"
#include "game/progress/Progress.h"
#include "game/progress/Stage.h"
#include "game/tower/Boss.h"
#include "game/tower/LevelCamera.h"
#include "game/tower/PlayDump.h"
#include "game/tower/PlayerController.h"
#include "game/tower/ScriptedDrag.h"
#include "game/tower/TowerChunk.h"
#include "game/tower/TowerChunkCharacter.h"
#include "game/tower/TowerChunkCharacterPlayer.h"
#include "game/tower/TowerSpawner.h"
#include "game/tower/World.h"

namespace roomhop {
namespace {

namespace fs = std::filesystem;

// Large enough to play a level in few frames, small enough that every animation's action
// moment and every half-second wait still falls in a frame of its own.
constexpr float Dt = 1.0f / 30;
// A drop waits until the hero has been free this long: the next automatic meeting (half a
// second) and an emptied room's move (half a second) have then happened.
constexpr double SettleSeconds = 1.0;

// A folder of its own for one level's saves, removed with everything in it.
class ScratchFolder {
public:
    // mkdtemp replaces the X characters in place, so it needs a writable string. If the parent
    // cannot be created, mkdtemp fails as well and the path stays empty, which CheckLevel tests
    // and the destructor skips.
    explicit ScratchFolder(const fs::path& parent) {
        std::error_code ec;
        fs::create_directories(parent, ec);
        std::string pattern = (parent / "roomhop-check-XXXXXX").string();
        if (::mkdtemp(pattern.data())) _path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        if (!_path.empty()) fs::remove_all(_path, ec);
    }
    // A copy would remove the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

// Looks the value up in the enum's name table; one without an entry is printed as its number.
std::string GoalName(World::GoalType goal) {
    for (const auto& e : engine::EnumNames<World::GoalType>::Values)
        if (e.Value == goal) return std::string(e.Name);
    return std::to_string(static_cast<int>(goal));
}

// Tower 2, floor 0 reads "2/0". The table and the problem lines share this form.
std::string DropText(const LevelSolver::Drop& d) {
    return std::to_string(d.Tower) + "/" + std::to_string(d.Floor);
}

std::string UnitName(const TowerChunkCharacter& unit) {
    return unit.GetSceneObject().GetPath() + " (" + NameOf(unit.Type) + " " + NameOf(unit.Sex) + ")";
}

// One level in an engine of its own, from the game scene's start to the end of the played
// sequence.
class LevelRun {
public:
    // The component types are registered here because Start instantiates the game scene, which
    // needs them.
    LevelRun(const LevelChecker::Settings& settings, const fs::path& data) {
        engine::EngineSettings s;
        s.Seed = settings.Seed;
        s.DataFolder = data;
        s.AssetRoots = settings.AssetRoots;
        _engine = std::make_unique<engine::Engine>(s);
        RegisterGameComponents(_engine->GetRegistry());
    }

    engine::Engine& Engine() { return *_engine; }
    PlayerController* Controller() const { return _controller.Get(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            _engine->Frame(Dt);
    }
    // With no level master there is nothing to have ended, so the answer is false.
    bool Ended() const {
        const LevelMaster* master = LevelMaster::Instance();
        return master && master->IsEnd();
    }
    // The player drops once the hero is free and the camera has stopped moving.
    bool CanDrag() const {
        const PlayerController* c = Controller();
        const LevelCamera* camera = _engine->GetScene().FindFirstActive<LevelCamera>();
        return c && !c->IsIntro() && !c->IsBusy() && !c->IsDead() && !(camera && camera->IsBusy());
    }
    // Runs until the hero has been free for SettleSeconds or the level ended; false when neither
    // happened within `limit` seconds.
    bool Settle(double limit) {
        const double start = _engine->GetTime().GameTime;
        double freeSince = -1;
        while (_engine->GetTime().GameTime - start < limit) {
            if (Ended()) return true;
            const double now = _engine->GetTime().GameTime;
            // A busy moment restarts the wait: free at 4.0 s, busy at 4.5 s and free again at 4.7
            // s settles at about 5.7 s, not 5.0 s. The value -1 marks a hero who is not free.
            if (!CanDrag())
                freeSince = -1;
            else if (freeSince < 0)
                freeSince = now;
            else if (now - freeSince >= SettleSeconds)
                return true;
            _engine->Frame(Dt);
        }
        return false;
    }

    // The game scene with `hero` chosen, then the catalogue level built through the progression;
    // stops in the frame the hero entered its start room. An error or "".
    std::string Start(const std::string& hero, const std::shared_ptr<Stage>& stage,
                      const std::shared_ptr<Level>& level) {
        // The hero is chosen before the scene is instantiated and the level built, so both start
        // with that choice in the profile.
        Progress& progress = GameMaster::Instance()->GetProfile()->GetProgress();
        progress.SetCharacter(hero);
        const auto scene =
            _engine->GetResources().Load<engine::Template>(std::string(GameComposition::StartScene));
        if (!scene) return "the game scene does not load";
        engine::Instantiate(_engine->GetScene(), *scene);
        // Gives the scene's components a few frames to start before the progression is asked for a
        // level.
        Frames(3);
        progress.LoadLevel(stage, level);
        // The root's name is compared with the id, so a level other than the one asked for counts
        // as a failure too.
        const LevelMaster* master = LevelMaster::Instance();
        if (!master || !master->CurrentLevelRoot() || master->CurrentLevelRoot()->GetName() != level->Id)
            return "the level master did not build the level";
        // Looks the controller up afresh after each frame and returns in the first one where the
        // hero has a room, so the solver reads the level before play goes on. Ten frames are a
        // third of a second of game time.
        for (int i = 0; i < 10; ++i) {
            _engine->Frame(Dt);
            _controller = _engine->GetScene().FindFirstActive<PlayerController>();
            if (Controller() && Controller()->CurrentChunk()) return {};
        }
        return Controller() ? "the hero never entered a room" : "the level has no hero controller";
    }

private:
    std::unique_ptr<engine::Engine> _engine;
    engine::Ref<PlayerController> _controller;
};

// Every character without its catalogue record or its model.
void CheckUnits(const engine::Scene& scene, std::vector<std::string>& problems) {
    // The record is tested before the model, so a unit without either is reported once.
    for (const TowerChunkCharacter* unit : scene.FindAll<TowerChunkCharacter>()) {
        if (!unit->Data)
            problems.push_back("unit " + UnitName(*unit) + " has no character record");
        else if (!unit->Model())
            problems.push_back("unit " + UnitName(*unit) + " has no model");
    }
    for (const Boss* boss : scene.FindAll<Boss>()) {
        const std::string name =
            boss->GetSceneObject().GetPath() + " (" + NameOf(boss->Type()) + " " + NameOf(boss->Sex()) + ")";
        if (!boss->Data())
            problems.push_back("boss " + name + " has no character record");
        else if (!boss->Model())
            problems.push_back("boss " + name + " has no model");
    }
}

// Translates the hero's room into the solver's tower and floor numbers. {-1, -1} stands for no
// room, or for a room found in none of the towers.
LevelSolver::Drop HeroRoomInGame(const engine::Scene& scene, const PlayerController& controller) {
    const TowerChunk* room = controller.CurrentChunk();
    if (!room) return {-1, -1};
    for (const TowerSpawner* tower : PlayDump::Towers(scene))
        if (const int floor = PlayDump::FloorOf(*tower, *room); floor >= 0) return {tower->Index, floor};
    return {-1, -1};
}

// Whether a player could aim at the room: its centre inside the main camera's picture.
bool OnScreen(const engine::Scene& scene, const LevelSolver::Drop& drop) {
    const TowerSpawner* tower = PlayDump::FindTower(scene, drop.Tower);
    const engine::Camera* camera = engine::Camera::GetMain(scene);
    // Without its tower or a main camera the room counts as not visible, which stops the playback
    // with a problem.
    if (!tower || !camera) return false;
    const std::vector<TowerChunk*> rooms = PlayDump::Rooms(*tower);
    // The floor comes from the solver, so it is checked against the rooms the tower has now before
    // it is used as an index.
    if (drop.Floor < 0 || drop.Floor >= static_cast<int>(rooms.size())) return false;
    const glm::vec3 at =
        camera->WorldToScreenPoint(rooms[static_cast<size_t>(drop.Floor)]->GetTransform().GetPosition());
    const engine::Rect r = camera->GetPixelRect();
    // All four edges belong to the picture, so a centre exactly on the border passes.
    return at.x >= r.X && at.x <= r.X + r.Width && at.y >= r.Y && at.y <= r.Y + r.Height;
}

// Plays `path` through the game's drags, checking after every settled step that the hero's
// power and room are the model's. Adds what disagrees to `problems`; true when the game won.
bool PlayBack(LevelRun& run, const LevelSolver& solver, const std::vector<LevelSolver::Drop>& path,
              double limit, std::vector<std::string>& problems) {
    // The model's own state. It moves on through Apply beside each drag and is never corrected
    // from the game, so a difference stays visible.
    LevelSolver::State expected = solver.Initial();
    solver.Consume(expected);
    engine::Scene& scene = run.Engine().GetScene();
    // Returns whether the problem list is empty, not just whether this comparison agreed. An entry
    // from before the playback, such as a unit without a model, therefore stops the play at the
    // first comparison.
    const auto compare = [&](const std::string& when) {
        const PlayerController& c = *run.Controller();
        // A controller without a hero counts as power 0.
        const int64_t power = c.Hero() ? c.Hero()->Level : 0;
        if (power != expected.HeroLevel)
            problems.push_back(when + ": the hero's power is " + std::to_string(power) + " in the game, " +
                               std::to_string(expected.HeroLevel) + " in the solver");
        const LevelSolver::Drop room = HeroRoomInGame(scene, c);
        if (!(room == LevelSolver::CurrentRoom(expected)))
            problems.push_back(when + ": the hero is in room " + DropText(room) + " in the game, " +
                               DropText(LevelSolver::CurrentRoom(expected)) + " in the solver");
        return problems.empty();
    };

    for (size_t i = 0; i < path.size(); ++i) {
        const std::string when = "before drop " + std::to_string(i + 1) + " (" + DropText(path[i]) + ")";
        // Waiting first lets the automatic meetings and moves of the previous drop finish;
        // comparing earlier would catch the game halfway through a change.
        if (!run.Settle(limit)) {
            problems.push_back(when + ": the hero never got free");
            return false;
        }
        // Settle also returns true for an ended level. With drops still left, that means game and
        // model have parted.
        if (run.Ended()) {
            problems.push_back(when + ": the level already ended");
            return false;
        }
        if (!compare(when)) return false;
        if (!OnScreen(scene, path[i])) {
            problems.push_back(when + ": the room is off the screen");
            return false;
        }
        // Built in the form of a script step, so the drop goes through the game's drag handling
        // and not straight into its state.
        const nlohmann::json step = {
            {"do", ScriptedDrag::Verb}, {"tower", path[i].Tower}, {"floor", path[i].Floor}};
        if (const std::string error = ScriptedDrag::Run(run.Engine(), step); !error.empty()) {
            problems.push_back(when + ": " + error);
            return false;
        }
        // The drag's own frames: press, moves, release.
        run.Frames(ScriptedDrag::MoveFrames + 2);
        // The model takes the same drop once the drag's frames have run; the comparison waits for
        // the next settled moment.
        solver.Apply(expected, path[i]);
    }
    // Being free again is not enough after the last drop: the level has to have ended. The
    // comparison inside is there for the details it adds, and its result is not used.
    if (!run.Settle(limit) || !run.Ended()) {
        problems.push_back("the level did not end after the last drop");
        compare("after the last drop");
        return false;
    }
    const LevelMaster* master = LevelMaster::Instance();
    if (!master->IsWon()) {
        problems.push_back("the game lost the level the solver won");
        return false;
    }
    return compare("at the win");
}

// Takes the first character in list order that carries the "Hero" tag, or returns an empty id when
// there is no list or no such character.
std::string FirstHero(const std::shared_ptr<Characters>& characters) {
    if (!characters) return {};
    for (const Character& c : characters->CharactersList())
        if (std::find(c.Tags.begin(), c.Tags.end(), "Hero") != c.Tags.end()) return c.Id;
    return {};
}

}  // namespace

// Finds the level, loads it, starts it, solves it and plays it, and returns early at the first
// stage that fails. An early return leaves the search and playback results at their defaults.
LevelChecker::Report LevelChecker::CheckLevel(const std::string& id) {
    Report report;
    report.Id = id;
    // Declared before the run so that it is destroyed after it: the engine is gone when its data
    // folder is removed.
    ScratchFolder data(_settings.WorkFolder.empty() ? fs::temp_directory_path() : _settings.WorkFolder);
    if (data.Path().empty()) {
        report.Problems.push_back("no scratch folder for the level's saves");
        return report;
    }
    // Set up before the engine, so errors logged while it is being built are caught as well.
    engine::LogCapture log;
    LevelRun run(_settings, data.Path());

    // Asked for after LevelRun exists, and allowed to be null: a missing master or database leads
    // to "not in the catalogue".
    GameMaster* master = GameMaster::Instance();
    DataBase* base = master ? master->GetData() : nullptr;
    const auto levels = base ? base->LoadData<Levels>() : nullptr;
    // The stage is kept along with the level because LoadLevel takes both. The search stops at the
    // first stage that knows the id.
    std::shared_ptr<Stage> stage;
    std::shared_ptr<Level> level;
    if (levels)
        for (const auto& s : levels->Stages())
            if (auto l = s ? s->GetLevel(id) : nullptr) {
                stage = s;
                level = std::move(l);
                break;
            }
    if (!level) {
        report.Problems.push_back("not in the catalogue");
        return report;
    }
    const std::string path = std::string(LevelMaster::LevelsFolder) + id;
    // Loaded ahead of the start so that a broken template gets a message of its own, with the
    // logged errors behind it.
    if (!run.Engine().GetResources().Load<engine::Template>(path)) {
        report.Problems.push_back("the template " + path + " does not load");
        for (const std::string& e : log.Errors())
            report.Problems.push_back(e);
        return report;
    }
    // The database cannot be null at this point, because the level was found through it. A hero
    // from the settings replaces the catalogue's first one.
    const std::string hero =
        _settings.Hero.empty() ? FirstHero(base->LoadData<Characters>()) : _settings.Hero;
    if (const std::string error = run.Start(hero, stage, level); !error.empty()) {
        report.Problems.push_back(error);
        for (const std::string& e : log.Errors())
            report.Problems.push_back(e);
        return report;
    }

    // The solver is built before more frames run, so it holds the level as the hero entered it.
    const LevelSolver solver = LevelSolver::FromScene(run.Engine().GetScene(), *run.Controller());
    if (const World* world = run.Controller()->GetWorld()) report.Goal = GoalName(world->Goal());
    // The units build their models in their first frame.
    run.Frames(2);
    CheckUnits(run.Engine().GetScene(), report.Problems);

    report.Solved = solver.Solve();
    // A search that gave up still counts when it found a win on the way. Just the pair of
    // incomplete and not winnable leaves this false.
    report.Searched = !report.Solved.Incomplete || report.Solved.Winnable;
    // A level without a winning path has nothing to play, so Played keeps its default.
    if (report.Solved.Winnable)
        report.Played =
            PlayBack(run, solver, report.Solved.Path, _settings.PlayLimitSeconds, report.Problems);
    // Collected at the end so that errors logged during the playback are included.
    for (const std::string& e : log.Errors())
        report.Problems.push_back("error logged: " + e);
    return report;
}

// Returns 0 when no level failed, and 1 for a failed level or a catalogue that cannot be read. A
// level that fails does not stop the others.
int LevelChecker::Run(std::FILE* out) {
    std::vector<std::string> ids;
    {
        // This block just collects the ids. Its scope ends the catalogue's engine and folder
        // before CheckLevel builds the first engine of its own.
        ScratchFolder data(_settings.WorkFolder.empty() ? fs::temp_directory_path() : _settings.WorkFolder);
        LevelRun catalogue(_settings, data.Path());
        GameMaster* master = GameMaster::Instance();
        const auto levels = master && master->GetData() ? master->GetData()->LoadData<Levels>() : nullptr;
        if (!levels) {
            std::fprintf(out, "no level catalogue\n");
            return 1;
        }
        for (const auto& stage : levels->Stages())
            if (stage)
                for (const auto& level : stage->Levels)
                    if (level) ids.push_back(level->Id);
    }

    const auto started = std::chrono::steady_clock::now();
    // The widths match those of the rows printed below, so the two formats have to change
    // together.
    std::fprintf(out, "%-24s %-16s %-9s %-6s %-12s %s\n", "level", "goal", "winnable", "drops", "first lose",
                 "sequence");
    int failed = 0;
    for (const std::string& id : ids) {
        const Report r = CheckLevel(id);
        // "-": never searched (the level did not load); "unknown": the search gave up.
        std::string winnable = r.Solved.Winnable     ? "yes"
                               : r.Searched          ? "no"
                               : r.Solved.States > 0 ? "unknown"
                                                     : "-";
        std::string drops = r.Solved.Winnable ? std::to_string(r.Solved.Path.size()) : "-";
        // Losing first drops over all first drops: 2 of 5 prints as "2/5". A level whose search
        // gave up without a win shows "-".
        std::string lose = r.Searched || r.Solved.Winnable ? std::to_string(r.Solved.FirstDropsLosing) + "/" +
                                                                 std::to_string(r.Solved.FirstDrops)
                                                           : "-";
        // The winning drops in order, parted by blanks, such as "0/1 1/2"; empty when no win was
        // found.
        std::string sequence;
        for (const LevelSolver::Drop& d : r.Solved.Path)
            sequence += (sequence.empty() ? "" : " ") + DropText(d);
        std::fprintf(out, "%-24s %-16s %-9s %-6s %-12s %s\n", id.c_str(), r.Goal.c_str(), winnable.c_str(),
                     drops.c_str(), lose.c_str(), sequence.c_str());
        for (const std::string& p : r.Problems)
            std::fprintf(out, "  %s: %s\n", id.c_str(), p.c_str());
        if (r.Failed()) {
            ++failed;
            // A failed level with problems has its reasons printed already, so this line is for
            // one that failed by the search result alone.
            if (r.Problems.empty())
                std::fprintf(out, "  %s: %s\n", id.c_str(),
                             r.Searched ? "cannot be won" : "the search gave up before it found a win");
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::fprintf(out, "%zu levels, %d failed (%.1f s)\n", ids.size(), failed, seconds);
    return failed == 0 ? 0 : 1;
}

}  // namespace roomhop

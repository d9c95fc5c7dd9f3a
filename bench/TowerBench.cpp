// A full tower level: 6 towers of 8 rooms, every room occupied (two towers built at random when
// the level starts), the hero's controller and the shipped rooms, units and hero. Timed: building
// it from its template up to its first frame (the random towers, the models), and one headless
// frame while the hero fights (compare with BM_FrameHeadless of the same run).
// Run: roomhop_bench --benchmark_filter='Tower|FrameHeadless'
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "game/core/GameComponents.h"
#include "game/core/GameMaster.h"
#include "game/progress/Profile.h"
#include "game/progress/Progress.h"
#include "game/tower/PlayerController.h"
#include "game/tower/TowerChunk.h"
#include "game/tower/TowerController.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;
using namespace roomhop;

namespace {

constexpr int kTowers = 6;
constexpr int kFloors = 8;

Json Unit(int tower, int floor) {
    // Mostly men to fight, an item now and then; powers far below the hero's.
    if ((tower + floor) % 4 == 3)
        return {{"template", "Game/Prefabs/Units/Sword"}, {"set", {{"TowerChunkItem", {{"Level", 2}}}}}};
    return {{"template", "Game/Prefabs/Units/CharacterAi"},
            {"set", {{"TowerChunkCharacterAi", {{"Sex", "Male"}, {"Level", 1 + floor}}}}}};
}

Json Tower(int t) {
    const std::string name = "T" + std::to_string(t);
    Json spawner = {{"type", "TowerSpawner"},
                    {"_spacing", 2.6},
                    {"_chunk", {{"asset", "Game/Prefabs/Tower/TowerChunk"}}},
                    {"_container", {{"ref", name + "/Rooms"}}}};
    Json rooms = Json::array();
    if (t >= kTowers - 2) {
        // Built at random when the level starts: a unit on every floor.
        spawner["_useRandom"] = true;
        spawner["_sizeMin"] = kFloors;
        spawner["_sizeMax"] = kFloors;
        spawner["_units"] = {{{"asset", "Game/Prefabs/Units/CharacterAi"}},
                             {{"asset", "Game/Prefabs/Units/Sword"}}};
    } else {
        spawner["_useRandom"] = false;
        for (int f = 0; f < kFloors; ++f) {
            const std::string room = "R" + std::to_string(f);
            Json unit = Unit(t, f);
            unit["name"] = "U";
            Json units = Json::array();
            if (t != 0 || f != 0) units.push_back(unit);  // the hero's start room
            rooms.push_back(
                {{"name", room},
                 {"template", "Game/Prefabs/Tower/TowerChunk"},
                 {"position", {0, 2.6 * (f + 0.5), 0}},
                 {"set", {{"TowerChunk", {{"_place", {{"ref", name + "/Rooms/" + room + "/Units"}}}}}}},
                 {"children", {{{"name", "Units"}, {"position", {0, -0.9, 0}}, {"children", units}}}}});
        }
    }
    return {{"name", name},
            {"position", {4.0 * t, 0, 0}},
            {"components", {spawner}},
            {"children", {{{"name", "Rooms"}, {"children", rooms}}}}};
}

Json LevelTemplate() {
    Json children = {{{"name", "World"}, {"components", {{{"type", "World"}, {"_goal", "CleanAllTowers"}}}}},
                     {{"name", "Towers"}, {"components", {{{"type", "TowerController"}}}}}};
    for (int t = 0; t < kTowers; ++t)
        children.push_back(Tower(t));
    children.push_back({{"name", "Hero"},
                        {"template", "Game/Prefabs/Units/Hero"},
                        {"set", {{"TowerChunkCharacterPlayer", {{"Level", 100000}}}}}});
    children.push_back({{"name", "Player"},
                        {"components",
                         {{{"type", "PlayerController"},
                           {"_world", {{"ref", "World"}, {"component", "World"}}},
                           {"_towerController", {{"ref", "Towers"}, {"component", "TowerController"}}},
                           {"_character", {{"ref", "Hero"}, {"component", "TowerChunkCharacterPlayer"}}},
                           {"_sexEffect", {{"asset", "Game/Prefabs/Effects/SexEffect"}}}}}}});
    return {{"name", "Bench"}, {"components", {{{"type", "LevelController"}}}}, {"children", children}};
}

class TowerLevel {
public:
    TowerLevel() {
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        std::string pattern = (fs::temp_directory_path() / "roomhop-tower-bench-XXXXXX").string();
        _dir = mkdtemp(pattern.data());
        fs::create_directories(_dir / "overlay/Bench");
        std::ofstream(_dir / "overlay/Bench/Level.json") << LevelTemplate().dump();
        std::ofstream(_dir / "overlay/Bench/Scene.json") << R"({"name": "Game", "children": [
            {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
             "components": [{"type": "Camera", "orthographicSize": 9.6},
                            {"type": "LevelCamera", "_camera": {"ref": "Main Camera", "component": "Camera"}}]},
            {"name": "LevelMaster", "components": [{"type": "LevelMaster",
              "_hitEffectTemplate": {"asset": "Game/Prefabs/Effects/HitEffect"},
              "_getItemEffectTemplate": {"asset": "Game/Prefabs/Effects/GetItemEffect"}}]}]})";
        engine::EngineSettings settings;
        settings.DataFolder = _dir / "data";
        settings.AssetRoots = {fs::path(ROOMHOP_ASSETS_DIR), _dir / "overlay"};
        engine = std::make_unique<engine::Engine>(settings);
        RegisterGameComponents(engine->GetRegistry());
        GameMaster::Instance()->GetProfile()->GetProgress().SetCharacter("EurMale");
        engine::Instantiate(engine->GetScene(),
                            *engine->GetResources().Load<engine::Template>("Bench/Scene"));
        level = engine->GetResources().Load<engine::Template>("Bench/Level");
        engine->Frame(1.0f / 60);
    }
    ~TowerLevel() {
        engine.reset();
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    // The level instantiated and its first frame run.
    engine::SceneObject& Build() {
        engine::SceneObject& root = engine::Instantiate(engine->GetScene(), *level);
        engine->Frame(1.0f / 60);
        return root;
    }

    std::unique_ptr<engine::Engine> engine;
    std::shared_ptr<const engine::Template> level;

private:
    fs::path _dir;
};

void BM_TowerLevelBuild(benchmark::State& state) {
    TowerLevel bench;
    for (auto _ : state) {
        engine::SceneObject& root = bench.Build();
        state.PauseTiming();
        const auto* towers = bench.engine->GetScene().FindFirstActive<TowerController>();
        size_t units = 0;
        for (const auto& room : towers->TowerChunks)
            units += room ? room->Units.size() : 0;
        state.counters["rooms"] = static_cast<double>(towers->TowerChunks.size());
        state.counters["units"] = static_cast<double>(units);  // the hero's included
        bench.engine->GetScene().DestroyImmediate(root);
        bench.engine->Frame(1.0f / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TowerLevelBuild)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// One frame while the hero fights: when a fight is over (untimed) the hero is dropped into the
// next occupied room.
void BM_TowerLevelEncounterFrame(benchmark::State& state) {
    TowerLevel bench;
    bench.Build();
    engine::Engine& eng = *bench.engine;
    for (int i = 0; i < 300; ++i)
        eng.Frame(1.0f / 60);  // past the intro
    PlayerController* player = eng.GetScene().FindFirstActive<PlayerController>();
    TowerController* towers = eng.GetScene().FindFirstActive<TowerController>();
    size_t next = 0;
    auto dropNext = [&] {
        for (; next < towers->TowerChunks.size(); ++next) {
            TowerChunk* room = towers->TowerChunks[next].Get();
            if (room && !room->Units.empty()) {
                player->MoveTo(room);
                ++next;
                return;
            }
        }
    };
    int frames = 0, busy = 0;
    for (auto _ : state) {
        if (!player->IsBusy()) {
            state.PauseTiming();
            dropNext();
            eng.Frame(1.0f / 60);
            state.ResumeTiming();
        }
        eng.Frame(1.0f / 60);
        ++frames;
        busy += player->IsBusy();
    }
    state.counters["busyShare"] = frames ? static_cast<double>(busy) / frames : 0;
    state.counters["objects"] = static_cast<double>(eng.GetScene().GetComponentCount());
}
BENCHMARK(BM_TowerLevelEncounterFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(2000)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

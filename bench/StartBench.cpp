// Headless start of the game, process work only (no video): the whole road from a new engine to
// the first level built, with a fresh and with an existing data folder, and the three pieces it
// is made of timed alone, so a slower start can be traced to catalogues, saves or the level.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "game/characters/Characters.h"
#include "game/characters/Children.h"
#include "game/characters/Couples.h"
#include "game/core/DataBase.h"
#include "game/core/GameComponents.h"
#include "game/core/GameComposition.h"
#include "game/core/GameMaster.h"
#include "game/core/LevelMaster.h"
#include "game/progress/Levels.h"
#include "game/progress/Profile.h"

namespace fs = std::filesystem;
using namespace roomhop;

namespace {

class DataFolder {
public:
    DataFolder() {
        std::string pattern = (fs::temp_directory_path() / "roomhop-start-XXXXXX").string();
        _path = mkdtemp(pattern.data());
    }
    ~DataFolder() {
        std::error_code ec;
        fs::remove_all(_path, ec);
    }
    const fs::path& Path() const { return _path; }
    void Empty() const {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(_path, ec))
            fs::remove_all(entry.path(), ec);
    }

private:
    fs::path _path;
};

std::unique_ptr<engine::Engine> NewEngine(const DataFolder& data) {
    engine::EngineSettings settings;
    settings.DataFolder = data.Path();
    settings.AssetRoots = {fs::path(ROOMHOP_ASSETS_DIR)};
    auto engine = std::make_unique<engine::Engine>(settings);
    RegisterGameComponents(engine->GetRegistry());
    return engine;
}

// Times `piece` alone, each iteration on a new engine whose making and ending are not counted.
template <class Piece>
void TimeOnNewEngines(benchmark::State& state, const DataFolder& data, Piece piece) {
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = NewEngine(data);
        state.ResumeTiming();
        piece(state, *engine);
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
}

// Opens the game scene and runs frames until the level master has built its first level.
int StartToFirstLevel(engine::Engine& engine) {
    const auto scene = engine.GetResources().Load<engine::Template>(std::string(GameComposition::StartScene));
    if (!scene) return -1;
    engine::Instantiate(engine.GetScene(), *scene);
    for (int frame = 1; frame <= 10; ++frame) {
        engine.Frame(1.0f / 60);
        const LevelMaster* master = LevelMaster::Instance();
        if (master && master->CurrentLevelController()) return frame;
    }
    return -1;
}

// Arg 1: the data folder holds the saves of an earlier start; 0: a first start.
void BM_StartToFirstLevel(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    const bool existing = state.range(0) == 1;
    DataFolder data;
    if (existing) {
        auto engine = NewEngine(data);
        StartToFirstLevel(*engine);
    }
    for (auto _ : state) {
        if (!existing) {
            state.PauseTiming();
            data.Empty();
            state.ResumeTiming();
        }
        auto engine = NewEngine(data);
        if (StartToFirstLevel(*engine) < 0) state.SkipWithError("no level was built");
        engine.reset();
    }
}
BENCHMARK(BM_StartToFirstLevel)->Arg(0)->Arg(1)->ArgName("existing")->Unit(benchmark::kMillisecond);

// The catalogues the start reads: children and couples (the game master), levels (the profile),
// characters (the selection window), each from its file.
void BM_StartCatalogues(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    DataFolder data;
    TimeOnNewEngines(state, data, [](benchmark::State&, engine::Engine& engine) {
        DataBase catalogues(engine.GetResources());
        catalogues.Init();
        benchmark::DoNotOptimize(catalogues.LoadData<Children>());
        benchmark::DoNotOptimize(catalogues.LoadData<Couples>());
        benchmark::DoNotOptimize(catalogues.LoadData<Levels>());
        benchmark::DoNotOptimize(catalogues.LoadData<Characters>());
    });
}
BENCHMARK(BM_StartCatalogues)->Unit(benchmark::kMillisecond);

// The saves: the profile and its progression restored (existing) or started and written (fresh).
void BM_StartSaves(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    const bool existing = state.range(0) == 1;
    DataFolder data;
    auto engine = NewEngine(data);
    // The game master's start restores its own profile (the saves of an earlier start); each
    // timed profile finds the level catalogue through it.
    if (!GameMaster::Instance()) state.SkipWithError("no game master");
    for (auto _ : state) {
        if (!existing) {
            state.PauseTiming();
            data.Empty();
            state.ResumeTiming();
        }
        Profile profile;
        profile.Init();
    }
}
BENCHMARK(BM_StartSaves)->Arg(0)->Arg(1)->ArgName("existing")->Unit(benchmark::kMillisecond);

// The first level's template read and built into the scene.
void BM_StartLevelBuild(benchmark::State& state) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    DataFolder data;
    TimeOnNewEngines(state, data, [](benchmark::State& state, engine::Engine& engine) {
        const auto level = engine.GetResources().Load<engine::Template>("Game/Prefabs/Levels/Tutorial 1");
        if (!level)
            state.SkipWithError("no level template");
        else
            engine::Instantiate(engine.GetScene(), *level);
    });
}
BENCHMARK(BM_StartLevelBuild)->Unit(benchmark::kMillisecond);

}  // namespace

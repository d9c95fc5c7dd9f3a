// Saves: one saving Set of the progress record (serialising it and replacing the file atomically,
// flushes included), and a cold start over a full save folder (a new Profile, then Progress.Init,
// which reads the record and writes it back three times). Each runs in a started game (an engine
// and its game master over the folder); the game's own start is not timed. Each runs on the system temp
// folder (a real disk: the flushes dominate) and, where there is one, on /dev/shm (memory: what the game
// itself costs). Last, a cold read of a very large children collection (100,000 entries), which
// must cost time in proportion to its size.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "engine/runtime/Engine.h"
#include "game/core/GameComponents.h"
#include "game/core/GameMaster.h"
#include "game/progress/Profile.h"

namespace {

namespace fs = std::filesystem;
using roomhop::ProfileVariableType;

struct SaveFolder {
    explicit SaveFolder(const fs::path& parent) {
        std::string pattern = (parent / "roomhop-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) Path = pattern;
    }
    ~SaveFolder() {
        std::error_code ec;
        if (!Path.empty()) fs::remove_all(Path, ec);
    }
    fs::path Path;
};

// The game started over the folder, on the shipped assets: its profile is the game master's.
class Game {
public:
    explicit Game(const fs::path& dataFolder) {
        engine::EngineSettings settings;
        settings.DataFolder = dataFolder;
        settings.AssetRoots = {fs::path(ROOMHOP_ASSETS_DIR)};
        _engine = std::make_unique<engine::Engine>(settings);
        roomhop::RegisterGameComponents(_engine->GetRegistry());
        _master = roomhop::GameMaster::Instance();
    }
    // Null when the game did not start.
    roomhop::Profile* GetProfile() const { return _master ? _master->GetProfile() : nullptr; }

private:
    std::unique_ptr<engine::Engine> _engine;
    roomhop::GameMaster* _master = nullptr;
};

// Every variable saved, as after a long game: 40 children, the hero chosen, mid-stage.
void FillSaves(roomhop::Profile& profile) {
    for (int i = 0; i < 40; ++i)
        profile.SaveKid("Kid " + std::to_string(i));
    profile.AddGold(12345);
    profile.Set(ProfileVariableType::VibroOn, false, true);
    profile.Set(ProfileVariableType::SoundOn, true, true);
    profile.Set(ProfileVariableType::MusicOn, true, true);
    profile.Set<int32_t>(ProfileVariableType::Loop, 3, true);
    auto& progress = profile.GetProgress();
    progress.SetCharacter("Eur Male");
    progress.SetCharacterSkin("Crown");
    for (int i = 0; i < 3; ++i) {
        progress.CompleteLevel(true);
        progress.LoadNextLevel();
    }
}

// A first start over the folder, played on to fill every save; false when the game did not start.
bool StartAndFill(const fs::path& dataFolder) {
    const Game game(dataFolder);
    if (!game.GetProfile()) return false;
    FillSaves(*game.GetProfile());
    return true;
}

void SavingSetOfTheProgressRecord(benchmark::State& state, const char* parent) {
    if (!fs::is_directory(parent)) {
        state.SkipWithError("no such folder");
        return;
    }
    SaveFolder folder(parent);
    if (!StartAndFill(folder.Path)) {
        state.SkipWithError("the game did not start");
        return;
    }
    const Game game(folder.Path);
    roomhop::Profile& profile = *game.GetProfile();
    const auto record = profile.GetProgress().GetCurrentProgressDto();
    for (auto _ : state)
        profile.Set(ProfileVariableType::Progress, record, true);
}

void ColdProfileAndProgressInit(benchmark::State& state, const char* parent) {
    if (!fs::is_directory(parent)) {
        state.SkipWithError("no such folder");
        return;
    }
    SaveFolder folder(parent);
    if (!StartAndFill(folder.Path)) {
        state.SkipWithError("the game did not start");
        return;
    }
    // A second profile over the running game each time, as the game master makes its own.
    const Game game(folder.Path);
    for (auto _ : state) {
        roomhop::Profile profile;
        profile.Init();
        benchmark::DoNotOptimize(profile.GetProgress().CurrentLevel());
    }
}

// A fresh Profile reading a Kids file of state.range(0) children, as at start-up (in memory
// where there is /dev/shm: the parse is what is measured, not the disk).
void ColdReadOfALargeKidsFile(benchmark::State& state) {
    const char* parent = fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    SaveFolder folder(parent);
    if (folder.Path.empty()) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const auto count = static_cast<size_t>(state.range(0));
    const Game game(folder.Path);
    if (!game.GetProfile()) {
        state.SkipWithError("the game did not start");
        return;
    }
    {
        roomhop::KidList kids;
        kids.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            auto kid = std::make_shared<roomhop::ChildDto>();
            kid->Id = "Kid " + std::to_string(i);
            kids.push_back(std::move(kid));
        }
        game.GetProfile()->SaveKids(std::make_shared<roomhop::KidList>(std::move(kids)));
    }
    for (auto _ : state) {
        roomhop::Profile profile;
        const auto kids = profile.GetKids();
        if (kids->size() != count) {
            state.SkipWithError("the collection did not read back whole");
            return;
        }
        // One lookup that walks the whole list, as a check against the catalogue does.
        benchmark::DoNotOptimize(profile.HasKid("Kid " + std::to_string(count - 1)));
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

BENCHMARK(ColdReadOfALargeKidsFile)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(SavingSetOfTheProgressRecord, disk, "/tmp")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(SavingSetOfTheProgressRecord, memory, "/dev/shm")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(ColdProfileAndProgressInit, disk, "/tmp")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(ColdProfileAndProgressInit, memory, "/dev/shm")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

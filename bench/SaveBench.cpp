// Saves: one saving Set of the progress record (serialising it and replacing the file atomically,
// flushes included), and a cold start over a full save folder (a new Profile, then Progress.Init,
// which reads the record and writes it back three times). Each runs on the system temp folder
// (a real disk: the flushes dominate) and, where there is one, on /dev/shm (memory: what the game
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

#include "engine/io/AtomicFile.h"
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

std::shared_ptr<const roomhop::Levels> Catalogue() {
    const auto text = engine::AtomicFile::Read(fs::path(ROOMHOP_ASSETS_DIR) / "Data" / "Levels.json");
    return text ? roomhop::Levels::FromJson(*text) : nullptr;
}

// Every variable saved, as after a long game: 40 children, the hero chosen, mid-stage.
void FillSaves(const fs::path& dataFolder, const std::shared_ptr<const roomhop::Levels>& levels) {
    roomhop::Profile profile(dataFolder, levels);
    profile.Init();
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

void SavingSetOfTheProgressRecord(benchmark::State& state, const char* parent) {
    if (!fs::is_directory(parent)) {
        state.SkipWithError("no such folder");
        return;
    }
    SaveFolder folder(parent);
    const auto levels = Catalogue();
    FillSaves(folder.Path, levels);
    roomhop::Profile profile(folder.Path, levels);
    profile.Init();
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
    const auto levels = Catalogue();
    FillSaves(folder.Path, levels);
    for (auto _ : state) {
        roomhop::Profile profile(folder.Path, levels);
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
    {
        roomhop::KidList kids;
        kids.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            auto kid = std::make_shared<roomhop::ChildDto>();
            kid->Id = "Kid " + std::to_string(i);
            kids.push_back(std::move(kid));
        }
        roomhop::Profile profile(folder.Path, nullptr);
        profile.SaveKids(std::make_shared<roomhop::KidList>(std::move(kids)));
    }
    for (auto _ : state) {
        roomhop::Profile profile(folder.Path, nullptr);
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

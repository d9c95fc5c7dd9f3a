// A full tower level (TowerLevel.h: 6 towers of 8 rooms, every room occupied). Timed: building
// it from its template up to its first frame (the random towers, the models), and one headless
// frame while the hero fights (compare with BM_FrameHeadless of the same run).
// Run: roomhop_bench --benchmark_filter='Tower|FrameHeadless'
#include <benchmark/benchmark.h>

#include <cstddef>

#include "TowerLevel.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/tower/PlayerController.h"
#include "game/tower/TowerChunk.h"
#include "game/tower/TowerController.h"

using namespace roomhop;

namespace {

using roomhop::bench::TowerLevel;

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

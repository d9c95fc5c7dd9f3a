// World draw list for a tower-sized scene: 1,000 sprite renderers, most of them inside units that
// carry sorting groups, plus a label per unit, seen by one orthographic camera.
#include <benchmark/benchmark.h>

#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/WorldDrawListBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"

namespace {

// Builds a scene once, untimed, then has its draw list rebuilt on each iteration by Build, which
// reuses the same builder and list. The first two benchmarks leave the scene unchanged and call
// Build once before the loop, so the cost of the very first build is not timed. The third shifts
// the units before each Build. It relies on the constructor creating the camera before the units,
// and on parts and labels being children, not roots.
struct TowerScene {
    engine::Engine Engine;
    engine::WorldDrawListBuilder Builder;
    engine::DrawList List;

    // `units` units of `partsPerUnit` sprites each (every fourth one off screen), with a label
    // when `labels` is set; `grouped` puts each unit into a sorting group.
    TowerScene(int units, int partsPerUnit, bool grouped, bool labels) {
        engine::Scene& scene = Engine.GetScene();
        auto& cam = scene.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 0, -10});
        cam.AddComponent<engine::Camera>().SetOrthographicSize(9.4f);
        const auto sprite = engine::Sprite::Create("part.png", 48, 48);
        for (int u = 0; u < units; ++u) {
            auto& unit = scene.CreateObject("Unit");
            // Columns run from -4.5 to 4.5, inside the camera's half-width of about 5.3. Each
            // fourth unit is moved 40 to the right: u = 3 gives -1.5 + 40 = 38.5. With 100 units
            // that puts 25 of them, or 250 sprites, out of view.
            const float x = float(u % 10) - 4.5f + ((u % 4 == 3) ? 40.0f : 0.0f);
            // Integer division makes rows of ten: u = 37 is row 3, so y = -5. Rows repeat after
            // 16, so more than 160 units would start to overlap; 100 units fill y from -8 to 1.
            unit.GetTransform().SetPosition({x, float(u / 10 % 16) - 8, 0});
            unit.GetTransform().SetEulerAngles({0, (u % 2) ? 180.0f : 0.0f, 0});
            // Orders are 10, 9 and 8 in turn, so many groups share an order and the sort has ties
            // to settle.
            if (grouped) unit.AddComponent<engine::SortingGroup>().SetSortingOrder(10 - u % 3);
            for (int p = 0; p < partsPerUnit; ++p) {
                auto& part = scene.CreateObject("Part", &unit);
                part.GetTransform().SetLocalPosition({0.1f * p, 0.05f * p, 0});
                part.GetTransform().SetLocalEulerAngles({0, 0, 7.0f * p});
                auto& r = part.AddComponent<engine::SpriteRenderer>();
                r.SetSprite(sprite);
                // Ten parts over five orders leave two parts on each, so there are ties inside a
                // unit too.
                r.SetSortingOrder(p % 5);
                r.SetFlipX(p % 3 == 0);
            }
            if (labels) {
                auto& label = scene.CreateObject("Label", &unit).AddComponent<engine::TextLabel>();
                label.SetText(std::to_string(u * 7));
                // Higher than the parts' top order of 4, which puts the label over its unit's
                // sprites.
                label.SetSortingOrder(20);
            }
        }
    }
    void Build() { Builder.Build(Engine.GetScene(), {1080, 1920}, List); }
};

void BM_WorldDrawList_1000Sprites(benchmark::State& state) {
    // Argument 0 leaves the units ungrouped and 1 gives each a sorting group; the 100 x 10 sprites
    // are the same in both runs.
    TowerScene scene(100, 10, state.range(0) != 0, false);
    scene.Build();
    for (auto _ : state) {
        scene.Build();
        benchmark::DoNotOptimize(scene.List.Items.data());
    }
    state.counters["items"] = double(scene.List.Items.size());
}
BENCHMARK(BM_WorldDrawList_1000Sprites)->Arg(0)->Arg(1)->ArgName("grouped")->Unit(benchmark::kMicrosecond);

void BM_WorldDrawList_1000SpritesAndLabels(benchmark::State& state) {
    TowerScene scene(100, 10, true, true);
    scene.Build();
    for (auto _ : state) {
        scene.Build();
        benchmark::DoNotOptimize(scene.List.Items.data());
    }
    state.counters["items"] = double(scene.List.Items.size());
}
BENCHMARK(BM_WorldDrawList_1000SpritesAndLabels)->Unit(benchmark::kMicrosecond);

// Moving objects: every frame each unit moves, so every world matrix is recomputed.
void BM_WorldDrawList_1000MovingSprites(benchmark::State& state) {
    TowerScene scene(100, 10, true, false);
    // Held by reference; the loop neither adds nor removes roots. Moving the 100 unit roots is
    // enough to move all 1,000 parts below them.
    auto& roots = scene.Engine.GetScene().GetRoots();
    float t = 0;
    for (auto _ : state) {
        t += 0.01f;
        // Starts at 1 to leave out the camera, the first root created; moving it would shift the
        // whole view.
        for (size_t i = 1; i < roots.size(); ++i) {
            auto& tr = roots[i]->GetTransform();
            glm::vec3 p = tr.GetLocalPosition();
            // Odd roots go up and even ones down. Since t is raised before this, the step is never
            // zero: it is 0.00001 on the first iteration and about 0.001 on the hundredth.
            p.y += (i % 2 ? t : -t) * 0.001f;
            tr.SetLocalPosition(p);
        }
        scene.Build();
        benchmark::DoNotOptimize(scene.List.Items.data());
    }
}
BENCHMARK(BM_WorldDrawList_1000MovingSprites)->Unit(benchmark::kMicrosecond);

}  // namespace

// Templates: instantiating a 60-object template (copy, remap references, attach, creation hooks)
// and loading it from disk the first time (read, parse, build the prototype). The fixture is a
// level-like tree written to a temporary asset root: 6 rooms of 9 objects under a tower, every
// object with a component holding numbers, a constant, a list of records and references to
// other objects of the tree.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// Fixture writes the tree made by Tower and Node as JSON into a fresh asset root, then starts an
// engine over it with Piece registered, so the file can be loaded as a template. One benchmark
// loads it once and times the copies; the other empties the resource cache and times the load. The
// JSON keys written in Node have to match the names in the DeclareFields functions, and the Sort
// texts have to match EnumNames, so a renamed field or value must be changed in both places.
enum class Sort { Room, Unit, Prop };

}  // namespace

// A specialisation of an engine template can't be declared inside the unnamed namespace, so that
// namespace is closed before it and reopened after. It stands ahead of Piece, whose Sort field
// needs these names.
template <>
struct engine::EnumNames<Sort> {
    static constexpr std::array<EnumName<Sort>, 3> Values{
        {{"Room", Sort::Room}, {"Unit", Sort::Unit}, {"Prop", Sort::Prop}}};
};

namespace {

struct Slot {
    std::string Label;
    Ref<SceneObject> Where;
    static void DeclareFields(FieldTable<Slot>& f) {
        f.Field("Label", &Slot::Label).Field("Where", &Slot::Where);
    }
};

class Piece : public Component {
public:
    // Being a static member, it can take pointers to the private fields below. Each name is the
    // key under which Node writes the value.
    static void DeclareFields(FieldTable<Piece>& f) {
        f.Field("Level", &Piece::_level)
            .Field("Weight", &Piece::_weight)
            .Field("Sort", &Piece::_sort)
            .Field("Tint", &Piece::_tint)
            .Field("Anchor", &Piece::_anchor)
            .Field("Next", &Piece::_next)
            .Field("Slots", &Piece::_slots);
    }

private:
    int _level = 0;
    float _weight = 1;
    Sort _sort = Sort::Prop;
    Color _tint;
    // Node gives Anchor and Next the same path. The field's type decides what is taken from the
    // object found there: its Transform here, its Piece for _next.
    Ref<Transform> _anchor;
    Ref<Piece> _next;
    std::vector<Slot> _slots;
};

// The path in next starts below the tower, as in "Room 2/Unit 0", without the tower's own name.
// The room part is needed because each room has its own "Unit 0" and "Prop 0".
Json Node(const std::string& name, Sort sort, int level, const std::string& next) {
    const char* sortName = sort == Sort::Room ? "Room" : sort == Sort::Unit ? "Unit" : "Prop";
    Json piece = {
        {"type", "Piece"},         {"Level", level},
        {"Weight", 0.5 * level},   {"Sort", sortName},
        {"Tint", "#80c0ff"},       {"Anchor", {{"ref", next}}},
        {"Next", {{"ref", next}}}, {"Slots", Json::array({{{"Label", "a"}, {"Where", {{"ref", ""}}}}})}};
    // Json::array() keeps "children" an array even for nodes that get none, such as the props; a
    // bare {} would give null.
    return {{"name", name},
            {"position", {0.1 * level, -0.5 * level, 0}},
            {"components", Json::array({piece})},
            {"children", Json::array()}};
}

// 1 tower + 6 rooms x (1 room + 4 units + 4 props) + 5 = 60 objects.
Json Tower() {
    Json tower = Node("Tower", Sort::Room, 0, "Room 0");
    for (int r = 0; r < 6; ++r) {
        const std::string room = "Room " + std::to_string(r);
        // A room refers to its first unit and each unit to the room's first prop, objects that
        // come later in the tree, so a reference can name something not yet read.
        Json roomNode = Node(room, Sort::Room, r, room + "/Unit 0");
        for (int u = 0; u < 4; ++u)
            roomNode["children"].push_back(
                Node("Unit " + std::to_string(u), Sort::Unit, u, room + "/Prop 0"));
        for (int p = 0; p < 4; ++p)
            roomNode["children"].push_back(Node("Prop " + std::to_string(p), Sort::Prop, p, ""));
        // Done after the loops above because push_back copies the node; children added to roomNode
        // later would not reach the tower.
        tower["children"].push_back(roomNode);
    }
    // These bring 1 + 6 * 9 = 55 objects up to 60. BM_InstantiateTemplate60 checks for exactly
    // that number, so a change to any of these counts must be made there as well.
    for (int i = 0; i < 5; ++i)
        tower["children"].push_back(Node("Extra " + std::to_string(i), Sort::Prop, i, "Room 5/Unit 3"));
    return tower;
}

struct Fixture {
    Fixture() {
        std::string pattern = (fs::temp_directory_path() / "roomhop-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) Root = pattern;
        fs::create_directories(Root / "Bench");
        // The stream is a temporary, destroyed at the end of this statement, so the file is
        // flushed and closed before anything loads it.
        std::ofstream(Root / "Bench" / "Tower.json") << Tower().dump(2);
        EngineSettings settings;
        // Placed inside Root, so removing Root also removes whatever the engine saves.
        settings.DataFolder = Root / "data";
        settings.AssetRoots = {Root};
        Game = std::make_unique<Engine>(settings);
        Game->GetRegistry().Register<Piece>("Piece");
    }
    ~Fixture() {
        // The engine ends before its folders are deleted, so it can't use them while they go. The
        // error_code overload keeps a failed removal from throwing out of the destructor.
        Game.reset();
        std::error_code ec;
        fs::remove_all(Root, ec);
    }
    fs::path Root;
    std::unique_ptr<Engine> Game;
};

// Counts the object itself plus its whole subtree: a prop gives 1, a room 1 + 8 = 9, the tower 60.
size_t CountObjects(const SceneObject& o) {
    size_t n = 1;
    for (const auto& c : o.GetChildren())
        n += CountObjects(*c);
    return n;
}

void BM_InstantiateTemplate60(benchmark::State& state) {
    Fixture f;
    auto t = f.Game->GetResources().Load<Template>("Bench/Tower");
    if (!t || CountObjects(t->GetRoot()) != 60) {
        state.SkipWithError("fixture did not load as 60 objects");
        return;
    }
    Scene& scene = f.Game->GetScene();
    for (auto _ : state) {
        SceneObject& copy = Instantiate(scene, *t);
        benchmark::DoNotOptimize(&copy);
        // Removing the copy is not timed, and doing it on each iteration keeps the scene from
        // growing, so each Instantiate starts from the same state.
        state.PauseTiming();
        scene.DestroyImmediate(copy);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateTemplate60)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_LoadTemplate60FromDisk(benchmark::State& state) {
    Fixture f;
    Resources& resources = f.Game->GetResources();
    for (auto _ : state) {
        resources.ClearCache();  // every iteration is a first load
        auto t = resources.Load<Template>("Bench/Tower");
        if (!t) {
            // SkipWithError only marks the run as failed; the return is what leaves the loop
            // before t is used.
            state.SkipWithError("fixture did not load");
            return;
        }
        benchmark::DoNotOptimize(t.get());
    }
}
BENCHMARK(BM_LoadTemplate60FromDisk)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace

// libFuzzer target over the template loader. The input is written as a template file into a
// scratch asset root and goes the whole way a level's template goes: loaded through the resources
// (nested templates, assets and references included), instantiated into a scene, run for a few
// frames with the world and interface draw lists built, written back out as a template and as the
// scene state, loaded again from that dump, and destroyed. A template that loads past the caps of
// Template.h (depth, objects) is a finding too.
//
// Every engine component is there (the registry starts with them), plus a few of the harness's own that
// between them declare every kind of field. A logged error is the expected outcome for a bad file; a crash, a
// sanitizer report, a leak, a hang or an exception escaping the engine is a finding.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldDrawListBuilder.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Scene.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "engine/templates/TemplateWriter.h"
#include "engine/ui/InterfaceDrawListBuilder.h"
#include "fuzz/ScratchFolder.h"
#include "tests/engine/TemplateFixtureComponents.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// One scratch asset root per fuzzing process; inputs are written under its "Fuzz" folder.
const fs::path& AssetRoot() {
    static const fuzz::ScratchFolder folder("roomhop-template-fuzz");
    [[maybe_unused]] static const bool made = fs::create_directories(folder.Path() / "Fuzz");
    return folder.Path();
}

// The template tests' components (template_fixtures), so their fixtures are seeds that load.
using namespace template_fixtures;

// The kinds of field the two above leave out, and a property behind a setter. It touches what
// its references point at while it runs, so a dangling reference shows up under the sanitizers.
class Probe : public Lamp {
public:
    static void DeclareFields(FieldTable<Probe>& f) {
        f.Include<Lamp>()
            .Field("flag", &Probe::Flag)
            .Field("small", &Probe::Small)
            .Field("big", &Probe::Big)
            .Field("ratio", &Probe::Ratio)
            .Field("label", &Probe::Label)
            .Field("v2", &Probe::V2)
            .Field("v3", &Probe::V3)
            .Field("v4", &Probe::V4)
            .Field("turn", &Probe::Turn)
            .Field("steps", &Probe::Steps)
            .Field("names", &Probe::Names)
            .Field("kinds", &Probe::Kinds)
            .Field("colors", &Probe::Colors)
            .Field("any", &Probe::Any)
            .Field("objects", &Probe::Objects)
            .Field("sprite", &Probe::Image)
            .Field("keys", &Probe::Keys)
            .Property("level", &Probe::GetLevel, &Probe::SetLevel);
    }
    int GetLevel() const { return _level; }
    void SetLevel(int level) { _level = level < 0 ? 0 : level; }

    bool Flag = false;
    int8_t Small = 0;
    uint64_t Big = 0;
    double Ratio = 0;
    std::string Label;
    glm::vec2 V2{0};
    glm::vec3 V3{0};
    glm::vec4 V4{0};
    glm::quat Turn{1, 0, 0, 0};
    std::vector<float> Steps;
    std::vector<std::string> Names;
    std::vector<DoorKind> Kinds;
    std::vector<Color> Colors;
    Ref<Component> Any;  // any component type
    std::vector<Ref<SceneObject>> Objects;
    std::shared_ptr<const Sprite> Image;
    std::vector<DoorKey> Keys;

protected:
    void OnFrame() override {
        if (Any) Touch(Any->GetSceneObject());
        for (const auto& o : Objects)
            if (o) Touch(*o);
        for (const auto& k : Keys)
            if (k.Where) Touch(*k.Where);
    }

private:
    void Touch(const SceneObject& o) { _seen += o.GetName().size() + o.GetChildren().size(); }
    int _level = 0;
    size_t _seen = 0;
};

// Takes the draw list the engine builds, as a window back end would, without a window.
class DrawListBackend final : public IRenderBackend {
public:
    void Draw(const DrawList& list) override { Items += list.Items.size(); }

    size_t Items = 0;
};

int DepthOf(const SceneObject& o) {
    int deepest = 0;
    for (const auto& c : o.GetChildren())
        deepest = std::max(deepest, DepthOf(*c));
    return deepest + 1;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // ROOMHOP_FUZZ_LOG=1 keeps the log on, to see what a saved input does.
    if (std::getenv("ROOMHOP_FUZZ_LOG") == nullptr) Log::SetConsoleLevel(LogLevel::Off);
    AssetRoot();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream file(AssetRoot() / "Fuzz" / "Input.json", std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!file) std::abort();
    }
    // A new engine for every input: nothing cached or left over from the last one.
    Engine engine{
        EngineSettings{.DataFolder = AssetRoot() / "Data",
                       .AssetRoots = {ROOMHOP_ASSETS_DIR, ROOMHOP_TEST_DATA_DIR "/templates", AssetRoot()}}};
    ComponentRegistry& registry = engine.GetRegistry();
    registry.Register<Lamp>("Lamp");
    registry.Register<Door>("Door");
    registry.Register<Probe>("Probe");
    DrawListBackend backend;
    engine.SetRenderBackend(&backend);

    Resources& resources = engine.GetResources();
    const auto loaded = resources.Load<Template>("Fuzz/Input");
    if (!loaded) return 0;
    // What loads stays within the template caps (the walks below rely on the depth one).
    if (loaded->GetExtent().Objects > Template::MaxObjects || DepthOf(loaded->GetRoot()) > Template::MaxDepth)
        std::abort();

    Scene& scene = engine.GetScene();
    SceneObject& copy = Instantiate(scene, *loaded);
    Instantiate(scene, *loaded, Placement::Under(copy, true));  // a second copy nested in the first
    for (int i = 0; i < 3; ++i)
        engine.Frame(1 / 60.0f);

    TemplateWriter writer(registry, &resources);
    const Json written = writer.WriteTemplate(copy);
    (void)writer.WriteSceneState(scene).dump();

    // The dump loads again and instantiates like the original.
    if (const auto again = Template::FromJson(written, "Fuzz/Written.json", "Written", resources)) {
        Instantiate(scene, *again);
        engine.Frame(1 / 60.0f);
        (void)writer.WriteTemplate(again->GetRoot()).dump();
    }

    scene.Destroy(copy);
    engine.Frame(1 / 60.0f);
    scene.UnloadAll();
    engine.Frame(1 / 60.0f);
    return 0;
}

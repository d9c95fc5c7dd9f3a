// Hostile template trees: too deep, nested too deeply, or expanding without end. Each stops at a
// cap of Template.h with one error line and leaves a template that every walk of the engine
// handles; a tree right at the depth cap goes the whole way a level goes (the sanitizer build
// runs this too, so the stack holds there).
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/io/JsonText.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldDrawListBuilder.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "engine/templates/TemplateWriter.h"
#include "engine/ui/InterfaceDrawListBuilder.h"
#include "tests/engine/TemplateFixtureComponents.h"

using namespace engine;
using namespace template_fixtures;
namespace fs = std::filesystem;

namespace {

// Takes the draw list the engine builds every frame, as a window back end would.
class DrawListBackend final : public IRenderBackend {
public:
    void Draw(const DrawList& list) override {
        Items += list.Items.size();
        ++Frames;
    }
    int Frames = 0;

    size_t Items = 0;
};

// A chain of `levels` nodes named L1, L2, ... each the only child of the one before; `leaf`
// replaces the last node's keys (other than its name) when given, `each` is added to every node.
Json Chain(int levels, const Json& leaf = Json::object(), const Json& each = Json::object()) {
    Json node = leaf;
    node["name"] = "L" + std::to_string(levels);
    for (const auto& [k, v] : each.items())
        if (!node.contains(k)) node[k] = v;
    for (int i = levels - 1; i >= 1; --i) {
        Json parent = each;
        parent["name"] = "L" + std::to_string(i);
        parent["children"] = Json::array({std::move(node)});
        node = std::move(parent);
    }
    return node;
}

int DepthOf(const SceneObject& o) {
    int deepest = 0;
    for (const auto& c : o.GetChildren())
        deepest = std::max(deepest, DepthOf(*c));
    return deepest + 1;
}

class TemplateCapsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("roomhop-caps-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "Caps");
        engine = std::make_unique<Engine>(
            EngineSettings{.DataFolder = dir / "data",
                           .AssetRoots = {ROOMHOP_ASSETS_DIR, ROOMHOP_TEST_DATA_DIR "/templates", dir}});
        engine->GetRegistry().Register<Lamp>("Lamp");
        engine->GetRegistry().Register<Door>("Door");
        engine->SetRenderBackend(&backend);
        baseline = Object::LiveCount();
    }
    void TearDown() override {
        engine.reset();
        fs::remove_all(dir);
    }
    void Write(const std::string& path, const Json& json) {
        std::ofstream(dir / (path + ".json")) << json.dump();
    }
    std::shared_ptr<const Template> Load(const std::string& path) {
        return engine->GetResources().Load<Template>(path);
    }
    Scene& GetScene() { return engine->GetScene(); }
    // Every object made since SetUp is gone once the scene is empty and nothing holds a template.
    void ExpectNothingLeftAfterUnload() {
        GetScene().UnloadAll();
        engine->Frame(1 / 60.0f);
        engine->GetResources().ClearCache();
        EXPECT_EQ(Object::LiveCount(), baseline);
    }

    fs::path dir;
    DrawListBackend backend;
    std::unique_ptr<Engine> engine;
    size_t baseline = 0;
};

TEST_F(TemplateCapsTest, TreeAtTheDepthCapGoesTheWholeWay) {
    // An interface tree 100 objects deep made of two files (50 + 51, joined at one node), every
    // level laid out, drawn, with hooks and references; and a world tree 100 deep in one file.
    const Json element = {{"components", Json::array({{{"type", "RectTransform"}, {"sizeDelta", {10, 10}}},
                                                      {{"type", "Image"}},
                                                      {{"type", "Lamp"}, {"Brightness", 2}},
                                                      {{"type", "Door"}, {"Other", {{"ref", ""}}}}})}};
    Json upper = Chain(Template::MaxDepth / 2, {{"template", "Caps/Lower"}}, element);
    upper["components"].push_back({{"type", "Canvas"}});
    Write("Caps/Upper", upper);
    Write("Caps/Lower", Chain(Template::MaxDepth / 2 + 1, Json::object(), element));
    const Json sprite = {{"components", Json::array({{{"type", "SpriteRenderer"},
                                                      {"sprite", {{"asset", "Demo/Sprites/Star"}}}}})}};
    Write("Caps/World", Chain(Template::MaxDepth, Json::object(), sprite));

    LogCapture log;
    const auto ui = Load("Caps/Upper");
    const auto world = Load("Caps/World");
    ASSERT_TRUE(ui && world);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    EXPECT_EQ(ui->GetExtent().Depth, Template::MaxDepth);
    EXPECT_EQ(DepthOf(ui->GetRoot()), Template::MaxDepth);
    EXPECT_FALSE(ui->GetExtent().Cut);
    EXPECT_EQ(DepthOf(world->GetRoot()), Template::MaxDepth);

    SceneObject& copy = Instantiate(GetScene(), *ui);
    SceneObject* deepest = &copy;
    while (!deepest->GetChildren().empty())
        deepest = deepest->GetChildren()[0].get();
    EXPECT_EQ(deepest->GetComponent<Door>()->Other->GetRoot(), &copy);  // remapped into the copy
    // Instances may sit under others: a second copy under the deepest object, twice as deep.
    SceneObject& inner = Instantiate(GetScene(), *ui, Placement::Under(*deepest));
    Instantiate(GetScene(), *world);
    for (int i = 0; i < 3; ++i)
        engine->Frame(1 / 60.0f);
    EXPECT_EQ(backend.Frames, 3);

    TemplateWriter writer(engine->GetRegistry(), &engine->GetResources());
    EXPECT_GT(writer.WriteSceneState(GetScene()).dump().size(), 0u);
    const auto again =
        Template::FromJson(writer.WriteTemplate(inner), "inner", "Again", engine->GetResources());
    ASSERT_TRUE(again);
    EXPECT_EQ(DepthOf(again->GetRoot()), Template::MaxDepth);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    // Written out whole, the tree twice as deep loads back cut at the cap.
    const auto both = Template::FromJson(writer.WriteTemplate(copy), "both", "Both", engine->GetResources());
    ASSERT_TRUE(both);
    EXPECT_EQ(DepthOf(both->GetRoot()), Template::MaxDepth);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("more than 100 objects deep"), std::string::npos) << log.Errors()[0];

    GetScene().Destroy(copy);
    engine->Frame(1 / 60.0f);
    EXPECT_TRUE(GetScene().GetRoots().size() >= 1);
}

// ---- hostile sets of files: one line, at a cap, a template that still works, nothing leaked ----

struct HostileCase {
    const char* Name;
    std::function<void(const std::function<void(const std::string&, const Json&)>&)> Files;
    const char* Top;                  // the template loaded
    const char* FileInLine;           // the file the one line names (its start)
    std::vector<std::string> Expect;  // parts of the line
    bool Cut;                         // whether the top template comes out marked cut
};

// Test listings and failures name the case, not its bytes.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.Name;
}

class HostileTemplateTest : public TemplateCapsTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileTemplateTest, StopsAtACapWithOneLine) {
    const HostileCase& c = GetParam();
    c.Files([this](const std::string& path, const Json& json) { Write(path, json); });
    std::shared_ptr<const Template> top;
    {
        LogCapture log;
        top = Load(c.Top);
        const auto errors = log.Errors();
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error" : errors[0] + "\n" + errors[1]);
        EXPECT_NE(errors[0].find((dir / c.FileInLine).string()), std::string::npos) << errors[0];
        for (const std::string& part : c.Expect)
            EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0] << " lacks " << part;
    }
    ASSERT_TRUE(top);
    const Template::Extent& e = top->GetExtent();
    EXPECT_EQ(e.Cut, c.Cut);
    EXPECT_LE(DepthOf(top->GetRoot()), Template::MaxDepth);
    EXPECT_LE(e.Objects, Template::MaxObjects);

    LogCapture quiet;
    SceneObject& copy = Instantiate(GetScene(), *top);
    engine->Frame(1 / 60.0f);
    TemplateWriter writer(engine->GetRegistry(), &engine->GetResources());
    EXPECT_TRUE(Template::FromJson(writer.WriteTemplate(copy), "written", "W", engine->GetResources()));
    EXPECT_TRUE(quiet.Errors().empty()) << quiet.Errors().front();
    top.reset();
    ExpectNothingLeftAfterUnload();
}

using Emit = std::function<void(const std::string&, const Json&)>;

// `count` files Prefix1..PrefixN, each holding `body` and naming the next one twice.
void Doubling(const Emit& write, const std::string& prefix, int count, const Json& body) {
    for (int i = 1; i <= count; ++i) {
        Json t = body;
        if (i < count) {
            const Json next = {{"template", prefix + std::to_string(i + 1)}};
            t["children"] = Json::array({next, next});
        }
        write(prefix + std::to_string(i), t);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Caps, HostileTemplateTest,
    ::testing::Values(
        // As deep as the JSON reader lets one file be, twice: one line for both branches.
        HostileCase{"OneFileTooDeep",
                    [](const Emit& write) {
                        const Json tall = Chain(JsonText::MaxDepth / 2 - 1);
                        write("Caps/Tall", {{"children", Json::array({tall, tall})}});
                    },
                    "Caps/Tall",
                    "Caps/Tall.json",
                    {"L100", "more than 100 objects deep"},
                    false},
        // Each file within the cap, the copy of one inside the other not.
        HostileCase{"CopyPastTheDepthCap",
                    [](const Emit& write) {
                        write("Caps/Upper", Chain(60, {{"template", "Caps/Lower"}}));
                        write("Caps/Lower", Chain(60));
                    },
                    "Caps/Upper",
                    "Caps/Upper.json",
                    {"L60", "template", "\"Caps/Lower\" is 60 objects deep", "cap of 100"},
                    false},
        // 150 files, each 60 deep and naming the next at its leaf: loads nest inside each other.
        HostileCase{"ChainOfDeepFiles",
                    [](const Emit& write) {
                        for (int i = 1; i <= 150; ++i)
                            write("Caps/Chain" + std::to_string(i),
                                  Chain(60, i < 150 ? Json{{"template", "Caps/Chain" + std::to_string(i + 1)}}
                                                    : Json::object()));
                    },
                    "Caps/Chain1",
                    "Caps/Chain",
                    {"templates nested inside one another", "200 open nodes"},
                    true},
        // 300 files whose root is a copy of the next: no depth at all, but loads nested 300 deep.
        HostileCase{"ChainOfRootCopies",
                    [](const Emit& write) {
                        for (int i = 1; i < 300; ++i)
                            write("Caps/Root" + std::to_string(i),
                                  {{"template", "Caps/Root" + std::to_string(i + 1)}});
                        write("Caps/Root300", {{"name", "End"}});
                    },
                    "Caps/Root1",
                    "Caps/Root",
                    {"template", "200 open nodes"},
                    true},
        // 41 small files, each naming the next twice: 2^41 objects unchecked.
        HostileCase{"Bomb",
                    [](const Emit& write) { Doubling(write, "Caps/Bomb", 41, Json::object()); },
                    "Caps/Bomb1",
                    "Caps/Bomb",
                    {"template", "more than 100000 objects", "the load stops here"},
                    true},
        // Few scene objects, many components each: components count as objects.
        HostileCase{"ComponentBomb",
                    [](const Emit& write) {
                        Json lamps = Json::array();
                        for (int i = 0; i < 500; ++i)
                            lamps.push_back({{"type", "Lamp"}});
                        Doubling(write, "Caps/Lamps", 30, {{"components", lamps}});
                    },
                    "Caps/Lamps1",
                    "Caps/Lamps",
                    {"more than 100000 objects"},
                    true},
        // Few objects, one long text each: the copied template text is capped.
        HostileCase{"TextBomb",
                    [](const Emit& write) {
                        const Json door = {{"type", "Door"},
                                           {"Keys", Json::array({{{"Label", std::string(1 << 18, 'k')}}})}};
                        Doubling(write, "Caps/Text", 30, {{"components", Json::array({door})}});
                    },
                    "Caps/Text1",
                    "Caps/Text",
                    {"template", "more than 16777216 bytes of template text"},
                    true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(TemplateCapsTest, OneInstantiationStopsAtTheCap) {
    // A tree made in code (a loaded template is never this big): its root and transform, and
    // children of two objects each up to the cap exactly.
    auto big = SceneObject::Create("Big");
    const size_t children = Template::MaxObjects / 2 - 1;
    for (size_t i = 0; i < children; ++i)
        big->AddChild(SceneObject::Create("Child"));

    LogCapture log;
    EXPECT_EQ(Instantiate(GetScene(), *big).GetChildren().size(), children);
    EXPECT_TRUE(log.Errors().empty());

    big->AddChild(SceneObject::Create("OneTooMany"));
    SceneObject& copy = Instantiate(GetScene(), *big);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("copy of Big: more than 100000 objects"), std::string::npos)
        << log.Errors()[0];
    EXPECT_NE(log.Errors()[0].find("Big/OneTooMany and the rest"), std::string::npos) << log.Errors()[0];
    EXPECT_EQ(copy.GetChildren().size(), children);

    big.reset();
    ExpectNothingLeftAfterUnload();
}

}  // namespace

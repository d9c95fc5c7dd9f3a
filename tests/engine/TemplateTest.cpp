/*
 * Drives template loading, copying and writing against a real Engine. JSON goes through Resources
 * or Template::FromJson into a prototype tree that belongs to no scene; Instantiate copies that
 * tree into the scene, and TemplateWriter turns a tree back into JSON, so a test can compare one
 * stage with the next. Lamp and Door must be registered before the first load, since the files
 * name components by type string. Door's creation hook writes to a shared log, which shows when
 * hooks run and whether references were attached by then. The later tests feed in faulty JSON and
 * expect one error line per fault, with the remaining settings still applied wherever a template
 * comes out.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "engine/templates/TemplateWriter.h"
#include "engine/templates/TreeCopier.h"
#include "engine/ui/Image.h"
#include "tests/engine/TemplateFixtureComponents.h"

using namespace engine;
using namespace template_fixtures;
namespace fs = std::filesystem;

namespace {

// Filled by Door::OnCreate through the static pointer Door::CreationLog, one entry per created
// Door in the order the hooks run: its path, then " attached" or " detached".
std::vector<std::string> g_created;

// Not registered: a copy leaves it out.
class Stray : public Component {};

// Each test gets its own Engine, so the resource cache, registry and scene start fresh; only the
// creation log is shared, and SetUp empties it.
class TemplateTest : public ::testing::Test {
protected:
    void TearDown() override { Door::CreationLog = nullptr; }
    void SetUp() override {
        g_created.clear();
        Door::CreationLog = &g_created;
        // The strings are what "type" in the JSON must match; a type missing here would be
        // reported as unknown and its component left out.
        engine.GetRegistry().Register<Lamp>("Lamp");
        engine.GetRegistry().Register<Door>("Door");
    }
    // The path is relative to an asset root and has no extension: "Game/Prefabs/Room" names
    // Room.json in that folder.
    std::shared_ptr<const Template> Load(const std::string& path) {
        return engine.GetResources().Load<Template>(path);
    }

    Engine engine{EngineSettings{.DataFolder = fs::temp_directory_path() / "roomhop-template-test",
                                 .AssetRoots = {ROOMHOP_TEST_DATA_DIR "/templates"}}};
    // Must stay declared after engine: members are initialised in declaration order, and this
    // reference is taken from it.
    Scene& scene = engine.GetScene();
};

TEST_F(TemplateTest, LoadsPrototypeWithNestedTemplateAndOverrides) {
    LogCapture log;
    auto room = Load("Game/Prefabs/Room");
    ASSERT_TRUE(room);
    // front() is evaluated only when the check fails, so the message never reads from an empty
    // list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    const SceneObject& root = room->GetRoot();
    // A prototype stays outside any scene, which is also why its Doors must not show up in
    // g_created at the end.
    EXPECT_EQ(root.GetScene(), nullptr);
    EXPECT_EQ(root.GetName(), "Room");

    const Door* door = root.GetComponent<Door>();
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->Width, 3);
    // Hinge is a Ref to a Transform, Other to a SceneObject and Light to a Lamp, so these three
    // checks cover a reference resolving to an object and to two kinds of component on it.
    // Comparing addresses proves the target is in this very tree, not in an equal one elsewhere.
    EXPECT_EQ(door->Hinge.Get(), &root.FindChild("Place")->GetTransform());
    EXPECT_EQ(door->Other.Get(), root.FindChild("Roof"));
    EXPECT_EQ(door->Light.Get(), root.FindChild("Roof")->GetComponent<Lamp>());
    ASSERT_EQ(door->Keys.size(), 2u);
    // These references sit inside structs in a list, so the loader has to resolve them at depth,
    // not just in a component's direct fields. One points back at the root that holds the Door.
    EXPECT_EQ(door->Keys[0].Where.Get(), &root);
    EXPECT_EQ(door->Keys[1].Where.Get(), root.FindChild("Place/Enemy"));
    ASSERT_TRUE(door->Note);
    EXPECT_EQ(door->Note->Text, "a note\n");

    const SceneObject* roof = root.FindChild("Roof");
    EXPECT_FALSE(roof->IsActiveSelf());
    EXPECT_EQ(roof->GetLayer(), 5);
    EXPECT_EQ(roof->GetTag(), "Top");
    // Angles are compared with a tolerance because converting to a rotation and back can lose the
    // last digits.
    EXPECT_NEAR(roof->GetTransform().GetLocalEulerAngles().z, 90, 1e-3);
    EXPECT_FALSE(roof->GetComponent<Lamp>()->IsEnabled());
    EXPECT_NEAR(roof->GetComponent<Lamp>()->Tint.G, 128 / 255.0f, 1e-6);

    // The nested copy: placement from the outer node, internal references inside the copy,
    // overrides applied to the copy only.
    const SceneObject* enemy = root.FindChild("Place/Enemy");
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->GetTransform().GetLocalPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(enemy->GetComponent<Lamp>()->Brightness, 4);
    EXPECT_EQ(enemy->GetComponent<Door>()->Kind, DoorKind::Iron);
    EXPECT_EQ(enemy->GetComponent<Door>()->Hinge.Get(), &enemy->FindChild("Body")->GetTransform());
    EXPECT_EQ(enemy->GetComponent<Door>()->Other.Get(), roof);  // "set" paths are from the outer root
    EXPECT_EQ(enemy->FindChild("Body")->GetTransform().GetLocalScale(), glm::vec3(2));

    // Unit is loaded on its own after Room. Brightness is 1 here and 4 on the enemy in Room, and
    // Other points at Unit's own Body rather than at the roof, so the overrides did not leak into
    // the cached Unit.
    auto unit = Load("Game/Prefabs/Unit");
    EXPECT_EQ(unit->GetRoot().GetComponent<Lamp>()->Brightness, 1);
    EXPECT_EQ(unit->GetRoot().GetComponent<Door>()->Other.Get(), unit->GetRoot().FindChild("Body"));
    EXPECT_TRUE(g_created.empty());  // prototypes never run hooks
}

TEST_F(TemplateTest, SecondLoadReturnsTheCachedPrototype) {
    auto a = Load("Game/Prefabs/Room");
    auto b = Load("Game/Prefabs/Room");
    // Without this, two failed loads would compare equal as null and the test would pass.
    ASSERT_TRUE(a);
    EXPECT_EQ(a.get(), b.get());
}

TEST_F(TemplateTest, InstanceRemapsInternalReferencesAndLeavesPrototypeAlone) {
    auto room = Load("Game/Prefabs/Room");
    SceneObject& copy = Instantiate(scene, *room);
    EXPECT_EQ(copy.GetScene(), &scene);
    Door* door = copy.GetComponent<Door>();
    ASSERT_NE(door, nullptr);
    // Each target is looked up from copy, so a reference still pointing into the prototype fails
    // here even though the object there has the same name.
    EXPECT_EQ(door->Hinge.Get(), &copy.FindChild("Place")->GetTransform());
    EXPECT_EQ(door->Other.Get(), copy.FindChild("Roof"));
    EXPECT_EQ(door->Light.Get(), copy.FindChild("Roof")->GetComponent<Lamp>());
    EXPECT_EQ(door->Keys[1].Where.Get(), copy.FindChild("Place/Enemy"));
    EXPECT_EQ(door->Note, room->GetRoot().GetComponent<Door>()->Note);  // assets are shared
    EXPECT_EQ(copy.FindChild("Place/Enemy")->GetComponent<Door>()->Other.Get(), copy.FindChild("Roof"));
    // Hooks ran after the whole tree was attached; the inactive roof holds no Door.
    EXPECT_EQ(g_created, (std::vector<std::string>{"Room attached", "Room/Place/Enemy attached"}));

    // The copy is changed first and the prototype read afterwards: Width must still be 3 there and
    // "Place" still found, so neither field values nor nodes are shared between them.
    door->Width = 9;
    copy.FindChild("Place")->SetName("Moved");
    EXPECT_EQ(room->GetRoot().GetComponent<Door>()->Width, 3);
    EXPECT_NE(room->GetRoot().FindChild("Place"), nullptr);
}

TEST_F(TemplateTest, CopyOfLiveObjectKeepsOutsideReferencesAndDropsUnregisteredComponents) {
    SceneObject& outside = scene.CreateObject("Outside");
    SceneObject& original = Instantiate(scene, *Load("Game/Prefabs/Room"));
    Door* door = original.GetComponent<Door>();
    // Points out of the subtree about to be copied. Nothing in the copy corresponds to it, so the
    // copy has to keep the same target, while Hinge, which points inside, has to move to the
    // copy's own Place.
    door->Other = &outside;
    door->Secret = 7;
    original.AddComponent<Stray>();

    // Starts after the first Instantiate, so the single error counted below belongs to the copy of
    // the live object alone.
    LogCapture log;
    // Given a component, Instantiate copies the whole object that owns it and returns the matching
    // component of the copy.
    Door* copiedDoor = Instantiate(scene, *door);
    ASSERT_NE(copiedDoor, nullptr);
    SceneObject& copy = copiedDoor->GetSceneObject();
    EXPECT_NE(&copy, &original);
    EXPECT_EQ(copiedDoor->Other.Get(), &outside);
    EXPECT_EQ(copiedDoor->Hinge.Get(), &copy.FindChild("Place")->GetTransform());
    EXPECT_EQ(copiedDoor->Width, 3);
    EXPECT_EQ(copiedDoor->Secret, 0);  // only declared fields travel
    EXPECT_EQ(copy.GetComponent<Stray>(), nullptr);
    // Leaving out Stray is not silent: it costs one line, which names the object it sat on.
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Room"), std::string::npos);
}

TEST_F(TemplateTest, PlacementFollowsParentAndOverrides) {
    auto room = Load("Game/Prefabs/Room");
    SceneObject& parent = scene.CreateObject("Parent");
    // An offset and a scale together make local and world values differ on both counts, so a
    // mix-up of the two spaces shows in the numbers below.
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetLocalScale(glm::vec3(2));
    const SceneObject& place = *room->GetRoot().FindChild("Place");  // local (0, -0.9, 0)

    // The source is a child inside the prototype, not its root: any node can be copied by itself,
    // and the result then has no parent.
    SceneObject& atRoot = Instantiate(scene, place);
    EXPECT_EQ(atRoot.GetParent(), nullptr);
    EXPECT_NEAR(atRoot.GetTransform().GetPosition().y, -0.9f, 1e-5);

    SceneObject& local = Instantiate(scene, place, Placement::Under(parent));
    EXPECT_EQ(local.GetParent(), &parent);
    EXPECT_NEAR(local.GetTransform().GetLocalPosition().y, -0.9f, 1e-5);
    // The local offset is kept and the parent's scale applies to it: 0 + 2 * -0.9 = -1.8.
    EXPECT_NEAR(local.GetTransform().GetPosition().y, -1.8f, 1e-5);

    // With the flag set the world placement is kept instead. The source stands at (0, -0.9, 0)
    // with scale 1, so under this parent its local position has to become (-5, -0.45, 0) and its
    // local scale 0.5.
    SceneObject& world = Instantiate(scene, atRoot, Placement::Under(parent, true));
    EXPECT_NEAR(world.GetTransform().GetPosition().x, 0, 1e-5);
    EXPECT_NEAR(world.GetTransform().GetPosition().y, -0.9f, 1e-5);
    EXPECT_NEAR(world.GetTransform().GetLossyScale().x, 1, 1e-5);

    const glm::quat turn = Transform::EulerToQuat({0, 0, 45});
    // At takes a world position even when a parent is given: the local position has to work out as
    // ((3 - 10) / 2, 4 / 2, 0) = (-3.5, 2, 0) for the object to stand at (3, 4, 0).
    SceneObject& set = Instantiate(scene, place, Placement::At({3, 4, 0}, turn, &parent));
    EXPECT_NEAR(glm::distance(set.GetTransform().GetPosition(), glm::vec3(3, 4, 0)), 0, 1e-5);
    EXPECT_NEAR(set.GetTransform().GetEulerAngles().z, 45, 1e-3);
}

TEST_F(TemplateTest, DumpRoundTrips) {
    SceneObject& live = Instantiate(scene, *Load("Game/Prefabs/Room"));
    // Values changed after instantiation must appear in the dump, which proves that the writer
    // reads the live tree and not the template it came from.
    live.GetComponent<Door>()->Width = 5;
    live.FindChild("Place")->GetTransform().SetLocalEulerAngles({0, 180, 0});
    TemplateWriter writer(engine.GetRegistry(), &engine.GetResources());
    const Json first = writer.WriteTemplate(live);
    // An asset is written as its path, not its content. The reference on the next line is relative
    // to the written root, hence "Roof" and not "Room/Roof".
    EXPECT_EQ(first["components"][0]["Note"], (Json{{"asset", "Texts/Note"}}));
    EXPECT_EQ(first["components"][0]["Light"], (Json{{"ref", "Roof"}}));

    LogCapture log;
    auto reloaded = Template::FromJson(first, "dump", "Room", engine.GetResources());
    ASSERT_TRUE(reloaded);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    // The second dump is taken from a copy of the reloaded template, so a value lost in writing,
    // loading or copying makes the two dumps differ.
    SceneObject& again = Instantiate(scene, *reloaded);
    const Json second = writer.WriteTemplate(again);
    EXPECT_EQ(first, second) << first.dump(2) << "\n----\n" << second.dump(2);
    EXPECT_EQ(again.GetComponent<Door>()->Keys[1].Where.Get(), again.FindChild("Place/Enemy"));
    EXPECT_EQ(again.GetComponent<Door>()->Width, 5);

    // A reference that leaves the written subtree cannot be expressed in it.
    const Json place = writer.WriteTemplate(*again.FindChild("Place"));
    // With Place as the written root, the enemy's Other still targets Roof, a sibling of Place, so
    // no path from that root reaches it and null is written.
    EXPECT_TRUE(place["children"][0]["components"][1]["Other"].is_null());
}

// "type" and "enabled" belong to the component entry: a field of that name would overwrite the
// type name when written (an Image came back as the unknown type "Simple").
TEST_F(TemplateTest, EngineComponentsWriteBackAsTheirOwnType) {
    const ComponentRegistry& registry = engine.GetRegistry();
    // Goes through every registered type, the engine's own included, so a component registered
    // later is covered without touching this test.
    for (const std::string& name : registry.GetNames())
        for (const FieldEntry& f : registry.Find(name)->GetFields())
            EXPECT_TRUE(f.Name != "type" && f.Name != "enabled") << name << " declares " << f.Name;

    LogCapture log;
    // Filled and 0.5 have to survive load, write and load again. The field is called imageType,
    // which leaves "type" free for the component's name. 0.5 is exact in binary, so the last check
    // needs no tolerance.
    const Json bar = Json::parse(R"({"name": "Bar", "components": [
        {"type": "RectTransform"}, {"type": "Image", "imageType": "Filled", "fillAmount": 0.5}]})");
    auto first = Template::FromJson(bar, "bar", "Bar", engine.GetResources());
    ASSERT_TRUE(first);
    TemplateWriter writer(registry, &engine.GetResources());
    const Json written = writer.WriteTemplate(first->GetRoot());
    auto again = Template::FromJson(written, "written", "Bar", engine.GetResources());
    ASSERT_TRUE(again);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front() << "\n" << written.dump(2);
    const Image* image = again->GetRoot().GetComponent<Image>();
    ASSERT_NE(image, nullptr) << written.dump(2);
    EXPECT_EQ(image->GetType(), Image::Type::Filled);
    EXPECT_EQ(image->GetFillAmount(), 0.5f);
}

TEST_F(TemplateTest, SceneStateListsActiveObjectsWithWorldPositionsAndFields) {
    SceneObject& live = Instantiate(scene, *Load("Game/Prefabs/Room"), Placement::At({2, 0, 0}));
    // Scene state writes references as full paths from the scene's top, "Room/Place/Enemy/Body",
    // unlike a template, where they are relative to the written root.
    live.GetComponent<Door>()->Other = live.FindChild("Place/Enemy/Body");
    const Json state = TemplateWriter(engine.GetRegistry(), &engine.GetResources()).WriteSceneState(scene);
    std::vector<std::string> paths;
    for (const Json& o : state)
        paths.push_back(o["path"]);
    // Parents come before their children. Roof is missing because the fixture makes it inactive.
    EXPECT_EQ(paths,
              (std::vector<std::string>{"Room", "Room/Place", "Room/Place/Enemy", "Room/Place/Enemy/Body"}));
    // World position of Place: the instance's (2, 0, 0) plus the local (0, -0.9, 0).
    EXPECT_EQ(state[1]["position"], Json::array({2.0f, -0.9f, 0.0f}));
    const Json& door = state[0]["components"][0];
    EXPECT_EQ(door["type"], "Door");
    EXPECT_EQ(door["Width"], 3);
    // Enums are written by the name listed in EnumNames, not by number.
    EXPECT_EQ(door["Kind"], "Wooden");
    EXPECT_EQ(door["Other"], (Json{{"ref", "Room/Place/Enemy/Body"}}));
}

// A node's own settings load, write back (defaults left out, the name always) and copy alike.
TEST_F(TemplateTest, NodeSettingsLoadWriteAndCopyAlike) {
    // Uses the short forms: two numbers for a position leave z at 0, and a single number for scale
    // applies to all three axes. The second child has no name, so it gets the default
    // "SceneObject", which is then written out.
    const Json hut = Json::parse(R"({"name": "Hut", "position": [1, 2], "rotation": [0, 0, 90], "scale": 2,
        "active": false, "layer": 5, "tag": "Shelter", "children": [{"name": "Plain"}, {"scale": [1, 3, 1]}]})");
    LogCapture log;
    auto t = Template::FromJson(hut, "hut", "Hut", engine.GetResources());
    ASSERT_TRUE(t);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
    const SceneObject& root = t->GetRoot();
    const Transform& placed = root.GetTransform();
    EXPECT_EQ(placed.GetLocalPosition(), glm::vec3(1, 2, 0));
    EXPECT_NEAR(placed.GetLocalEulerAngles().z, 90, 1e-3);
    EXPECT_EQ(placed.GetLocalScale(), glm::vec3(2));
    EXPECT_FALSE(root.IsActiveSelf());
    EXPECT_EQ(root.GetLayer(), 5);
    EXPECT_EQ(root.GetTag(), "Shelter");

    TemplateWriter writer(engine.GetRegistry(), &engine.GetResources());
    const Json written = writer.WriteTemplate(root);
    ASSERT_EQ(written["rotation"].size(), 3u);
    EXPECT_NEAR(written["rotation"][2].get<float>(), 90, 1e-3);
    Json expected = Json::parse(R"({"name": "Hut", "position": [1.0, 2.0, 0.0], "rotation": null,
        "scale": [2.0, 2.0, 2.0], "active": false, "layer": 5, "tag": "Shelter",
        "children": [{"name": "Plain"}, {"name": "SceneObject", "scale": [1.0, 3.0, 1.0]}]})");
    // The null above only fixes where "rotation" stands among the keys. The written angles are put
    // in its place because the trip through a rotation may not give exactly 90, and the comparison
    // below is of text.
    expected["rotation"] = written["rotation"];
    EXPECT_EQ(written.dump(), expected.dump());  // key order included

    // Uses the copier directly, without a scene. The rotation must match exactly here, since a
    // copy has no reason to pass through angles as the JSON does.
    const auto copy = TreeCopier(engine.GetRegistry()).Copy(root);
    EXPECT_EQ(copy->GetTransform().GetLocalRotation(), placed.GetLocalRotation());
    EXPECT_EQ(writer.WriteTemplate(*copy).dump(), expected.dump());
}

// A bad setting gives one line and keeps its default; the node's other settings still apply.
TEST_F(TemplateTest, BadNodeSettingsKeepTheirDefaults) {
    struct Case {
        const char* Json;
        const char* Line;     // how the one error line ends
        const char* Written;  // the root written back
    };
    // Most cases pair one bad setting with a good tag, to show that reading goes on after the
    // fault. For layer, 32 and -1 lie just outside the range, 2.0 is refused for being a fraction
    // type although its value is whole, and the tag case uses 31 to show that the upper bound is
    // accepted. A bad name falls back to "Room", the name passed to FromJson.
    const Case cases[] = {
        {R"({"position": "up", "tag": "Kept"})", "Room: position: expected 3 numbers, got \"up\"",
         R"({"name": "Room", "tag": "Kept"})"},
        {R"({"rotation": [1], "tag": "Kept"})", "Room: rotation: expected 3 numbers, got [1]",
         R"({"name": "Room", "tag": "Kept"})"},
        {R"({"scale": true, "tag": "Kept"})", "Room: scale: expected 3 numbers, got true",
         R"({"name": "Room", "tag": "Kept"})"},
        {R"({"active": 0, "tag": "Kept"})", "Room: active: expected true or false, got 0",
         R"({"name": "Room", "tag": "Kept"})"},
        {R"({"layer": 32, "tag": "Kept"})", "Room: layer: expected a layer 0..31, got 32",
         R"({"name": "Room", "tag": "Kept"})"},
        {R"({"layer": -1, "tag": "Kept"})", "Room: layer: expected a layer 0..31, got -1",
         R"({"name": "Room", "tag": "Kept"})"},
        {R"({"layer": 2.0, "tag": "Kept"})", "Room: layer: expected a layer 0..31, got 2.0",
         R"({"name": "Room", "tag": "Kept"})"},
        {R"({"tag": 7, "layer": 31})", "Room: tag: expected a string, got 7",
         R"({"name": "Room", "layer": 31})"},
        {R"({"name": 5, "tag": "Kept"})", "Room: name: expected a string, got 5",
         R"({"name": "Room", "tag": "Kept"})"},
    };
    for (const Case& c : cases) {
        // Adds the case's JSON to any failure in this round of the loop, as the checks alone don't
        // tell which case they belong to.
        SCOPED_TRACE(c.Json);
        LogCapture log;
        auto t = Template::FromJson(Json::parse(c.Json), "bad", "Room", engine.GetResources());
        ASSERT_TRUE(t);
        const auto errors = log.Errors();
        ASSERT_EQ(errors.size(), 1u);
        // "bad" is the source label given to FromJson. The line has to end with label, object
        // path, setting and reason, as in "bad: Room: layer: expected a layer 0..31, got 32";
        // whatever the log puts in front is left open.
        EXPECT_TRUE(errors[0].ends_with(std::string("bad: ") + c.Line)) << errors[0];
        TemplateWriter writer(engine.GetRegistry(), &engine.GetResources());
        EXPECT_EQ(writer.WriteTemplate(t->GetRoot()).dump(), Json::parse(c.Written).dump());
    }
}

// ---- bad templates: each fault gives one error line naming the file, the object path and the field ----

struct BadCase {
    // Serves as file name under Bad/ and as the test's name suffix, so it must be unique and hold
    // only characters that GoogleTest allows in names.
    const char* Name;
    // Not owned: the text must outlive the test run, which string literals and the namespace-level
    // kDeepChildren do.
    const char* Json;
    bool Loads;                       // whether a (partial) template still comes out
    std::vector<std::string> Expect;  // parts of the one error line
    const char* File = nullptr;       // the file the line names, when not the loaded one
};

// Test listings and failures name the case, not its bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.Name;
}

class BadTemplateTest : public TemplateTest, public ::testing::WithParamInterface<BadCase> {
protected:
    void SetUp() override {
        // Runs first because it registers the components the bad files use.
        TemplateTest::SetUp();
        // The process id keeps test processes running side by side from writing into, or deleting,
        // each other's folder.
        dir = fs::temp_directory_path() / ("roomhop-bad-" + std::to_string(::getpid()));
        fs::create_directories(dir / "Bad");
        // Added beside the fixture root, not instead of it: BadOverride nests Game/Prefabs/Unit
        // from there.
        engine.GetResources().AddRoot(dir);
        // Two files that name each other. LoopStart enters through Loop1, which loads Loop2, whose
        // node Back asks for Loop1 again while it is still loading; the cycle is therefore
        // reported in Loop2, not in the file the test loads.
        Write("Bad/Loop1", R"({"children": [{"name": "Next", "template": "Bad/Loop2"}]})");
        Write("Bad/Loop2", R"({"children": [{"name": "Back", "template": "Bad/Loop1"}]})");
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& path, const std::string& text) {
        std::ofstream(dir / (path + ".json")) << text;
    }
    fs::path dir;
};

TEST_P(BadTemplateTest, ReportsOnceAndNeverCrashes) {
    const BadCase& c = GetParam();
    Write(std::string("Bad/") + c.Name, c.Json);
    LogCapture log;
    auto t = Load(std::string("Bad/") + c.Name);
    EXPECT_EQ(static_cast<bool>(t), c.Loads);
    const auto errors = log.Errors();
    // Exactly one line: a fault inside a nested template must not be reported again by each
    // template that contains it.
    ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "no error" : errors[0] + " | " + errors.back());
    EXPECT_NE(errors[0].find(std::string(c.File ? c.File : c.Name) + ".json"), std::string::npos)
        << errors[0];
    for (const std::string& part : c.Expect)
        EXPECT_NE(errors[0].find(part), std::string::npos) << errors[0] << " lacks " << part;
    if (t) {
        SceneObject& copy = Instantiate(scene, *t);  // a partial template still instantiates
        if (Door* d = copy.GetComponentInChildren<Door>(true)) {
            // 1 is the default of Door::Width. A value of the wrong type ("wide") or under a
            // misspelled key ("Widht") must leave it untouched.
            EXPECT_EQ(d->Width, 1);
        }
    }
}

// Children nested 20,000 levels deep: refused before parsing, not walked.
const std::string kDeepChildren = [] {
    // Brackets are balanced, 20,001 objects each holding one array, so the text is well-formed
    // JSON and only its depth can be the reason for refusing it.
    std::string s = "{\"children\":[";
    for (int i = 0; i < 20000; ++i)
        s += "{\"children\":[";
    for (int i = 0; i < 20000; ++i)
        s += "]}";
    return s + "]}";
}();

// The first three cases give no template at all, as there is no usable root object. In the others
// only the faulty part is dropped and the root still loads. The expected parts are an object path
// such as "R/A", the field or key, and often the offending value, so a line that names the wrong
// node fails too.
INSTANTIATE_TEST_SUITE_P(
    Faults, BadTemplateTest,
    ::testing::Values(
        BadCase{"Malformed", R"({"name": "X", "children": [)", false, {"malformed JSON"}},
        BadCase{"DeepChildren", kDeepChildren.c_str(), false, {"nested deeper than 256 levels"}},
        BadCase{"NotAnObject", R"([1, 2])", false, {"NotAnObject", "object"}},
        BadCase{"UnknownType",
                R"({"name": "R", "children": [{"name": "A", "components": [{"type": "Nope"}]}]})",
                true,
                {"R/A", "components[0]", "Nope"}},
        BadCase{"WrongType",
                R"({"name": "R", "components": [{"type": "Door", "Width": "wide"}]})",
                true,
                {": R:", "Door.Width", "integer"}},
        BadCase{"UnknownField",
                R"({"name": "R", "components": [{"type": "Door", "Widht": 2}]})",
                true,
                {"Door.Widht", "unknown field"}},
        BadCase{"BadConstant",
                R"({"name": "R", "components": [{"type": "Door", "Kind": "Glass"}]})",
                true,
                {"Door.Kind", "Glass"}},
        BadCase{
            "Dangling",
            R"({"name": "R", "children": [{"name": "A", "components": [{"type": "Door", "Hinge": {"ref": "Gone"}}]}]})",
            true,
            {"R/A", "Door.Hinge", "Gone"}},
        BadCase{
            "WrongComponent",
            R"({"name": "R", "components": [{"type": "Door", "Light": {"ref": "", "component": "Door"}}]})",
            true,
            {"Door.Light"}},
        BadCase{"BadListItem",
                R"({"name": "R", "components": [{"type": "Door", "Keys": [{"Label": "a"}, {"Label": 3}]}]})",
                true,
                {"Door.Keys", "[1]", "Label"}},
        BadCase{"MissingAsset",
                R"({"name": "R", "components": [{"type": "Door", "Note": {"asset": "Texts/None"}}]})",
                true,
                {"Door.Note", "Texts/None"}},
        BadCase{"UnsafeAsset",
                R"({"name": "R", "components": [{"type": "Door", "Note": {"asset": "../secret"}}]})",
                true,
                {"Door.Note", "unsafe"}},
        BadCase{"BadPosition",
                R"({"name": "R", "children": [{"name": "A", "position": "up"}]})",
                true,
                {"R/A", "position"}},
        BadCase{"BadLayer", R"({"name": "R", "layer": 40})", true, {"R", "layer"}},
        BadCase{"UnknownKey",
                R"({"name": "R", "children": [{"name": "A", "colour": 1}]})",
                true,
                {"R/A", "colour"}},
        BadCase{"MissingNested",
                R"({"name": "R", "children": [{"name": "A", "template": "Bad/Nothing"}]})",
                true,
                {"R/A", "template", "Bad/Nothing"}},
        BadCase{"UnsafeNested",
                R"({"name": "R", "children": [{"name": "A", "template": "/etc/passwd"}]})",
                true,
                {"R/A", "template", "unsafe"}},
        BadCase{"SelfNested",
                R"({"name": "R", "children": [{"name": "A", "template": "Bad/SelfNested"}]})",
                true,
                {"R/A", "template", "cycle"}},
        BadCase{"LoopStart",
                R"({"name": "R", "children": [{"name": "A", "template": "Bad/Loop1"}]})",
                true,
                {"Loop2/Back", "template", "cycle"},
                "Loop2"},
        BadCase{"BadOverride",
                R"({"name": "R", "children": [{"name": "A", "template": "Game/Prefabs/Unit",
                "set": {"Lamp": {"Brightness": "high"}}}]})",
                true,
                {"R/A", "Lamp.Brightness"}},
        BadCase{
            "OverrideMissing", R"({"name": "R", "set": {"Door": {"Width": 2}}})", true, {"R", "set.Door"}}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

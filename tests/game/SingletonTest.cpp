/*
 * Exercises the two singleton bases, Manager and SingletonMono, through small probe components
 * that count their own callbacks. The fixture builds an engine with an empty asset folder, and
 * tests write templates there when they want an instance made from one. Instance() is then
 * followed through its ways of getting an object: finding an active one, loading a template, or
 * making a plain object. Other tests cover later copies, scene unloads, quitting and a change of
 * engine.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "game/core/Controllers.h"
#include "game/core/Manager.h"
#include "game/core/SingletonMono.h"
#include "tests/game/ProfileTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;

namespace {

// The engine creates the probes, so tests count through globals. They outlive an engine, and the
// fixture's constructor sets them to zero for each test.
int g_managerAwakens = 0;
int g_monoAwakens = 0;
int g_probeCreates = 0;

// Label is a declared field, so a template can set it. Its value tells an instance made from a
// template from one made with the default.
class ProbeManager : public Manager<ProbeManager> {
public:
    static constexpr std::string_view TypeName = "ProbeManager";
    static void DeclareFields(engine::FieldTable<ProbeManager>& f) { f.Field("Label", &ProbeManager::Label); }
    std::string Label = "default";

protected:
    void OnAwaken() override { ++g_managerAwakens; }
};

class ProbeMono : public SingletonMono<ProbeMono> {
public:
    static constexpr std::string_view TypeName = "ProbeMono";

protected:
    void OnAwaken() override {
        // This override replaces the base's step, so the base has to be called for the singleton's
        // own handling to happen before the count.
        SingletonMono::OnAwaken();
        ++g_monoAwakens;
    }
};

// Counts creations, to see that siblings of a singleton are not skipped.
class CreateProbe : public engine::Component {
protected:
    void OnCreate() override { ++g_probeCreates; }
};

class SingletonTest : public ::testing::Test {
protected:
    SingletonTest() {
        g_managerAwakens = g_monoAwakens = g_probeCreates = 0;
        MakeEngine();
    }
    void MakeEngine() {
        // The old engine is destroyed before the new one is built. Assigning over it instead would
        // construct the new one while the old was still alive.
        engine.reset();
        engine::EngineSettings settings;
        settings.DataFolder = data.Path();
        settings.AssetRoots = {assets.Path()};
        engine = std::make_unique<engine::Engine>(settings);
        // Each engine has its own registry, so the probes are registered again here. The names are
        // the ones the tests' templates use as "type".
        engine->GetRegistry().Register<ProbeManager>("ProbeManager");
        engine->GetRegistry().Register<ProbeMono>("ProbeMono");
        engine->GetRegistry().Register<CreateProbe>("CreateProbe");
    }
    // The path is the resource path without its extension, as passed to Load; the extension is
    // added here.
    void Asset(const std::string& path, const std::string& json) {
        WriteFile(assets.Path() / (path + ".json"), json);
    }
    engine::Scene& Scene() { return engine->GetScene(); }

    TempDataFolder data;
    TempDataFolder assets;
    // Last of the three, so it is destroyed before the two folders it works on.
    std::unique_ptr<engine::Engine> engine;
};

TEST_F(SingletonTest, WithoutTemplateMakesOneObjectNamedAfterTheTypeAndKeepsIt) {
    ProbeManager* first = ProbeManager::Instance();
    ProbeManager* second = ProbeManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second) << "two reads in one frame, one instance";
    EXPECT_EQ(g_managerAwakens, 1);
    EXPECT_EQ(first->GetSceneObject().GetName(), "ProbeManager");
    EXPECT_EQ(first->Label, "default");
    EXPECT_TRUE(ProbeManager::IsExist());

    // The Ref turns false once its object is gone, so it can be tested after the unload where a
    // raw pointer could not.
    engine::Ref<ProbeManager> kept(first);
    Scene().CreateObject("Level");
    Scene().UnloadAll();
    EXPECT_TRUE(kept) << "kept across scene loads";
    EXPECT_EQ(ProbeManager::Instance(), first);
    // "Level" is gone and the manager's object is the one root left.
    EXPECT_EQ(Scene().GetRoots().size(), 1u);
}

// The bases look in different folders: Manager under Game/Prefabs/Singleton, SingletonMono under
// Singleton, both for the type's name followed by "Prefab". The object takes the template's name
// rather than the type's.
TEST_F(SingletonTest, TemplatesAtEachBasesPath) {
    Asset("Game/Prefabs/Singleton/ProbeManagerPrefab",
          R"({"components": [{"type": "ProbeManager", "Label": "from template"}]})");
    Asset("Singleton/ProbeMonoPrefab", R"({"components": [{"type": "ProbeMono"}]})");
    ProbeManager* manager = ProbeManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->Label, "from template");
    EXPECT_EQ(manager->GetSceneObject().GetName(), "ProbeManagerPrefab");
    ProbeMono* mono = ProbeMono::Instance();
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->GetSceneObject().GetName(), "ProbeMonoPrefab");
    EXPECT_EQ(g_managerAwakens, 1);
    EXPECT_EQ(g_monoAwakens, 1);
}

TEST_F(SingletonTest, FindsAnActiveOneInTheScene) {
    // The inactive one is added first, so a search that ignored activity would meet it before the
    // placed one.
    auto& inactive = Scene().CreateObject("Off");
    inactive.SetActive(false);
    inactive.AddComponent<ProbeManager>();
    auto& placed = Scene().CreateObject("Placed").AddComponent<ProbeManager>();
    EXPECT_EQ(ProbeManager::Instance(), &placed);
    EXPECT_EQ(g_managerAwakens, 1);
}

TEST_F(SingletonTest, ASceneCopyMadeLaterDestroysItsWholeObject) {
    ProbeManager* registered = ProbeManager::Instance();
    // Three probes are in this template: beside the duplicate manager, on its child, and on the
    // separate Floor. Only Floor's may be created, which makes the count 1.
    Asset("Level", R"({"children": [
        {"name": "Services", "components": [{"type": "ProbeManager"}, {"type": "CreateProbe"}],
         "children": [{"name": "Inner", "components": [{"type": "CreateProbe"}]}]},
        {"name": "Floor", "components": [{"type": "CreateProbe"}]}]})");
    const auto level = engine->GetResources().Load<engine::Template>("Level");
    ASSERT_TRUE(level);
    engine::SceneObject& copy = engine::Instantiate(Scene(), *level);
    engine::SceneObject* services = copy.FindChild("Services");
    ASSERT_NE(services, nullptr);
    // Taken before the frame runs, as destruction waits for the end of the frame and the raw
    // pointer must not be used after it.
    engine::Ref<engine::SceneObject> duplicate(services);
    EXPECT_FALSE(services->IsActiveInHierarchy()) << "nothing of the copy runs";
    EXPECT_EQ(g_probeCreates, 1) << "only the sibling outside the copy's object is created";
    EXPECT_EQ(g_managerAwakens, 1);
    EXPECT_EQ(ProbeManager::Instance(), registered);
    engine->Frame(1.0f / 60);
    EXPECT_FALSE(duplicate) << "the duplicate's object is gone by the end of the frame";
    EXPECT_NE(copy.FindChild("Floor"), nullptr);
    EXPECT_EQ(ProbeManager::Instance(), registered);
}

TEST_F(SingletonTest, AMonoUnderAParentMovesToTheRootsWithoutSkippingSiblings) {
    // The moved object is the first child. Once it leaves, A slides into its index, so a plain
    // walk by index would go on to B and miss A; the count of 2 rules that out.
    Asset("Level", R"({"children": [
        {"name": "Time", "components": [{"type": "ProbeMono"}]},
        {"name": "A", "components": [{"type": "CreateProbe"}]},
        {"name": "B", "components": [{"type": "CreateProbe"}]}]})");
    engine::SceneObject& copy =
        engine::Instantiate(Scene(), *engine->GetResources().Load<engine::Template>("Level"));
    ProbeMono* mono = ProbeMono::Instance();
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(mono->GetSceneObject().GetParent(), nullptr);
    EXPECT_EQ(g_probeCreates, 2) << "every sibling of the moved object is created";
    engine::Ref<ProbeMono> kept(mono);
    (void)copy;
    Scene().UnloadAll();
    EXPECT_TRUE(kept);
}

TEST_F(SingletonTest, AfterQuitNothingIsFoundOrMade) {
    ProbeManager* manager = ProbeManager::Instance();
    ProbeMono* mono = ProbeMono::Instance();
    ASSERT_TRUE(manager && mono);
    // One ordinary frame runs before the quit, so the singletons are in normal use when it comes.
    engine->Frame(1.0f / 60);
    engine->NotifyAppQuit();
    EXPECT_EQ(ProbeManager::Instance(), nullptr);
    EXPECT_EQ(ProbeMono::Instance(), nullptr);
    // Counted before the manager is destroyed. An instance made again by the next call would bring
    // the number back up and fail the last check.
    const size_t roots = Scene().GetRoots().size();
    Scene().DestroyImmediate(manager->GetSceneObject());
    EXPECT_EQ(ProbeManager::Instance(), nullptr);
    EXPECT_EQ(Scene().GetRoots().size(), roots - 1) << "nothing created after quitting";
}

TEST_F(SingletonTest, AFreshEngineGetsFreshSingletons) {
    ASSERT_NE(ProbeManager::Instance(), nullptr);
    engine->Frame(1.0f / 60);
    engine->NotifyAppQuit();
    ASSERT_EQ(ProbeManager::Instance(), nullptr);

    // If something were remembered by the engine's address alone, the new engine could be taken
    // for the one that quit.
    MakeEngine();  // often at the old one's address
    ProbeManager* fresh = ProbeManager::Instance();
    ASSERT_NE(fresh, nullptr) << "the old engine's quitting does not carry over";
    EXPECT_EQ(&fresh->GetEngine(), engine.get());
    // One awakening for each engine: MakeEngine does not reset the counters, only the fixture's
    // constructor does.
    EXPECT_EQ(g_managerAwakens, 2);
    EXPECT_EQ(ProbeManager::Instance(), fresh);
}

TEST_F(SingletonTest, NoEngineNoInstance) {
    // With no engine alive there is no scene to search or create in, so both calls must answer
    // without one.
    engine.reset();
    EXPECT_EQ(ProbeManager::Instance(), nullptr);
    EXPECT_FALSE(ProbeManager::IsExist());
}

TEST_F(SingletonTest, ControllersMakeThePushControllerObjectKeptAcrossLoads) {
    Controllers controllers(Scene());
    LocalPushNotificationsController* push = controllers.GetPushController();
    ASSERT_NE(push, nullptr);
    // The asset folder is empty here, so the object is named after the type, as with the manager
    // made without a template.
    EXPECT_EQ(push->GetSceneObject().GetName(), "LocalPushNotificationsController");
    Scene().UnloadAll();
    EXPECT_NE(controllers.GetPushController(), nullptr);
    controllers.Initialize();  // both steps do nothing in this game
    controllers.LateInitialize();
}

}  // namespace

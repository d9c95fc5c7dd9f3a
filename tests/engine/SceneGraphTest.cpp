/*
 * Checks how a scene keeps its tree of objects and components: lookups, weak handles, destruction,
 * unloading, and which components the frame phases reach. Each test gets its own engine, builds
 * objects through that engine's scene, and looks at the result at once or after calls to
 * engine.Frame. The timing matters because DestroyImmediate takes effect inside the call, while
 * Destroy waits for a frame to end. Small component classes record their calls in counters or
 * lists, so both the hooks reached and their order can be compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class Marker : public Component {
public:
    int Value = 0;
};
class Other : public Component {};

class SelfDestroyer : public Component {
protected:
    void OnFrame() override { GetScene()->Destroy(GetSceneObject()); }
};

// Grows the scene while the walk is running. Each call adds one object with a Marker, so the
// number of Markers found must equal Frames.
class Spawner : public Component {
public:
    int Frames = 0;

protected:
    void OnFrame() override {
        ++Frames;
        GetScene()->CreateObject("spawned").AddComponent<Marker>();
    }
};

class SceneGraphTest : public ::testing::Test {
protected:
    Engine engine;
    Scene& scene = engine.GetScene();
};

TEST_F(SceneGraphTest, ComponentLookupsOnObjectChildrenAndParents) {
    auto& root = scene.CreateObject("R");
    auto& mid = scene.CreateObject("M", &root);
    auto& leaf = scene.CreateObject("L", &mid);
    leaf.AddComponent<Marker>().Value = 3;
    root.AddComponent<Other>();
    EXPECT_EQ(root.GetComponentInChildren<Marker>()->Value, 3);
    EXPECT_NE(leaf.GetComponentInParent<Other>(), nullptr);
    // Only mid is switched off. Leaf keeps its own flag but counts as inactive through its parent,
    // so the plain lookup misses its Marker and the lookup given true still finds it.
    mid.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_NE(root.GetComponentInChildren<Marker>(true), nullptr);
    EXPECT_EQ(root.GetComponentsInChildren<Marker>(true).size(), 1u);
    EXPECT_FALSE(leaf.IsActiveInHierarchy());
    EXPECT_TRUE(leaf.IsActiveSelf());
}

TEST_F(SceneGraphTest, SearchesAreDeterministicAndSkipInactive) {
    auto& a = scene.CreateObject("A");
    auto& b = scene.CreateObject("B");
    auto& a1 = scene.CreateObject("A1", &a);
    a1.AddComponent<Marker>().Value = 1;
    b.AddComponent<Marker>().Value = 2;
    a1.SetTag("Enemy");
    b.SetTag("Enemy");
    EXPECT_EQ(scene.FindFirstActive<Marker>()->Value, 1);
    ASSERT_EQ(scene.FindAllWithTag("Enemy").size(), 2u);
    // A1 was created after B yet comes first, because the search goes down through root A before
    // it moves on to root B.
    EXPECT_EQ(scene.FindAllWithTag("Enemy")[0], &a1);
    // Switching off A hides A1 with it, which leaves B's Marker with value 2 as the one active
    // match. Lookup by path ignores the active state, so A/A1 is still found.
    a.SetActive(false);
    EXPECT_EQ(scene.FindFirstActive<Marker>()->Value, 2);
    EXPECT_EQ(scene.FindAll<Marker>().size(), 1u);
    EXPECT_EQ(scene.FindAll<Marker>(true).size(), 2u);
    EXPECT_EQ(scene.FindWithTag("Enemy"), &b);
    EXPECT_EQ(scene.FindByPath("A/A1"), &a1);
    EXPECT_EQ(a1.GetPath(), "A/A1");
}

TEST_F(SceneGraphTest, WeakHandlesOutliveObjectsAndSlotsAreReused) {
    const size_t before = Object::LiveCount();
    Ref<SceneObject> ref(&scene.CreateObject("gone"));
    Ref<Component> comp(&ref->AddComponent<Marker>());
    scene.DestroyImmediate(*ref);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    EXPECT_EQ(ref.Get(), nullptr);
    // The freed slot is reused by the next object; the old handle must still test false.
    auto& fresh = scene.CreateObject("fresh");
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<SceneObject>(&fresh));
    // The destroyed object, its transform and its Marker must all have left the count before fresh
    // adds its two. One of them left alive would make the difference 3.
    EXPECT_EQ(Object::LiveCount(), before + 2);  // the object and its transform
}

TEST_F(SceneGraphTest, DestroyingAComponentKeepsItsObject) {
    auto& o = scene.CreateObject("o");
    Ref<Marker> m(&o.AddComponent<Marker>());
    scene.Destroy(*m);
    EXPECT_TRUE(m);
    engine.Frame(0.016f);
    EXPECT_FALSE(m);
    EXPECT_EQ(o.GetComponent<Marker>(), nullptr);
    LogCapture log;
    scene.DestroyImmediate(o.GetTransform());
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(SceneGraphTest, ChangesDuringTheFrameWalkAreSafe) {
    auto& s = scene.CreateObject("spawner").AddComponent<Spawner>();
    for (int i = 0; i < 3; ++i)
        scene.CreateObject("d").AddComponent<SelfDestroyer>();
    engine.Frame(0.016f);  // first frames
    engine.Frame(0.016f);
    EXPECT_EQ(s.Frames, 2);
    EXPECT_EQ(scene.FindAll<SelfDestroyer>().size(), 0u);
    // The Spawner ran in two frames and made one Marker in each. The destroyers queued themselves
    // in the first frame and were gone at its end.
    EXPECT_EQ(scene.FindAll<Marker>().size(), 2u);
}

// The phases walk the running components only: one an earlier component destroys or turns off
// within the walk is not reached, a hidden object's is never reached, and one turned on again
// runs from the next phase on, each in the list's order.
TEST_F(SceneGraphTest, ThePhasesReachOnlyRunningComponentsInOrder) {
    struct Tally : Component {
        std::vector<std::string>* Seen = nullptr;
        void OnFrame() override { Seen->push_back(GetSceneObject().GetName()); }
    };
    struct Meddler : Component {
        Component* Kill = nullptr;
        Component* Pause = nullptr;
        void OnFrame() override {
            // The exchange clears the pointer before the call is made, so each target is hit once
            // and a later frame does not touch a component that is already destroyed.
            if (Kill) GetScene()->DestroyImmediate(*std::exchange(Kill, nullptr));
            if (Pause) std::exchange(Pause, nullptr)->SetEnabled(false);
        }
    };
    std::vector<std::string> seen;
    const auto tally = [&](const char* name) -> Tally& {
        auto& t = scene.CreateObject(name).AddComponent<Tally>();
        t.Seen = &seen;
        return t;
    };
    // Creation order is the order of the walk here. The meddler sits before doomed and paused, so
    // it acts on them before the walk gets to them.
    tally("a");
    auto& meddler = scene.CreateObject("m").AddComponent<Meddler>();
    auto& doomed = tally("doomed");
    auto& paused = tally("paused");
    tally("hidden").GetSceneObject().SetActive(false);
    tally("z");
    engine.Frame(0.016f);  // first frames
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "doomed", "paused", "z"}));

    seen.clear();
    meddler.Kill = &doomed;
    meddler.Pause = &paused;
    engine.Frame(0.016f);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "z"}));

    seen.clear();
    paused.SetEnabled(true);
    scene.FindByPath("hidden")->SetActive(true);
    engine.Frame(0.016f);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "paused", "hidden", "z"}));
}

// Hooks counted per class: protected, public and inherited overrides, and a class with none.
class Stepper : public Component {
public:
    std::vector<std::string>* Seen = nullptr;

protected:
    void OnPhysicsStep() override { Seen->push_back(GetSceneObject().GetName() + ".step"); }
};
class Follower : public Stepper {
public:
    void OnAfterFrame() override { Seen->push_back(GetSceneObject().GetName() + ".after"); }
};

TEST_F(SceneGraphTest, EachPhaseReachesTheComponentsWhoseClassHasItsHook) {
    // Checked while compiling: the mask follows from the class alone, with no object needed.
    // Follower gets the step bit from the hook it inherits and the after bit from its own.
    static_assert(Component::PhasesOf<Other>() == 0);
    static_assert(Component::PhasesOf<Stepper>() == Component::kPhysicsStepPhase);
    static_assert(Component::PhasesOf<Follower>() ==
                  (Component::kPhysicsStepPhase | Component::kAfterFramePhase));
    static_assert(Component::PhasesOf<Spawner>() == Component::kFramePhase);

    std::vector<std::string> seen;
    auto& stepper = scene.CreateObject("s").AddComponent<Stepper>();
    stepper.Seen = &seen;
    EXPECT_EQ(stepper.GetPhases(), Component::kPhysicsStepPhase);
    // One made by hand cannot say which hooks it has: it is walked in every phase.
    auto& follower = static_cast<Follower&>(
        scene.CreateObject("f").AddComponent(std::unique_ptr<Component>(new Follower())));
    follower.Seen = &seen;
    EXPECT_EQ(follower.GetPhases(), Component::kAllPhases);
    // One fixed step's worth of time, so the physics phase runs once and each step hook is seen
    // once.
    engine.Frame(engine.GetTime().FixedDeltaTime);
    EXPECT_EQ(seen, (std::vector<std::string>{"s.step", "f.step", "f.after"}));
}

TEST_F(SceneGraphTest, UnloadKeepsObjectsMarkedToSurvive) {
    auto& keep = scene.CreateObject("keep");
    scene.CreateObject("drop");
    scene.KeepAcrossLoads(keep);
    scene.UnloadAll();
    ASSERT_EQ(scene.GetRoots().size(), 1u);
    EXPECT_EQ(scene.GetRoots()[0]->GetName(), "keep");
    LogCapture log;
    scene.KeepAcrossLoads(scene.CreateObject("child", &keep));
    EXPECT_EQ(log.Errors().size(), 1u);
}

TEST_F(SceneGraphTest, DetachedTreeRunsHooksOnlyOnceAttached) {
    struct Counter : Component {
        int Created = 0;
        void OnCreate() override { ++Created; }
    };
    auto root = SceneObject::Create("proto");
    auto& c = root->AddComponent<Counter>();
    root->AddChild(SceneObject::Create("child"));
    EXPECT_EQ(c.Created, 0);
    EXPECT_FALSE(c.IsActiveAndEnabled());
    // The tree joins the scene here, and OnCreate runs inside this call without waiting for a
    // frame. The reference c stays good because the component itself does not move.
    scene.AddRoot(std::move(root));
    EXPECT_EQ(c.Created, 1);
    EXPECT_TRUE(c.IsActiveAndEnabled());
}

TEST_F(SceneGraphTest, AppNotificationsReachActiveComponents) {
    struct Listener : Component {
        std::vector<std::string> Seen;
        void OnAppPause(bool p) override { Seen.push_back(p ? "pause" : "resume"); }
        void OnAppQuit() override { Seen.push_back("quit"); }
    };
    auto& l = scene.CreateObject("l").AddComponent<Listener>();
    auto& off = scene.CreateObject("off").AddComponent<Listener>();
    engine.Frame(0.016f);
    // Switched off after a normal frame, so its empty list comes from being disabled and not from
    // never having started.
    off.SetEnabled(false);
    engine.NotifyAppPause(true);
    engine.NotifyAppPause(false);
    engine.NotifyAppQuit();
    EXPECT_EQ(l.Seen, (std::vector<std::string>{"pause", "resume", "quit"}));
    EXPECT_TRUE(off.Seen.empty());
}

}  // namespace

namespace {

class Thrower : public Component {
public:
    int Frames = 0;

protected:
    void OnFrame() override {
        // Counted before the throw, so Frames shows that the hook is called again in the next
        // frame after failing.
        ++Frames;
        throw std::runtime_error("bad data");
    }
};

TEST_F(SceneGraphTest, AThrowingHookIsLoggedAndTheFrameGoesOn) {
    auto& t = scene.CreateObject("t").AddComponent<Thrower>();
    // Made after the thrower, so its hook is reached later in the same walk. Its Frames would fall
    // short if the exception ended the walk.
    auto& s = scene.CreateObject("s").AddComponent<Spawner>();
    LogCapture log;
    engine.Frame(0.016f);
    engine.Frame(0.016f);
    EXPECT_EQ(t.Frames, 2);
    EXPECT_EQ(s.Frames, 2);
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(log.Errors()[0], "bad data (in OnFrame of t)");
}

}  // namespace

/*
 * Checks the order of component hooks over an object's life. Probe writes its label and the hook's
 * name into the running test's list, and the tests compare that list after creating, switching,
 * stepping and destroying objects. Where only the moment of destruction matters, a weak handle is
 * watched instead.
 */
#include <gtest/gtest.h>

#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Set in SetUp to the running test's own list. No probe may be made before that, as Say uses the
// pointer unchecked.
std::vector<std::string>* g_events = nullptr;

class Probe : public Component {
public:
    std::string Label = "probe";
    void Say(const std::string& what) { g_events->push_back(Label + ":" + what); }

protected:
    void OnCreate() override { Say("create"); }
    void OnEnable() override { Say("enable"); }
    void OnDisable() override { Say("disable"); }
    void OnFirstFrame() override { Say("first"); }
    void OnFrame() override { Say("frame"); }
    void OnAfterFrame() override { Say("after"); }
    void OnDestroy() override { Say("destroy"); }
};

class SceneLifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_events = &events; }
    // Declared before engine so that it is destroyed after it: a hook that runs while the engine
    // is torn down still has a list to write to.
    std::vector<std::string> events;
    Engine engine;
    Scene& scene = engine.GetScene();
};

TEST_F(SceneLifecycleTest, HooksRunInFrameOrder) {
    auto& o = scene.CreateObject("A");
    o.AddComponent<Probe>();
    EXPECT_EQ(events, (std::vector<std::string>{"probe:create", "probe:enable"}));
    events.clear();
    engine.Frame(1.0f / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"probe:first", "probe:frame", "probe:after"}));
    events.clear();
    engine.Frame(1.0f / 60);
    EXPECT_EQ(events, (std::vector<std::string>{"probe:frame", "probe:after"}));
}

TEST_F(SceneLifecycleTest, InactiveObjectDefersCreationUntilActivated) {
    auto& o = scene.CreateObject("A");
    o.SetActive(false);
    o.AddComponent<Probe>();
    engine.Frame(0.016f);
    EXPECT_TRUE(events.empty());
    o.SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"probe:create", "probe:enable"}));
    events.clear();
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"probe:disable", "probe:enable"}));
}

TEST_F(SceneLifecycleTest, DeferredDestructionRunsChildrenFirstAtFrameEnd) {
    auto& parent = scene.CreateObject("P");
    parent.AddComponent<Probe>().Label = "p";
    auto& child = scene.CreateObject("C", &parent);
    child.AddComponent<Probe>().Label = "c";
    engine.Frame(0.016f);
    events.clear();
    Ref<SceneObject> ref(&parent);
    Ref<SceneObject> childRef(&child);
    scene.Destroy(parent);
    EXPECT_TRUE(ref);  // still there until the frame ends
    engine.Frame(0.016f);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    // Only the last four events count, since the frame's ordinary hooks may come first. Disabling
    // goes from parent to child, destroying from child to parent.
    const std::vector<std::string> tail(events.end() - 4, events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"p:disable", "c:disable", "c:destroy", "p:destroy"}));
}

TEST_F(SceneLifecycleTest, DelayedDestructionUsesGameTime) {
    auto& o = scene.CreateObject("A");
    Ref<SceneObject> ref(&o);
    scene.Destroy(o, 0.5f);
    for (int i = 0; i < 20; ++i)
        engine.Frame(0.02f);  // 0.4 s
    EXPECT_TRUE(ref);
    engine.SetTimeScale(0);
    for (int i = 0; i < 20; ++i)
        engine.Frame(0.02f);
    EXPECT_TRUE(ref) << "paused time must not advance the timer";
    engine.SetTimeScale(1);
    // 0.4 s had counted before the pause and none during it, so six more frames of 0.02 s reach
    // 0.52 s and pass the 0.5 s delay.
    for (int i = 0; i < 6; ++i)
        engine.Frame(0.02f);
    EXPECT_FALSE(ref);
}

}  // namespace

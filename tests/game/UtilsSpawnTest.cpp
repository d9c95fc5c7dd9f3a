/*
 * Copies scene objects and components through Utils::SpawnTemplateOfInstance and checks that each
 * copy is complete and separate from its source. The fixture starts an engine and registers the
 * probe component with it; MakeOriginal then supplies an object with a position, a probe and one
 * child. Registration has to come before the copying, since a component of an unregistered type
 * yields null.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "game/util/Utils.h"

using namespace roomhop;
using engine::SceneObject;

namespace {

// Carries one value through a copy. The tests set it to something other than the default 0, so a
// probe that was merely created anew would be noticed.
class SpawnProbe : public engine::Component {
public:
    int Value = 0;
    static void DeclareFields(engine::FieldTable<SpawnProbe>& f) { f.Field("Value", &SpawnProbe::Value); }
};

// Stays out of the registry so that copying it fails.
class Unregistered : public engine::Component {};

class UtilsSpawnTest : public ::testing::Test {
protected:
    static engine::EngineSettings Settings() {
        engine::EngineSettings s;
        s.DataFolder = std::filesystem::temp_directory_path() / "roomhop-utils-spawn-test";
        return s;
    }
    void SetUp() override { engine.GetRegistry().Register<SpawnProbe>("UtilsSpawnProbe"); }

    SceneObject& MakeOriginal() {
        SceneObject& o = scene.CreateObject("Original");
        o.GetTransform().SetPosition({1, 2, 3});
        o.AddComponent<SpawnProbe>().Value = 7;
        scene.CreateObject("Child", &o);
        return o;
    }

    engine::Engine engine{Settings()};
    engine::Scene& scene = engine.GetScene();
};

TEST_F(UtilsSpawnTest, CopiesASceneObjectWithItsSubtree) {
    SceneObject& original = MakeOriginal();
    SceneObject* copy = Utils::SpawnTemplateOfInstance(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &original);
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_EQ(copy->GetTransform().GetPosition(), glm::vec3(1, 2, 3));
    ASSERT_EQ(copy->GetChildren().size(), 1u);
    EXPECT_EQ(copy->GetChildren()[0]->GetName(), "Child");
    auto* probe = copy->GetComponent<SpawnProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->Value, 7);
    // Changing the copy must leave the original at 7, which shows that the two probes do not share
    // their value.
    probe->Value = 1;
    EXPECT_EQ(original.GetComponent<SpawnProbe>()->Value, 7);
}

TEST_F(UtilsSpawnTest, CopyOfAComponentIsTheCopysMatchingComponent) {
    SceneObject& original = MakeOriginal();
    SpawnProbe* copy = Utils::SpawnTemplateOfInstance(*original.GetComponent<SpawnProbe>());
    ASSERT_NE(copy, nullptr);
    // The whole object is copied, child included, and the result is the probe on that new object.
    EXPECT_NE(&copy->GetSceneObject(), &original);
    EXPECT_EQ(copy->Value, 7);
    EXPECT_EQ(copy->GetSceneObject().GetChildren().size(), 1u);

    // A type the engine cannot copy gives nothing back.
    auto& unregistered = original.AddComponent<Unregistered>();
    EXPECT_EQ(Utils::SpawnTemplateOfInstance(unregistered), nullptr);
}

TEST_F(UtilsSpawnTest, CopyOfADetachedPrototypeJoinsTheCurrentScene) {
    auto prototype = SceneObject::Create("Prototype");
    prototype->AddComponent<SpawnProbe>().Value = 3;
    SceneObject* copy = Utils::SpawnTemplateOfInstance(*prototype);
    ASSERT_NE(copy, nullptr);
    // The prototype belongs to no scene, so the copy goes to the engine's scene while the
    // prototype itself stays detached.
    EXPECT_EQ(copy->GetScene(), &scene);
    EXPECT_EQ(copy->GetComponent<SpawnProbe>()->Value, 3);
    EXPECT_EQ(prototype->GetScene(), nullptr);
}

}  // namespace

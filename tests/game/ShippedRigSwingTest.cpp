// The shipped rigs with their loose parts: a dog's tail hangs on its joint at rest while the wag
// plays on its picture, and a drag makes the tail trail and the head tilt behind the body, both
// coming back once the body stops.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "game/core/GameComponents.h"
#include "tests/game/ProfileTestSupport.h"

namespace roomhop::testing {
namespace {

constexpr float kDt = 1.0f / 60;

float Signed(float degrees) {
    return degrees > 180 ? degrees - 360 : degrees;
}

TEST(ShippedRigSwingTest, ADraggedDogTrailsItsTailAndTiltsItsHeadThenSettles) {
    TempDataFolder data;
    engine::LogCapture log;
    engine::EngineSettings settings;
    settings.DataFolder = data.Path();
    settings.AssetRoots = {fs::path(ROOMHOP_ASSETS_DIR)};
    engine::Engine eng(settings);
    RegisterGameComponents(eng.GetRegistry());
    const auto dog = eng.GetResources().Load<engine::Template>("Game/Prefabs/Characters/3D/CharacterDogMale");
    ASSERT_TRUE(dog);
    engine::SceneObject& o = engine::Instantiate(eng.GetScene(), *dog);
    engine::SceneObject* look = o.FindChild("Live/Casual");
    ASSERT_NE(look, nullptr);
    const engine::Transform& tail = look->FindChild("Hips/Tail")->GetTransform();
    const engine::Transform& wag = look->FindChild("Hips/Tail/Wag")->GetTransform();
    const engine::Transform& head = look->FindChild("Hips/Torso/Head")->GetTransform();
    auto run = [&](float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kDt)
            eng.Frame(kDt);
    };

    run(4);
    EXPECT_NEAR(Signed(tail.GetLocalEulerAngles().z), 0, 0.5f);  // hanging at rest
    EXPECT_NEAR(Signed(head.GetLocalEulerAngles().z), 0, 0.05f);
    const float wagFrom = Signed(wag.GetLocalEulerAngles().z);
    run(0.25f);
    EXPECT_GT(std::abs(Signed(wag.GetLocalEulerAngles().z) - wagFrom), 5);  // the wag still plays

    float tailMost = 0, headMost = 0;
    for (int frame = 0; frame < 30; ++frame) {  // dragged to the right
        o.GetTransform().SetPosition(o.GetTransform().GetPosition() + glm::vec3(0.1f, 0, 0));
        eng.Frame(kDt);
        tailMost = std::min(tailMost, Signed(tail.GetLocalEulerAngles().z));
        headMost = std::max(headMost, Signed(head.GetLocalEulerAngles().z));
    }
    EXPECT_LT(tailMost, -10);  // the tail trails to the left, within its limit
    EXPECT_GE(tailMost, -30.001f);
    EXPECT_GT(headMost, 2);  // the head leans back against the motion
    run(15);
    EXPECT_NEAR(Signed(tail.GetLocalEulerAngles().z), 0, 0.5f);
    EXPECT_NEAR(Signed(head.GetLocalEulerAngles().z), 0, 0.05f);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
}  // namespace roomhop::testing

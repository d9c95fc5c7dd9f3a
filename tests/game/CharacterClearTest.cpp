// The artists' flattener: each template in the characters' temporary folder becomes, in the open
// scene, a sorting group with a "Model" of plain sprite copies (eyes, sex marks and hidden parts
// left out), placed relative to the template's root, with the model lifted by its lowest part.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/characters/CharacterClear.h"
#include "game/core/GameComponents.h"
#include "tests/game/ProfileTestSupport.h"

namespace roomhop::testing {
namespace {

TEST(CharacterClearTest, FlattensEachTemplateIntoSpriteCopiesUnderAModel) {
    TempDataFolder data;
    TempDataFolder overlay;
    engine::LogCapture log;
    // A 1 x 2 unit box with its pivot in the middle.
    WriteFile(overlay.Path() / "Test/Box.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="200"></svg>)");
    const std::string box =
        R"("components": [{"type": "SpriteRenderer", "sprite": {"asset": "Test/Box"}, "sortingOrder": 4,
                                               "flipX": true}])";
    WriteFile(
        overlay.Path() / "Game/Prefabs/Characters/Temp/Cat.json", R"({"name": "Cat", "position": [3, 0, 0],
        "components": [{"type": "SortingGroup", "order": 5}],
        "children": [{"name": "Model", "children": [
            {"name": "NoLove", "children": [
                {"name": "Body", "position": [0.5, 0], )" + box + R"(},
                {"name": "Legs", "position": [0, -1], "rotation": [0, 0, 30], "scale": [1, 1, 1], )" +
                                                                      box + R"(},
                {"name": "EyeLeft", "position": [0, 1], )" + box + R"(},
                {"name": "SexMark", )" + box + R"(},
                {"name": "Hat", "active": false, )" + box + R"(}]}]}]})");
    WriteFile(overlay.Path() / "Game/Prefabs/Characters/Temp/Plain.json",
              R"({"name": "Plain", "children": [{"name": "Body", )" + box + R"(}]})");
    engine::EngineSettings settings;
    settings.DataFolder = data.Path();
    settings.AssetRoots = {fs::path(ROOMHOP_ASSETS_DIR), overlay.Path()};
    engine::Engine eng(settings);
    RegisterGameComponents(eng.GetRegistry());
    auto& tool = eng.GetScene().CreateObject("Tool").AddComponent<CharacterClear>();

    tool.Convert();
    engine::SceneObject* cat = eng.GetScene().FindByPath("Cat");
    ASSERT_NE(cat, nullptr);
    ASSERT_NE(cat->GetComponent<engine::SortingGroup>(), nullptr);
    EXPECT_EQ(cat->GetComponent<engine::SortingGroup>()->GetSortingOrder(), 5);
    engine::SceneObject* model = cat->FindChild("Model");
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->GetChildren().size(), 2u);  // no eyes, no sex mark, nothing hidden
    const engine::SceneObject& body = *model->FindChild("Body");
    const auto* sprite = body.GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->GetSprite() && sprite->GetFlipX());
    EXPECT_EQ(sprite->GetSortingOrder(), 4);
    EXPECT_NEAR(glm::distance(body.GetTransform().GetLocalPosition(), glm::vec3(0.5f, 0, 0)), 0, 1e-5f);
    EXPECT_NEAR(model->FindChild("Legs")->GetTransform().GetEulerAngles().z, 30, 1e-3f);
    // The lowest part is the turned legs: its bottom edge b and height h lift the model by
    // -(b - h / 2) / 2.
    const engine::Bounds legs = model->FindChild("Legs")->GetComponent<engine::SpriteRenderer>()->GetBounds();
    const float b = legs.GetMin().y - model->GetTransform().GetPosition().y, h = legs.Size.y;
    EXPECT_LT(b, -1.5f);
    EXPECT_NEAR(model->GetTransform().GetLocalPosition().y, -0.5f * (b - 0.5f * h), 1e-4f);

    // Without the usual skeleton only the empty frame is built.
    engine::SceneObject* plain = eng.GetScene().FindByPath("Plain");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(plain->FindChild("Model"), nullptr);
    EXPECT_TRUE(plain->FindChild("Model")->GetChildren().empty());
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace
}  // namespace roomhop::testing

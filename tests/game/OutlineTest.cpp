// Outlines over a real engine and game master: the request picks the technique and goes away,
// the shadow copies of an animated look follow its parts and play its states in the same frame,
// sprite outlines sit behind every readable sprite of a static look on the "Outline" layer, and
// the padded sprite copy holds the source's pixels inside a transparent border.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/LayerNames.h"
#include "engine/scene/Scene.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "game/characters/CharacterRiggedModel.h"
#include "game/characters/ExpandSpriteSize.h"
#include "game/characters/Outline.h"
#include "game/characters/OutlineAnimatorShadow.h"
#include "game/characters/OutlineController.h"
#include "game/core/GameComponents.h"
#include "game/core/GameMaster.h"
#include "tests/game/ProfileTestSupport.h"

namespace roomhop {
namespace {

using namespace roomhop::testing;

// Live: an animated part (Casual, its Arm swung by "Attack") and a second, hidden skin; Death: a
// static look of sprites, one of them hidden and one renderer without a sprite.
constexpr const char* kModel = R"({
  "name": "Hero",
  "components": [{"type": "CharacterRiggedModel", "_live": {"ref": "Live"}, "_death": {"ref": "Death"},
    "_animations": [{"Key": "Idle", "Animations": ["Idle"]}, {"Key": "Attack", "Animations": ["Attack"]}]}],
  "children": [
    {"name": "Live", "children": [
      {"name": "Casual", "position": [0.5, 0, 0], "components": [{"type": "Animator", "controller": {"asset": "Test/Rig"}}],
       "children": [{"name": "Arm", "components": [{"type": "SpriteRenderer", "sprite": {"asset": "Test/Dot"}}],
         "children": [{"name": "Tear", "active": false,
           "components": [{"type": "SpriteRenderer", "sprite": {"asset": "Test/Dot"}, "color": "#3060FF"}]}]}]},
      {"name": "Sport", "active": false, "components": [{"type": "Animator", "controller": {"asset": "Test/Rig"}}],
       "children": [{"name": "Arm", "components": [{"type": "SpriteRenderer", "sprite": {"asset": "Test/Dot"}}]}]}]},
    {"name": "Death", "active": false, "children": [
      {"name": "Hips", "components": [{"type": "SpriteRenderer", "sprite": {"asset": "Test/Dot"}, "flipX": true,
                                       "sortingOrder": 4}],
       "children": [
         {"name": "Leg", "active": false, "components": [{"type": "SpriteRenderer", "sprite": {"asset": "Test/Dot"}}]},
         {"name": "Empty", "components": [{"type": "SpriteRenderer"}]}]}]}]
})";

// Writes a small model, its sprite, clips and animator into an overlay folder, then starts a real
// engine on the game's assets plus that folder. It is a plain struct and not a test fixture class,
// so that a test can choose showOutline and can build two engines one after the other.
struct OutlineFixture {
    explicit OutlineFixture(bool showOutline = true) {
        WriteFile(overlay.Path() / "Test/Hero.json", kModel);
        WriteFile(
            overlay.Path() / "Test/Dot.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="6"><rect width="10" height="6" fill="#ff0000"/></svg>)");
        WriteFile(overlay.Path() / "Test/Idle.anim.json", R"({"length": 1, "loop": true, "curves": []})");
        // Moves Arm from (0, 0) to (1, 2) in one second and does not loop, so the arm stands at x
        // = 0.375 after 0.375 s and rests at (1, 2) past the end.
        WriteFile(overlay.Path() / "Test/Swing.anim.json", R"({"length": 1, "loop": false, "curves": [
            {"path": "Arm", "property": "position", "keys": [[0, [0, 0]], [1, [1, 2]]]}]})");
        WriteFile(overlay.Path() / "Test/Rig.controller.json", R"({"entry": "Idle", "states": [
            {"name": "Idle", "clip": "Test/Idle"}, {"name": "Attack", "clip": "Test/Swing"}]})");
        engine::EngineSettings settings;
        settings.DataFolder = data.Path();
        settings.AssetRoots = {fs::path(ROOMHOP_ASSETS_DIR), overlay.Path()};
        eng = std::make_unique<engine::Engine>(settings);
        RegisterGameComponents(eng->GetRegistry());
        master = GameMaster::Instance();
        controller = &eng->GetScene().CreateObject("OutlineController").AddComponent<OutlineController>();
        controller->SetShowOutline(showOutline);
        engine::SceneObject& camera = eng->GetScene().CreateObject("Camera");
        camera.GetTransform().SetPosition({0, 0, -10});
        camera.AddComponent<engine::Camera>().SetMain(true);
    }

    // Each call adds a new model to the scene. The scene owns it, so the reference holds as long
    // as the fixture's engine lives and the object is not destroyed.
    CharacterRiggedModel& Make() {
        const auto tmpl = eng->GetResources().Load<engine::Template>("Test/Hero");
        EXPECT_TRUE(tmpl);
        return *engine::Instantiate(eng->GetScene(), *tmpl).GetComponent<CharacterRiggedModel>();
    }
    // A model outlined and run one frame, so its shadow outline exists: the first part's view.
    const OutlineAnimatorShadow::CurrentView& OutlinedView(CharacterRiggedModel& model) {
        model.AddOutline();
        Run(1);
        // Casual comes first, so this is the view of the visible skin. The reference points into
        // the component's own list and must not outlive the component.
        return model.Live()->GetComponent<OutlineAnimatorShadow>()->Views()[0];
    }
    // 0.125 is exact in binary, so frame times add up without rounding: 3 frames make 0.375 s and
    // 20 make 2.5 s.
    void Run(int frames, float dt = 0.125f) {
        for (int i = 0; i < frames; ++i)
            eng->Frame(dt);
    }

    // The folders and the log capture are declared before the engine: they exist when it starts
    // and are destroyed after it.
    TempDataFolder data;
    TempDataFolder overlay;
    engine::LogCapture log;
    std::unique_ptr<engine::Engine> eng;
    GameMaster* master = nullptr;
    OutlineController* controller = nullptr;
};

// Looks at direct children only and returns every match, so a test can count duplicates as well as
// find one.
std::vector<engine::SceneObject*> ChildrenNamed(engine::SceneObject& o, const std::string& name) {
    std::vector<engine::SceneObject*> out;
    for (const auto& c : o.GetChildren())
        if (c->GetName() == name) out.push_back(c.get());
    return out;
}

TEST(OutlineTest, ExpandSpriteSizePadsTheWholeTextureWithATransparentBorder) {
    auto source = engine::Texture2D::Create(100, 60);
    // x and y fill a byte each, so no two pixels are alike and a shift, a flip or a mixed-up row
    // would show. The low byte runs from 1 to 159 and so is not zero anywhere in the source.
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 100; ++x)
            source->SetPixel32(x, y,
                               (uint32_t(x) << 24) | (uint32_t(y) << 16) | 0x8000u | uint32_t(x + y + 1));
    engine::Sprite::Settings s;
    s.PixelsPerUnit = 50;
    s.Pivot = {0, 1};
    s.PixelRect = {10, 10, 30, 20};  // the padded copy takes the whole texture, not only this
    const auto sprite = engine::Sprite::Create(source, s);

    const auto padded = ExpandSpriteSize(*sprite);
    ASSERT_TRUE(padded);
    const auto& t = *padded->GetTexture();
    ASSERT_EQ(t.GetWidth(), 140);
    ASSERT_EQ(t.GetHeight(), 100);
    EXPECT_EQ(padded->GetRect().Width, 140);
    // The scale is kept, so the padding makes the sprite larger in the scene and leaves the
    // picture's size as it was. The pivot is not kept: (0, 1) in the source becomes the centre
    // here.
    EXPECT_EQ(padded->GetPixelsPerUnit(), 50);
    EXPECT_EQ(padded->GetPivot(), glm::vec2(0.5f, 0.5f));
    // Counted over the 14,000 pixels and checked once after the loops, so a wrong copy gives one
    // failure with a number and not thousands.
    int borderOpaque = 0, insideWrong = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 140; ++x) {
            // 100 by 60 grows to 140 by 100, so the source lies at x 20 to 119 and y 20 to 79;
            // (20, 20) holds its pixel (0, 0) and (119, 79) its pixel (99, 59).
            const bool inside = x >= 20 && x < 120 && y >= 20 && y < 80;
            if (!inside)
                borderOpaque += t.GetPixel(x, y).A != 0;
            else
                insideWrong += t.GetPixel32(x, y) != source->GetPixel32(x - 20, y - 20);
        }
    EXPECT_EQ(borderOpaque, 0);
    EXPECT_EQ(insideWrong, 0);
    EXPECT_EQ(t.GetPixel32(20, 20), source->GetPixel32(0, 0));
    EXPECT_EQ(t.GetPixel32(119, 79), source->GetPixel32(99, 59));
}

TEST(OutlineTest, AnimatedLookGetsAShadowAndTheRequestIsConsumedOnce) {
    OutlineFixture f;
    CharacterRiggedModel& model = f.Make();
    model.AddOutline();
    model.AddOutline();
    engine::SceneObject& live = *model.Live();
    ASSERT_EQ(live.GetComponents<OutlineAnimatorShadow>().size(), 1u);
    // The request is handled inside AddOutline but stays until the frame ends. The pointer is dead
    // after Run, which is why the component is looked up again there.
    Outline* request = live.GetComponent<Outline>();
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->IsInited());
    f.Run(1);
    EXPECT_EQ(live.GetComponent<Outline>(), nullptr);  // removed at the end of the frame
    EXPECT_EQ(model.DeathLook()->GetComponent<Outline>(), nullptr);

    const auto& views = live.GetComponent<OutlineAnimatorShadow>()->Views();
    ASSERT_EQ(views.size(), 2u);  // Casual and Sport, not the containers made for them
    // The container of the copies sorts at 0 and the part at 1 in the loop below, which puts the
    // copies behind the part.
    EXPECT_EQ(views[0].Obj->GetComponent<engine::SortingGroup>()->GetSortingOrder(), 0);
    EXPECT_EQ(ChildrenNamed(live, "Outline").size(), 2u);
    // Left, right, up and down in world units. Other tests rely on the order: index 2 is the copy
    // shifted up.
    const glm::vec3 shifts[] = {{-0.05f, 0, 0}, {0.05f, 0, 0}, {0, 0.05f, 0}, {0, -0.05f, 0}};
    for (const auto& view : views) {
        EXPECT_EQ(view.Original->GetComponent<engine::SortingGroup>()->GetSortingOrder(), 1);
        ASSERT_EQ(view.Outlines.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            engine::SceneObject& copy = *view.Outlines[i].Obj;
            // The copies hang under the container and not under the part, so they can be hidden
            // together without touching the part.
            EXPECT_EQ(copy.GetParent(), view.Obj.Get());
            const glm::vec3 d =
                copy.GetTransform().GetPosition() - view.Original->GetTransform().GetPosition();
            EXPECT_NEAR(glm::length(d - shifts[i]), 0, 1e-5f) << i;
            for (auto* r : copy.GetComponentsInChildren<engine::SpriteRenderer>(true))
                EXPECT_EQ(r->GetColor(), engine::Color::Black()) << copy.GetPath();
        }
    }
    // The hidden skin's copies are hidden with it and come up when the skin does.
    EXPECT_FALSE(views[1].Outlines[0].Obj->IsActiveSelf());
    // Swaps the skins by hand. The copies take over the change during the next frame, hence the
    // Run before the checks.
    views[0].Original->SetActive(false);
    views[1].Original->SetActive(true);
    f.Run(1);
    EXPECT_FALSE(views[0].Outlines[2].Obj->IsActiveSelf());
    EXPECT_TRUE(views[1].Outlines[2].Obj->IsActiveSelf());
}

TEST(OutlineTest, ShadowCopiesPlayTheModelsStatesAndFollowItsParts) {
    OutlineFixture f;
    CharacterRiggedModel& model = f.Make();
    const auto& view = f.OutlinedView(model);
    model.PlayAnim("Attack", nullptr);
    // No frame runs between the call and this check, so the state must be handed to the copies by
    // the call itself and not picked up in an update.
    for (const auto& copy : view.Outlines)
        EXPECT_EQ(copy.Obj->GetComponent<engine::Animator>()->CurrentState(), "Attack");  // the same frame
    f.Run(3);  // 0.375 s into the swing
    const glm::vec3 arm = view.Original->FindChild("Arm")->GetTransform().GetLocalPosition();
    EXPECT_NEAR(arm.x, 0.375f, 1e-4f);
    for (const auto& copy : view.Outlines)
        EXPECT_NEAR(glm::length(copy.Obj->FindChild("Arm")->GetTransform().GetLocalPosition() - arm), 0,
                    1e-5f);

    model.ResetAnim();
    for (const auto& copy : view.Outlines)
        EXPECT_EQ(copy.Obj->GetComponent<engine::Animator>()->CurrentState(), "Idle");

    // Moving the part moves its copies after the frame's updates.
    view.Original->GetTransform().SetLocalPosition({2, 1, 0});
    f.Run(1);
    const glm::vec3 d =
        view.Outlines[2].Obj->GetTransform().GetPosition() - view.Original->GetTransform().GetPosition();
    EXPECT_NEAR(glm::length(d - glm::vec3(0, 0.05f, 0)), 0, 1e-5f);

    // Hidden copies: the containers go, the parts stay.
    model.Live()->GetComponent<OutlineAnimatorShadow>()->Show(false);
    EXPECT_FALSE(view.Obj->IsActiveSelf());
    EXPECT_TRUE(view.Original->IsActiveSelf());
    model.Live()->GetComponent<OutlineAnimatorShadow>()->Show(true);
    EXPECT_TRUE(view.Obj->IsActiveSelf());

    // Copies are drawn behind their part.
    f.eng->SetBuildsDrawList(true);
    f.Run(1);
    const auto& items = f.eng->GetDrawList().Items;
    // Gives the place in the draw list, where a lower index is drawn earlier and so lies further
    // behind. An object that is not in the list gets items.size().
    const auto at = [&](const engine::SceneObject& o) {
        const auto id = o.GetComponent<engine::SpriteRenderer>()->GetId();
        return std::find_if(items.begin(), items.end(), [&](const auto& i) { return i.Source == id; }) -
               items.begin();
    };
    const auto part = at(*view.Original->FindChild("Arm"));
    // Without this check a missing part would get the largest index and the comparison below could
    // pass for nothing. A missing copy fails there by itself, as its index is not below the
    // part's.
    ASSERT_LT(size_t(part), items.size());
    for (const auto& copy : view.Outlines)
        EXPECT_LT(at(*copy.Obj->FindChild("Arm")), part);
}

// Copies skip the bones that stood still: bones at rest for frames (the swing over), then moved,
// shown or given another sprite by hand, must reach every copy after that frame.
TEST(OutlineTest, ShadowCopiesCatchABoneThatMovesAfterStandingStill) {
    OutlineFixture f;
    CharacterRiggedModel& model = f.Make();
    const auto& view = f.OutlinedView(model);
    model.PlayAnim("Attack", nullptr);
    f.Run(20);  // past the one-second swing: the arm rests at its end
    engine::SceneObject& arm = *view.Original->FindChild("Arm");
    engine::SceneObject& tear = *arm.FindChild("Tear");
    tear.SetActive(true);
    // Showing the bone and moving it are kept in separate frames, so each change has to be noticed
    // on its own.
    f.Run(1);
    tear.GetTransform().SetLocalPosition({3, -1, 0});
    tear.GetTransform().SetLocalScale({2, 2, 1});
    // Just a sprite of its own to compare by pointer; the copies must share this very object.
    const std::shared_ptr<const engine::Sprite> other = engine::Sprite::Create("Other.png", 4, 4);
    arm.GetComponent<engine::SpriteRenderer>()->SetSprite(other);
    f.Run(1);
    for (const auto& copy : view.Outlines) {
        const engine::SceneObject& copyArm = *copy.Obj->FindChild("Arm");
        EXPECT_NEAR(glm::length(copyArm.GetTransform().GetLocalPosition() - glm::vec3(1, 2, 0)), 0, 1e-5f);
        EXPECT_EQ(copyArm.GetComponent<engine::SpriteRenderer>()->GetSprite(), other);
        const engine::SceneObject& copyTear = *copyArm.FindChild("Tear");
        EXPECT_TRUE(copyTear.IsActiveSelf());
        EXPECT_NEAR(glm::length(copyTear.GetTransform().GetLocalPosition() - glm::vec3(3, -1, 0)), 0, 1e-6f);
        EXPECT_NEAR(glm::length(copyTear.GetTransform().GetLocalScale() - glm::vec3(2, 2, 1)), 0, 1e-6f);
    }
}

// The copies keep plain pointers to their bones between checks: a bone of the part or of a copy
// that goes is let go of before the next pose, and the others still follow.
TEST(OutlineTest, ShadowCopiesLetGoOfBonesThatGo) {
    OutlineFixture f;
    CharacterRiggedModel& model = f.Make();
    const auto& view = f.OutlinedView(model);
    engine::SceneObject& arm = *view.Original->FindChild("Arm");
    // One bone goes from the part and another from a copy, to cover both ends of the link between
    // them.
    f.eng->GetScene().Destroy(*arm.FindChild("Tear"));
    f.eng->GetScene().Destroy(*view.Outlines[1].Obj->FindChild("Arm"));
    f.Run(1);
    // Idle has no curves, so no clip overwrites this position. The frame before lets the shadow
    // drop the lost bones; the one after needs the remaining links to be right.
    arm.GetTransform().SetLocalPosition({0.5f, 0.25f, 0});
    f.Run(1);
    EXPECT_EQ(view.Outlines[1].Obj->FindChild("Arm"), nullptr);
    for (size_t i : {0u, 2u, 3u}) {
        engine::SceneObject& copyArm = *view.Outlines[i].Obj->FindChild("Arm");
        EXPECT_NEAR(glm::length(copyArm.GetTransform().GetLocalPosition() - glm::vec3(0.5f, 0.25f, 0)), 0,
                    1e-6f);
        EXPECT_NE(copyArm.FindChild("Tear"), nullptr);  // the copy's own stays, still
    }
}

TEST(OutlineTest, StaticLookGetsSpriteOutlinesOnTheOutlineLayer) {
    OutlineFixture f;
    CharacterRiggedModel& model = f.Make();
    model.AddOutline();
    engine::SceneObject& death = *model.DeathLook();
    // With no Animator in the look there is nothing to play, so it gets outlines on its sprites
    // and no shadow. They are made inside AddOutline, before a frame runs.
    EXPECT_EQ(death.GetComponent<OutlineAnimatorShadow>(), nullptr);
    engine::SceneObject& hips = *death.FindChild("Hips");
    // Leg is inactive and still gets its outline, so it has one ready when it is shown.
    for (engine::SceneObject* host : {&hips, hips.FindChild("Leg")}) {
        const auto outlines = ChildrenNamed(*host, "Outline");
        ASSERT_EQ(outlines.size(), 1u) << host->GetPath();
        engine::SceneObject& o = *outlines[0];
        EXPECT_EQ(o.GetLayer(), engine::LayerNames::NameToLayer("Outline"));
        EXPECT_EQ(o.GetTransform().GetLocalPosition(), glm::vec3(0));
        const auto* r = o.GetComponent<engine::SpriteRenderer>();
        const auto* source = host->GetComponent<engine::SpriteRenderer>();
        ASSERT_TRUE(r && r->GetSprite() && r->GetSprite()->GetTexture());
        EXPECT_EQ(r->GetFlipX(), source->GetFlipX());
        // A fixed order, not one relative to the source: Hips sorts at 4, Leg sets no order in the
        // model, and both outlines get -10.
        EXPECT_EQ(r->GetSortingOrder(), -10);
        EXPECT_EQ(r->GetColor(), engine::Color::Black());
        EXPECT_EQ(r->GetSprite()->GetTexture()->GetWidth(), 50);  // 10 + 2 x 20
        EXPECT_EQ(r->GetSprite()->GetTexture()->GetHeight(), 46);
        // The texture keeps the source's colour, and the black comes from the renderer's tint.
        // Pixel (25, 23) is the source's (5, 3), in the middle of the red.
        EXPECT_EQ(r->GetSprite()->GetTexture()->GetPixel(25, 23), engine::Color(1, 0, 0, 1));
    }
    EXPECT_TRUE(ChildrenNamed(*hips.FindChild("Empty"), "Outline").empty());  // no sprite, no outline

    // The outline layer is drawn, behind the sprite it outlines.
    f.Run(1);  // the first frame shows the live look
    // Hips is under the death look, which starts inactive, so the look must be switched before its
    // sprites can be drawn.
    model.Death();
    f.eng->SetBuildsDrawList(true);
    f.Run(1);
    const auto& items = f.eng->GetDrawList().Items;
    const auto at = [&](const engine::SpriteRenderer& r) {
        return std::find_if(items.begin(), items.end(),
                            [&](const auto& i) { return i.Source == r.GetId(); }) -
               items.begin();
    };
    const auto outline = at(*ChildrenNamed(hips, "Outline")[0]->GetComponent<engine::SpriteRenderer>());
    ASSERT_LT(size_t(outline), items.size());
    EXPECT_LT(outline, at(*hips.GetComponent<engine::SpriteRenderer>()));
}

TEST(OutlineTest, RequestWithoutOutlineOrPartsIsStillConsumed) {
    {
        // The block ends the first engine before the second fixture creates its own.
        OutlineFixture f(false);  // sprite outlines switched off
        CharacterRiggedModel& model = f.Make();
        model.AddOutline();
        int outlines = 0;
        model.DeathLook()->ForEachInTree(
            [&](engine::SceneObject& o) { outlines += o.GetName() == "Outline"; });
        EXPECT_EQ(outlines, 0);
        // Inited means handled, not outlined: the request is marked at once and removed with the
        // frame, even though it added nothing.
        EXPECT_TRUE(model.DeathLook()->GetComponent<Outline>()->IsInited());
        f.Run(1);
        EXPECT_EQ(model.DeathLook()->GetComponent<Outline>(), nullptr);
    }
    OutlineFixture f;
    // No animator and no sprite, so there is nothing to outline. Added directly and not through
    // AddOutline, the request waits for its first frame.
    engine::SceneObject& bare = f.eng->GetScene().CreateObject("Bare");
    auto& request = bare.AddComponent<Outline>();
    f.Run(1);  // handled at its first frame
    EXPECT_TRUE(f.log.Contains("Add outline"));
    EXPECT_EQ(bare.GetComponent<Outline>(), nullptr);
    EXPECT_EQ(bare.GetComponent<OutlineAnimatorShadow>(), nullptr);
    EXPECT_EQ(bare.GetChildren().size(), 0u);
    (void)request;
}

}  // namespace
}  // namespace roomhop

/*
 * Checks the helpers that tie canvases, cameras, sprites and particles to the size and position of
 * the view. Each test writes small JSON templates into a temporary asset folder, instantiates
 * them, changes the screen, camera, rectangle or canvas, runs a frame and reads the result from
 * the components. The frame matters: most helpers do their work in it, and the tests state where
 * one acts at once instead. The expected numbers follow from the main camera set up in the
 * fixture, whose view is 19.2 units high and 10.8 wide. The last test goes through the window
 * manager, to see particles follow a window that is brought to the front again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/particles/ParticleRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/SortingGroup.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/services/ServiceComponents.h"
#include "game/ui/CanvasCameraFinder.h"
#include "game/ui/ScreenStreach.h"
#include "game/ui/UiCamera.h"
#include "game/ui/WindowBase.h"
#include "game/ui/WindowComponents.h"
#include "game/ui/WindowManager.h"
#include "tests/game/ProfileTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;
using engine::SceneObject;

namespace {

constexpr float Dt = 1.0f / 60;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-4f) << "axis " << i;
}

// An engine over fixture templates of the test's own, with a main camera at (0, 0, -10) of
// orthographic size 9.6 over the reference portrait screen (1080 x 1920).
class CanvasHelpersTest : public ::testing::Test {
protected:
    // Both groups of component types are registered before a template is instantiated, since the
    // templates name their components by type.
    CanvasHelpersTest() {
        WriteFile(assets.Path() / "Game/Audio/close.sfx.json", R"({"duration": 0.1})");
        engine::EngineSettings settings;
        settings.DataFolder = data.Path();
        settings.AssetRoots = {assets.Path()};
        engine = std::make_unique<engine::Engine>(settings);
        RegisterServiceComponents(engine->GetRegistry());
        RegisterWindowComponents(engine->GetRegistry());
        SceneObject& o = Scene().CreateObject("Main Camera");
        o.SetTag(std::string(engine::Camera::MainCameraTag));
        o.GetTransform().SetPosition({0, 0, -10});
        mainCamera = &o.AddComponent<engine::Camera>();
        // The orthographic size is half the height of the view: 2 x 9.6 = 19.2 units high, and
        // 19.2 x 1080 / 1920 = 10.8 wide. The stretch and pivot tests count with these two
        // numbers.
        mainCamera->SetOrthographicSize(9.6f);
    }

    engine::Scene& Scene() { return engine->GetScene(); }

    // Writes `json` as the fixture template `name` and instantiates it at the scene's roots.
    SceneObject& Make(const std::string& name, const std::string& json) {
        // A caller whose JSON differs from case to case passes a new name each time, so that a
        // template loaded earlier under the same path cannot be taken for the new one.
        WriteFile(assets.Path() / "Fixtures" / (name + ".json"), json);
        const auto t = engine->GetResources().Load<engine::Template>("Fixtures/" + name);
        EXPECT_TRUE(t) << name;
        return engine::Instantiate(Scene(), *t);
    }

    // The folders precede the engine here too, so they are deleted after the engine has let go of
    // its files.
    TempDataFolder data;
    TempDataFolder assets;
    engine::LogCapture log;
    std::unique_ptr<engine::Engine> engine;
    engine::Camera* mainCamera = nullptr;
};

// A rectangle with a particles camera below it (vertical world scale 0.01) and the raw image
// that shows the camera's texture.
constexpr const char* UiCameraJson = R"({
  "name": "View",
  "components": [ { "type": "RectTransform", "sizeDelta": [1080, 1920] } ],
  "children": [
    { "name": "Particles Camera", "position": [0, 0, -10], "scale": [0.01, 0.01, 1],
      "components": [
        { "type": "Camera", "clearFlags": "SolidColor" },
        { "type": "UiCamera",
          "_particlesCamera": { "ref": "Particles Camera", "component": "Camera" },
          "_targetImage": { "ref": "Image", "component": "RawImage" },
          "_renderRect": { "ref": "", "component": "RectTransform" } } ] },
    { "name": "Image", "position": [30, 40, 0],
      "components": [ { "type": "RectTransform" }, { "type": "RawImage", "color": [1, 0, 0, 0.5] } ] }
  ]
})";

// Borrowed pointers into one instance of the template, valid until its root is destroyed.
struct UiCameraView {
    engine::RectTransform* Rect;
    engine::Camera* Camera;
    UiCamera* Behaviour;
    engine::RawImage* Image;
};

// The child names must match those in UiCameraJson; a child that is not found would be used as a
// null pointer.
UiCameraView Parts(SceneObject& root) {
    SceneObject* cam = root.FindChild("Particles Camera");
    SceneObject* image = root.FindChild("Image");
    return {root.GetComponent<engine::RectTransform>(), cam->GetComponent<engine::Camera>(),
            cam->GetComponent<UiCamera>(), image->GetComponent<engine::RawImage>()};
}

TEST_F(CanvasHelpersTest, UiCameraTextureFollowsTheRectangleClampedAndTurnedWithTheScreen) {
    struct Case {
        const char* Name;
        glm::vec2 Rect;
        glm::ivec2 ScreenSize;
        glm::ivec2 Texture;
        float OrthographicSize;  // 0.01 x the unclamped height x 0.5
    };
    // Each side is cut to whole pixels and at most 4096, and a landscape screen swaps the two:
    // 5000 x 3000 gives 4096 x 3000 upright and 3000 x 4096 turned. The camera goes by the
    // rectangle's own height, neither clamped nor swapped: 0.01 x 3000 x 0.5 = 15 in both, and
    // 0.01 x 5000 x 0.5 = 25 for the tall one.
    const Case cases[] = {
        {"reference portrait", {1080, 1920}, {1080, 1920}, {1080, 1920}, 9.6f},
        {"wide rectangle, portrait", {5000, 3000}, {1080, 1920}, {4096, 3000}, 15},
        {"wide rectangle, landscape", {5000, 3000}, {1920, 1080}, {3000, 4096}, 15},
        {"tall rectangle", {200, 5000}, {1080, 1920}, {200, 4096}, 25},
        {"fractions truncated", {100.7f, 50.9f}, {1080, 1920}, {100, 50}, 0.2545f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The screen is set before the view exists, so its first texture is already made for this
        // orientation.
        engine->GetScreen().Width = c.ScreenSize.x;
        engine->GetScreen().Height = c.ScreenSize.y;
        SceneObject& root = Make("View", UiCameraJson);
        const UiCameraView v = Parts(root);
        // Replaces the template's 1080 x 1920 before the first frame, so no texture of that size
        // comes in between.
        v.Rect->SetSizeDelta(c.Rect);
        engine->Frame(Dt);

        const auto& texture = v.Behaviour->GetRenderTexture();
        ASSERT_TRUE(texture);
        EXPECT_EQ(glm::ivec2(texture->GetWidth(), texture->GetHeight()), c.Texture);
        EXPECT_EQ(texture->GetDepthBits(), 32);
        EXPECT_NEAR(v.Camera->GetOrthographicSize(), c.OrthographicSize, 1e-4f);
        EXPECT_EQ(v.Camera->GetTargetTexture(), texture);
        EXPECT_EQ(v.Image->GetTexture(), texture);
        // The template gives the image a half-transparent red, so full alpha and full green show
        // that the colour was overwritten.
        EXPECT_EQ(v.Image->GetColor().A, 1.0f) << "opaque white";
        EXPECT_EQ(v.Image->GetColor().G, 1.0f);
        EXPECT_EQ(v.Image->GetSceneObject().GetComponent<engine::RectTransform>()->GetSize(),
                  glm::vec2(c.Texture))
            << "the image at the texture's native size";
        // The image started at (30, 40) in the template and has been moved to its parent's origin.
        EXPECT_EQ(v.Image->GetTransform().GetLocalPosition(), glm::vec3(0));
        // The next case instantiates the same template again and must not share the scene with
        // this view.
        Scene().DestroyImmediate(root);
    }
}

TEST_F(CanvasHelpersTest, UiCameraKeepsItsTextureUntilTheRectangleOrScaleChanges) {
    const UiCameraView v = Parts(Make("View", UiCameraJson));
    engine->Frame(Dt);
    // Held by value, so the old texture can still be asked below whether it was released after the
    // view has dropped it.
    const auto first = v.Behaviour->GetRenderTexture();
    ASSERT_TRUE(first);
    engine->Frame(Dt);
    EXPECT_EQ(v.Behaviour->GetRenderTexture(), first) << "nothing changed: no new texture";

    // A rectangle with no area leaves the old texture in place, in either direction.
    for (const glm::vec2 empty : {glm::vec2(0, 1920), glm::vec2(1080, 0)}) {
        // An area of zero gives no usable texture size, so the whole update is skipped: the
        // texture stays unreleased and the camera keeps 9.6.
        v.Rect->SetSizeDelta(empty);
        engine->Frame(Dt);
        EXPECT_EQ(v.Behaviour->GetRenderTexture(), first);
        EXPECT_FALSE(first->IsReleased());
        EXPECT_FLOAT_EQ(v.Camera->GetOrthographicSize(), 9.6f);
    }

    // A new size replaces the texture and releases the old one.
    v.Rect->SetSizeDelta({540, 960});
    engine->Frame(Dt);
    const auto second = v.Behaviour->GetRenderTexture();
    ASSERT_NE(second, first);
    EXPECT_TRUE(first->IsReleased());
    EXPECT_EQ(glm::ivec2(second->GetWidth(), second->GetHeight()), glm::ivec2(540, 960));
    // Half of the 960 high rectangle at scale 0.01: 0.01 x 960 x 0.5 = 4.8.
    EXPECT_FLOAT_EQ(v.Camera->GetOrthographicSize(), 4.8f);

    // So does a new vertical scale, and a camera whose size was changed from outside.
    v.Camera->GetTransform().SetLocalScale({0.01f, 0.02f, 1});
    engine->Frame(Dt);
    // Twice the vertical scale over the same rectangle: 0.02 x 960 x 0.5 = 9.6. The texture is
    // replaced although its pixel size has not changed.
    EXPECT_FLOAT_EQ(v.Camera->GetOrthographicSize(), 9.6f);
    const auto third = v.Behaviour->GetRenderTexture();
    EXPECT_NE(third, second);
    // The size no longer agrees with the one computed from the rectangle, which is enough for the
    // next frame to set 9.6 again and make a new texture.
    v.Camera->SetOrthographicSize(3);
    engine->Frame(Dt);
    EXPECT_FLOAT_EQ(v.Camera->GetOrthographicSize(), 9.6f);
    EXPECT_NE(v.Behaviour->GetRenderTexture(), third);

    // SetRectTransform applies at once.
    SceneObject& other = Scene().CreateObject("Other");
    auto& rect = other.AddComponent<engine::RectTransform>();
    rect.SetSizeDelta({300, 200});
    // The checks that follow run without a frame in between, so the call itself has to rebuild the
    // texture and resize the camera.
    v.Behaviour->SetRectTransform(&rect);
    const auto& made = v.Behaviour->GetRenderTexture();
    EXPECT_EQ(glm::ivec2(made->GetWidth(), made->GetHeight()), glm::ivec2(300, 200));
    EXPECT_FLOAT_EQ(v.Camera->GetOrthographicSize(), 0.02f * 200 * 0.5f);

    // Switched off it holds no texture; switched on again it makes one for the same rectangle.
    const auto held = made;
    // Release happens inside SetActive, before another frame. The copy in `held` is what still
    // allows the question after the view has given up its own.
    v.Behaviour->GetSceneObject().SetActive(false);
    EXPECT_TRUE(held->IsReleased());
    EXPECT_EQ(v.Behaviour->GetRenderTexture(), nullptr);
    v.Behaviour->GetSceneObject().SetActive(true);
    // Switching on is followed by a frame before the texture is looked at. Its size of 300 x 200
    // shows that the rectangle given through SetRectTransform was remembered.
    engine->Frame(Dt);
    const auto& remade = v.Behaviour->GetRenderTexture();
    ASSERT_NE(remade, nullptr);
    EXPECT_FALSE(remade->IsReleased());
    EXPECT_EQ(glm::ivec2(remade->GetWidth(), remade->GetHeight()), glm::ivec2(300, 200));
}

TEST_F(CanvasHelpersTest, CanvasCameraHelpersGiveACameraOnlyToACanvasWithout) {
    struct Case {
        const char* Name;
        const char* Type;
        bool TaggedObject;
        bool TaggedHasCamera;
        bool CanvasHasCamera;
        const char* Expected;  // name of the camera's object
    };
    // The finder prefers the camera on the tagged object and falls back to the main camera when
    // the object or its camera is absent. The other helper goes straight to the main camera.
    // Neither replaces a camera the canvas already has.
    const Case cases[] = {
        {"finder takes the interface camera", "CanvasCameraFinder", true, true, false, "Ui Camera"},
        {"finder without a tagged object", "CanvasCameraFinder", false, false, false, "Main Camera"},
        {"finder with a tagged object without camera", "CanvasCameraFinder", true, false, false,
         "Main Camera"},
        {"finder leaves a canvas that has one", "CanvasCameraFinder", true, true, true, "Own Camera"},
        {"main camera helper", "CanvasCameraMain", true, true, false, "Main Camera"},
        {"main camera helper leaves a canvas that has one", "CanvasCameraMain", false, false, true,
         "Own Camera"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SceneObject* tagged = nullptr;
        if (c.TaggedObject) {
            tagged = &Scene().CreateObject("Ui Camera");
            // The finder looks for this tag, so an object may carry it without having a camera, as
            // the third case needs.
            tagged->SetTag(std::string(WindowBase::UiCameraTag));
            if (c.TaggedHasCamera) tagged->AddComponent<engine::Camera>();
        }
        // Present in every case but given to the canvas only in some, so a helper that took just
        // any camera it came across could be caught.
        SceneObject& own = Scene().CreateObject("Own Camera");
        own.AddComponent<engine::Camera>();
        // The component type is part of the JSON and changes between cases, hence the running
        // number in the template name.
        SceneObject& root = Make(
            "Canvas" + std::to_string(n++), std::string(R"({"name": "Canvas", "components": [
            {"type": "Canvas"}, {"type": ")") + c.Type +
                                                R"(", "_canvas": {"ref": "", "component": "Canvas"}}]})");
        auto* canvas = root.GetComponent<engine::Canvas>();
        // Assigned before the first frame, so the helper finds the canvas already served when it
        // gets to act.
        if (c.CanvasHasCamera) canvas->SetWorldCamera(own.GetComponent<engine::Camera>());
        EXPECT_EQ(canvas->GetWorldCamera(), c.CanvasHasCamera ? own.GetComponent<engine::Camera>() : nullptr)
            << "nothing before the first frame";
        engine->Frame(Dt);
        ASSERT_NE(canvas->GetWorldCamera(), nullptr);
        EXPECT_EQ(canvas->GetWorldCamera()->GetSceneObject().GetName(), c.Expected);
        Scene().DestroyImmediate(root);
        Scene().DestroyImmediate(own);
        // A tagged object left behind would be found by the cases that expect none, or one without
        // a camera.
        if (tagged) Scene().DestroyImmediate(*tagged);
    }
}

TEST_F(CanvasHelpersTest, ScreenStreachFillsTheViewOnceOrFollowingIt) {
    // Moved before the objects are made, because the stretch is applied while they are
    // instantiated.
    mainCamera->GetTransform().SetPosition({3, 2, -10});
    // The scale of 7 in the template is there to be overwritten, and the z of 4 to be kept.
    auto make = [&](const char* name, bool once) {
        SceneObject& o = Make(name, std::string(R"({"position": [0, 0, 4], "scale": [7, 7, 7], "components": [
            {"type": "ScreenStreach", "_size": [2, 4], "_once": )") +
                                        (once ? "true" : "false") + "}]}");
        return &o;
    };
    SceneObject* once = make("Once", true);
    SceneObject* follows = make("Follows", false);
    // View 19.2 high and 10.8 wide over an object 2 x 4; centred on the camera, own z kept.
    for (SceneObject* o : {once, follows}) {
        // View over object size: 10.8 / 2 = 5.4 and 19.2 / 4 = 4.8, with a z scale of 0. No frame
        // has run yet, so both variants have stretched already.
        ExpectNear(o->GetTransform().GetLocalScale(), glm::vec3(5.4f, 4.8f, 0));
        EXPECT_EQ(o->GetTransform().GetPosition(), glm::vec3(3, 2, 4));
    }
    // The scale from the template is remembered although the transform no longer has it.
    EXPECT_EQ(follows->GetComponent<ScreenStreach>()->GetOriginalScale(), glm::vec3(7));

    engine->Frame(Dt);
    // Removed only in the frame, after its stretch was applied; the object keeps the result.
    EXPECT_EQ(once->GetComponent<ScreenStreach>(), nullptr) << "a one-off stretch removes itself";
    ASSERT_NE(follows->GetComponent<ScreenStreach>(), nullptr);

    // A taller screen, a larger camera size and a moved camera: only the following one goes along.
    engine->GetScreen().Height = 2160;
    // The view is now 24 high and 24 x 1080 / 2160 = 12 wide, so an object of 2 x 4 needs 6 in
    // both directions.
    mainCamera->SetOrthographicSize(12);
    mainCamera->GetTransform().SetPosition({-1, 5, -10});
    engine->Frame(Dt);
    // With its component gone nothing updates this object any more, so it stays at the old scale
    // and place.
    ExpectNear(once->GetTransform().GetLocalScale(), glm::vec3(5.4f, 4.8f, 0));
    EXPECT_EQ(once->GetTransform().GetPosition(), glm::vec3(3, 2, 4));
    ExpectNear(follows->GetTransform().GetLocalScale(), glm::vec3(6, 6, 0));
    EXPECT_EQ(follows->GetTransform().GetPosition(), glm::vec3(-1, 5, 4));
}

TEST_F(CanvasHelpersTest, ScreenScratchSpriteRenderStretchesBySpriteSize) {
    // A 200 x 100 px picture at 100 px a unit: 2 x 1 units.
    WriteFile(assets.Path() / "Fixtures/Wide.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100"></svg>)");
    SceneObject& o = Make("Backdrop", R"({"position": [0, 0, 2], "components": [
        {"type": "SpriteRenderer", "sprite": {"asset": "Fixtures/Wide"}}, {"type": "ScreenScratchSpriteRender"}]})");
    EXPECT_EQ(o.GetTransform().GetLocalScale(), glm::vec3(1)) << "only after a frame's updates";
    mainCamera->GetTransform().SetPosition({1, -2, -10});
    engine->Frame(Dt);
    // Here the size comes from the sprite: 10.8 / 2 = 5.4 across and 19.2 / 1 = 19.2 up. The
    // object is centred on the camera and keeps its own z of 2.
    ExpectNear(o.GetTransform().GetLocalScale(), glm::vec3(5.4f, 19.2f, 0));
    EXPECT_EQ(o.GetTransform().GetPosition(), glm::vec3(1, -2, 2));
}

TEST_F(CanvasHelpersTest, AttachScreenPivotKeepsItsObjectAtAViewportPoint) {
    SceneObject& o = Make("Pinned", R"({"position": [9, 9, 9], "components": [
        {"type": "AttachScreenPivot", "Pivot": [0.25, 0.75]}]})");
    mainCamera->GetTransform().SetPosition({3, 2, -10});
    // The viewport runs from 0 to 1 with the camera in the middle, so a pivot of (0.25, 0.75) lies
    // 0.25 x 10.8 = 2.7 to the left and 0.25 x 19.2 = 4.8 above it.
    engine->Frame(Dt);
    // A quarter of the 10.8-wide view left of the centre, a quarter of its 19.2 height above it.
    const glm::vec3 p = o.GetTransform().GetPosition();
    EXPECT_NEAR(p.x, 3 - 2.7f, 1e-4f);
    EXPECT_NEAR(p.y, 2 + 4.8f, 1e-4f);
    // Unlike the stretching helpers this one does not keep the object's z: the 9 from the template
    // becomes 0.
    EXPECT_EQ(p.z, 0);
    // A second frame with a moved camera shows that the position is worked out again and not just
    // set once.
    mainCamera->GetTransform().SetPosition({-5, 0, -10});
    engine->Frame(Dt);
    EXPECT_NEAR(o.GetTransform().GetPosition().x, -5 - 2.7f, 1e-4f);
    EXPECT_NEAR(o.GetTransform().GetPosition().y, 4.8f, 1e-4f);
}

// A canvas whose child carries a particle renderer and a sorting group, each kept above the
// canvas by its follower.
// `at` is the canvas's path from the root of the file the JSON ends up in.
std::string FollowersJson(int recorded, const std::string& at = "") {
    const std::string order = std::to_string(recorded);
    // References are paths from the root of the file, and an empty one means the root itself.
    // Alone, the canvas is the root and the child is "Effect"; inside a window the same child is
    // "Canvas/Effect".
    const std::string effect = at.empty() ? "Effect" : at + "/Effect";
    return R"({"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Effect", "components": [
        {"type": "ParticleSystem"}, {"type": "ParticleRenderer", "sortingOrder": )" +
           order + R"(},
        {"type": "SortingGroup", "order": )" +
           order + R"(},
        {"type": "ParticleSetToUpperCanvasLayer", "_canvas": {"ref": ")" +
           at + R"(", "component": "Canvas"},
         "_particle": {"ref": ")" +
           effect + R"(", "component": "ParticleRenderer"}},
        {"type": "SortingGroupSetToUpperCanvasLayer", "_canvas": {"ref": ")" +
           at + R"(", "component": "Canvas"},
         "_sortingGroup": {"ref": ")" +
           effect + R"(", "component": "SortingGroup"}}]}]})";
}

TEST_F(CanvasHelpersTest, ParticlesAndSortingGroupsDrawAboveTheirCanvas) {
    struct Case {
        const char* Name;
        int Recorded;
        int CanvasOrder;
        int Expected;
    };
    // The order is the recorded one plus the canvas's: 2 + 3 = 5 and -2 + -4 = -6. A recorded 0
    // counts as 1, or the effect would share the canvas's order, so 0 over 3 gives 4. A canvas at
    // 0 leaves the recorded 7 as it is.
    const Case cases[] = {
        {"recorded 0 ties with the canvas: one more", 0, 3, 4},
        {"recorded 2 over canvas 3", 2, 3, 5},
        {"a canvas at 0 is never followed", 7, 0, 7},
        {"below a negative canvas order", -2, -4, -6},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The recorded order is written into the JSON, so each case needs a template of its own.
        SceneObject& root = Make("Followers" + std::to_string(n++), FollowersJson(c.Recorded));
        // Set before the first frame, so the follower's first look at the canvas already sees this
        // order.
        root.GetComponent<engine::Canvas>()->SetSortingOrder(c.CanvasOrder);
        engine->Frame(Dt);
        SceneObject* effect = root.FindChild("Effect");
        EXPECT_EQ(effect->GetComponent<engine::ParticleRenderer>()->GetSortingOrder(), c.Expected);
        EXPECT_EQ(effect->GetComponent<engine::SortingGroup>()->GetSortingOrder(), c.Expected);
        Scene().DestroyImmediate(root);
    }
}

TEST_F(CanvasHelpersTest, AFollowerAddsItsRecordedOrderToEachNewCanvasOrder) {
    SceneObject& root = Make("Followers", FollowersJson(2));
    auto* canvas = root.GetComponent<engine::Canvas>();
    auto* renderer = root.FindChild("Effect")->GetComponent<engine::ParticleRenderer>();
    auto* group = root.FindChild("Effect")->GetComponent<engine::SortingGroup>();
    // This frame runs with the canvas still at its initial order, so the changes below reach
    // followers that have already started.
    engine->Frame(Dt);
    // Gives 5, 8 and 3. Adding to the previous result instead would reach 11 at the second step,
    // and going down to 1 shows that the order can fall as well as rise.
    for (const int order : {3, 6, 1}) {
        canvas->SetSortingOrder(order);
        engine->Frame(Dt);
        EXPECT_EQ(renderer->GetSortingOrder(), 2 + order) << "from the recorded order, not the last one";
        EXPECT_EQ(group->GetSortingOrder(), 2 + order);
    }
    // Set from outside while the canvas stays: the follower waits for the canvas to move.
    renderer->SetSortingOrder(50);
    engine->Frame(Dt);
    // The canvas order did not change in this frame, so the follower had no reason to write and
    // the 50 stands.
    EXPECT_EQ(renderer->GetSortingOrder(), 50);
}

// A window with no behaviour of its own. The name is a template argument, so one class body gives
// each window its own type and TypeName.
template <const char* Name>
class PlainWindow : public WindowBase {
public:
    static constexpr std::string_view TypeName = Name;
};
// Named arrays are needed because a string literal cannot be a template argument of pointer type.
// The texts match the component types in the window files below and the names under which they are
// registered.
constexpr char NameEffects[] = "WindowEffects";
constexpr char NameOther[] = "WindowOther";
using WindowEffects = PlainWindow<NameEffects>;
using WindowOther = PlainWindow<NameOther>;

TEST_F(CanvasHelpersTest, ParticlesInsideAWindowFollowItsNewOrderWithinAFrame) {
    // The canvas is a child of the window here, so its references have to start from "Canvas".
    const std::string effects = FollowersJson(2, "Canvas");
    WriteFile(assets.Path() / "Game/Prefabs/Windows/WindowEffects.json",
              R"({"components": [{"type": "WindowEffects"}], "children": [)" + effects + "]}");
    WriteFile(
        assets.Path() / "Game/Prefabs/Windows/WindowOther.json",
        R"({"components": [{"type": "WindowOther"}], "children": [{"name": "Canvas", "components": [{"type": "Canvas"}]}]})");
    // Registered before the first Show, since the window templates name these types as components.
    engine->GetRegistry().Register<WindowEffects>("WindowEffects");
    engine->GetRegistry().Register<WindowOther>("WindowOther");
    WindowManager* windows = WindowManager::Instance();
    ASSERT_NE(windows, nullptr);

    WindowEffects* shown = windows->Show<WindowEffects>();
    ASSERT_NE(shown, nullptr);
    // Kept across the later Show calls, which bring the same window instance forward, so the
    // pointer stays good.
    auto* renderer =
        shown->GetSceneObject().FindChild("Canvas/Effect")->GetComponent<engine::ParticleRenderer>();
    engine->Frame(Dt);
    EXPECT_EQ(shown->GetSortingOrder(), 2);
    // The recorded 2 on top of the window's order of 2.
    EXPECT_EQ(renderer->GetSortingOrder(), 4);

    windows->Show<WindowOther>();
    // Showing a window that is already open raises it above the one shown in between.
    windows->Show<WindowEffects>();
    // The window has its new order as soon as Show returns, while the particles catch up in the
    // next frame: 2 + 4 = 6, again from the recorded order.
    EXPECT_EQ(shown->GetSortingOrder(), 4);
    engine->Frame(Dt);
    EXPECT_EQ(renderer->GetSortingOrder(), 6);
}

}  // namespace

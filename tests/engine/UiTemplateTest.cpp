/*
 * Loads interface templates from JSON and checks that their controls work once copied into a
 * scene. The first test registers a window component, parses a template into a prototype, makes
 * two copies and sends pointer events through frames, to see that bindings and toggle groups stay
 * inside their own copy. The second gives values that can't be used and expects logged errors with
 * a prototype still returned. Both start the log capture before parsing, so that it catches what
 * loading reports.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Sprite.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace engine;

namespace {

// A window component of the game's kind: public operations its template binds to controls.
class SelectWindow : public Component {
public:
    int Selects = 0;
    // Keeps the value of each call in order, so a repeated or surplus call is caught as well as a
    // wrong value.
    std::vector<bool> SexToggles;
    void OnClickSelect() { ++Selects; }
    void OnToggleSex(bool on) { SexToggles.push_back(on); }
};

// The component and operation names must match those the test registers. Male starts on and is the
// one toggle with a value binding, so a click on Female reaches the window only through the group
// turning Male off.
constexpr const char* kWindow = R"({
  "name": "Window",
  "layer": 5,
  "components": [
    { "type": "Canvas", "sortingOrder": 3, "renderMode": "ScreenSpaceOverlay", "matchWidthOrHeight": 1 },
    { "type": "ToggleGroup" },
    { "type": "SelectWindow" }
  ],
  "children": [
    { "name": "Select",
      "components": [
        { "type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [300, 120] },
        { "type": "Image", "sprite": { "asset": "badge" }, "color": "#FFFFFF80" },
        { "type": "Button", "onClick": [ { "target": { "ref": "" }, "operation": "OnClickSelect" } ] }
      ] },
    { "name": "Male",
      "components": [
        { "type": "RectTransform", "anchoredPosition": [-200, 300], "sizeDelta": [150, 150] },
        { "type": "Image" },
        { "type": "Toggle", "isOn": true, "group": { "ref": "" },
          "onValueChanged": [ { "target": { "ref": "" }, "operation": "OnToggleSex" } ] }
      ] },
    { "name": "Female",
      "components": [
        { "type": "RectTransform", "anchoredPosition": [200, 300], "sizeDelta": [150, 150] },
        { "type": "Image" },
        { "type": "Toggle", "group": { "ref": "" } }
      ] }
  ]
})";

TEST(UiTemplateTest, ControlsLoadFromTemplatesAndBindingsFollowEachCopy) {
    EngineSettings settings;
    // The macro has to expand to a string literal, as the compiler joins it to "/ui". The
    // template's "badge" asset is found under this folder.
    settings.AssetRoots = {ROOMHOP_TEST_DATA_DIR "/ui"};
    Engine engine(settings);
    // Registration comes before parsing, because the template refers to the component and its
    // operations by these names.
    engine.GetRegistry()
        .Register<SelectWindow>("SelectWindow")
        .Expose("OnClickSelect", &SelectWindow::OnClickSelect)
        .Expose("OnToggleSex", &SelectWindow::OnToggleSex);

    LogCapture log;
    const auto prototype =
        Template::FromJson(Json::parse(kWindow), "test window", "Window", engine.GetResources());
    ASSERT_TRUE(prototype);
    // The message is evaluated only when the check fails, so front() isn't called on an empty
    // list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();

    Scene& scene = engine.GetScene();
    SceneObject& first = Instantiate(scene, *prototype);
    SceneObject& second = Instantiate(scene, *prototype);  // same order, later: on top
    engine.Frame(1.0f / 60);

    const Image* image = second.FindChild("Select")->GetComponent<Image>();
    ASSERT_TRUE(image->GetSprite());
    EXPECT_EQ(image->GetSprite()->GetFile().filename(), "badge.svg");
    EXPECT_EQ(image->GetSprite()->GetRect().Size(), glm::vec2(64, 32));
    // The last two hex digits of "#FFFFFF80" are the alpha: 0x80 is 128 of 255.
    EXPECT_FLOAT_EQ(image->GetColor().A, 128 / 255.0f);
    EXPECT_EQ(second.GetComponent<Canvas>()->GetSortingOrder(), 3);

    // The click goes to the copy on top and runs the operation of that copy's window.
    Input& input = engine.GetInput();
    // Select sits 300 units below the centre of the screen, (540, 960). Both events are queued
    // first, and the single frame after them handles the pair as a click.
    input.PushPointerDown(540, 960 - 300);
    input.PushPointerUp(540, 960 - 300);
    engine.Frame(1.0f / 60);
    EXPECT_EQ(second.GetComponent<SelectWindow>()->Selects, 1);
    EXPECT_EQ(first.GetComponent<SelectWindow>()->Selects, 0);

    // The toggles of each copy form their own group.
    input.PushPointerDown(540 + 200, 960 + 300);
    input.PushPointerUp(540 + 200, 960 + 300);
    engine.Frame(1.0f / 60);
    auto* male = second.FindChild("Male")->GetComponent<Toggle>();
    auto* female = second.FindChild("Female")->GetComponent<Toggle>();
    EXPECT_FALSE(male->IsOn());
    EXPECT_TRUE(female->IsOn());
    EXPECT_EQ(male->GetGroup(), second.GetComponent<ToggleGroup>());
    // The one entry is Male being turned off. Its "isOn": true in the template is not reported as
    // a change, or a true would come first.
    EXPECT_EQ(second.GetComponent<SelectWindow>()->SexToggles, (std::vector<bool>{false}));
    EXPECT_TRUE(first.FindChild("Male")->GetComponent<Toggle>()->IsOn());
    EXPECT_TRUE(log.Errors().empty());
}

TEST(UiTemplateTest, BadControlFieldsAreReportedAndKeepTheirDefaults) {
    Engine engine;
    LogCapture log;
    const auto prototype = Template::FromJson(Json::parse(R"({
      "components": [ { "type": "Canvas", "renderMode": "WorldSpace" } ],
      "children": [ { "name": "B", "components": [
        { "type": "Button", "onClick": [ { "target": { "ref": "Missing" }, "operation": "X" } ] } ] } ]
    })"),
                                              "bad window", "Bad", engine.GetResources());
    ASSERT_TRUE(prototype);
    const auto errors = log.Errors();
    // The unknown operation "X" adds no third error beside its missing target. The count also
    // guards the indexing below.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("WorldSpace"), std::string::npos);
    EXPECT_NE(errors[1].find("Missing"), std::string::npos);
    EXPECT_EQ(prototype->GetRoot().GetComponent<Canvas>()->GetRenderMode(),
              Canvas::RenderMode::ScreenSpaceOverlay);
    // A binding whose target can't be found is left out as a whole, so the button keeps no
    // half-filled entry.
    EXPECT_TRUE(prototype->GetRoot().FindChild("B")->GetComponent<Button>()->GetOnClickBindings().empty());
}

}  // namespace

// The interface's press animations and controls: the two animation kinds at points inside their
// curves, clicks while an animation runs, the on/off look of the custom toggle and the ads button
// following the network and the ads service. Time runs with the game paused (time scale 0)
// throughout, so every animation here must run on real time to pass.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/scene/ComponentRegistry.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "engine/tween/TweenManager.h"
#include "game/characters/Child.h"
#include "game/characters/WindowNewKid.h"
#include "game/services/IAdsService.h"
#include "game/services/INetworkState.h"
#include "game/ui/ButtonAdsChecker.h"
#include "game/ui/ClickTweenerPlayUi.h"
#include "game/ui/CustomToggleUi.h"
#include "game/ui/TweenerData.h"
#include "game/ui/TweenerUi.h"
#include "tests/game/WindowTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;

namespace {

// The operation the test templates bind their events to.
class ClickCounter : public engine::Component {
public:
    // Reached from the templates by the name "Hit", which the fixture's constructor exposes in the
    // component registry.
    void Hit() { ++Hits; }
    static void DeclareFields(engine::FieldTable<ClickCounter>&) {}
    int Hits = 0;
};

// The network state as the test wants it: the ads button test flips Connected between frames.
class FakeNetwork : public INetworkState {
public:
    bool IsConnected() const override { return Connected; }
    bool Connected = true;
};

// CanShow decides whether a reward ad is ready. The Show calls return false and leave their
// callbacks uncalled, so no ad ever plays or finishes here.
class FakeAds : public IAdsService {
public:
    void Init() override {}
    bool ShowReward(const std::string&, const Callback&) override { return false; }
    bool ShowInter(const std::string&, const Callback&) override { return false; }
    bool IsCanShowReward() const override { return CanShow; }
    bool ShowBanner() override { return false; }
    bool CanShow = true;
};

// The sample times in the tests are multiples of this step. The default animations take 0.2 s a
// step, so four frames, and 0.1 s is the middle of one.
constexpr float Step = 0.05f;  // one frame of real time

// Writes small tween assets and templates into the overlay, loads them through the engine's
// resources and drives frames by hand with the game's time stopped.
class UiTweenersTest : public ::testing::Test, public WindowFixture {
protected:
    UiTweenersTest() {
        // ClickCounter has to be registered before a template that names it is spawned; Expose
        // makes Hit available to the "operation" of a button's event.
        engine->GetRegistry().Register<ClickCounter>("ClickCounter").Expose("Hit", &ClickCounter::Hit);
        engine->SetTimeScale(0);
    }

    // A tween asset written to the overlay and loaded like a shipped one.
    std::shared_ptr<const TweenerData> Data(const std::string& json) {
        // The number makes the path unique within a test. Data and Spawn share the counter, so the
        // first Data of a test gets Test1 only when no Spawn came before it; some tests write that
        // path out and rely on this.
        dataPath = "Game/Tweeners/Test" + std::to_string(++_files);
        WriteFile(overlay.Path() / (dataPath + ".json"), json);
        // Gives null when the asset is refused, which one of the tests below expects.
        return engine->GetResources().Load<TweenerData>(dataPath);
    }
    // A template written to the overlay, copied into the scene under `parent`.
    engine::SceneObject& Spawn(const std::string& json, engine::SceneObject* parent = nullptr) {
        const std::string path = "Game/Prefabs/Test/Fixture" + std::to_string(++_files);
        WriteFile(overlay.Path() / (path + ".json"), json);
        const auto t = engine->GetResources().Load<engine::Template>(path);
        // The function returns a reference, so a failed load can't be handed back as null; the
        // exception ends the test as a failure instead.
        if (!t) throw std::runtime_error("fixture template did not load");
        return parent ? engine::Instantiate(engine->GetScene(), *t, engine::Placement::Under(*parent))
                      : engine::Instantiate(engine->GetScene(), *t);
    }
    // Advances real time by n * 0.05 s. The time scale of 0 set in the constructor holds the
    // game's own time still meanwhile.
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(Step);
    }
    // A canvas with one button "Button" that counts its event on the root's ClickCounter.
    engine::SceneObject& ClickButton(const std::string& buttonFields) {
        // The extra fields are appended inside the ClickTweenerPlayUi component, so they must
        // start with a comma or be empty.
        return Spawn(R"({"name": "Screen",
            "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "ClickCounter"}],
            "children": [{"name": "Button", "components": [
                {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
                {"type": "ClickTweenerPlayUi", "_clickSound": "ButtonClick",
                 "_event": [{"target": {"ref": ""}, "operation": "Hit"}])" +
                     buttonFields + "}]}]}");
    }
    static int Hits(engine::SceneObject& screen) { return screen.GetComponent<ClickCounter>()->Hits; }
    static ClickTweenerPlayUi& Clicker(engine::SceneObject& screen) {
        return *screen.FindChild("Button")->GetComponent<ClickTweenerPlayUi>();
    }

    // Tests put this path into a button's "_data" field, so it has to be read before another Data
    // call replaces it.
    std::string dataPath;  // of the last Data
    int _files = 0;
};

// The tweens' default ease, at a fraction t of a step.
float Eased(float t) {
    // Fast at first and slow at the end: half the time gives 0.75 of the way, three quarters of it
    // 0.9375.
    return 1 - (1 - t) * (1 - t);
}

// Starts each kind of animation on a fresh element and compares it with values worked out by hand
// at moments inside both steps, then checks that the end callback came once, or not at all for a
// loop.
TEST_F(UiTweenersTest, EachKindFollowsItsCurveInsideBothStepsAndEndsOnlyWhenItShould) {
    struct Sample {
        float Time;  // real seconds since Do
        float Value;
    };
    struct Row {
        const char* Name;
        const char* Json;
        bool Scale;  // reads scale x, else local y
        // In time order. With the defaults, position goes 1 to 3 and back in 0.2 s each way, so it
        // reads 2.5 at 0.1 s and 1.5 at 0.3 s. With delay 0.1 and speed 2 the steps run from 0.1
        // to 0.5 and from 0.5 to 0.9 s, so scale reads 1.25 at 0.3 s and 1.75 at 0.7 s.
        std::vector<Sample> Samples;
        // Whether the end callback is expected by the last sample; the looping rows expect none.
        bool Ends;
    };
    // The element starts at local y 1 and scale 2, so offsets and factors are told apart from
    // absolute values.
    const Row rows[] = {
        {"position defaults: up by 2 and back",
         R"({"kind": "TweenerDataPositionChange"})",
         false,
         {{0.1f, 1 + 2 * Eased(0.5f)}, {0.2f, 3}, {0.3f, 3 - 2 * Eased(0.5f)}, {0.45f, 1}},
         true},
        {"position with an end offset of its own",
         R"({"kind": "TweenerDataPositionChange", "_startPlace": [0, -1, 0], "_endPlace": [0, 0.5, 0],
             "_startDuration": 0.1, "_endDuration": 0.4})",
         false,
         {{0.05f, 1 - Eased(0.5f)}, {0.3f, 0 + 1.5f * Eased(0.5f)}, {0.55f, 1.5f}},
         true},
        {"position loop: the second move starts over from the top",
         R"({"kind": "TweenerDataPositionChange", "_timeType": "Loop"})",
         false,
         {{0.3f, 3 - 2 * Eased(0.5f)}, {0.5f, 3 - 2 * Eased(0.5f)}, {0.9f, 3 - 2 * Eased(0.5f)}},
         false},
        {"scale defaults: down to 80 % and back",
         R"({"kind": "TweenerDataScaleChange"})",
         true,
         {{0.1f, 2 - 0.4f * Eased(0.5f)}, {0.3f, 1.6f + 0.4f * Eased(0.5f)}, {0.45f, 2}},
         true},
        {"scale with a delay and twice the durations",
         R"({"kind": "TweenerDataScaleChange", "_delay": 0.1, "_speed": 2, "_startScale": 0.5})",
         true,
         {{0.1f, 2}, {0.3f, 2 - Eased(0.5f)}, {0.7f, 1 + Eased(0.5f)}, {0.95f, 2}},
         true},
        // A pass back plays the curve in reverse: 0.05 s into it, the value is that of 0.15 s in.
        {"scale loop: back and forth for ever",
         R"({"kind": "TweenerDataScaleChange", "_timeType": 1})",
         true,
         {{0.3f, 1.6f + 0.4f * Eased(0.5f)},
          {0.45f, 1.6f + 0.4f * Eased(0.75f)},
          {0.7f, 1.6f + 0.4f * Eased(0.5f)}},
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const auto data = Data(row.Json);
        ASSERT_NE(data, nullptr);
        engine::Transform& tr = engine->GetScene().CreateObject("Element").GetTransform();
        tr.SetLocalPosition({0, 1, 0});
        tr.SetLocalScale(glm::vec3(2));
        int ends = 0;
        data->Do(tr, [&ends] { ++ends; });
        float now = 0;
        for (const Sample& s : row.Samples) {
            // Rounded, not cut off: a difference such as 0.3 - 0.1 divided by 0.05 may come out
            // just under 4 in floats and would lose a frame.
            const int frames = static_cast<int>(std::lround((s.Time - now) / Step));
            Frames(frames);
            // Counts the time really run instead of copying the sample's time, so the next
            // difference starts from the frame the engine is at.
            now += static_cast<float>(frames) * Step;
            const float value = row.Scale ? tr.GetLocalScale().x : tr.GetLocalPosition().y;
            EXPECT_NEAR(value, s.Value, 1e-3f) << "at " << s.Time << " s";
            if (row.Scale) {
                EXPECT_FLOAT_EQ(tr.GetLocalScale().y, tr.GetLocalScale().x) << "uniform";
            } else {
                EXPECT_FLOAT_EQ(tr.GetLocalPosition().x, 0);
            }
            // The comparison of addresses leaves out the last sample, which lies after the end of
            // the rows that do end. Before that the callback must not have been called.
            if (&s != &row.Samples.back()) {
                EXPECT_EQ(ends, 0) << "ended early, at " << s.Time << " s";
            }
        }
        EXPECT_EQ(ends, row.Ends ? 1 : 0);
        // A loop would otherwise go on through the following rows, and its callback refers to the
        // counter of this pass, which is about to go out of scope.
        engine->GetTweens().Kill(tr);
    }
}

// A second Do on the same transform replaces the first animation: the first callback is never
// called, and the second animation takes the place it finds as its start.
TEST_F(UiTweenersTest, StartingAgainStopsTheRunningAnimationWithoutItsEnd) {
    const auto data = Data(R"({"kind": "TweenerDataPositionChange"})");
    engine::Transform& tr = engine->GetScene().CreateObject("Element").GetTransform();
    int firstEnds = 0, secondEnds = 0;
    data->Do(tr, [&] { ++firstEnds; });
    Frames(2);  // 0.1 s in: y 1.5
    data->Do(tr, [&] { ++secondEnds; });
    // 0.6 s, longer than the 0.4 s of both steps, so the second animation is over.
    Frames(12);
    EXPECT_EQ(firstEnds, 0);
    EXPECT_EQ(secondEnds, 1);
    // The second one begins at 1.5, goes up to 3.5 and comes back to 1.5. The element's first
    // place, 0, is not restored.
    EXPECT_NEAR(tr.GetLocalPosition().y, 1.5f, 1e-3f) << "comes back to where the second one began";
}

TEST_F(UiTweenersTest, AnAssetNeedsAKnownKindAndABadFieldKeepsItsDefault) {
    // One asset has no kind and the other names TweenerData, which is no kind that can be made.
    // Each load gives null and logs one error.
    EXPECT_EQ(Data(R"({"_startScale": 0.5})"), nullptr);
    EXPECT_EQ(Data(R"({"kind": "TweenerData"})"), nullptr);
    EXPECT_EQ(log.Errors().size(), 2u);

    // "Forever" is not a known time type, so that field stays at Duration with one more error,
    // while the valid speed next to it is still read.
    const auto data = Data(R"({"kind": "TweenerDataScaleChange", "_timeType": "Forever", "_speed": 2})");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->Time(), TweenerTimeType::Duration);
    EXPECT_EQ(data->Type(), TweenerType::ScaleUpAndDown);
    EXPECT_FLOAT_EQ(data->Speed(), 2);
    EXPECT_EQ(log.Errors().size(), 3u);
}

// Runs the same clicks with the event bound to the click and with it bound to the end. The two
// differ only in when the first hit arrives; the number of hits, the sound and the lock are the
// same.
TEST_F(UiTweenersTest, ASecondClickWhileTheAnimationRunsIsIgnoredAndTheEventFiresOnceAtClickOrAtEnd) {
    const auto data = Data(R"({"kind": "TweenerDataScaleChange"})");
    ASSERT_NE(data, nullptr);
    for (const bool atClick : {true, false}) {
        SCOPED_TRACE(atClick ? "event at the click" : "event at the end");
        engine::SceneObject& screen = ClickButton(R"(, "_data": {"asset": ")" + dataPath +
                                                  R"("}, "_onClickEvent": )" + (atClick ? "true" : "false"));
        // The record of played sounds keeps growing over both passes, so the check below compares
        // with the count at the start of this one.
        const size_t soundsBefore = CountPlayed("ButtonClick");
        engine::Transform& button = screen.FindChild("Button")->GetTransform();

        Tap(screen, "Button");
        EXPECT_TRUE(Clicker(screen).IsBusy());
        Frames(1);
        EXPECT_LT(button.GetLocalScale().x, 1) << "pressed in";
        // Shortly after the tap the event has fired in the first mode and is still waiting in the
        // second.
        EXPECT_EQ(Hits(screen), atClick ? 1 : 0);
        Tap(screen, "Button");  // about 0.1 s after the first: still animating
        EXPECT_EQ(Hits(screen), atClick ? 1 : 0);
        EXPECT_EQ(CountPlayed("ButtonClick"), soundsBefore + 1) << "an ignored click plays nothing";

        // 8 frames are 0.4 s. Together with the time since the first tap this goes past the 0.4 s
        // of the animation, and the scale is back at 1.
        Frames(8);  // past the end of both steps
        EXPECT_FALSE(Clicker(screen).IsBusy());
        EXPECT_EQ(Hits(screen), 1);
        EXPECT_FLOAT_EQ(button.GetLocalScale().x, 1);

        Tap(screen, "Button");
        Frames(8);
        EXPECT_EQ(Hits(screen), 2) << "clickable again once the animation ended";
        // Removed so that the next pass has just its own button in the scene.
        engine->GetScene().DestroyImmediate(screen);
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(UiTweenersTest, ADisabledButtonIgnoresClicksAndOneWithoutDataLogsAndStillFires) {
    // The first file of this test, so its path is the Game/Tweeners/Test1 written out below.
    Data(R"({"kind": "TweenerDataScaleChange"})");
    engine::SceneObject& screen =
        ClickButton(R"(, "_isDisable": true, "_data": {"asset": "Game/Tweeners/Test1"})");
    Tap(screen, "Button");
    // While disabled a tap has no effect at all: no event, no sound and no animation.
    EXPECT_EQ(Hits(screen), 0);
    EXPECT_EQ(CountPlayed("ButtonClick"), 0u);
    EXPECT_FALSE(Clicker(screen).IsBusy());
    Clicker(screen).SetDisable(false);
    // Clicks without a pointer. No frame has run when the checks follow, so the sound has already
    // been played but the event, which comes at the end by default, has not.
    Clicker(screen).ForceClick();
    EXPECT_EQ(Hits(screen), 0) << "the event waits for the end";
    EXPECT_EQ(CountPlayed("ButtonClick"), 1u);

    // This button has no "_data". Its sound is turned off so that the count stays at the one click
    // of the first button.
    engine::SceneObject& bare = ClickButton(R"(, "_playSound": false)");
    Tap(bare, "Button");
    Tap(bare, "Button");
    // With nothing to animate the event fires within the click, and the button is free for the
    // second tap.
    EXPECT_EQ(Hits(bare), 2) << "never busy without an animation";
    EXPECT_EQ(CountPlayed("ButtonClick"), 1u);
    // One error per tap. The message starts with the object's name, Button, with no space after
    // it.
    ASSERT_EQ(log.Errors().size(), 2u);
    EXPECT_EQ(log.Errors()[0], "ButtonHas no tween data on it!");
}

TEST_F(UiTweenersTest, AClickAnimationStoppedFromOutsideLeavesTheButtonClickableWithoutItsEvent) {
    Data(R"({"kind": "TweenerDataPositionChange"})");
    engine::SceneObject& screen = ClickButton(R"(, "_data": {"asset": "Game/Tweeners/Test1"})");
    Tap(screen, "Button");
    ASSERT_TRUE(Clicker(screen).IsBusy());
    // Stops the tweens on the button's transform behind the component's back, as other code
    // working on the same element could.
    engine->GetTweens().Kill(screen.FindChild("Button")->GetTransform());
    // One frame is enough for the button to be free again.
    Frames(1);
    EXPECT_FALSE(Clicker(screen).IsBusy());
    Frames(10);
    // The animation never reached its end, so the event that waits for the end is dropped, even
    // after more time than the whole animation takes.
    EXPECT_EQ(Hits(screen), 0);
}

// Covers the three moments of a TweenerUi: it plays by itself at its first frame, again on
// Activate, and stops when the component is destroyed.
TEST_F(UiTweenersTest, TweenerUiPlaysAtItsFirstFrameAndOnActivateAndItsDestructionStopsTheAnimation) {
    Data(R"({"kind": "TweenerDataScaleChange"})");
    engine::SceneObject& panel = Spawn(
        R"({"name": "Panel", "components": [{"type": "TweenerUi", "_data": {"asset": "Game/Tweeners/Test1"}}]})");
    engine::Transform& tr = panel.GetTransform();
    // The first frame starts the animation and the other two carry it to 0.1 s, the middle of the
    // way down: 1 - 0.2 * 0.75 = 0.85.
    Frames(3);  // first frame, then 0.1 s
    EXPECT_NEAR(tr.GetLocalScale().x, 1 - 0.2f * Eased(0.5f), 1e-3f);
    Frames(10);
    EXPECT_FLOAT_EQ(tr.GetLocalScale().x, 1);

    panel.GetComponent<TweenerUi>()->Activate();
    // Two frames are enough this time, since the component has already had its first frame and the
    // animation begins at once.
    Frames(2);  // made between frames: the next frame counts
    const float mid = tr.GetLocalScale().x;
    EXPECT_NEAR(mid, 1 - 0.2f * Eased(0.5f), 1e-3f);
    // Destroys just the component. The panel and its transform live on, so the scale can still be
    // read and must stay at about 0.85.
    engine->GetScene().DestroyImmediate(*panel.GetComponent<TweenerUi>());
    Frames(10);
    EXPECT_FLOAT_EQ(tr.GetLocalScale().x, mid) << "stopped where it stood";
}

TEST_F(UiTweenersTest, TheCustomToggleShowsOneObjectWhileOnAndTheOtherWhileOff) {
    // The second pass leaves out the "Disable" reference, in which case the Off object is not
    // touched and stays visible throughout.
    for (const bool withOff : {true, false}) {
        SCOPED_TRACE(withOff ? "both objects" : "no off object");
        engine::SceneObject& screen = Spawn(std::string(R"({"name": "Screen",
            "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
            "children": [{"name": "Switch", "components": [
                {"type": "RectTransform", "sizeDelta": [200, 100]}, {"type": "Image"},
                {"type": "CustomToggleUi", "isOn": true, "Enable": {"ref": "Switch/On"})") +
                                            (withOff ? R"(, "Disable": {"ref": "Switch/Off"})" : "") +
                                            R"(}],
              "children": [{"name": "On"}, {"name": "Off"}]}]})");
        auto& toggle = *screen.FindChild("Switch")->GetComponent<CustomToggleUi>();
        engine::SceneObject& on = *screen.FindChild("Switch/On");
        engine::SceneObject& off = *screen.FindChild("Switch/Off");
        EXPECT_TRUE(on.IsActiveSelf());
        // With both references Off is hidden while the toggle is on; without the reference it is
        // still as the template made it.
        EXPECT_EQ(off.IsActiveSelf(), !withOff) << "hidden while on";

        Tap(screen, "Switch");
        EXPECT_FALSE(toggle.IsOn());
        EXPECT_FALSE(on.IsActiveSelf());
        EXPECT_TRUE(off.IsActiveSelf());
        // Setting the state from code updates the look just as the tap did.
        toggle.SetIsOn(true);
        EXPECT_TRUE(on.IsActiveSelf());
        EXPECT_EQ(off.IsActiveSelf(), !withOff);

        toggle.SetEnabled(false);
        // The toggle is off from here on, but its look still shows on; the two come together again
        // when it is enabled.
        toggle.SetIsOn(false);
        EXPECT_TRUE(on.IsActiveSelf()) << "a disabled toggle leaves the look alone";
        toggle.SetEnabled(true);
        EXPECT_FALSE(on.IsActiveSelf()) << "enabling shows the state it has";
        // Both passes spawn a screen of the same name and layout, so the first goes before the
        // second is made.
        engine->GetScene().DestroyImmediate(screen);
    }
}

// The button shows itself as available only while the network is connected and an ad can be shown.
// The fakes are changed between frames and the button has to notice by itself.
TEST_F(UiTweenersTest, TheAdsButtonFollowsTheNetworkAndTheAdsServiceAndSpinsItsLogo) {
    auto network = std::make_shared<FakeNetwork>();
    FakeAds ads;
    engine::SceneObject& holder = engine->GetScene().CreateObject("Holder");
    holder.SetActive(false);  // so the first look is decided with the fakes in place
    engine::SceneObject& button = Spawn(R"({"name": "AdsButton",
        "components": [{"type": "ButtonAdsChecker", "_enable": {"ref": "Available"},
                        "_disable": {"ref": "Unavailable"}, "_logo": {"ref": "Available/Logo"}}],
        "children": [{"name": "Available", "active": false, "children": [{"name": "Logo"}]},
                     {"name": "Unavailable"}]})",
                                        &holder);
    auto& checker = *button.GetComponent<ButtonAdsChecker>();
    // The services are set while the holder is inactive, so that the button first decides with
    // these and not with others.
    checker.SetNetworkState(network);
    checker.SetAdsService(&ads);
    engine::SceneObject& available = *button.FindChild("Available");
    engine::SceneObject& unavailable = *button.FindChild("Unavailable");
    holder.SetActive(true);
    // GetState is true for the unavailable look, so false here means the button can be used. The
    // template starts with the opposite look, so the switch was made on activation.
    EXPECT_FALSE(checker.GetState());
    EXPECT_TRUE(available.IsActiveSelf());
    EXPECT_FALSE(unavailable.IsActiveSelf());

    struct Row {
        bool Connected, CanShow, Unavailable;
    };
    // Goes through all four combinations and ends online with an ad ready, so that the logo, a
    // child of Available, is active when its turning is measured below.
    for (const Row& row : {Row{false, true, true}, Row{true, true, false}, Row{true, false, true},
                           Row{false, false, true}, Row{true, true, false}}) {
        SCOPED_TRACE(std::string(row.Connected ? "online" : "offline") +
                     (row.CanShow ? ", ad ready" : ", no ad"));
        network->Connected = row.Connected;
        ads.CanShow = row.CanShow;
        // The look follows within one frame, with no call to the checker.
        Frames(1);
        EXPECT_EQ(checker.GetState(), row.Unavailable);
        EXPECT_EQ(available.IsActiveSelf(), !row.Unavailable);
        EXPECT_EQ(unavailable.IsActiveSelf(), row.Unavailable);
    }

    // Half a turn a second, clockwise, in real time (the game is paused).
    engine::Transform& logo = button.FindChild("Available/Logo")->GetTransform();
    // The logo may have turned during the frames above, so the turn is measured from where it is
    // now.
    const glm::quat before = logo.GetLocalRotation();
    Frames(10);
    const glm::vec3 turned = engine::Transform::QuatToEuler(logo.GetLocalRotation() * glm::inverse(before));
    // 10 frames are 0.5 s, at half a turn a second 90 degrees. Clockwise is negative about z, and
    // the angle is given as 270 instead of -90.
    EXPECT_NEAR(turned.z, 360 - 90, 0.01f);
}

// Repeats the two main effects with the real prefabs: a card that shrinks when tapped and a banner
// that grows when a new kid is shown.
TEST_F(UiTweenersTest, TheShippedCardIsPressedInOnATapAndTheNewKidBannerPopsWhileTheGameIsPaused) {
    engine::SceneObject& canvas = engine->GetScene().CreateObject("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    const auto card = engine->GetResources().Load<engine::Template>("Game/Prefabs/Ui/ChildSlot");
    ASSERT_NE(card, nullptr);
    engine::SceneObject& o = engine::Instantiate(engine->GetScene(), *card, engine::Placement::Under(canvas));
    // The tap lands on the card's Background, but it is the card's root that shrinks, so the scale
    // is read there.
    Tap(o, "Background");
    Frames(1);
    EXPECT_LT(o.GetTransform().GetLocalScale().x, 1) << "pressed in while paused";
    EXPECT_EQ(CountPlayed("ButtonClick"), 1u);
    // Another 0.5 s, enough for the card to come back to its full size.
    Frames(10);
    EXPECT_FLOAT_EQ(o.GetTransform().GetLocalScale().x, 1);

    WindowNewKid* kid = windows->Show<WindowNewKid>();
    ASSERT_NE(kid, nullptr);
    kid->Init(std::make_shared<Child>("Eur", Child::RarityType::Cool),
              static_cast<engine::SceneObject*>(nullptr), false);
    // The rarity Cool given to Init goes with the banner of that name.
    engine::Transform& banner =
        kid->GetSceneObject().FindChild("Canvas/RootAnimation/Banners/Cool")->GetTransform();
    Frames(3);  // its first frame, then 0.1 s
    // Unlike the pressed card, the banner goes above its normal size first and then settles at 1.
    EXPECT_GT(banner.GetLocalScale().x, 1);
    Frames(10);
    EXPECT_FLOAT_EQ(banner.GetLocalScale().x, 1);

    // The window is hidden, not destroyed, between births: the next one pops the banner again.
    kid->Init(std::make_shared<Child>("Dog", Child::RarityType::Cool),
              static_cast<engine::SceneObject*>(nullptr), false);
    // The same three frames as for the first birth: the banner has to start over although the
    // window was not made anew.
    Frames(3);
    EXPECT_GT(banner.GetLocalScale().x, 1) << "the banner pops on the second birth too";
    Frames(10);
    EXPECT_FLOAT_EQ(banner.GetLocalScale().x, 1);
    // The message reads the first error, which exists only when the check fails; it is not
    // evaluated while the log is empty.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace

// Scripts drive the real input path: taps reach buttons and colliders through pointer routing,
// keys reach the frame, and a bad step stops the run with a message naming it.
#include <gtest/gtest.h>

#include "app/ScriptRunner.h"
#include "engine/input/Input.h"
#include "engine/input/PointerEvent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace roomhop::test {
namespace {

using Json = nlohmann::json;

// Plays small JSON step lists against a scene with one UI button and one box collider, then checks
// the clicks, key presses, callbacks and error texts that result. The fixture builds the scene,
// and its Play method parses the steps and alternates RunDue with engine frames on a clock of its
// own. What the steps did is read back from counters: one on the fixture for the button, two on
// components attached to the hero. Tests of bad scripts use a new ScriptRunner for each case, so
// no steps carry over.
class ClickCounter : public engine::Component {
public:
    int Clicks = 0;
    void OnPointerClick(const engine::PointerEvent&) override { ++Clicks; }
};

class KeyWatcher : public engine::Component {
public:
    int QDown = 0;

protected:
    // Counts frames in which Q is reported as newly down, so a press reported on two frames would
    // give 2 and fail the key test.
    void OnFrame() override { QDown += GetEngine().GetInput().GetKeyDown(engine::Input::Key::Q) ? 1 : 0; }
};

class PlatformScript : public ::testing::Test {
protected:
    PlatformScript() {
        auto& cam = scene.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        // The view is 10 units high on 1920 pixels, so one unit is 192 pixels and the hero at (2,
        // 3) appears at (924, 1536). That is on screen and far from the button, so a tap on one
        // cannot land on the other.
        cam.GetTransform().SetPosition({0, 0, -10});
        cam.AddComponent<engine::Camera>();  // orthographic size 5 on 1080 x 1920

        auto& canvasObject = scene.CreateObject("UI");
        canvasObject.SetLayer(5);
        canvasObject.AddComponent<engine::RectTransform>();
        canvasObject.AddComponent<engine::Canvas>();
        auto& buttonObject = scene.CreateObject("Play", &canvasObject);
        buttonObject.SetLayer(5);
        auto& rect = buttonObject.AddComponent<engine::RectTransform>();
        rect.SetSizeDelta({300, 120});
        rect.SetAnchoredPosition({0, -600});
        buttonObject.AddComponent<engine::Image>();
        button = &buttonObject.AddComponent<engine::Button>();
        button->OnClickEvent.Connect(*button, [this] { ++buttonClicks; });

        auto& hero = scene.CreateObject("Hero");
        hero.GetTransform().SetPosition({2, 3, 0});
        hero.AddComponent<engine::BoxCollider>();
        // Sits on the same object as the BoxCollider, since a click on the collider is expected to
        // arrive at this component.
        heroClicks = &hero.AddComponent<ClickCounter>();
        keys = &hero.AddComponent<KeyWatcher>();
        // RunDue receives the engine through this context. Dump and Screenshot stay unset here;
        // the test that uses those verbs assigns them before it calls Play.
        context.Engine = &eng;
    }

    // Loads `script` and runs frames of 1/60 s until it is done (at most `maxFrames`).
    // Returns the runner's error, empty when the whole script ran.
    std::string Play(const Json& script, int maxFrames = 300) { return Play(runner, script, maxFrames); }
    // A parse error returns before any frame has run. Running out of maxFrames also returns an
    // empty string, so a test that needs to know whether steps are left must ask IsDone. The
    // default 300 frames cover 5 seconds of script time.
    std::string Play(ScriptRunner& script, const Json& steps, int maxFrames = 300) {
        std::string error;
        if (!script.Parse(steps, error)) return error;
        double time = 0;
        for (int frame = 0; frame < maxFrames; ++frame) {
            // Steps run before the frame, so a step at 0 acts ahead of the first one. IsDone is
            // checked after the frame, which gives the last step at least one frame to take
            // effect.
            if (!script.RunDue(time, context, error)) return error;
            eng.Frame(1.0f / 60);
            time += 1.0 / 60;
            if (script.IsDone()) break;
        }
        return {};
    }

    // Must stay declared before `scene`, which is bound from it during member initialisation. The
    // lambda is called on the spot to fill in the settings, and the data folder lies under the
    // system's temporary directory.
    engine::Engine eng{[] {
        engine::EngineSettings s;
        s.DataFolder = std::filesystem::temp_directory_path() / "roomhop-platform-tests";
        return s;
    }()};
    engine::Scene& scene = eng.GetScene();
    engine::Button* button = nullptr;
    int buttonClicks = 0;
    ClickCounter* heroClicks = nullptr;
    KeyWatcher* keys = nullptr;
    ScriptRunner runner;
    ScriptContext context;
};

// The second and third taps aim at the same hero in two ways: by object path, and by its position
// (2, 3) in the world. Both have to reach its counter.
TEST_F(PlatformScript, TapsReachTheButtonAndTheColliderThroughPointerRouting) {
    EXPECT_EQ(Play(Json::parse(R"([
        {"t": 0.1, "do": "tap", "object": "UI/Play"},
        {"t": 0.5, "do": "tap", "object": "Hero"},
        {"t": 0.9, "do": "tap", "world": [2, 3]}
    ])")),
              "");
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(heroClicks->Clicks, 2) << "by object path and by world point";
}

// The button is 300 x 120 around (540, 360), so it spans 390 to 690 across and 300 to 420 up. A
// release at y = 900 is outside and gives no click, while (545, 362) is inside although the
// pointer moved a little after the press.
TEST_F(PlatformScript, PressMoveReleaseAwayFromTheButtonIsNoClick) {
    // Screen points are pixels from the bottom-left; the button sits at (540, 360).
    EXPECT_EQ(Play(Json::parse(R"([
        {"t": 0.0, "do": "press", "object": "UI/Play"},
        {"t": 0.1, "do": "move", "screen": [540, 900]},
        {"t": 0.2, "do": "release", "screen": [540, 900]},
        {"t": 0.3, "do": "press", "screen": [540, 360]},
        {"t": 0.4, "do": "release", "screen": [545, 362]}
    ])")),
              "");
    EXPECT_EQ(buttonClicks, 1) << "only the press and release on the button clicks it";
}

TEST_F(PlatformScript, KeyStepPressesTheKeyForOneFrame) {
    EXPECT_EQ(Play(Json::parse(R"([{"t": 0.2, "do": "key", "key": "q"}])")), "");
    // Extra frames after the script give a key that is still held, or reported down again, the
    // chance to show up in the checks.
    for (int i = 0; i < 5; ++i)
        eng.Frame(1.0f / 60);
    EXPECT_EQ(keys->QDown, 1);
    EXPECT_FALSE(eng.GetInput().GetKey(engine::Input::Key::Q)) << "released again";
}

// The step at 0 is second in the list and still runs, so a waiting step does not hold back one
// with an earlier time. The 60 frames take the script clock from 0 to 59/60, well short of 5.
TEST_F(PlatformScript, StepsAtOneTimeRunInFileOrderAndLaterStepsWait) {
    ASSERT_EQ(Play(Json::parse(R"([
        {"t": 5.0, "do": "tap", "object": "Hero"},
        {"t": 0.0, "do": "tap", "object": "UI/Play"}
    ])"),
                   60),
              "");
    EXPECT_EQ(buttonClicks, 1);
    EXPECT_EQ(heroClicks->Clicks, 0) << "its time has not come within one second";
    EXPECT_FALSE(runner.IsDone());
}

TEST_F(PlatformScript, BadStepsFailWithAMessageNamingTheStep) {
    struct Case {
        const char* Script;
        const char* Expected;
    };
    // Expected is only a part of the message, and steps are counted from 1. The missing
    // "UI/Nothing" can only be found while running, because Parse is given no scene. In the last
    // two cases the JSON escape becomes a real line break in the value, and the message must show
    // it as a backslash and an n again.
    const Case cases[] = {
        {R"({"t": 1})", "expected a list of steps"},
        {R"([{"t": 0, "do": "tap", "object": "Hero"}, 3])", "step 2: expected an object"},
        {R"([{"do": "tap", "object": "Hero"}])", "step 1 (tap): needs a time \"t\""},
        {R"([{"t": -1, "do": "tap", "object": "Hero"}])", "step 1 (tap): \"t\" must be zero or more"},
        {R"([{"t": 0}])", "step 1: needs a verb \"do\""},
        {R"([{"t": 0, "do": "fly"}])", "step 1 (fly): unknown verb \"fly\""},
        {R"([{"t": 0, "do": "tap"}])", "step 1 (tap): needs exactly one of"},
        {R"([{"t": 0, "do": "tap", "object": "Hero", "screen": [1, 2]}])",
         "step 1 (tap): needs exactly one of"},
        {R"([{"t": 0, "do": "move", "screen": [1]}])", "step 1 (move): \"screen\" must be [x, y]"},
        {R"([{"t": 0, "do": "key", "key": "F13"}])", "step 1 (key): unknown key \"F13\""},
        {R"([{"t": 0, "do": "dump"}])", "step 1 (dump): needs \"file\""},
        {R"([{"t": 0, "do": "tap", "object": "Hero"}, {"t": 0.1, "do": "tap", "object": "UI/Nothing"}])",
         "step 2 (tap): no object at path \"UI/Nothing\""},
        // Steps no run could reach, points no float holds, names that would break the line.
        {R"([{"t": 86400.5, "do": "tap", "object": "Hero"}])", "step 1 (tap): \"t\" must be at most 86400"},
        {R"([{"t": 1e308, "do": "key", "key": "Q"}])", "step 1 (key): \"t\" must be at most 86400"},
        {R"([{"t": 0, "do": "move", "screen": [1e300, 0]}])", "step 1 (move): \"screen\" must be [x, y]"},
        {R"([{"t": 0, "do": "tap", "world": [0, -1e7]}])", "step 1 (tap): \"world\" must be [x, y]"},
        {R"([{"t": 0, "do": "screenshot", "file": "shot.jpg"}])",
         "step 1 (screenshot): the file must end in .png"},
        {R"([{"t": 0, "do": "fl\ny"}])", R"(step 1 ("fl\ny"): unknown verb "fl\ny")"},
        {R"([{"t": 0, "do": "tap", "object": "UI/\nPlay"}])", R"(no object at path "UI/\nPlay")"},
    };
    for (const Case& c : cases) {
        // The runner is new for each case, but the scene and engine are shared by all of them.
        ScriptRunner fresh;
        const std::string error = Play(fresh, Json::parse(c.Script));
        EXPECT_NE(error.find(c.Expected), std::string::npos) << c.Script << "\n  gave: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    }
}

// Uses ParseText on raw text, because one of the cases is not valid JSON and could not be handed
// over as a parsed value.
TEST_F(PlatformScript, HostileScriptTextIsRefusedWithOneShortLineAndNoSteps) {
    struct Case {
        const char* Name;
        std::string Text;
        const char* Expected;
    };
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    std::string manySteps = "[";
    // The `<=` makes one step more than MaxSteps, the smallest count that must be refused.
    for (size_t i = 0; i <= ScriptRunner::MaxSteps; ++i)
        manySteps += R"({"t":0,"do":"key","key":"Q"},)";
    // Overwrites the comma after the last step, so the text is a well-formed list and only its
    // length is wrong.
    manySteps.back() = ']';
    const Case cases[] = {
        {"a deep value in a step", R"([{"t": 0, "do": "tap", "object": "Hero", "x": )" + deep + "}]",
         "nested deeper than 256 levels"},
        {"too many steps", manySteps, "more than the 100000 a script may hold"},
        {"an unterminated long string", "[\"" + std::string(1 << 20, 'a'), "not valid JSON"},
        {"a good step, then a step never reached",
         R"([{"t": 0, "do": "key", "key": "Q"}, {"t": 1e308, "do": "key", "key": "Q"}])", "at most 86400"},
    };
    for (const Case& c : cases) {
        ScriptRunner fresh;
        std::string error;
        EXPECT_FALSE(fresh.ParseText(c.Text, error)) << c.Name;
        EXPECT_NE(error.find(c.Expected), std::string::npos) << c.Name << ": " << error.substr(0, 300);
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.Name;
        // The long string alone is over a million characters, so a message that quoted its input
        // in full would fail here.
        EXPECT_LT(error.size(), 300u) << c.Name;
        // Matters most for the last case, whose first step is good: a later bad step must leave
        // the runner with none at all.
        EXPECT_TRUE(fresh.GetSteps().empty()) << c.Name << ": nothing of a bad script runs";
    }
}

// The first step fails at time 0, so Play returns before any frame and the clock never reaches the
// button's tap at 0.1.
TEST_F(PlatformScript, AFailedStepStopsTheScript) {
    const std::string error = Play(Json::parse(R"([
        {"t": 0.0, "do": "tap", "object": "Missing"},
        {"t": 0.1, "do": "tap", "object": "UI/Play"}
    ])"));
    EXPECT_NE(error.find("step 1 (tap)"), std::string::npos) << error;
    EXPECT_EQ(buttonClicks, 0);
}

TEST_F(PlatformScript, DumpAndScreenshotStepsCallTheRun) {
    std::vector<std::string> calls;
    // Stands in for a dump that works: it returns true and leaves the error alone, so the script
    // goes on to step 2.
    context.Dump = [&](const std::filesystem::path& f, std::string&) {
        calls.push_back("dump " + f.string());
        return true;
    };
    // Returning false fails the step. The text put in `error` must come back from Play with the
    // step's number and verb in front of it.
    context.Screenshot = [&](const std::filesystem::path& f, std::string& error) {
        error = "disk full";
        calls.push_back("shot " + f.string());
        return false;
    };
    const std::string error = Play(Json::parse(R"([
        {"t": 0.0, "do": "dump", "file": "a.json"},
        {"t": 0.1, "do": "screenshot", "file": "b.png"}
    ])"));
    EXPECT_EQ(calls, (std::vector<std::string>{"dump a.json", "shot b.png"}));
    EXPECT_NE(error.find("step 2 (screenshot): disk full"), std::string::npos) << error;
}

}  // namespace
}  // namespace roomhop::test

// What the game layer hooks into a run: its own script verbs, checked when the script loads,
// its start scene, and its part of the state dump.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Application.h"
#include "app/DemoDirector.h"
#include "app/ScriptRunner.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace roomhop::test {
namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder for its scripts, data and dumps, and options for a headless run
// with the log off. Tests change `options` before they construct an Application from it.
class PlatformApplication : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test: CTest runs the tests of this suite side by side.
        _dir = fs::temp_directory_path() /
               ("roomhop-application-test-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        // Process ids are reused, so a folder left by an earlier run could otherwise bring its
        // files into this one.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        options.Headless = true;
        options.DataDir = _dir / "data";
        options.LogLevel = engine::LogLevel::Off;
    }
    void TearDown() override { fs::remove_all(_dir); }
    fs::path Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anyone gets the path.
        std::ofstream(_dir / name) << text;
        return _dir / name;
    }
    // A file that can't be opened reads as an empty string, which the JSON parser in the callers
    // rejects with an exception.
    static std::string Read(const fs::path& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    RunOptions options;
    fs::path _dir;
};

TEST_F(PlatformApplication, GameVerbsRunAndTheGameSectionIsDumped) {
    options.Script = Write("script.json", R"([{"t": 0.05, "do": "wave", "times": 3}])");
    options.DumpState = _dir / "state.json";
    Application app(options);
    int waves = 0;
    // The verb is added before Start, because the script is checked against the known verbs as it
    // loads. The first callback checks a step and the second runs it; an empty string means there
    // is nothing to complain of.
    app.GetScriptRunner().AddVerb(
        "wave",
        [](const ScriptStep& step) {
            return step.Args.contains("times") ? std::string() : "needs \"times\"";
        },
        [&](const ScriptStep& step, ScriptContext&) {
            waves += step.Args["times"].get<int>();
            return std::string();
        });
    // `waves` is captured by reference, so the dump shows its value at the time of writing, 3, not
    // the 0 it holds here.
    app.SetGameSection([&](engine::Engine&) { return nlohmann::ordered_json{{"waves", waves}}; });
    ASSERT_EQ(app.Start(), 0);
    while (app.Tick()) {
    }
    EXPECT_EQ(app.Finish(), 0);
    EXPECT_EQ(waves, 3);
    const auto dump = nlohmann::json::parse(Read(_dir / "state.json"));
    EXPECT_EQ(dump["game"]["waves"], 3);
}

TEST_F(PlatformApplication, AScriptWithAVerbNobodyAddedDoesNotStart) {
    options.Script = Write("script.json", R"([{"t": 0, "do": "wave", "times": 1}])");
    Application app(options);
    EXPECT_NE(app.Start(), 0);
}

// The demo's `room` and `hops` come from its template: any number there is taken, counted round
// the three rooms, never read past them or overflowed.
TEST_F(PlatformApplication, DemoRoomOfAnyNumberIsOneOfTheRooms) {
    struct Case {
        int64_t Room, Hops;
        int ExpectedRoom;  // after three hops
        int ExpectedHops;
    };
    constexpr int64_t kMin = INT32_MIN, kMax = INT32_MAX;
    // Three hops go once round the three rooms, so the hero ends where he began, with the start
    // room reduced modulo 3 to 0, 1 or 2: -1 gives 2, -5 gives 1, INT32_MIN gives 1. The hops are
    // the template's number plus three, except that INT32_MAX stays as it is.
    const Case cases[] = {{0, 0, 0, 3},    {-1, 0, 2, 3},         {-5, 0, 1, 3},
                          {kMin, 0, 1, 3}, {kMax, kMax, 1, kMax}, {7, 0, 1, 3}};
    const auto shipped = nlohmann::json::parse(Read(fs::path(ROOMHOP_ASSETS_DIR) / "Demo" / "Demo.json"));
    for (const Case& c : cases) {
        nlohmann::json scene = shipped;
        for (auto& child : scene["children"])
            for (auto& component : child["components"])
                if (component["type"] == "DemoDirector") {
                    component["room"] = c.Room;
                    component["hops"] = c.Hops;
                }
        // The room numbers in the table all differ, so each case has its own overlay holding
        // nothing but the changed demo file.
        const fs::path overlay = _dir / ("overlay" + std::to_string(c.Room));
        fs::create_directories(overlay / "Demo");
        std::ofstream(overlay / "Demo" / "Demo.json") << scene.dump();
        RunOptions run = options;
        run.AssetOverlays = {overlay};
        run.Scene = "Demo/Demo";
        run.Script = Write("hops.json", R"([{"t": 0.1, "do": "key", "key": "Space"},
            {"t": 0.7, "do": "key", "key": "Space"}, {"t": 1.3, "do": "key", "key": "Space"}])");
        // The last key press is at 1.3 seconds, which leaves 0.7 for the third hop to land before
        // the position is compared.
        run.Seconds = 2.0;
        Application app(run);
        ASSERT_EQ(app.Start(), 0) << c.Room;
        while (app.Tick()) {
        }
        EXPECT_EQ(app.Finish(), 0) << c.Room;
        engine::Scene& s = app.GetEngine().GetScene();
        auto* director = s.FindByPath("Demo/Hero")->GetComponent<DemoDirector>();
        ASSERT_NE(director, nullptr);
        EXPECT_EQ(director->GetRoom(), c.ExpectedRoom) << c.Room;
        EXPECT_EQ(director->GetHops(), c.ExpectedHops) << c.Room;
        // Rooms count from 0 in the director and from 1 in the scene, so room 2 is "Room 3".
        const std::string spot = "Demo/Tower/Room " + std::to_string(c.ExpectedRoom + 1) + "/Spot";
        const glm::vec3 at = s.FindByPath("Demo/Hero")->GetTransform().GetPosition();
        const glm::vec3 expected = s.FindByPath(spot)->GetTransform().GetPosition();
        EXPECT_LT(glm::length(at - expected), 1e-3f) << c.Room << ": the hero stands on " << spot;
    }
}

TEST_F(PlatformApplication, AMissingStartSceneFailsTheStart) {
    Application app(options);
    // The options name no scene, so the one set here is what Start has to load.
    app.SetStartScene("Game/No Such Scene");
    EXPECT_NE(app.Start(), 0);
}

}  // namespace
}  // namespace roomhop::test

// What the game layer hooks into a run: its own script verbs, checked when the script loads,
// its start scene, and its part of the state dump.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/Application.h"
#include "app/ScriptRunner.h"
#include "engine/core/Engine.h"

namespace roomhop::test {
namespace {

namespace fs = std::filesystem;

class PlatformApplication : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test: CTest runs the tests of this suite side by side.
        _dir = fs::temp_directory_path() /
               ("roomhop-application-test-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        options.Headless = true;
        options.DataDir = _dir / "data";
        options.LogLevel = engine::LogLevel::Off;
    }
    void TearDown() override { fs::remove_all(_dir); }
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(_dir / name) << text;
        return _dir / name;
    }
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
    app.GetScriptRunner().AddVerb(
        "wave",
        [](const ScriptStep& step) {
            return step.Args.contains("times") ? std::string() : "needs \"times\"";
        },
        [&](const ScriptStep& step, ScriptContext&) {
            waves += step.Args["times"].get<int>();
            return std::string();
        });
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

TEST_F(PlatformApplication, AMissingStartSceneFailsTheStart) {
    Application app(options);
    app.SetStartScene("Game/No Such Scene");
    EXPECT_NE(app.Start(), 0);
}

}  // namespace
}  // namespace roomhop::test

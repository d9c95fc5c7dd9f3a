// The roomhop executable as a tester or a bug report runs it: headless runs, scripts, state
// dumps, screenshots, bad options, no display, and a real window under Xvfb when it is there.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace roomhop::test {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

struct ProcessResult {
    int ExitCode = -1;
    std::string Out, Err;
};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PlatformCommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir = fs::temp_directory_path() / (std::string("roomhop-cli-") + info->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    fs::path File(const std::string& name) const { return _dir / name; }
    fs::path Write(const std::string& name, const std::string& content) const {
        std::ofstream(File(name)) << content;
        return File(name);
    }

    // Runs roomhop with `args` (and an environment prefix such as "env -u DISPLAY").
    ProcessResult Roomhop(const std::string& args, const std::string& prefix = "") const {
        const fs::path out = File("stdout.txt"), err = File("stderr.txt");
        const std::string command = prefix + " '" + std::string(ROOMHOP_EXE) + "' --data-dir '" +
                                    (_dir / "data").string() + "' " + args + " > '" + out.string() +
                                    "' 2> '" + err.string() + "'";
        ProcessResult run;
        const int status = std::system(command.c_str());
        run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        run.Out = ReadAll(out);
        run.Err = ReadAll(err);
        return run;
    }

    static const Json* FindObject(const Json& dump, const std::string& path) {
        for (const Json& o : dump["scene"])
            if (o["path"] == path) return &o;
        return nullptr;
    }
    static const Json* FindComponent(const Json& object, const std::string& type) {
        for (const Json& c : object["components"])
            if (c["type"] == type) return &c;
        return nullptr;
    }

    fs::path _dir;
};

TEST_F(PlatformCommandLine, DumpStateListsTheSceneTheLogAndTheRun) {
    const ProcessResult run =
        Roomhop("--headless --frames 5 --log-level error --dump-state '" + File("state.json").string() + "'");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const Json dump = Json::parse(ReadAll(File("state.json")));
    EXPECT_EQ(dump["frames"], 5);
    EXPECT_NEAR(dump["gameTime"].get<double>(), 5.0 / 60, 1e-6);
    const Json* hero = FindObject(dump, "Demo/Hero");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ((*hero)["position"].size(), 3u);
    const Json* director = FindComponent(*hero, "DemoDirector");
    ASSERT_NE(director, nullptr);
    EXPECT_EQ((*director)["hops"], 0);
    EXPECT_EQ((*director)["counter"], Json({{"ref", "Demo/Canvas/Counter"}})) << "references are scene paths";
    ASSERT_NE(FindObject(dump, "Demo/Canvas/Hop Button"), nullptr);
    EXPECT_NE(FindComponent(*FindObject(dump, "Demo/Canvas/Hop Button"), "Button"), nullptr);
    EXPECT_TRUE(dump["log"]["errors"].empty()) << dump["log"].dump();
    EXPECT_TRUE(dump["sounds"].empty());
    EXPECT_TRUE(dump["game"].is_object());
}

TEST_F(PlatformCommandLine, ScriptedTapHopsTheHeroAndTheSoundIsRecorded) {
    const fs::path script = Write("tap.json", R"([
        {"t": 0.2, "do": "tap", "object": "Demo/Canvas/Hop Button"},
        {"t": 1.0, "do": "dump", "file": ")" + File("mid.json").string() +
                                                  R"("}
    ])");
    const ProcessResult run = Roomhop("--headless --log-level error --script '" + script.string() +
                                      "' --dump-state '" + File("end.json").string() + "'");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const Json mid = Json::parse(ReadAll(File("mid.json")));
    EXPECT_EQ((*FindComponent(*FindObject(mid, "Demo/Hero"), "DemoDirector"))["hops"], 1);
    ASSERT_EQ(mid["sounds"].size(), 1u);
    EXPECT_EQ(mid["sounds"][0]["clip"], "Demo/Audio/Hop");
    EXPECT_NEAR(mid["sounds"][0]["time"].get<double>(), 0.2, 0.05);
    const Json end = Json::parse(ReadAll(File("end.json")));
    EXPECT_GE(end["frames"].get<int>(), 60) << "a headless run without a limit lasts as long as its script";
    EXPECT_LE(end["frames"].get<int>(), 64);
}

TEST_F(PlatformCommandLine, BadScriptStepFailsTheRunNamingTheStep) {
    const fs::path script = Write("bad.json", R"([
        {"t": 0.0, "do": "tap", "object": "Demo/Canvas/Hop Button"},
        {"t": 0.5, "do": "tap", "object": "Demo/No Such Thing"}
    ])");
    const ProcessResult run = Roomhop("--headless --script '" + script.string() + "'");
    EXPECT_NE(run.ExitCode, 0);
    EXPECT_NE(run.Err.find("step 2 (tap): no object at path \"Demo/No Such Thing\""), std::string::npos)
        << run.Err;

    const fs::path broken = Write("broken.json", R"([{"t": 0, "do": "wave"}])");
    const ProcessResult early = Roomhop("--headless --script '" + broken.string() + "'");
    EXPECT_NE(early.ExitCode, 0);
    EXPECT_NE(early.Err.find("step 1 (wave): unknown verb"), std::string::npos) << early.Err;
}

TEST_F(PlatformCommandLine, HeadlessScreenshotIsAPngOfTheScreenSize) {
    const ProcessResult run =
        Roomhop("--headless --frames 2 --size 270x480 --log-level error --screenshot '" +
                File("shot.png").string() + "'");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    SDL_Surface* shot = IMG_Load(File("shot.png").string().c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_EQ(shot->w, 270);
    EXPECT_EQ(shot->h, 480);
    SDL_FreeSurface(shot);
}

TEST_F(PlatformCommandLine, BadOptionsSayWhatIsWrong) {
    struct Case {
        const char* Args;
        const char* Expected;
    };
    const Case cases[] = {
        {"--headless --size 12", "--size"},
        {"--headless --frames 0", "--frames"},
        {"--headless --frames 2 --seconds 1", "excludes"},
        {"--headless --log-level loud", "--log-level"},
        {"--headless --screenshot shot.jpg", ".png"},
        {"--headless --no-such-option", "no-such-option"},
    };
    for (const Case& c : cases) {
        const ProcessResult run = Roomhop(c.Args);
        EXPECT_EQ(run.ExitCode, 2) << c.Args;
        EXPECT_NE((run.Err + run.Out).find(c.Expected), std::string::npos) << c.Args << ": " << run.Err;
    }
}

TEST_F(PlatformCommandLine, NoDisplayIsOneLineAndAFailingExit) {
    const ProcessResult run = Roomhop("--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_NE(run.ExitCode, 0);
    EXPECT_NE(run.ExitCode, 128) << "ended by a signal";
    EXPECT_NE(run.Err.find("no display available"), std::string::npos) << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
}

TEST_F(PlatformCommandLine, WindowUnderXvfbShowsTheDemoAndAnswersATap) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path script = Write("tap.json", R"([{"t": 0.2, "do": "tap", "object": "Demo/Hero"}])");
    const ProcessResult run = Roomhop("--frames 60 --dt 0.0166667 --log-level error --script '" +
                                          script.string() + "' --screenshot '" + File("window.png").string() +
                                          "' --dump-state '" + File("state.json").string() + "'",
                                      "env -u WAYLAND_DISPLAY xvfb-run -a -s '-screen 0 1280x1024x24'");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const Json dump = Json::parse(ReadAll(File("state.json")));
    EXPECT_EQ((*FindComponent(*FindObject(dump, "Demo/Hero"), "DemoDirector"))["hops"], 1);
    SDL_Surface* shot = IMG_Load(File("window.png").string().c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 540);
    EXPECT_EQ(shot->h, 960);
    // The demo is on it: the green of the button at the bottom (left of its label), the sky on top.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    auto at = [&](int x, int y) { return static_cast<const uint32_t*>(rgb->pixels)[y * rgb->pitch / 4 + x]; };
    const uint32_t button = at(150, 960 - 80), sky = at(20, 20);
    EXPECT_GT((button >> 8) & 0xff, 150u) << std::hex << button;
    EXPECT_LT((button >> 16) & 0xff, 100u) << std::hex << button;
    EXPECT_GT(sky & 0xff, 180u) << std::hex << sky;
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(shot);
}

}  // namespace
}  // namespace roomhop::test

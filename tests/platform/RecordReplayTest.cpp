// A session recorded with --record plays back headless as it was played: the demo is driven by
// synthetic SDL events through the platform's event pump (taps on the hero and the Hop button, a
// drag off the hero, a held key), recorded, replayed by the executable from the script the
// recording wrote, and the two runs end in the same state, which differs from a run without the
// input.
#include <gtest/gtest.h>

#include <SDL.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/Application.h"
#include "app/StopSignals.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/SdlEventPump.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/platform/ReadAll.h"
#include "tests/platform/SdlMouseEvent.h"

namespace roomhop::test {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The last input comes at frame 101, which leaves 48 more frames for its effects to play out
// before the state is dumped. The replay gets the same number on its command line.
constexpr int kFrames = 150;

class PlatformRecordReplay : public ::testing::Test {
protected:
    void SetUp() override {
        // Test name and process id keep tests running at the same time out of each other's
        // folders. The removal below clears what an earlier process with the same id may have
        // left.
        _dir = fs::temp_directory_path() /
               ("roomhop-record-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }

    // Each named run gets its own data folder and dump file, so nothing saved by one run can
    // change the start of another.
    RunOptions Options(const std::string& name) const {
        RunOptions options;
        options.Headless = true;
        options.Scene = "Demo/Demo";
        options.DataDir = _dir / ("data-" + name);
        options.LogLevel = engine::LogLevel::Off;
        options.Frames = kFrames;
        options.DumpState = _dir / (name + ".json");
        return options;
    }

    // The event is zeroed first, so fields other than the type and key symbol have a fixed value.
    static SDL_Event Key(Uint32 type, SDL_Keycode sym) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        return e;
    }

    // A session played on the demo: the platform's events for each frame, given to the pump
    // before that frame, as a window's loop would.
    void Play(Application& app, int stopAfter = kFrames) {
        // The application must have been started, and finishing it is left to the caller, who can
        // then also stop partway through.
        engine::Engine& eng = app.GetEngine();
        engine::SdlEventPump pump(eng, nullptr);
        const int h = eng.GetScreen().Height;
        // Worked out when a press is made, not up front, because the hero may have moved by then.
        // The collider's centre goes from local to world to screen space.
        auto heroAt = [&] {
            engine::SceneObject* hero = eng.GetScene().FindByPath("Demo/Hero");
            const auto* box = hero->GetComponent<engine::BoxCollider>();
            return glm::vec2(engine::Camera::GetMain(eng.GetScene())
                                 ->WorldToScreenPoint(hero->GetTransform().TransformPoint(box->GetCenter())));
        };
        auto buttonAt = [&] {
            auto* rect =
                eng.GetScene().FindByPath("Demo/Canvas/Hop Button")->GetComponent<engine::RectTransform>();
            // Corners 0 and 2 lie diagonally opposite, so their midpoint is the middle of the
            // button.
            glm::vec3 corners[4];
            rect->GetWorldCorners(corners);
            return rect->GetCanvas()->WorldToScreen((corners[0] + corners[2]) * 0.5f);
        };
        // Shared by the steps below: a press stores its position here and the matching release
        // reuses it, so a tap ends where it began even if its target has moved in between.
        glm::vec2 at{0};
        const std::map<int, std::function<void()>> session = {
            {5,
             [&] {
                 pump.Handle(roomhop::testing::MouseEvent(SDL_MOUSEMOTION, {100, 100}, h));
             }},
            {10, [&] { pump.Handle(roomhop::testing::MouseEvent(SDL_MOUSEBUTTONDOWN, at = heroAt(), h)); }},
            {12, [&] { pump.Handle(roomhop::testing::MouseEvent(SDL_MOUSEBUTTONUP, at, h)); }},
            // A drag off the hero: no tap.
            {50, [&] { pump.Handle(roomhop::testing::MouseEvent(SDL_MOUSEBUTTONDOWN, at = heroAt(), h)); }},
            {52,
             [&] {
                 // Four moves within one frame, ending 240 px across and 320 px up or down from
                 // the press; the release then comes at 300 and 400, 500 px from where it started.
                 // All four must survive in the recording.
                 for (int i = 1; i <= 4; ++i)
                     pump.Handle(
                         roomhop::testing::MouseEvent(SDL_MOUSEMOTION, at + glm::vec2(60 * i, -80 * i), h));
             }},
            {55,
             [&] {
                 pump.Handle(roomhop::testing::MouseEvent(SDL_MOUSEBUTTONUP, at + glm::vec2(300, -400), h));
             }},
            {70, [&] { pump.Handle(Key(SDL_KEYDOWN, SDLK_SPACE)); }},
            {78, [&] { pump.Handle(Key(SDL_KEYUP, SDLK_SPACE)); }},
            {100,
             [&] { pump.Handle(roomhop::testing::MouseEvent(SDL_MOUSEBUTTONDOWN, at = buttonAt(), h)); }},
            {101, [&] { pump.Handle(roomhop::testing::MouseEvent(SDL_MOUSEBUTTONUP, at, h)); }},
        };
        // Input is handed over before the tick of its frame. With stopAfter 20, frames 0 to 19
        // run, which takes in only the entries at 5, 10 and 12.
        for (int frame = 0; frame < stopAfter; ++frame) {
            if (auto it = session.find(frame); it != session.end()) it->second();
            if (!app.Tick()) break;
        }
    }

    // A missing file reads as an empty string, which the parser rejects by throwing, so a run that
    // wrote no dump fails the test.
    static Json Dump(const fs::path& file) { return Json::parse(ReadAll(file)); }
    // Returns -1 when no object has the director, which keeps a missing component apart from a run
    // with zero hops.
    static int Hops(const Json& dump) {
        for (const Json& o : dump["scene"])
            for (const Json& c : o["components"])
                if (c["type"] == "DemoDirector") return c["hops"].get<int>();
        return -1;
    }

    fs::path _dir;
};

TEST_F(PlatformRecordReplay, ARecordedSessionReplaysHeadlessToTheSameState) {
    RunOptions recording = Options("played");
    recording.Record = _dir / "session.json";
    {
        Application app(recording);
        ASSERT_EQ(app.Start(), 0);
        Play(app);
        // The recording and the dump are read only after Finish has returned and the application
        // is gone.
        ASSERT_EQ(app.Finish(), 0);
    }
    const Json script = Json::parse(ReadAll(recording.Record));
    ASSERT_TRUE(script.is_array());
    std::string verbs;
    for (const Json& step : script)
        verbs += step["do"].get<std::string>() + " ";
    // The 13 events make 16 steps, since each of the three presses is written as a move to its
    // place followed by the press. The four drag moves stay separate, and a release adds no move.
    EXPECT_EQ(
        verbs,
        "move move press release move press move move move move release keydown keyup move press release ")
        << script.dump();

    // Replayed by the executable, from nothing but the file.
    const fs::path replayDump = _dir / "replayed.json";
    // Scene, frame count and log level repeat what Options sets, as a difference there could
    // change the result. The data folder is a new one, so the script is all the two runs share.
    const std::string command =
        "'" + std::string(ROOMHOP_EXE) + "' --headless --scene Demo/Demo --log-level off" + " --frames " +
        std::to_string(kFrames) + " --data-dir '" + (_dir / "data-replayed").string() + "' --script '" +
        recording.Record.string() + "' --dump-state '" + replayDump.string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    const Json played = Dump(recording.DumpState), replayed = Dump(replayDump);
    EXPECT_EQ(Hops(played), 3) << "the hero tap, the key and the button; the drag is no tap";
    // Chosen sections are compared rather than the whole dumps.
    EXPECT_EQ(replayed["frames"], played["frames"]);
    EXPECT_EQ(replayed["scene"], played["scene"]);
    EXPECT_EQ(replayed["sounds"], played["sounds"]);

    // Without the input the run ends elsewhere.
    {
        // Same settings but no events, ticking until the frame limit ends the run.
        Application app(Options("idle"));
        ASSERT_EQ(app.Start(), 0);
        while (app.Tick()) {
        }
        ASSERT_EQ(app.Finish(), 0);
    }
    // Guards the comparison above: if input had no effect on the scene, played and replayed would
    // match without proving anything.
    const Json idle = Dump(_dir / "idle.json");
    EXPECT_EQ(Hops(idle), 0);
    EXPECT_NE(idle["scene"], played["scene"]);
}

TEST_F(PlatformRecordReplay, ASignalEndsTheRunAndTheRecordingIsStillWritten) {
    RunOptions recording = Options("stopped");
    recording.Record = _dir / "session.json";
    // In a child: the noted signal stays for the life of the process.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Handlers go in before the application starts, so the signal raised later is noted
        // instead of killing the child.
        StopSignals::Install();
        Application app(recording);
        // The child reports through exit codes, since a failed assertion in it would not reach the
        // parent's results: 100 means the start failed, 101 that the run went on after the signal.
        // _exit also skips the fixture's TearDown, which would delete the folder the parent still
        // has to read.
        if (app.Start() != 0) ::_exit(100);
        Play(app, 20);  // the first tap on the hero
        // The handler has run by the time raise returns, so the very next tick must be the one
        // that stops.
        std::raise(SIGTERM);
        const bool ranOn = app.Tick();
        ::_exit(ranOn ? 101 : app.Finish());
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The shell's convention for a run ended by a signal: 128 + 15 = 143, distinct from the
    // child's own 100 and 101.
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM);
    const Json script = Json::parse(ReadAll(recording.Record));
    // The move at frame 5, the move and press at frame 10 and the release at frame 12, hence press
    // at index 2 and release at 3.
    ASSERT_EQ(script.size(), 4u) << script.dump();
    EXPECT_EQ(script[2]["do"], "press");
    EXPECT_EQ(script[3]["do"], "release");
    EXPECT_GT(script[3]["t"].get<double>(), script[2]["t"].get<double>()) << "released in a later frame";
}

}  // namespace
}  // namespace roomhop::test

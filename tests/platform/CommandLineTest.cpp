// The roomhop executable as a tester or a bug report runs it: headless runs, scripts, state
// dumps, screenshots, bad options, hostile scripts, failing writes, signals, no display, and a
// real window under Xvfb when it is there.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/platform/ReadAll.h"

namespace roomhop::test {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// What a finished run left behind: its exit code, -1 until there is one, and all it wrote to the
// two streams.
struct ProcessResult {
    int ExitCode = -1;
    std::string Out, Err;
};

class PlatformCommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The pid too: another build's suite may be running the same test at the same time.
        _dir = fs::temp_directory_path() /
               (std::string("roomhop-cli-") + info->name() + "-" + std::to_string(::getpid()));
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
        // Each call overwrites these two files, so their text is copied into the result before the
        // next run.
        const fs::path out = File("stdout.txt"), err = File("stderr.txt");
        // The line goes through a shell, so `args` must bring its own quotes round paths. The
        // prefix stands right before the executable and may be shell code, as long as it ends in a
        // word that takes a command, such as `env` or `exec`.
        const std::string command = prefix + " '" + std::string(ROOMHOP_EXE) + "' --data-dir '" +
                                    (_dir / "data").string() + "' " + args + " > '" + out.string() +
                                    "' 2> '" + err.string() + "'";
        ProcessResult run;
        const int status = std::system(command.c_str());
        // Anything but a normal exit, such as death by a signal, becomes 128, which fails the
        // tests' checks for 0, 1 and 2.
        run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
        run.Out = ReadAll(out);
        run.Err = ReadAll(err);
        return run;
    }

    // Returns the first match, or null when there is none. The pointer leads into `dump`, so the
    // caller must keep the dump in a variable for as long as it uses the result.
    static const Json* FindObject(const Json& dump, const std::string& path) {
        for (const Json& o : dump["scene"])
            if (o["path"] == path) return &o;
        return nullptr;
    }
    // Like FindObject, gives null or a pointer into its argument. Tests that chain the two calls
    // rely on the object being in the dump.
    static const Json* FindComponent(const Json& object, const std::string& type) {
        for (const Json& c : object["components"])
            if (c["type"] == type) return &c;
        return nullptr;
    }

    fs::path _dir;
};

TEST_F(PlatformCommandLine, DumpStateListsTheSceneTheLogAndTheRun) {
    const ProcessResult run =
        Roomhop("--scene Demo/Demo --headless --frames 5 --log-level error --dump-state '" +
                File("state.json").string() + "'");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const Json dump = Json::parse(ReadAll(File("state.json")));
    EXPECT_EQ(dump["frames"], 5);
    // No --dt is given, so the default step of a sixtieth of a second applies: five frames make
    // about 0.083 seconds.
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
    // The first step causes the hop and the second looks at it 0.8 seconds later. Being the last
    // step, the dump also decides how long the run lasts.
    const fs::path script = Write("tap.json", R"([
        {"t": 0.2, "do": "tap", "object": "Demo/Canvas/Hop Button"},
        {"t": 1.0, "do": "dump", "file": ")" + File("mid.json").string() +
                                                  R"("}
    ])");
    const ProcessResult run = Roomhop("--scene Demo/Demo --headless --log-level error --script '" +
                                      script.string() + "' --dump-state '" + File("end.json").string() + "'");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const Json mid = Json::parse(ReadAll(File("mid.json")));
    EXPECT_EQ((*FindComponent(*FindObject(mid, "Demo/Hero"), "DemoDirector"))["hops"], 1);
    ASSERT_EQ(mid["sounds"].size(), 1u);
    EXPECT_EQ(mid["sounds"][0]["clip"], "Demo/Audio/Hop");
    // The tolerance of 0.05 seconds is three frames of a sixtieth, since a step can only act on a
    // frame.
    EXPECT_NEAR(mid["sounds"][0]["time"].get<double>(), 0.2, 0.05);
    const Json end = Json::parse(ReadAll(File("end.json")));
    EXPECT_GE(end["frames"].get<int>(), 60) << "a headless run without a limit lasts as long as its script";
    // The last step is due at 1.0 seconds, or 60 frames, and up to four more are allowed for the
    // run to end.
    EXPECT_LE(end["frames"].get<int>(), 64);
}

TEST_F(PlatformCommandLine, BadScriptStepFailsTheRunNamingTheStep) {
    const fs::path script = Write("bad.json", R"([
        {"t": 0.0, "do": "tap", "object": "Demo/Canvas/Hop Button"},
        {"t": 0.5, "do": "tap", "object": "Demo/No Such Thing"}
    ])");
    const ProcessResult run = Roomhop("--scene Demo/Demo --headless --script '" + script.string() + "'");
    EXPECT_NE(run.ExitCode, 0);
    // Messages count steps from 1, so the second entry of the array is step 2. The first entry is
    // valid, which shows that the message names the failing step and not simply the first.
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
    // IMG_Load decodes the file, so an empty or damaged picture gives null here and not just a
    // missing one. The surface is the test's to free.
    SDL_Surface* shot = IMG_Load(File("shot.png").string().c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    EXPECT_EQ(shot->w, 270);
    EXPECT_EQ(shot->h, 480);
    SDL_FreeSurface(shot);
}

TEST_F(PlatformCommandLine, BadOptionsSayWhatIsWrongInOneLine) {
    struct Case {
        const char* Args;
        const char* Expected;
    };
    // The values lie outside a range or are forms that a lax number parser would let through: 0x10
    // read as 16, nan, which is neither below nor above any limit, or more digits than an integer
    // type holds. 4294967296 is one more than the largest seed. The first range error for an
    // option spells out the whole range and the later ones check just the start of the message.
    const Case cases[] = {
        {"--headless --size 12", "--size"},
        {"--headless --frames 0", "--frames: expected a whole number of at least 1 and at most 5184000"},
        {"--headless --frames -3", "--frames: expected"},
        {"--headless --frames 0x10", "--frames: expected"},
        {"--headless --frames 99999999999999999999999", "--frames: expected"},
        {"--headless --seconds nan", "--seconds: expected seconds from 0 to 86400"},
        {"--headless --seconds inf", "--seconds: expected"},
        {"--headless --seconds 1e308", "--seconds: expected"},
        {"--headless --dt nan", "--dt: expected seconds from 0.0001 to 1"},
        {"--headless --dt 0", "--dt: expected"},
        {"--headless --seed -1", "--seed: expected a whole number of at most 4294967295"},
        {"--headless --seed 4294967296", "--seed: expected"},
        {"--headless --frames 2 --seconds 1", "excludes"},
        {"--headless --log-level loud", "--log-level"},
        {"--headless --screenshot shot.jpg", "--screenshot: the file must end in .png"},
        {"--headless --no-such-option", "no-such-option"},
    };
    for (const Case& c : cases) {
        const ProcessResult run = Roomhop(c.Args);
        // Exit code 2 stands for input refused, here and for scripts; a run that fails to write
        // its files ends with 1.
        EXPECT_EQ(run.ExitCode, 2) << c.Args;
        EXPECT_NE(run.Err.find(c.Expected), std::string::npos) << c.Args << ": " << run.Err;
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << c.Args << ": " << run.Err;
        EXPECT_LT(run.Err.size(), 200u) << c.Args << ": the range in words, not the type's limits";
    }
}

TEST_F(PlatformCommandLine, HostileScriptsFailAtOnceWithOneLineAndExitTwo) {
    struct Case {
        const char* Name;
        fs::path Script;
        const char* Expected;
    };
    // Far beyond the 256 levels allowed, and deep enough that a parser calling itself once for
    // each bracket could use up the stack.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // An ordinary open for reading blocks on a pipe until a writer comes, so a run that tried it
    // would hang instead of exiting.
    ASSERT_EQ(::mkfifo(File("fifo.json").c_str(), 0644), 0);
    // The big file is 5 << 20, or 5242880, spaces, above the limit of 4194304 bytes. /dev/zero has
    // no end, so reading it to find out its size would never finish; the expected message is about
    // the kind of file instead.
    const Case cases[] = {
        {"a deep value in a step",
         Write("deep.json", R"([{"t":0,"do":"tap","object":"Demo/Hero","x":)" + deep + "}]"),
         "not valid JSON: nested deeper than 256 levels"},
        {"a step no run reaches", Write("far.json", R"([{"t": 1e308, "do": "key", "key": "Q"}])"),
         "step 1 (key): \"t\" must be at most 86400 seconds"},
        {"more than a script may hold", Write("big.json", std::string(5 << 20, ' ')),
         "larger than 4194304 bytes"},
        {"an endless device", "/dev/zero", "not a regular file"},
        {"a pipe nobody writes to", File("fifo.json"), "not a regular file"},
    };
    for (const Case& c : cases) {
        const ProcessResult run = Roomhop("--headless --script '" + c.Script.string() + "'");
        EXPECT_EQ(run.ExitCode, 2) << c.Name << ": " << run.Err;
        // With position 0, rfind can match at the start alone, so the message has to begin with
        // the script's path.
        EXPECT_EQ(run.Err.rfind("script " + c.Script.string() + ": ", 0), 0u) << c.Name << ": " << run.Err;
        EXPECT_NE(run.Err.find(c.Expected), std::string::npos) << c.Name << ": " << run.Err;
        EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << c.Name << ": " << run.Err;
    }
}

// A write that fails at any point (no folder, a folder in the way, a full disk, here a file-size
// limit) fails the run, says so, and leaves what was there: screenshots and dumps are written
// like saves.
TEST_F(PlatformCommandLine, FailedWritesFailTheRunAndLeaveTheOldFile) {
    // Writes past 4 blocks fail with EFBIG, as on a full disk (the signal is ignored so the write
    // returns the error instead of ending the process). Works for root too.
    const std::string fullDisk = "trap '' XFSZ; ulimit -f 4; exec";
    // The inner folder would be lost if roomhop removed folder.png to make room for the picture;
    // each case checks that it is still there.
    fs::create_directories(File("folder.png/inside"));
    const fs::path stepScript = Write("step.json", R"([{"t": 0, "do": "screenshot", "file": ")" +
                                                       File("nodir/step.png").string() + R"("}])");
    struct Case {
        const char* Name;
        std::string Args;
        fs::path Target;
        std::string Prefix;
        std::string Expected;
    };
    const Case cases[] = {
        {"a screenshot into a missing folder", "--screenshot", File("nodir/shot.png"), "",
         "the folder " + File("nodir").string() + " does not exist"},
        {"a dump into a missing folder", "--dump-state", File("nodir/state.json"), "", "does not exist"},
        {"a script's screenshot into a missing folder", "--script '" + stepScript.string() + "'",
         File("nodir/step.png"), "", "does not exist"},
        {"a screenshot onto a folder", "--screenshot", File("folder.png"), "", "is not a regular file"},
        {"a screenshot onto a full disk", "--screenshot", File("old.png"), fullDisk, "File too large"},
        {"a dump onto a full disk", "--dump-state", File("old.json"), fullDisk, "File too large"},
    };
    for (const Case& c : cases) {
        // Written afresh for every case, so that damage done by one case can't show up in the
        // next.
        std::ofstream(File("old.png")) << "the old picture";
        std::ofstream(File("old.json")) << "the old dump";
        // The script case has its target inside the script file, so the path is appended for the
        // two plain options alone.
        const bool named = c.Args == "--screenshot" || c.Args == "--dump-state";
        const ProcessResult run = Roomhop(
            "--headless --frames 2 " + c.Args + (named ? " '" + c.Target.string() + "'" : ""), c.Prefix);
        EXPECT_EQ(run.ExitCode, 1) << c.Name << ": " << run.Err;
        EXPECT_NE(run.Err.find("cannot write the"), std::string::npos) << c.Name << ": " << run.Err;
        EXPECT_NE(run.Err.find(c.Expected), std::string::npos) << c.Name << ": " << run.Err;
        EXPECT_EQ(run.Err.find("screenshot written"), std::string::npos) << c.Name << ": " << run.Err;
        EXPECT_FALSE(fs::exists(File("nodir"))) << c.Name << ": no folder is made";
        EXPECT_TRUE(fs::is_directory(File("folder.png/inside"))) << c.Name;
        EXPECT_EQ(ReadAll(File("old.png")), "the old picture") << c.Name;
        EXPECT_EQ(ReadAll(File("old.json")), "the old dump") << c.Name;
        // A failed write leaves no temporary file either. This lists the top of the test folder,
        // where old.png and old.json lie.
        for (const auto& entry : fs::directory_iterator(_dir))
            EXPECT_NE(entry.path().extension(), ".tmp") << c.Name << ": " << entry.path();
    }
}

// Starts roomhop the way a shell script starts a job with `&` (SIGINT and SIGTERM ignored when
// it begins), under `wrapper` (xvfb-run) when given. The shell in between writes its pid to a
// file and then becomes roomhop, so a signal can go to roomhop itself. Whatever is left of the
// job (its own process group) is killed when it goes out of scope.
class Job {
public:
    // Builds one argument list: the wrapper, the shell with its one-line script, then roomhop and
    // its arguments. After `sh -c` and the script, the next word is $0 and the rest are "$@", so
    // the pid file is $0 and roomhop with its arguments is what exec runs. exec keeps the process
    // id, so the number written by the shell becomes roomhop's own.
    Job(const std::vector<std::string>& wrapper, const std::vector<std::string>& args, const fs::path& folder)
        : _pidFile(folder / "roomhop.pid") {
        std::vector<std::string> argv = wrapper;
        for (const std::string& a : {std::string("/bin/sh"), std::string("-c"),
                                     std::string("echo $$ > \"$0\"; trap '' INT TERM; exec \"$@\""),
                                     _pidFile.string(), std::string(ROOMHOP_EXE)})
            argv.push_back(a);
        argv.insert(argv.end(), args.begin(), args.end());
        // posix_spawnp takes a null-terminated array of char pointers. They point into the strings
        // of `argv`, which must not be changed or resized from here on.
        std::vector<char*> raw;
        for (std::string& a : argv)
            raw.push_back(a.data());
        raw.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        // Output goes to files, so the job can't block on a full pipe and a failing check can
        // print what roomhop said.
        posix_spawn_file_actions_addopen(&files, 1, (folder / "stdout.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&files, 2, (folder / "stderr.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        // Group 0 makes the child the leader of a new process group whose id is its own pid. The
        // destructor can then reach the wrapper and what it started with one kill, without hitting
        // the test itself.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        // The error comes back as the return value. The pid is set to -1 then, so that IsStarted
        // says no and the destructor does nothing.
        if (::posix_spawnp(&_spawned, raw[0], &files, &attributes, raw.data(), environ) != 0) _spawned = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&files);
    }
    // A job that Wait has collected is left alone, since its pid may belong to another process by
    // now. A failed start is skipped too: negating -1 would aim the kill at pid 1. Otherwise the
    // wait after the kill keeps a zombie from staying behind.
    ~Job() {
        if (_spawned <= 0 || _reaped) return;
        ::kill(-_spawned, SIGKILL);
        ::waitpid(_spawned, nullptr, 0);
    }
    // A copy would kill and wait for the same process a second time.
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    bool IsStarted() const { return _spawned > 0; }
    // Gives 0 while the pid file is missing or empty. Check for that before passing the result to
    // kill, where 0 means the caller's own process group.
    pid_t Roomhop() const {
        pid_t pid = 0;
        std::ifstream(_pidFile) >> pid;
        return pid;
    }
    // The exit status, or nothing when the job is still running after `seconds`.
    std::optional<int> Wait(double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        // Polls every 20 ms, because waitpid has no timeout. Don't call this again once it has
        // given a status: the process is collected by then, so waitpid would fail on each round
        // and the time would run out with no result.
        while (std::chrono::steady_clock::now() < until) {
            if (::waitpid(_spawned, &status, WNOHANG) == _spawned) {
                _reaped = true;
                // Death by a signal becomes 128 plus its number, as a shell reports it: 130 for
                // SIGINT, 143 for SIGTERM.
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::nullopt;
    }

private:
    fs::path _pidFile;
    // The process started directly, which is also the id of its group. Under a wrapper this is the
    // wrapper and not roomhop, whose pid is in the file.
    pid_t _spawned = -1;
    bool _reaped = false;
};

TEST_F(PlatformCommandLine, SigintAndSigtermEndEveryKindOfRunCleanly) {
    const bool haveXvfb = std::system("command -v xvfb-run > /dev/null 2>&1") == 0;
    // WAYLAND_DISPLAY is removed so that the window can't open on a real Wayland desktop instead
    // of Xvfb. With -a, xvfb-run looks for a free display number, so that tests running side by
    // side don't collide.
    const std::vector<std::string> xvfb = {"env", "-u", "WAYLAND_DISPLAY",       "xvfb-run",
                                           "-a",  "-s", "-screen 0 1280x1024x24"};
    struct Case {
        const char* Kind;
        bool Window;
        bool Screenshot;
        int Signal;
    };
    const Case cases[] = {{"headless", false, false, SIGINT},
                          {"headless", false, false, SIGTERM},
                          {"offscreen drawing", false, true, SIGINT},
                          {"window", true, true, SIGTERM},
                          {"window", true, false, SIGINT}};
    for (const Case& c : cases) {
        // Without xvfb-run the window cases are left out, and the headless ones still run.
        if (c.Window && !haveXvfb) continue;
        const std::string name = std::string(c.Kind) + (c.Signal == SIGINT ? ", SIGINT" : ", SIGTERM");
        // The wait and the checks below go by these files being there, so leftovers from the
        // previous case would satisfy them too early.
        fs::remove(File("running.json"));
        fs::remove(File("end.json"));
        fs::remove(File("shot.png"));
        // The dump step says the run is in its frames (video, if any, is up); the run itself
        // would last a day.
        const fs::path script = Write(
            "mark.json", R"([{"t": 0.1, "do": "dump", "file": ")" + File("running.json").string() + R"("}])");
        std::vector<std::string> args = {
            "--data-dir",   File("data").string(),     "--seconds", "86400",    "--script", script.string(),
            "--dump-state", File("end.json").string(), "--scene",   "Demo/Demo"};
        if (!c.Window) args.push_back("--headless");
        if (c.Screenshot) args.insert(args.end(), {"--screenshot", File("shot.png").string()});
        Job job(c.Window ? xvfb : std::vector<std::string>{}, args, _dir);
        ASSERT_TRUE(job.IsStarted()) << name;
        // Waits up to about a minute, 3000 times 20 ms. The shell left both signals ignored, so
        // one sent before roomhop has set up its own handling would simply be lost.
        for (int i = 0; i < 3000 && !fs::exists(File("running.json")); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ASSERT_TRUE(fs::exists(File("running.json"))) << name << ": " << ReadAll(File("stderr.txt"));
        ASSERT_GT(job.Roomhop(), 0) << name;
        // Sent to roomhop's own pid, because under xvfb-run the spawned process is the wrapper.
        ASSERT_EQ(::kill(job.Roomhop(), c.Signal), 0) << name;
        const std::optional<int> exitCode = job.Wait(60);
        // Records the failure and goes on to the next kind of run. Leaving the loop body destroys
        // the job, which kills what is still running.
        if (!exitCode) {
            ADD_FAILURE() << name << ": still running after the signal";
            continue;
        }
        // Being killed outright by the signal would give the same number, so the code alone
        // doesn't show an orderly end. The state dump and its log lines, checked next, do.
        EXPECT_EQ(*exitCode, 128 + c.Signal) << name << ": " << ReadAll(File("stderr.txt"));
        ASSERT_TRUE(fs::exists(File("end.json"))) << name << ": the state dump is written";
        const Json end = Json::parse(ReadAll(File("end.json")));
        const auto infos = end["log"]["infos"].get<std::vector<std::string>>();
        auto logged = [&](const std::string& line) {
            return std::find(infos.begin(), infos.end(), line) != infos.end();
        };
        EXPECT_TRUE(logged(c.Signal == SIGINT ? "stopping: SIGINT" : "stopping: SIGTERM"))
            << name << ": " << end["log"];
        EXPECT_TRUE(logged("demo: 0 hops this run"))
            << name << ": the components heard of the quit before the dump";
        if (c.Screenshot) {
            SDL_Surface* shot = IMG_Load(File("shot.png").string().c_str());
            EXPECT_NE(shot, nullptr) << name << ": the last frame is still written";
            if (shot) SDL_FreeSurface(shot);
        }
    }
}

TEST_F(PlatformCommandLine, NoDisplayIsOneLineAndAFailingExit) {
    // SDL_VIDEODRIVER is removed as well, since a driver forced there, such as SDL's dummy one,
    // can open a window with no display at all.
    const ProcessResult run = Roomhop("--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    EXPECT_NE(run.ExitCode, 0);
    EXPECT_NE(run.ExitCode, 128) << "ended by a signal";
    EXPECT_NE(run.Err.find("no display available"), std::string::npos) << run.Err;
    EXPECT_EQ(std::count(run.Err.begin(), run.Err.end(), '\n'), 1) << run.Err;
}

TEST_F(PlatformCommandLine, WindowUnderXvfbShowsTheDemoAndAnswersATap) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path script = Write("tap.json", R"([{"t": 0.2, "do": "tap", "object": "Demo/Hero"}])");
    // At this --dt the 60 frames make about one second of game time. The tap at 0.2 falls around
    // frame 12, which leaves the rest for the hop to be counted before the dump.
    const ProcessResult run =
        Roomhop("--scene Demo/Demo --frames 60 --dt 0.0166667 --log-level error --script '" +
                    script.string() + "' --screenshot '" + File("window.png").string() + "' --dump-state '" +
                    File("state.json").string() + "'",
                "env -u WAYLAND_DISPLAY xvfb-run -a -s '-screen 0 1280x1024x24'");
    ASSERT_EQ(run.ExitCode, 0) << run.Err;
    const Json dump = Json::parse(ReadAll(File("state.json")));
    EXPECT_EQ((*FindComponent(*FindObject(dump, "Demo/Hero"), "DemoDirector"))["hops"], 1);
    SDL_Surface* shot = IMG_Load(File("window.png").string().c_str());
    ASSERT_NE(shot, nullptr);
    // No --size is given, so this is the default window, and its 960 rows fit the 1024 of the
    // virtual screen.
    EXPECT_EQ(shot->w, 540);
    EXPECT_EQ(shot->h, 960);
    // The demo is on it: the green of the button at the bottom (left of its label), the sky on top.
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
    // The pitch is in bytes and may include padding, so it is divided by 4 to step from row to row
    // in whole pixels. Row 0 is the top.
    auto at = [&](int x, int y) { return static_cast<const uint32_t*>(rgb->pixels)[y * rgb->pitch / 4 + x]; };
    const uint32_t button = at(150, 960 - 80), sky = at(20, 20);
    // In ARGB8888 blue is the lowest byte, green is 8 bits up and red 16. The button needs strong
    // green with little red, and the sky strong blue; wide bounds leave room for small differences
    // in how the scene is drawn.
    EXPECT_GT((button >> 8) & 0xff, 150u) << std::hex << button;
    EXPECT_LT((button >> 16) & 0xff, 100u) << std::hex << button;
    EXPECT_GT(sky & 0xff, 180u) << std::hex << sky;
    SDL_FreeSurface(rgb);
    SDL_FreeSurface(shot);
}

}  // namespace
}  // namespace roomhop::test

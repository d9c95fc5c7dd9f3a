/*
 * Carries one run from its parsed options to its exit code. The constructor lets the game add its
 * scene, verbs and callbacks. Start then builds the engine and, as the options need, video, sound
 * and a recorder, and opens the scene. Each Tick checks for a stop, takes in window events, runs
 * due script steps and advances the engine by one step; Finish writes what is still owed and gives
 * the quit notification. Tick needs a Start that returned 0, or a finished level check. Failures
 * along the way gather in _failed, which ExitCode ranks above a stop signal.
 */
#include "app/Application.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <thread>

#include "app/DemoDirector.h"
#include "app/InputRecorder.h"
#include "app/LevelChecker.h"
#include "app/OutputFile.h"
#include "app/ScriptRunner.h"
#include "app/StateDump.h"
#include "app/StopSignals.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/platform/FontLocator.h"
#include "engine/platform/PlatformPaths.h"
#include "engine/platform/Screenshot.h"
#include "engine/platform/SdlEventPump.h"
#include "engine/platform/SdlMixerAudioBackend.h"
#include "engine/platform/SdlRenderBackend.h"
#include "engine/platform/SdlVideo.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"

#ifndef ROOMHOP_ASSETS_DIR
#define ROOMHOP_ASSETS_DIR "assets"
#endif

namespace roomhop {
namespace {

constexpr int kWindowWidth = 540;  // half the 1080 x 1920 reference, so it fits a desktop
constexpr int kWindowHeight = 960;
constexpr int kHeadlessWidth = 1080;
constexpr int kHeadlessHeight = 1920;

const char* SignalName(int signal) {
    return signal == SIGINT ? "SIGINT" : signal == SIGTERM ? "SIGTERM" : "a signal";
}

// The steady clock does not jump when the system time is set, so differences between two readings
// are never negative. A single reading means nothing as a date.
uint64_t NowMicros() {
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

// Tries three places in turn and returns the compiled-in path when none of them is a folder, so
// the caller gets a path that may not exist. The error_code overloads make an unreadable place
// count as absent instead of throwing.
std::filesystem::path BuiltInAssets() {
    std::error_code ec;
    // An installed game keeps its assets in share/roomhop beside bin/; looked up from the
    // executable so a moved prefix still works, and ahead of the source tree it was built from.
    const std::filesystem::path exe = engine::PlatformPaths::ExecutableFolder();
    const std::filesystem::path installed = exe / ".." / "share" / "roomhop" / "assets";
    // Without the test for an empty exe, the relative rest of the path would be looked up from the
    // working directory. Normalising is done on the text alone: /opt/x/bin/../share/roomhop/assets
    // becomes /opt/x/share/roomhop/assets.
    if (!exe.empty() && std::filesystem::is_directory(installed, ec)) return installed.lexically_normal();
    const std::filesystem::path compiled = ROOMHOP_ASSETS_DIR;
    if (std::filesystem::is_directory(compiled, ec)) return compiled;
    // A moved build keeps its assets beside the executable.
    const std::filesystem::path beside = exe / "assets";
    if (!exe.empty() && std::filesystem::is_directory(beside, ec)) return beside;
    return compiled;
}

}  // namespace

// The runner has to exist before the body runs, because Compose may call AddScriptVerb on this
// object. The scene from the options is applied after Compose so that it wins over the one the
// game sets.
Application::Application(RunOptions options)
    : _options(std::move(options)), _scriptVerbs(std::make_unique<ScriptRunner>()) {
    GameComposition::Compose(*this);
    if (!_options.Scene.empty()) _scene = _options.Scene;
}

ScriptRunner& Application::GetScriptRunner() {
    return *_scriptVerbs;
}

// Adapts the game's callables, which see just the arguments and the engine, to the runner's step
// and context. Calling an empty std::function would throw, so a missing check or run gives an
// empty string instead.
void Application::AddScriptVerb(const std::string& verb, StepCheck check, StepRun run) {
    _scriptVerbs->AddVerb(
        verb,
        [check = std::move(check)](const ScriptStep& step) {
            return check ? check(step.Args) : std::string();
        },
        [run = std::move(run)](const ScriptStep& step, ScriptContext& context) {
            return run ? run(*context.Engine, step.Args) : std::string();
        });
}

Application::~Application() {
    // Order matters: the backend draws with the video's renderer, the engine's scene may hold
    // audio and textures of the backend; the recorder listens to the engine's input.
    _recorder.reset();
    // The engine holds a plain pointer to the renderer, so it is detached before the renderer is
    // freed.
    if (_engine) _engine->SetRenderBackend(nullptr);
    _events.reset();
    _renderer.reset();
    _engine.reset();
    _video.reset();
    // Points into _scriptVerbs, so it is cleared before its target goes.
    _script = nullptr;
    _scriptVerbs.reset();
    _log.reset();
}

// A window always needs video; a headless run needs it just to produce pictures. _script is set
// while Start loads the script, so asking earlier would miss a script's screenshot steps.
bool Application::NeedsVideo() const {
    if (!_options.Headless) return true;
    return !_options.Screenshot.empty() || (_script && _script->UsesVerb("screenshot"));
}

// Returns 2 when the script does not load, 1 when video or the scene fails, and the checker's own
// code for a level check. The script is loaded before the engine is built, so a bad one ends the
// run early.
int Application::Start() {
    engine::Log::SetConsoleLevel(_options.LogLevel);
    if (_options.CheckLevels) return CheckLevels();
    // Made ahead of the engine, so the capture already exists while the engine and scene are set
    // up.
    if (!_options.DumpState.empty()) _log = std::make_unique<engine::LogCapture>();

    if (!_options.Script.empty()) {
        _script = _scriptVerbs.get();  // with the verbs added before Start
        std::string error;
        if (!_script->Load(_options.Script, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        if (!_log && _script->UsesVerb("dump")) _log = std::make_unique<engine::LogCapture>();
    }

    engine::EngineSettings settings;
    // Tests whether a seed was given, not its value, so an explicit 0 is used as it is.
    if (_options.Seed) {
        settings.Seed = *_options.Seed;
    } else {
        // Headless runs repeat by default; a player gets a fresh game each time.
        settings.Seed = _options.Headless ? 1u : std::random_device{}();
    }
    // Falls through three choices: the option, the platform's folder, then "data" relative to the
    // working directory.
    settings.DataFolder = _options.DataDir;
    if (settings.DataFolder.empty()) settings.DataFolder = engine::PlatformPaths::DefaultDataFolder();
    if (settings.DataFolder.empty()) settings.DataFolder = "data";
    // The built-in root goes first and the overlays follow in the order given. CheckLevels builds
    // the same list, so both kinds of run see the same assets.
    settings.AssetRoots.push_back(BuiltInAssets());
    for (const auto& overlay : _options.AssetOverlays)
        settings.AssetRoots.push_back(overlay);
    _engine = std::make_unique<engine::Engine>(std::move(settings));

    // Attached before the scene opens and the first frame runs, so the first input consumed is
    // recorded too.
    if (!_options.Record.empty()) _recorder = std::make_unique<InputRecorder>(_engine->GetInput());

    engine::Screen& screen = _engine->GetScreen();
    screen.AutoRotateToLandscape = _options.AllowLandscape;
    if (screen.TargetFrameRate <= 0) screen.TargetFrameRate = 60;
    // Has to come before the video block, which takes the offscreen size from the screen.
    if (_options.Headless) {
        screen.Width = _options.Width > 0 ? _options.Width : kHeadlessWidth;
        screen.Height = _options.Height > 0 ? _options.Height : kHeadlessHeight;
    }

    if (NeedsVideo()) {
        engine::VideoSettings video;
        video.VideoMode =
            _options.Headless ? engine::VideoSettings::Mode::Offscreen : engine::VideoSettings::Mode::Window;
        video.Width = _options.Headless ? screen.Width : (_options.Width > 0 ? _options.Width : kWindowWidth);
        video.Height =
            _options.Headless ? screen.Height : (_options.Height > 0 ? _options.Height : kWindowHeight);
        video.AllowLandscape = _options.AllowLandscape;
#if defined(__ANDROID__) || defined(__IPHONEOS__)
        video.Fullscreen = true;
#endif
        std::string error;
        _video = engine::SdlVideo::Open(video, error);
        if (!_video) {
            std::fprintf(stderr, "roomhop: %s\n", error.c_str());
            return 1;
        }
        _renderer =
            std::make_unique<engine::SdlRenderBackend>(*_video, engine::FontLocator::Find(_options.Font));
        _engine->SetRenderBackend(_renderer.get());
        engine::Log::Info(
            "drawing with " + _video->GetRendererName() +
            (_video->GetGlRendererName().empty() ? "" : " (" + _video->GetGlRendererName() + ")"));
    }
    if (!_options.Headless) {
        _events = std::make_unique<engine::SdlEventPump>(*_engine, _video.get());
        _events->UpdateScreen();
        // Headless runs keep the recording backend: sounds are logged, never heard.
        std::string error;
        // A machine without usable sound is no failure: the error is logged and the engine keeps
        // the backend it has.
        if (auto audio = engine::SdlMixerAudioBackend::Open(error))
            _engine->GetAudio().SetBackend(std::move(audio));
        else
            engine::Log::Info(error + "; playing without sound");
    }

    // The demo stays runnable (--scene Demo/Demo) for the tests that drive it.
    _engine->GetRegistry().Register<DemoDirector>("DemoDirector");
    // Component types and the game's own set-up must be in place before LoadScene, since
    // instantiating the template needs its components registered.
    if (_engineSetUp) _engineSetUp(*_engine);
    if (!LoadScene(_scene)) return 1;
    _lastTicks = NowMicros();
    return 0;
}

// Runs without creating _engine, as the checker builds engines of its own. The seed defaults to 1,
// so repeated checks play out alike.
int Application::CheckLevels() {
    LevelChecker::Settings settings;
    settings.AssetRoots.push_back(BuiltInAssets());
    for (const auto& overlay : _options.AssetOverlays)
        settings.AssetRoots.push_back(overlay);
    settings.Seed = _options.Seed.value_or(1u);
    settings.Hero = _options.CheckHero;
    settings.WorkFolder = _options.DataDir;
    // The table is the output; what the levels log is in it already.
    engine::Log::SetConsoleLevel(engine::LogLevel::Off);
    const int code = LevelChecker(std::move(settings)).Run(stdout);
    engine::Log::SetConsoleLevel(_options.LogLevel);
    // The run is over: Tick stops at once and Finish returns the result.
    _finished = true;
    _failed = code != 0;
    return code;
}

bool Application::LoadScene(const std::string& path) {
    auto scene = _engine->GetResources().Load<engine::Template>(path);
    if (!scene) {
        std::fprintf(stderr, "roomhop: the scene \"%s\" is missing from the assets\n", path.c_str());
        return false;
    }
    engine::Instantiate(_engine->GetScene(), *scene);
    return true;
}

// Asked before the frame runs, hence the one step of look-ahead: with a limit of 3 frames it is
// true once 2 are done. In a window running on the clock the step is an estimate, and Finish takes
// the picture if the guess missed. The 1e-9 lets a sum of steps that falls a hair short count as
// reached.
bool Application::IsLastFrame() const {
    if (_options.Frames) return _frames + 1 >= *_options.Frames;
    const float dt = _options.FixedDeltaTime.value_or(RunOptions::kDefaultDeltaTime);
    if (_options.Seconds) return _elapsed + dt >= *_options.Seconds - 1e-9;
    return false;
}

// Registers a callback that saves the picture once the next frame is drawn, so a failure shows up
// later through _failed. The path is captured by value because the caller's may be gone by then.
// Callers make sure _renderer exists.
void Application::CaptureNextFrame(const std::filesystem::path& file, bool final) {
    if (final) _finalShotQueued = true;
    _renderer->OnNextFrameDrawn([this, file, final](SDL_Renderer* renderer) {
        std::string error = OutputFile::CheckWritable(file);
        if (error.empty() && engine::Screenshot::SavePng(renderer, file, error)) {
            engine::Log::Info("screenshot written to " + file.string());
        } else {
            engine::Log::Error("cannot write the screenshot " + file.string() + ": " + error);
            _failed = true;
        }
        // Set after a failed save too, so Finish does not try the same picture again.
        if (final) _finalShotDone = true;
    });
}

void Application::WaitForFrameSlot() {
    // With vsync the present already waits; otherwise hold the target frame rate ourselves.
    if (!_video || _video->IsVSync() || _options.Headless) return;
    const int rate = _engine->GetScreen().TargetFrameRate > 0 ? _engine->GetScreen().TargetFrameRate : 60;
    // At 60 frames a second a slot is 16666 microseconds; a frame that took 10000 sleeps for 6666.
    // The slot is counted from _lastTicks, set before the frame's work. The comparison below also
    // keeps the unsigned subtraction from wrapping on a slow frame.
    const uint64_t slot = 1000000u / static_cast<uint64_t>(rate);
    const uint64_t spent = NowMicros() - _lastTicks;
    if (spent < slot) std::this_thread::sleep_for(std::chrono::microseconds(slot - spent));
}

void Application::NotifyQuit() {
    // A closed window has told the engine already (the event pump does, as it happens).
    if (_quitNotified || (_events && _events->IsQuitting())) return;
    _quitNotified = true;
    _engine->NotifyAppQuit();
}

// A failure hides the signal: a run stopped by SIGINT whose dump could not be written returns 1,
// not 130.
int Application::ExitCode() const {
    if (_failed) return 1;
    return _stopSignal != 0 ? 128 + _stopSignal : 0;
}

// Each early return comes before the engine's frame, so a stopped or failed run advances no
// further. A screenshot that failed during one Tick ends the run at that Tick's limits or at the
// start of the next.
bool Application::Tick() {
    if (_finished || _failed) return false;
    if (const int signal = StopSignals::Received(); signal != 0) {
        // Ended like a closed window: the quit notification (and with it the saves), then Finish.
        _stopSignal = signal;
        engine::Log::Info(std::string("stopping: ") + SignalName(signal));
        NotifyQuit();
        return false;
    }
    if (_events && !_events->Pump()) return false;

    if (_script) {
        ScriptContext context;
        context.Engine = _engine.get();
        // Without a renderer the Screenshot callback stays empty. With one it reports success at
        // once, because the file is written after the coming draw.
        if (_renderer) {
            context.Screenshot = [this](const std::filesystem::path& file, std::string&) {
                CaptureNextFrame(file, false);
                return true;
            };
        }
        // Writes immediately, so the dump shows the state the previous frame left.
        context.Dump = [this](const std::filesystem::path& file, std::string& error) {
            return StateDump::Write(file, *_engine, _log.get(), _gameSection, error);
        };
        std::string error;
        // Runs before Frame so that input queued by a step can be consumed in the frame about to
        // start.
        if (!_script->RunDue(_elapsed, context, error)) {
            engine::Log::Error(error);
            _failed = true;
            return false;
        }
    }
    // The prediction can hold for several frames in a row, so the queued flag keeps the capture
    // from being registered twice.
    if (!_options.Screenshot.empty() && _renderer && IsLastFrame() && !_finalShotQueued) {
        CaptureNextFrame(_options.Screenshot, true);
    }

    float dt = _options.FixedDeltaTime.value_or(RunOptions::kDefaultDeltaTime);
    const uint64_t now = NowMicros();
    // A fixed step is honoured in a window as well. On the clock, a measured 0.02 s is used as it
    // is, while 0.4 s is replaced by the default step.
    if (!_options.Headless && !_options.FixedDeltaTime) {
        // A window runs on the clock; the first frame and long stalls count as one normal step.
        const float measured = static_cast<float>(now - _lastTicks) / 1e6f;
        dt = (_frames == 0 || measured > 0.25f) ? RunOptions::kDefaultDeltaTime : measured;
    }
    _lastTicks = now;
    // Input is consumed inside Frame, so the recorder needs this frame's start time beforehand.
    if (_recorder) _recorder->SetRunTime(_elapsed);
    _engine->Frame(dt);
    ++_frames;
    _elapsed += dt;

    if (_engine->IsQuitRequested()) return false;
    // Checked after counting, so a limit of 3 runs exactly three frames unless something else ends
    // the run first.
    if (_options.Frames && _frames >= *_options.Frames) return false;
    if (_options.Seconds && _elapsed >= *_options.Seconds - 1e-9) return false;
    if (_options.Headless && !_options.Frames && !_options.Seconds) {
        // Without a limit a headless run lasts as long as its script (or one frame).
        if (!_script || _script->IsDone()) return false;
    }
    WaitForFrameSlot();
    return true;
}

// A second call just repeats the exit code. The early return also serves a level check, which sets
// _finished and has no engine to draw, dump or notify.
int Application::Finish() {
    if (_finished) return ExitCode();
    _finished = true;
    // True when the final picture is still owed or a script's capture is waiting for a draw. One
    // redraw serves both.
    if (_renderer && ((!_finalShotDone && !_options.Screenshot.empty()) || _renderer->HasPendingCapture())) {
        // The run ended before its planned last frame (window closed, quit, script failure):
        // draw the settled scene once more for the picture.
        if (!_finalShotQueued && !_options.Screenshot.empty()) CaptureNextFrame(_options.Screenshot, true);
        _engine->Redraw();
    }
    // Comes before the NotifyQuit below, so a run that reached its limit dumps the state ahead of
    // the game's quit handling.
    if (!_options.DumpState.empty()) {
        std::string error;
        if (!StateDump::Write(_options.DumpState, *_engine, _log.get(), _gameSection, error)) {
            std::fprintf(stderr, "roomhop: cannot write the state dump %s: %s\n",
                         _options.DumpState.string().c_str(), error.c_str());
            _failed = true;
        }
    }
    if (_recorder) {
        std::string error;
        if (!_recorder->Write(_options.Record, error)) {
            std::fprintf(stderr, "roomhop: cannot write the recording %s: %s\n",
                         _options.Record.string().c_str(), error.c_str());
            _failed = true;
        }
    }
    NotifyQuit();
    return ExitCode();
}

}  // namespace roomhop

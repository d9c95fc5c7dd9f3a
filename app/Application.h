#pragma once
// One run of roomhop: the engine, the chosen backend (a window, or headless with optional
// offscreen drawing), the script and the state dump. The platform calls Tick() once per frame
// (a desktop loop here; a browser or phone calls it from its own frame callback).
//
// The game composes itself into the run at construction (GameComposition): its start scene, its
// component types, script verbs and dump section. --scene opens another template instead.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "app/RunOptions.h"
#include "game/core/GameComposition.h"

namespace engine {
class Engine;
class SdlVideo;
class SdlRenderBackend;
class SdlEventPump;
class LogCapture;
}  // namespace engine

namespace roomhop {

class ScriptRunner;
class InputRecorder;

class Application final : public IGameHost {
public:
    explicit Application(RunOptions options);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Sets everything up; 0 to go on, else the exit code (the reason is printed in one line).
    int Start();
    // One frame. False when the run is over (frame or time limit, end of script, quit, a failed
    // step or screenshot, or SIGINT / SIGTERM noted by StopSignals: then the quit notification
    // goes out at once, as for a closed window).
    bool Tick();
    // After the last frame: screenshot, state dump, the recorded input, the quit notification if
    // none went out yet.
    // The process exit code: 1 when something failed, else 128 + the signal that stopped the
    // run (130 SIGINT, 143 SIGTERM), else 0.
    int Finish();

    // Before Start: the scene template to open (the game's, or --scene), script verbs of the
    // game (a script is checked against them when it loads), what to do with the engine before
    // the scene opens, and the "game" part of state dumps. Each call replaces the earlier one.
    void SetStartScene(std::string path) override { _scene = std::move(path); }
    ScriptRunner& GetScriptRunner();
    void AddScriptVerb(const std::string& verb, StepCheck check, StepRun run) override;
    void SetEngineSetUp(EngineSetUp setUp) override { _engineSetUp = std::move(setUp); }
    void SetGameSection(DumpSection section) override { _gameSection = std::move(section); }

    engine::Engine& GetEngine() { return *_engine; }
    engine::SdlRenderBackend* GetRenderBackend() { return _renderer.get(); }
    engine::SdlVideo* GetVideo() { return _video.get(); }
    const RunOptions& GetOptions() const { return _options; }

private:
    bool NeedsVideo() const;
    // --check-levels: the whole run; its exit code.
    int CheckLevels();
    // Instantiates the template at `path` into the scene; false (and a line) when it is missing.
    bool LoadScene(const std::string& path);
    bool IsLastFrame() const;
    void WaitForFrameSlot();
    // Writes the next drawn frame to `file`; a failure fails the run.
    void CaptureNextFrame(const std::filesystem::path& file, bool final);
    // The engine's quit notification, once per run.
    void NotifyQuit();
    int ExitCode() const;

    RunOptions _options;
    std::unique_ptr<engine::LogCapture> _log;
    std::unique_ptr<engine::Engine> _engine;
    std::unique_ptr<engine::SdlVideo> _video;
    std::unique_ptr<engine::SdlRenderBackend> _renderer;
    std::unique_ptr<engine::SdlEventPump> _events;
    std::unique_ptr<ScriptRunner> _scriptVerbs;
    std::unique_ptr<InputRecorder> _recorder;  // --record
    ScriptRunner* _script = nullptr;           // the runner, once a script was loaded into it
    std::string _scene;
    EngineSetUp _engineSetUp;
    DumpSection _gameSection;
    bool _failed = false;
    bool _quitNotified = false;
    int _stopSignal = 0;  // the signal that ended the run, or 0
    bool _finished = false;
    bool _finalShotQueued = false;  // the --screenshot capture is registered
    bool _finalShotDone = false;
    uint64_t _frames = 0;
    double _elapsed = 0;  // sum of the frame steps given to the engine
    uint64_t _lastTicks = 0;
};

}  // namespace roomhop

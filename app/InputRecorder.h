#pragma once
// Records a session's input (--record FILE) as a script that plays it back (--script FILE).
//
// It listens where input is consumed (Input's event observer, in the frame's input phase), so it
// sees what the frame really got, whoever queued it: the window's events, a script's, a test's.
// Each event becomes one step at the run time of the frame that consumed it; a script runs its
// steps just before the first frame starting at or after their time, so a replay with the same
// fixed --dt, --seed and --size hands every event to the same frame.
//
// Steps: "press", "move", "release" with their "screen" point (pixels, bottom-left origin), and
// "keydown" / "keyup" with the key's name. Pointer moves with no press held change only where
// the pointer is, so those of one frame are kept as the last. A recording stops taking steps at
// the most a script may hold (ScriptRunner's caps), so the file always plays.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"

namespace roomhop {

class InputRecorder {
public:
    // Listens to `input` from now on, until destroyed.
    explicit InputRecorder(engine::Input& input);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // The run time of the frame about to run (seconds, the sum of the earlier frame steps).
    void SetRunTime(double seconds) { _runTime = seconds; }

    const nlohmann::json& GetSteps() const { return _steps; }
    // Writes the steps as a script, atomically; false and `error` when it cannot.
    bool Write(const std::filesystem::path& file, std::string& error) const;

private:
    void Record(const engine::Input::QueuedEvent& e);

    engine::Input& _input;
    nlohmann::json _steps = nlohmann::json::array();
    double _runTime = 0;
    bool _lastIsHover = false;  // the last step is a move with no press held, in this frame
    double _lastTime = -1;
    bool _full = false;
};

}  // namespace roomhop

/*
 * Turns consumed input events into script steps held in memory until Write saves them. The owner
 * sets the run time before each frame, and the events of that frame are stamped with it.
 */
#include "app/InputRecorder.h"

#include "app/OutputFile.h"
#include "app/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/io/AtomicFile.h"

namespace roomhop {

// The observer captures this object, so the destructor has to unhook it while the input still
// exists.
InputRecorder::InputRecorder(engine::Input& input) : _input(input) {
    _input.SetEventObserver([this](const engine::Input::QueuedEvent& e) { Record(e); });
}

InputRecorder::~InputRecorder() {
    _input.SetEventObserver(nullptr);
}

void InputRecorder::Record(const engine::Input::QueuedEvent& e) {
    using Kind = engine::Input::QueuedEvent::Kind;
    if (_full) return;
    const bool hover = e.Type == Kind::PointerMove && !_input.IsPointerPressed();
    // Moves to (1,1), (2,2) and (3,3) in one frame leave one step at (3,3). Exact comparison works
    // because the time is set, not computed, per frame. A press or key in between starts a new
    // step.
    if (hover && _lastIsHover && _lastTime == _runTime) {
        _steps.back()["screen"] = {e.Position.x, e.Position.y};
        return;
    }
    // Latched, so the message appears once and the recording has no gaps.
    if (_steps.size() >= ScriptRunner::MaxSteps || _runTime > ScriptRunner::MaxTime) {
        _full = true;
        engine::Log::Info("recording full at " + std::to_string(_steps.size()) +
                          " steps: later input is not recorded");
        return;
    }
    nlohmann::json step;
    step["t"] = _runTime;
    switch (e.Type) {
        case Kind::PointerDown:
            step["do"] = "press";
            break;
        case Kind::PointerMove:
            step["do"] = "move";
            break;
        case Kind::PointerUp:
            step["do"] = "release";
            break;
        case Kind::KeyDown:
            step["do"] = "keydown";
            break;
        case Kind::KeyUp:
            step["do"] = "keyup";
            break;
    }
    if (e.Type == Kind::KeyDown || e.Type == Kind::KeyUp)
        step["key"] = std::string(engine::Input::KeyName(e.KeyCode));
    else
        step["screen"] = {e.Position.x, e.Position.y};
    _steps.push_back(std::move(step));
    _lastIsHover = hover;
    _lastTime = _runTime;
}

bool InputRecorder::Write(const std::filesystem::path& file, std::string& error) const {
    error = OutputFile::CheckWritable(file);
    if (!error.empty()) return false;
    // One step a line: a long session stays readable and diffs well.
    std::string text = "[";
    // Without steps the result is "[]" and a newline.
    for (size_t i = 0; i < _steps.size(); ++i)
        text += (i ? ",\n " : "\n ") + _steps[i].dump();
    text += _steps.empty() ? "]\n" : "\n]\n";
    error = engine::AtomicFile::Write(file, text);
    return error.empty();
}

}  // namespace roomhop

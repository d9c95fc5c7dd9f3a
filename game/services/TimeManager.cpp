/*
 * Drives the time scale, the wall clock and the frame-rate figure from one Step, run once on
 * awakening and then each frame. The setters mostly leave values for Step to act on:
 * _currentTimeScale is the scale it reapplies, and a positive _slowMoTimer makes it hold off. The
 * tween delays and the network time only pass their work on.
 */
#include "game/services/TimeManager.h"

#include "engine/core/EngineContext.h"
#include "engine/tween/TweenManager.h"
#include "game/services/NetTime.h"

namespace roomhop {

void TimeManager::DeclareFields(engine::FieldTable<TimeManager>& f) {
    f.Field("_currentTimeScale", &TimeManager::_currentTimeScale)
        .Field("_slowMoTimer", &TimeManager::_slowMoTimer)
        .Field("updateInterval", &TimeManager::updateInterval)
        .Field("_netTimeAddress", &TimeManager::_netTimeAddress);
}

void TimeManager::OnAwaken() {
    SingletonMono::OnAwaken();
    // One step now, so the scale is applied and Now is set before anyone reads them; the start
    // values are read after it.
    _currentTimeScale = 1;
    Step();
    const engine::Time& time = GetEngine().GetTime();
    _startTimeScale = time.TimeScale;
    _physicDelta = time.FixedDeltaTime;
}

void TimeManager::OnFrame() {
    Step();
}

void TimeManager::Step() {
    engine::EngineContext& engine = GetEngine();
    engine::Time& time = engine.GetTime();

    // Reapplied each frame, so a scale set elsewhere on the engine lasts only until the next step.
    if (_slowMoTimer <= 0) engine.SetTimeScale(_currentTimeScale);

    // Starts at 0, so the first step reads the clock at once; after that the countdown uses real
    // time and goes on during a pause.
    if (_unscaledSecondsTimerValue <= 0) {
        RefreshNow();
        _nowUnixSeconds = std::chrono::duration_cast<std::chrono::seconds>(_now.time_since_epoch()).count();
        _unscaledSecondsTimerValue = 1;
    } else {
        _unscaledSecondsTimerValue -= time.UnscaledDeltaTime;
    }

    if (_slowMoTimer > 0) {
        _slowMoTimer -= time.UnscaledDeltaTime;
        if (_slowMoTimer <= 0) {
            // The scale is 1 for the rest of this frame; the next step puts _currentTimeScale
            // back.
            engine.SetTimeScale(1);
            time.FixedDeltaTime = _physicDelta;
        }
    }

    // A frame with no game time (paused) says nothing about the rate: skipping it keeps a
    // division by zero out of the average.
    timeleft -= time.DeltaTime;
    if (time.DeltaTime > 0) {
        // Dividing by the scale's share gives real frames per second: at scale 0.5 a scaled delta
        // of 0.01 counts as 50.
        accum += time.TimeScale / time.DeltaTime;
        ++frames;
    }
    if (timeleft <= 0) {
        if (frames > 0) _currentFps = accum / static_cast<float>(frames);
        timeleft = updateInterval;
        accum = 0;
        frames = 0;
    }
}

void TimeManager::RefreshNow() {
    _now = _clock ? _clock() : std::chrono::system_clock::now();
}

void TimeManager::SetClock(Clock clock) {
    _clock = std::move(clock);
}

void TimeManager::OnAppPause(bool paused) {
    if (!paused) RefreshNow();
}

void TimeManager::SetPause(bool pause) {
    engine::EngineContext& engine = GetEngine();
    engine.SetTimeScale(pause ? 0 : _startTimeScale);
    engine.GetTime().FixedDeltaTime = _physicDelta;
    // Step would otherwise reapply the old scale on the next frame and undo the pause.
    _currentTimeScale = engine.GetTime().TimeScale;
    _slowMoTimer = 0;
}

void TimeManager::SetTimeScale(float a) {
    _currentTimeScale = a;
}

void TimeManager::SlowMo(float time, float timeScale) {
    engine::EngineContext& engine = GetEngine();
    if (timeScale <= 0 || engine.GetTime().TimeScale <= 0) return;
    _slowMoTimer = time;
    engine.SetTimeScale(timeScale);
    // Computed from the stored normal step, so overlapping slow motions do not compound: 0.02 at
    // scale 0.5 gives 0.01 each time.
    engine.GetTime().FixedDeltaTime = _physicDelta * timeScale;
}

void TimeManager::ScaledTweenDelay(float time, std::function<void()> action) {
    GetEngine().GetTweens().DelayedCall(time, std::move(action), false);
}

void TimeManager::UnscaledTweenDelay(float time, std::function<void()> action) {
    GetEngine().GetTweens().DelayedCall(time, std::move(action), true);
}

std::chrono::system_clock::time_point TimeManager::GetNetTime() {
    TimeManager* instance = Instance();
    // With no instance the address is empty, which Fetch answers with NetTimeError.
    return NetTime::Fetch(instance ? instance->_netTimeAddress : std::string());
}

}  // namespace roomhop

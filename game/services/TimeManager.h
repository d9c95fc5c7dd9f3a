#pragma once
// The game's sense of time: the engine's time scale (normal, paused, or a short slow motion),
// a wall-clock Now refreshed once a real second and on app resume, the frame rate over
// half-second windows, delayed actions on the engine's tweens, and the date from a web server.
//
// Per-frame step, in order: apply the time scale (unless a slow motion runs); the clock tick;
// the slow-motion countdown (real time); the frame-rate window (scaled time).
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/scene/FieldTable.h"
#include "game/core/SingletonMono.h"

namespace roomhop {

class TimeManager : public SingletonMono<TimeManager> {
public:
    static constexpr std::string_view TypeName = "TimeManager";
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    static constexpr int32_t CriticalFps = 10;

    // UTC wall-clock time, refreshed once a real second and when the app resumes.
    std::chrono::system_clock::time_point GetNow() const { return _now; }
    // Now in whole Unix seconds, refreshed with the once-a-second tick only.
    int64_t GetNowUnixSeconds() const { return _nowUnixSeconds; }
    float GetCurrentFps() const { return _currentFps; }
    bool IsFpsCritical() const { return _currentFps <= static_cast<float>(CriticalFps); }

    // Time scale 0, or back to the scale the manager started with; the physics step goes back
    // to its start length and any slow motion ends.
    void SetPause(bool pause);
    // Applied by the per-frame step from the next frame on.
    void SetTimeScale(float a);
    // `time` real seconds at `timeScale` (physics step scaled alike); nothing while paused or
    // for a scale of 0 or less.
    void SlowMo(float time, float timeScale);
    // Runs `action` after `time` seconds of game time (stands still while paused) or of real
    // time. Nothing cancels them and they belong to no object.
    void ScaledTweenDelay(float time, std::function<void()> action);
    void UnscaledTweenDelay(float time, std::function<void()> action);

    // The current date and time read from the Date header of the web server whose address is the
    // instance's "_netTimeAddress" (empty by default: not configured). Blocks up to 5 seconds.
    // Every failure raises NetTimeError; nothing is cached.
    static std::chrono::system_clock::time_point GetNetTime();
    void SetNetTimeAddress(std::string address) { _netTimeAddress = std::move(address); }

    // Where Now comes from; the system clock unless a test sets another.
    void SetClock(Clock clock);

    static void DeclareFields(engine::FieldTable<TimeManager>& f);

protected:
    void OnAwaken() override;
    void OnFrame() override;
    void OnAppPause(bool paused) override;

private:
    void Step();
    void RefreshNow();

    Clock _clock;
    std::chrono::system_clock::time_point _now{};
    int64_t _nowUnixSeconds = 0;
    float _currentFps = 0;
    float _startTimeScale = 1;
    float _physicDelta = 0.02f;
    float _currentTimeScale = 1;
    float _unscaledSecondsTimerValue = 0;
    float _slowMoTimer = 0;
    float updateInterval = 0.5f;
    float timeleft = 0;
    float accum = 0;
    int32_t frames = 0;
    std::string _netTimeAddress;
};

}  // namespace roomhop

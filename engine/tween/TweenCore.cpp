#include "engine/tween/TweenCore.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {
// A huge frame plays out at most this many passes; whole passes beyond it are skipped silently,
// so a tiny endless loop after a long suspension cannot stall the frame.
constexpr int64_t kMaxPassesPerMove = 64;
}  // namespace

double TweenCore::FullDuration() const {
    const int loops = EffectiveLoops();
    return loops < 0 ? std::numeric_limits<double>::infinity() : Duration * loops;
}

double TweenCore::EndTime() const {
    if (EffectiveLoops() >= 0) return FullDuration();
    if (!_started) return Duration;
    if (_atPassEnd) return _t;
    return Duration * static_cast<double>(_pass + 1);
}

bool TweenCore::Fire(std::function<void()>& callback) {
    if (IsHalted()) return false;
    if (!callback) return true;
    // Moved out while it runs: the callback may replace itself or end the tween that holds it.
    std::function<void()> running = std::move(callback);
    try {
        running();
    } catch (const std::exception& e) {
        Log::Error(std::string("tween callback failed: ") + e.what());
    } catch (...) {
        Log::Error("tween callback failed: unknown exception");
    }
    if (!callback) callback = std::move(running);
    return !IsHalted();
}

void TweenCore::ForceComplete() {
    if (_complete || IsHalted()) return;
    _complete = true;
    Fire(OnCompleteCallback);
}

bool TweenCore::Goto(double t, bool quiet) {
    if (t < 0) {
        if (!_started) return true;
        t = 0;
    }
    if (!_started) {
        _started = true;
        if (!Startup()) return false;
        _pass = 0;
        _t = 0;
        _atPassEnd = false;
        _complete = false;
        ResetPass();
    }
    const int loops = EffectiveLoops();
    const double d = Duration;
    if (loops >= 0) t = std::min(t, d * loops);
    if (t < _t) return Rewind(t);
    if (_complete) return true;
    for (;;) {
        if (_atPassEnd) {
            if (t <= _t && d > 0) return true;
            if (!BeginNextPass(t)) return false;
        }
        const double passEnd = d * static_cast<double>(_pass + 1);
        if (t < passEnd) {
            _t = t;
            const double inner = InnerOf(_pass, t - d * static_cast<double>(_pass));
            return SweepTo(inner, inner / d, quiet);
        }
        const bool forward = IsForwardPass(_pass);
        if (!SweepTo(forward ? d : 0, forward ? 1 : 0, quiet)) return false;
        _t = passEnd;
        _atPassEnd = true;
        if (!quiet && !Fire(OnStepCompleteCallback)) return false;
        if (loops >= 0 && _pass + 1 >= loops) {
            _complete = true;
            return quiet || Fire(OnCompleteCallback);
        }
    }
}

bool TweenCore::BeginNextPass(double t) {
    const int loops = EffectiveLoops();
    const double d = Duration;
    if (d > 0) {
        int64_t skip = static_cast<int64_t>((t - _t) / d) - kMaxPassesPerMove;
        if (loops >= 0) skip = std::min<int64_t>(skip, loops - 2 - _pass);  // the last pass always plays
        if (LoopKind == Tween::LoopType::Yoyo) skip &= ~int64_t{1};         // keep the direction
        if (skip > 0) {
            _pass += skip;
            _t = d * static_cast<double>(_pass + 1);
        }
    }
    ++_pass;
    _atPassEnd = false;
    if (LoopKind == Tween::LoopType::Restart) {
        if (!SweepTo(0, 0, true)) return false;
        ResetPass();
    } else if (IsForwardPass(_pass)) {
        ResetPass();
    }
    return true;
}

bool TweenCore::Rewind(double t) {
    // Back to the very start, then quietly forward to t: every value ends up as it was at t.
    if (!SweepTo(0, 0, true)) return false;
    ResetPass();
    const int loops = EffectiveLoops();
    const double d = Duration;
    int64_t pass = d > 0 ? static_cast<int64_t>(std::floor(t / d)) : 0;
    if (loops >= 0) pass = std::min<int64_t>(pass, loops - 1);
    const double local = std::min(t - d * static_cast<double>(pass), d);
    _pass = pass;
    _t = t;
    _complete = false;
    _atPassEnd = d > 0 && local >= d;
    if (d <= 0) return true;  // a zero-length pass rewound shows its start
    const double inner = InnerOf(pass, local);
    return SweepTo(inner, inner / d, true);
}

}  // namespace engine

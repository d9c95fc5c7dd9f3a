#pragma once
// A sequence: tweens and callbacks placed on one timeline (internal to engine/tween; game code
// builds it through a Sequence handle). The nested tweens play under the sequence, which owns
// their timing; their own delays and loops are part of their length on the timeline.
//
// Moving forward, time is cut at every start, end and callback on the way, so even a frame that
// skips several parts plays them in timeline order: each part starts (reading its start value
// from what the earlier parts left), ends and runs its callbacks before the next one does.
// Callbacks run only while time moves forward; a Yoyo pass backwards rewinds values silently.
#include <functional>
#include <vector>

#include "engine/tween/TweenCore.h"

namespace engine {

class SequenceCore final : public TweenCore {
public:
    struct Item {
        double Start = 0;
        double End = 0;
        TweenCore* Part = nullptr;       // a nested tween or sequence
        std::function<void()> Callback;  // or a callback at Start
    };

    SequenceCore() : TweenCore(ObjectId{}, 0) {}

    SequenceCore* AsSequence() override { return this; }

    void AddPart(TweenCore& part, double at);
    void AddCallback(std::function<void()> callback, double at);
    void AddInterval(double seconds) { Duration += seconds; }
    // Where Join places a part: the start of the part added last.
    double GetLastStart() const { return _lastStart; }
    const std::vector<Item>& GetItems() const { return _items; }

protected:
    bool Startup() override;
    bool SweepTo(double inner, double progress, bool quiet) override;
    void ResetPass() override { _prev = -1; }

private:
    size_t InsertIndex(double at) const;
    bool Forward(double from, double to, bool quiet);
    bool Backward(double from, double to);
    double NextCut(double from, double to) const;

    std::vector<Item> _items;  // by start time; equal starts keep the order they were added in
    double _prev = -1;         // where the last sweep left the timeline (-1: before the start)
    double _lastStart = 0;
};

}  // namespace engine

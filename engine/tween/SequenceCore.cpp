/*
 * Keeps parts and callbacks sorted by start time and moves them as the sequence's own time moves.
 * SweepTo compares the new time with _prev and goes Forward or Backward, which place each nested
 * tween through its Goto. A false result means playback was halted or the target lost, and it is
 * passed up at once.
 */
#include "engine/tween/SequenceCore.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {
// Nested sequences may already hold parts, so the new root is pushed down the whole tree.
void SetRoot(TweenCore& core, TweenCore* root) {
    core.Root = root;
    if (SequenceCore* s = core.AsSequence())
        for (const auto& item : s->GetItems())
            if (item.Part) SetRoot(*item.Part, root);
}
}  // namespace

// upper_bound lands after equal starts, which keeps insertion order for items at the same time.
size_t SequenceCore::InsertIndex(double at) const {
    auto it = std::upper_bound(_items.begin(), _items.end(), at,
                               [](double t, const Item& item) { return t < item.Start; });
    return static_cast<size_t>(it - _items.begin());
}

void SequenceCore::AddPart(TweenCore& part, double at) {
    at = std::max(at, 0.0);
    if (part.Loops < 0) {
        Log::Error("an endless loop cannot play inside a sequence; it plays once");
        part.Loops = 1;
    }
    part.Parent = this;
    SetRoot(part, Root);
    Item item;
    item.Start = at;
    item.End = at + part.Span();
    item.Part = &part;
    Duration = std::max(Duration, item.End);
    _lastStart = at;
    _items.insert(_items.begin() + static_cast<long>(InsertIndex(at)), std::move(item));
}

// Leaves _lastStart alone, so a later Join still lines up with the last part, not with this
// callback.
void SequenceCore::AddCallback(std::function<void()> callback, double at) {
    at = std::max(at, 0.0);
    Item item;
    item.Start = at;
    item.End = at;
    item.Callback = std::move(callback);
    Duration = std::max(Duration, at);
    _items.insert(_items.begin() + static_cast<long>(InsertIndex(at)), std::move(item));
}

bool SequenceCore::Startup() {
    return IsTargetAlive() || MarkLost();
}

// Nearest boundary strictly after from, or to if there is none. With parts at 0..1 and 1..2, going
// from 0.5 to 3 yields 1, then 2, then 3.
double SequenceCore::NextCut(double from, double to) const {
    double cut = to;
    for (const Item& item : _items) {
        if (item.Start >= cut) break;  // sorted: nothing later can be nearer
        if (item.Start > from) cut = std::min(cut, item.Start);
        if (item.Part && item.End > from) cut = std::min(cut, item.End);
    }
    return cut;
}

// Covers times after from up to and including to, so a callback on a cut fires once. The initial
// _prev of -1 lets one at time 0 fire too.
bool SequenceCore::Forward(double from, double to, bool quiet) {
    // Index loop over a list that cannot change once playing; a callback may still halt us.
    for (size_t i = 0; i < _items.size(); ++i) {
        Item& item = _items[i];
        if (item.Start > to) break;
        if (item.Part) {
            if (item.End <= from) continue;
            // Part time excludes its delay: a part at 1 with delay 0.5 is sent to 0.5 when the
            // timeline reaches 2.
            if (!item.Part->Goto(std::min(to, item.End) - item.Start - item.Part->Delay, quiet)) return false;
        } else if (item.Start > from && !quiet) {
            if (!Fire(item.Callback)) return false;
        }
    }
    return true;
}

// Goes through the items in reverse, so where parts drive the same value the earliest one writes
// last and its value stands.
bool SequenceCore::Backward(double from, double to) {
    for (size_t i = _items.size(); i-- > 0;) {
        Item& item = _items[i];
        if (!item.Part || item.Start > from || item.End < to) continue;
        if (!item.Part->Goto(std::min(to, item.End) - item.Start - item.Part->Delay, true)) return false;
    }
    return true;
}

bool SequenceCore::SweepTo(double inner, double, bool quiet) {
    if (!IsTargetAlive()) return MarkLost();
    if (inner >= _prev) {
        if (!quiet) {
            // Cut at every start, end and callback on the way, so parts play in timeline order.
            for (double cut = NextCut(_prev, inner); cut < inner; cut = NextCut(_prev, inner)) {
                if (!Forward(_prev, cut, false)) return false;
                // Advanced after every cut, otherwise NextCut would return the same boundary
                // again.
                _prev = cut;
            }
        }
        if (!Forward(_prev, inner, quiet)) return false;
    } else if (!Backward(_prev, inner)) {
        return false;
    }
    _prev = inner;
    return true;
}

}  // namespace engine

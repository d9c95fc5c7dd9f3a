/*
 * Validates each building call and turns it into a start time on the SequenceCore's timeline.
 * Tween additions funnel through AddPart, while intervals and callbacks go straight to the core.
 * Rejected calls still return the handle, so a chain carries on.
 */
#include "engine/tween/Sequence.h"

#include "engine/core/Log.h"
#include "engine/tween/SequenceCore.h"
#include "engine/tween/TweenManager.h"

namespace engine {

SequenceCore* Sequence::Editable() const {
    TweenCore* c = Resolve();
    if (!c) return nullptr;
    if (c->Advanced || c->Parent) {
        Log::Error("a sequence can only be built before it plays or joins another sequence");
        return nullptr;
    }
    return c->AsSequence();
}

void Sequence::AddPart(const Tween& tween, bool join, float at) {
    SequenceCore* s = Editable();
    if (!s) return;
    // A tween handle has meaning only in its own manager's table, so the managers are compared
    // before it is resolved.
    TweenCore* part = tween._manager == _manager ? tween.Resolve() : nullptr;
    if (!part) {
        Log::Error("a finished, killed or foreign tween cannot join a sequence");
        return;
    }
    if (part == s || part->Parent || part->Advanced) {
        Log::Error("a tween that plays already or belongs to a sequence cannot join another");
        return;
    }
    // A negative time means the current end. After two appended 0.15 s parts, a third starts at
    // 0.3, while a join starts at 0.15 with the second.
    const double start = join ? s->GetLastStart() : (at < 0 ? s->Duration : at);
    s->AddPart(*part, start);
    GetManager()->_nestedAdded = true;
}

Sequence& Sequence::Append(const Tween& tween) {
    AddPart(tween, false, -1);
    return *this;
}

Sequence& Sequence::Join(const Tween& tween) {
    AddPart(tween, true, 0);
    return *this;
}

Sequence& Sequence::Insert(float at, const Tween& tween) {
    // Clamped here because a negative time would make AddPart append.
    AddPart(tween, false, at < 0 ? 0 : at);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (SequenceCore* s = Editable()) s->AddInterval(seconds > 0 ? seconds : 0);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    if (SequenceCore* s = Editable()) s->AddCallback(std::move(callback), s->Duration);
    return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> callback) {
    if (SequenceCore* s = Editable()) s->AddCallback(std::move(callback), at < 0 ? 0 : at);
    return *this;
}

}  // namespace engine

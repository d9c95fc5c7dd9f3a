/*
 * Moves the content vertically by measuring both rectangles as spans in the viewport's space and
 * shifting the content's Transform by the difference. Pointer drags place it relative to the
 * press, and OnAfterFrame takes over once the drag ends, springing it back or letting it glide.
 * Both paths ask CalculateOffset how far a move would leave the bounds and go through MoveContent.
 * While a drag lasts, OnAfterFrame only samples the speed, which becomes the glide's starting
 * velocity. Listeners hear of a change through NotifyIfMoved.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/EngineContext.h"
#include "engine/input/PointerEvent.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Resistance of an overshoot: grows with the overshoot but never passes the view's size.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    // An overshoot of 50 in a view 100 high gives (1 - 1 / 1.275) * 100, about 21.6; the result
    // takes the overshoot's sign.
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           (overStretching < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards `target`; `velocity` carries over between frames.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps a smoothing time of zero from dividing by zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    // A polynomial approximation of exp(-x).
    const float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    if ((target - current > 0) == (output > target)) {  // overshot: stop on the target
        output = target;
        velocity = 0;
    }
    return output;
}

// Slack for rounding, so content resting on an edge does not count as out of bounds.
constexpr float kEpsilon = 0.001f;

}  // namespace

void ScrollView::DeclareFields(FieldTable<ScrollView>& f) {
    f.Field("content", &ScrollView::_content);
    f.Field("viewport", &ScrollView::_viewport);
    f.Field("movementType", &ScrollView::_movementType);
    f.Field("elasticity", &ScrollView::_elasticity);
    f.Field("inertia", &ScrollView::_inertia);
    f.Field("decelerationRate", &ScrollView::_decelerationRate);
}

RectTransform* ScrollView::GetViewport() const {
    if (RectTransform* v = _viewport.Get()) return v;
    return GetComponent<RectTransform>();
}

ScrollView::Span ScrollView::GetViewSpan() const {
    const RectTransform* v = GetViewport();
    if (!v) return {};
    const Rect r = v->GetRect();
    return {r.Y, r.YMax()};
}

ScrollView::Span ScrollView::GetContentSpan() const {
    const RectTransform* v = GetViewport();
    const RectTransform* c = _content.Get();
    if (!v || !c) return {};
    glm::vec3 corners[4];
    c->GetWorldCorners(corners);
    const Transform& vt = v->GetTransform();
    Span s{std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    // All four corners are taken, so a scaled or rotated content is measured by its full extent in
    // the viewport's space.
    for (const glm::vec3& w : corners) {
        const float y = vt.InverseTransformPoint(w).y;
        s.Min = std::min(s.Min, y);
        s.Max = std::max(s.Max, y);
    }
    // A content shorter than the view counts as the view's height, grown around its pivot.
    const Span view = GetViewSpan();
    // In a view from -100 to 100, a content from 50 to 100 with its pivot at the top has an excess
    // of 150 and counts as -100 to 100, so it rests at the top with no offset.
    const float excess = view.Size() - s.Size();
    if (excess > 0) {
        const float pivot = c->GetPivot().y;
        s.Min -= excess * pivot;
        s.Max += excess * (1 - pivot);
    }
    return s;
}

float ScrollView::CalculateOffset(float delta) const {
    const Span view = GetViewSpan();
    const Span content = GetContentSpan();
    const float maxOffset = view.Max - (content.Max + delta);
    const float minOffset = view.Min - (content.Min + delta);
    // With a view of 0 to 100, a content of -300 to 80 leaves a gap at the top and gives 20, while
    // one of 10 to 400 leaves a gap at the bottom and gives -10. The content span is at least as
    // tall as the view, so both gaps cannot open together.
    if (maxOffset > kEpsilon) return maxOffset;
    if (minOffset < -kEpsilon) return minOffset;
    return 0;
}

void ScrollView::MoveContent(float delta) {
    RectTransform* c = _content.Get();
    const RectTransform* v = GetViewport();
    if (!c || !v || delta == 0) return;
    // The move is measured in the viewport's space; the content's position is in its parent's.
    const Transform& vt = v->GetTransform();
    // Converting two points and subtracting them leaves a pure direction, free of the viewport's
    // own position.
    const glm::vec3 a = vt.TransformPoint({0, 0, 0}), b = vt.TransformPoint({0, delta, 0});
    Transform& ct = c->GetTransform();
    glm::vec3 localDelta = b - a;
    if (const Transform* parent = ct.GetParent())
        localDelta = parent->InverseTransformPoint(b) - parent->InverseTransformPoint(a);
    ct.SetLocalPosition(ct.GetLocalPosition() + localDelta);
    // The layout takes the Transform's move over into the anchored position at once.
    c->ApplyLayoutTree();
}

float ScrollView::GetVerticalNormalizedPosition() const {
    const Span view = GetViewSpan();
    const Span content = GetContentSpan();
    if (content.Size() <= view.Size() + kEpsilon) return view.Min > content.Min + kEpsilon ? 1.0f : 0.0f;
    // With a view of 0 to 100, a content of -300 to 100 gives 300 / 300 = 1. An elastic overshoot
    // takes the value outside 0 to 1: -320 to 80 gives about 1.07.
    return (view.Min - content.Min) / (content.Size() - view.Size());
}

void ScrollView::SetVerticalNormalizedPosition(float value) {
    const Span view = GetViewSpan();
    const Span content = GetContentSpan();
    const float hidden = content.Size() - view.Size();
    // The value is not clamped. With 300 units hidden and the view starting at 0, a value of 0.5
    // asks for a content bottom of -150.
    const float wantedMin = view.Min - value * hidden;
    const float delta = wantedMin - content.Min;
    if (std::abs(delta) > 0.01f) {
        MoveContent(delta);
        _velocity = 0;
    }
    NotifyIfMoved();
}

bool ScrollView::PointerToViewport(glm::vec2 screen, float& y) const {
    const RectTransform* v = GetViewport();
    const Canvas* canvas = v ? v->GetCanvas() : nullptr;
    glm::vec2 local;
    if (!v || !v->ScreenPointToLocalPoint(screen, canvas ? canvas->GetEventCamera() : nullptr, local))
        return false;
    y = local.y;
    return true;
}

void ScrollView::OnPointerDown(const PointerEvent&) {
    _velocity = 0;
}

void ScrollView::OnPointerDrag(const PointerEvent& e) {
    if (!IsActiveAndEnabled() || !_content) return;
    float y = 0, pressY = 0;
    if (!PointerToViewport(e.ScreenPosition, y)) return;
    const float current = GetContentSpan().Min;
    if (!_dragging) {
        // From the press, not from where the drag was recognised: the content stays under the finger.
        if (!PointerToViewport(e.PressPosition, pressY)) return;
        _dragging = true;
        _velocity = 0;
        _pointerStart = pressY;
        _contentStart = current;
    }
    // Worked out from the start of the drag and not from the last event, so rounding does not
    // build up over a long drag.
    float target = _contentStart + (y - _pointerStart);
    const float offset = CalculateOffset(target - current);
    // This puts the content exactly on the bound. An elastic view then steps back out by the
    // damped part of the overshoot, so 50 units of excess in a view 100 high show as about 21.6.
    target += offset;
    if (_movementType == MovementType::Elastic && offset != 0)
        target -= RubberDelta(offset, GetViewSpan().Size());
    MoveContent(target - current);
    NotifyIfMoved();
}

void ScrollView::OnPointerUp(const PointerEvent&) {
    // The velocity is kept, as it drives the glide after the release.
    _dragging = false;
}

void ScrollView::OnDisable() {
    _dragging = false;
    _velocity = 0;
}

void ScrollView::OnAfterFrame() {
    if (!_content) return;
    const float dt = GetEngine().GetTime().UnscaledDeltaTime;
    const float position = GetContentSpan().Min;
    if (!_dragging && dt > 0) {
        const float offset = CalculateOffset(0);
        if (offset != 0 || _velocity != 0) {
            float next = position;
            if (_movementType == MovementType::Elastic && offset != 0) {
                next = SmoothDamp(position, position + offset, _velocity, _elasticity, dt);
                // A small remaining speed is cut to zero so the motion comes to an end.
                if (std::abs(_velocity) < 1) _velocity = 0;
            } else if (_inertia) {
                // The power makes the slowing independent of the frame rate: at a rate of 0.135,
                // half a second leaves about 37% of the speed.
                _velocity *= std::pow(_decelerationRate, dt);
                if (std::abs(_velocity) < 1) _velocity = 0;
                next += _velocity * dt;
            } else {
                _velocity = 0;
            }
            if (_movementType == MovementType::Clamped) {
                // Checks the bounds for the planned position before moving, so a clamped glide
                // stops on the edge.
                const float o = CalculateOffset(next - position);
                next += o;
                if (o != 0) _velocity = 0;
            }
            MoveContent(next - position);
        }
    }
    if (_dragging && _inertia && dt > 0) {
        const float speed = (position - _previousMin) / dt;
        // Blends towards the measured speed, by a fifth in a frame of 0.02 s, so one uneven frame
        // does not decide the glide. The cap keeps frames longer than 0.1 s from overshooting the
        // measured value.
        _velocity += (speed - _velocity) * std::min(1.0f, dt * 10);
    }
    // Read again after the move, so the next frame's drag speed leaves out motion made here.
    _previousMin = GetContentSpan().Min;
    NotifyIfMoved();
}

void ScrollView::NotifyIfMoved() {
    const float n = GetVerticalNormalizedPosition();
    if (n == _lastNotified) return;
    // Stored before the event is raised, so a handler that sets the same position again does not
    // cause another round.
    _lastNotified = n;
    OnValueChangedEvent.Raise(n);
}

}  // namespace engine

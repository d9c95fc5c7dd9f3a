#pragma once
// A vertical scroll view: a content rectangle moved up and down inside a viewport rectangle (the
// view's own when none is set), which clips what lies outside it for drawing and for taps.
//
// Dragging moves the content with the pointer. Elastic views let it overshoot with growing
// resistance and spring back (smoothing time Elasticity) once released; clamped views never leave
// the content's bounds. With inertia the content glides on after a release, slowing by
// DecelerationRate per second. Motion runs in real time, so it works while the game is paused.
//
// Normalised position: 1 with the content's top at the viewport's top, 0 with its bottom at the
// viewport's bottom. A content no taller than the viewport counts as viewport-sized (placed by
// its pivot), and its position is 1 only when it has been dragged below that place, else 0.
#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/input/PointerReceiver.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"

namespace engine {

class RectTransform;

class ScrollView : public Component, public PointerReceiver {
public:
    enum class MovementType { Elastic = 0, Clamped = 1 };

    // Runs with the new normalised position whenever it changes.
    Event<float> OnValueChangedEvent;

    RectTransform* GetContent() const { return _content.Get(); }
    void SetContent(RectTransform* content) { _content = content; }
    // The clipping rectangle: the set viewport, else the view's own rectangle.
    RectTransform* GetViewport() const;
    void SetViewport(RectTransform* viewport) { _viewport = viewport; }
    MovementType GetMovementType() const { return _movementType; }
    void SetMovementType(MovementType t) { _movementType = t; }
    float GetElasticity() const { return _elasticity; }
    void SetElasticity(float e) { _elasticity = e; }
    bool IsInertia() const { return _inertia; }
    void SetInertia(bool i) { _inertia = i; }
    float GetDecelerationRate() const { return _decelerationRate; }
    void SetDecelerationRate(float r) { _decelerationRate = r; }
    // Content speed in viewport units per second.
    float GetVelocity() const { return _velocity; }
    void StopMovement() { _velocity = 0; }
    bool IsDragging() const { return _dragging; }

    float GetVerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    bool IsDragReceiver() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerDrag(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;

    static void DeclareFields(FieldTable<ScrollView>& f);

protected:
    void OnDisable() override;
    void OnAfterFrame() override;

private:
    struct Span {
        float Min = 0, Max = 0;
        float Size() const { return Max - Min; }
    };
    // Both in the viewport's local space.
    Span GetViewSpan() const;
    Span GetContentSpan() const;
    // How far the content must move (in the viewport's space) to sit within bounds after moving
    // it by `delta`.
    float CalculateOffset(float delta) const;
    void MoveContent(float delta);
    bool PointerToViewport(glm::vec2 screen, float& y) const;
    void NotifyIfMoved();

    Ref<RectTransform> _content;
    Ref<RectTransform> _viewport;
    MovementType _movementType = MovementType::Elastic;
    float _elasticity = 0.1f;
    bool _inertia = true;
    float _decelerationRate = 0.135f;

    bool _dragging = false;
    float _velocity = 0;
    float _pointerStart = 0;   // pointer y in viewport space at the start of the drag
    float _contentStart = 0;   // content min y at the start of the drag
    float _previousMin = 0;    // content min y at the last frame, for the drag speed
    float _lastNotified = -1;  // normalised position last reported
};

template <>
struct EnumNames<ScrollView::MovementType> {
    static constexpr std::array<EnumName<ScrollView::MovementType>, 2> Values{{
        {"Elastic", ScrollView::MovementType::Elastic},
        {"Clamped", ScrollView::MovementType::Clamped},
    }};
};

}  // namespace engine

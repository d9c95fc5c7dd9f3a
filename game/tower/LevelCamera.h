#pragma once
// The level's camera rig. It sits on the main camera's object (or a parent of it) and moves its
// own transform: it follows the hero up and down between the ground line and `_yLimit`, moves
// sideways only when told to look at another tower (MovePlaceX), plays the intro pan from the
// hero's room to the far end of the level and back, and fits the camera's view to the screen.
//
// Every placement puts the camera at the looked-at point plus `_offset` (whose z must be 0: the
// follow adds it to the camera's own z every frame).
//
// The follow runs after the frame's tweens (OnAfterFrame), so it sees the hero where the drag,
// the encounters and their tweens left it this frame. While a scripted move runs (`_busy`: a
// MovePlaceX tween or the intro) the follow rests.
#include <functional>
#include <limits>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Transform.h"

namespace roomhop {

class LevelCamera : public engine::Component {
public:
    // The aspect the reference view was made for (9:16 portrait, rounded) and its view size.
    static constexpr float ReferenceAspect = 1.77f;
    static constexpr float ReferenceSize = 9.4f;

    // The level camera of the current engine's scene: the cached one while it lives, else the
    // first active one found (and cached); null when there is none.
    static LevelCamera* Instance();

    // Fits the orthographic size to aspect (height / width) / 1.77 x 9.4, when the aspect moved by
    // 0.1 or more since the last fit.
    void RefreshResolution();
    // Kept for the encounters' calls; the camera does not shake.
    void Shake() {}
    void SetUpperLimit(float upperLimit) { _yLimit = upperLimit; }
    void SetTarget(engine::Transform* tr) { _target = tr; }
    // What every placement adds to the looked-at point (its z must stay 0).
    void SetOffset(const glm::vec3& offset) { _offset = offset; }
    const glm::vec3& GetOffset() const { return _offset; }
    // Looks at x = `p`: at once, or over one scaled second (linear), with the follow resting.
    void MovePlaceX(float p, bool instant);
    // The intro pan: from `from` out to `to` and back, each leg after a 0.5 s pause and lasting
    // one second per 8 world units; `onEnd` when it is back. When the two are closer than 0.1,
    // nothing moves and `onEnd` comes 0.1 scaled seconds later.
    void ShowIntro(const glm::vec3& from, const glm::vec3& to, std::function<void()> onEnd);

    float GetUpperLimit() const { return _yLimit; }
    engine::Transform* GetTarget() const { return _target.Get(); }
    float GetMovePlaceX() const { return _movePlaceX; }
    bool IsBusy() const { return _busy; }

    static void DeclareFields(engine::FieldTable<LevelCamera>& f);

protected:
    void OnFirstFrame() override;
    void OnAfterFrame() override;

private:
    // Where the camera goes to look at x, keeping its height and depth.
    glm::vec3 PlaceAt(float x) const;
    void Follow();
    void FinishIntro(const std::function<void()>& onEnd);

    float _yLimit = std::numeric_limits<float>::max();
    engine::Ref<engine::Camera> _camera;
    float _speed = 1;
    engine::Ref<engine::Transform> _target;
    glm::vec3 _offset{0};
    float _movePlaceX = 0;
    bool _busy = false;
    float _lastSet = 0;
};

}  // namespace roomhop

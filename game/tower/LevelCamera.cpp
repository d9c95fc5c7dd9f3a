/*
 * Keeps the level camera sized to the screen and placed over the current spot. After each frame it
 * refits the size, then eases towards _movePlaceX and the target's height. Timed moves and the
 * intro take over by setting _busy, which stops the following until their last tween completes.
 * Their callbacks hold a Ref and test it, as the camera may be gone by then.
 */
#include "game/tower/LevelCamera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/EngineContext.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/core/EngineState.h"
#include "game/services/TimeManager.h"

namespace roomhop {
namespace {

// Stored per engine through EngineState, so one engine's camera is not handed to another.
struct InstanceSlot {
    engine::Ref<LevelCamera> Camera;
};

}  // namespace

LevelCamera* LevelCamera::Instance() {
    engine::EngineContext* engine = engine::EngineContext::CurrentOrNull();
    if (!engine) return nullptr;
    InstanceSlot& slot = EngineState<InstanceSlot>(engine);
    // The scene is searched only while the slot's reference is empty, not on each call.
    if (!slot.Camera) slot.Camera = engine->GetScene().FindFirstActive<LevelCamera>();
    return slot.Camera.Get();
}

void LevelCamera::DeclareFields(engine::FieldTable<LevelCamera>& f) {
    f.Field("_yLimit", &LevelCamera::_yLimit)
        .Field("_camera", &LevelCamera::_camera)
        .Field("_speed", &LevelCamera::_speed)
        .Field("_target", &LevelCamera::_target)
        .Field("_offset", &LevelCamera::_offset)
        .Field("_movePlaceX", &LevelCamera::_movePlaceX)
        .Field("_busy", &LevelCamera::_busy)
        .Field("_lastSet", &LevelCamera::_lastSet);
}

void LevelCamera::OnFirstFrame() {
    RefreshResolution();
}

void LevelCamera::OnAfterFrame() {
    RefreshResolution();
    Follow();
}

void LevelCamera::RefreshResolution() {
    const engine::Screen& screen = GetEngine().GetScreen();
    // A width of zero would make the division below fail.
    if (screen.Width <= 0) return;
    const float aspect = static_cast<float>(screen.Height) / static_cast<float>(screen.Width);
    // Small changes are ignored: going from 1080x1920 (1.78) to 1080x2400 (2.22) resizes, a shift
    // of 0.05 does not.
    if (std::abs(aspect - _lastSet) < 0.1f) return;
    _lastSet = aspect;
    if (engine::Camera* camera = _camera.Get())
        camera->SetOrthographicSize(aspect / ReferenceAspect * ReferenceSize);
}

void LevelCamera::Follow() {
    engine::Transform* target = _target.Get();
    if (!target || _busy) return;
    // The share of the remaining gap covered this frame: a delta of 0.02 at speed 5 closes a tenth
    // of it. The upper bound keeps a long frame from overshooting.
    const float t = std::clamp(GetEngine().GetTime().DeltaTime * _speed, 0.0f, 1.0f);
    float lookY = target->GetPosition().y;
    // The height followed stays between 0 and _yLimit, however low or high the target goes.
    if (lookY <= 0) lookY = 0;
    if (lookY > _yLimit) lookY = _yLimit;
    engine::Transform& self = GetTransform();
    const glm::vec3 current = self.GetPosition();
    const glm::vec3 desired(_movePlaceX + _offset.x, lookY + _offset.y, current.z + _offset.z);
    self.SetPosition(current + (desired - current) * t);
}

glm::vec3 LevelCamera::PlaceAt(float x) const {
    // Only x comes from the argument; y and z build on where the camera is now, so the result
    // depends on when this is called.
    const glm::vec3 current = GetTransform().GetPosition();
    return {x + _offset.x, current.y + _offset.y, current.z + _offset.z};
}

void LevelCamera::MovePlaceX(float p, bool instant) {
    // Stored even for a timed move, so that Follow holds the new place once the tween ends.
    _movePlaceX = p;
    const glm::vec3 to = PlaceAt(p);
    if (instant) {
        GetTransform().SetPosition(to);
        return;
    }
    // Follow would otherwise pull the camera along its own path during the tween.
    _busy = true;
    const engine::Ref<LevelCamera> self(this);
    GetEngine().GetTweens().Move(GetTransform(), to, 1.0f).SetEase(engine::Ease::Linear).OnComplete([self] {
        if (self) self->_busy = false;
    });
}

void LevelCamera::ShowIntro(const glm::vec3& from, const glm::vec3& to, std::function<void()> onEnd) {
    engine::TweenManager& tweens = GetEngine().GetTweens();
    engine::Transform& transform = GetTransform();
    // A move still running would go on overwriting the position set next.
    tweens.Kill(transform);
    transform.SetPosition(PlaceAt(from.x));

    const engine::Ref<LevelCamera> self(this);
    const float distance = glm::distance(from, to);
    // Too short a way to show: the camera stays at the start, and onEnd comes after the delay, not
    // from inside this call.
    if (distance < 0.1f) {
        // A delay of game time that belongs to no object: it comes even if another intro starts.
        if (TimeManager* time = TimeManager::Instance())
            time->ScaledTweenDelay(0.1f, [self, onEnd = std::move(onEnd)] {
                if (self) self->FinishIntro(onEnd);
            });
        return;
    }

    _busy = true;
    // Time grows with distance: 8 units take 1 second each way, so with the two half-second pauses
    // the intro lasts 3 seconds.
    const float duration = distance * 0.125f;
    // Out to the far end, placed like every other placement (looked-at x plus the offset).
    tweens.Move(transform, PlaceAt(to.x), duration)
        .SetDelay(0.5f)
        .SetEase(engine::Ease::Linear)
        .OnComplete([self, from, duration, onEnd = std::move(onEnd)] {
            if (!self) return;
            engine::TweenManager& t = self->GetEngine().GetTweens();
            // The way back is measured when it sets off, after its pause; the pause is filed
            // under the camera's transform so a new intro stops it too.
            t.DelayedCall(0.5f, [self, from, duration, onEnd] {
                 if (!self) return;
                 self->GetEngine()
                     .GetTweens()
                     .Move(self->GetTransform(), self->PlaceAt(from.x), duration)
                     .SetEase(engine::Ease::Linear)
                     .OnComplete([self, onEnd] {
                         if (self) self->FinishIntro(onEnd);
                     });
             }).SetTarget(self->GetTransform());
        });
}

void LevelCamera::FinishIntro(const std::function<void()>& onEnd) {
    // Cleared before the callback, so that a move started by onEnd can set it again and keep it.
    _busy = false;
    if (onEnd) onEnd();
}

}  // namespace roomhop

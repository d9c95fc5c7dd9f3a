/*
 * Poses the objects below the animator from the current state's clip. The first Advance, Play,
 * SetBool or Rebind that finds a controller binds it: curves are mapped to shared bindings, each
 * binding gets its object and default value, and the entry state begins. From then on Advance
 * moves the clock, takes at most one transition and ends in Sample, which wraps or clamps the time
 * and writes the curves through Apply. State indices, _curveBindings and _bools follow the
 * controller's own order, so changing the controller clears them together.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {
using P = AnimationClip::Property;
// CurrentState returns a reference, so its answer for "no state" has to outlive the call.
const std::string kNoState;

glm::vec4 QuatToVec(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}

// A colour goes to the sprite when the part has one, else to its interface element.
void SetBoundColor(SpriteRenderer* sprite, engine::Graphic* element, const Color& c) {
    if (sprite)
        sprite->SetColor(c);
    else if (element)
        element->SetColor(c);
}

// Keys hold 0 or 1; anything above one half is on.
void SetBoundActive(SceneObject& o, float value) {
    // SetActive is called only on a change, so a held key does not switch the object again on each
    // step.
    if (o.IsActiveSelf() != (value > 0.5f)) o.SetActive(value > 0.5f);
}
}  // namespace

void Animator::DeclareFields(FieldTable<Animator>& f) {
    f.Field("controller", &Animator::_controller).Field("speed", &Animator::_speed);
}

void Animator::OnEnable() {
    GetEngine().GetAnimation().Add(*this);
}

// State, time and bindings are left as they are, so an animator that is enabled again carries on
// where it stopped.
void Animator::OnDisable() {
    GetEngine().GetAnimation().Remove(*this);
}

// The old bindings are needed to put the pose back, so that comes before they are cleared. The new
// controller is not bound here; until the next step or call that binds, there is no current state.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (_bound)
        for (const Binding& b : _bindings)
            RestoreDefault(b);
    _controller = std::move(controller);
    _bound = false;
    _state = -1;
    _time = 0;
    _bindings.clear();
    _curveBindings.clear();
    _bools.clear();
}

// Curves of different states with the same path and property share one binding, and so one default
// value. If two states both move "Body/Head", each state's list holds the same index. Without a
// controller nothing is marked as bound, so one set later still binds.
void Animator::EnsureBound() {
    if (_bound || !_controller) return;
    // Set before the work below, so a nested call returns at once instead of binding a second
    // time.
    _bound = true;
    const auto& states = _controller->GetStates();
    // One list per state, left empty for a state without a clip, so EnterState can index it with
    // any valid state.
    _curveBindings.assign(states.size(), {});
    for (size_t s = 0; s < states.size(); ++s) {
        if (!states[s].Clip) continue;
        for (const AnimationClip::Curve& curve : states[s].Clip->GetCurves()) {
            auto found = std::find_if(_bindings.begin(), _bindings.end(), [&](const Binding& b) {
                return b.Target == curve.Target && b.Path == curve.Path;
            });
            if (found == _bindings.end()) {
                Binding b;
                b.Path = curve.Path;
                b.Target = curve.Target;
                _bindings.push_back(std::move(b));
                found = _bindings.end() - 1;
            }
            // Stored as an index because a later push_back may move the bindings.
            _curveBindings[s].push_back(int(found - _bindings.begin()));
        }
    }
    // Defaults are read before EnterState writes anything, while the objects still hold their
    // unanimated values.
    for (Binding& b : _bindings) {
        Resolve(b);
        CaptureDefault(b);
    }
    _animated.assign(_bindings.size(), 0);
    ResetParameters();
    // The entry is -1 for a controller without states; the animator then counts as bound but
    // stands still.
    EnterState(_controller->GetEntry());
}

// Clears the old component references first, so a rebind does not keep those of a previous object.
// The Graphic is looked up only when there is no SpriteRenderer, the same preference SetBoundColor
// has.
void Animator::Resolve(Binding& b) {
    SceneObject* o = b.Path.empty() ? &GetSceneObject() : GetSceneObject().FindChild(b.Path);
    b.Object = o;
    b.Renderer = nullptr;
    b.Element = nullptr;
    if (o && (b.Target == P::Color || b.Target == P::Sprite)) {
        b.Renderer = o->GetComponent<SpriteRenderer>();
        if (b.Target == P::Color && !b.Renderer) b.Element = o->GetComponent<engine::Graphic>();
    }
}

// A default is taken once and kept over later rebinds, so an animated value does not replace it.
// When the object or its component is not found, HasDefault stays false and the next Rebind tries
// again.
void Animator::CaptureDefault(Binding& b) {
    SceneObject* o = b.Object.Get();
    if (b.HasDefault || !o) return;
    const Transform& t = o->GetTransform();
    switch (b.Target) {
        case P::Position:
            b.Default = glm::vec4(t.GetLocalPosition(), 0);
            break;
        case P::Rotation:
            b.Default = QuatToVec(t.GetLocalRotation());
            break;
        case P::Scale:
            b.Default = glm::vec4(t.GetLocalScale(), 0);
            break;
        case P::Color: {
            Color c;
            if (SpriteRenderer* s = b.Renderer.Get())
                c = s->GetColor();
            else if (engine::Graphic* g = b.Element.Get())
                c = g->GetColor();
            else
                return;  // nothing to colour
            b.Default = {c.R, c.G, c.B, c.A};
            break;
        }
        case P::Sprite:
            if (!b.Renderer) return;
            b.DefaultSprite = b.Renderer->GetSprite();
            break;
        case P::Active:
            b.Default.x = o->IsActiveSelf() ? 1.0f : 0.0f;
            break;
    }
    b.HasDefault = true;
}

void Animator::RestoreDefault(const Binding& b) {
    SceneObject* o = b.Object.Get();
    if (!b.HasDefault || !o) return;
    Transform& t = o->GetTransform();
    switch (b.Target) {
        case P::Position:
            t.SetLocalPosition(glm::vec3(b.Default));
            break;
        case P::Rotation:
            // The glm::quat constructor takes w first, while the stored vector has it last.
            t.SetLocalRotation(glm::quat(b.Default.w, b.Default.x, b.Default.y, b.Default.z));
            break;
        case P::Scale:
            t.SetLocalScale(glm::vec3(b.Default));
            break;
        case P::Color:
            SetBoundColor(b.Renderer.Get(), b.Element.Get(),
                          Color(b.Default.x, b.Default.y, b.Default.z, b.Default.w));
            break;
        case P::Sprite:
            if (SpriteRenderer* s = b.Renderer.Get()) s->SetSprite(b.DefaultSprite);
            break;
        case P::Active:
            SetBoundActive(*o, b.Default.x);
            break;
    }
}

void Animator::ResetParameters() {
    _bools.clear();
    if (!_controller) return;
    for (const auto& p : _controller->GetParameters())
        _bools.push_back(p.Default ? 1 : 0);
}

// Puts back only what the new clip leaves alone; the properties it does animate wait for the next
// Sample. Entering the current state again restarts its clock.
void Animator::EnterState(int state) {
    _state = state;
    _time = 0;
    if (state < 0) return;
    // With three bindings and a clip that uses 0 and 2, the flags become 1, 0, 1 and only binding
    // 1 is restored.
    std::fill(_animated.begin(), _animated.end(), 0);
    for (int b : _curveBindings[size_t(state)])
        _animated[size_t(b)] = 1;
    for (size_t i = 0; i < _bindings.size(); ++i)
        if (!_animated[i]) RestoreDefault(_bindings[i]);
}

void Animator::Play(std::string_view state) {
    Play(state, 0);
}

void Animator::Play(std::string_view state, float normalizedTime) {
    // Must come before EnterState below: binding enters the entry state and would replace the one
    // asked for.
    EnsureBound();
    const int index = _controller ? _controller->FindState(state) : -1;
    if (index < 0) {
        Log::Error("animator " + GetSceneObject().GetPath() + ": no state \"" + std::string(state) + "\"");
        return;
    }
    EnterState(index);
    // A normalizedTime of 0.25 in a 2 second clip starts at 0.5 seconds. Values outside 0 to 1 are
    // kept here and wrapped or clamped in Sample. Without a clip the time stays 0.
    if (const AnimationClip* clip = _controller->GetStates()[size_t(index)].Clip.get())
        _time = double(normalizedTime) * clip->GetLength();
    Sample();
}

bool Animator::HasState(std::string_view state) const {
    return _controller && _controller->FindState(state) >= 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    // Binding resets the parameters to their defaults, so it has to happen before the value is
    // stored or the first step would lose it.
    EnsureBound();
    const int p = _controller ? _controller->FindParameter(name) : -1;
    if (p >= 0 && size_t(p) < _bools.size()) _bools[size_t(p)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
    const int p = _controller ? _controller->FindParameter(name) : -1;
    if (p < 0) return false;
    if (size_t(p) < _bools.size()) return _bools[size_t(p)] != 0;
    return _controller->GetParameters()[size_t(p)].Default;  // not bound yet
}

void Animator::Rebind() {
    if (!_bound) {
        EnsureBound();
        Sample();
        return;
    }
    // Runs before Resolve, while the bindings still point at the objects that were animated. The
    // curve-to-binding lists stay, since the controller is the same.
    for (const Binding& b : _bindings)
        RestoreDefault(b);
    for (Binding& b : _bindings) {
        Resolve(b);
        CaptureDefault(b);
    }
    ResetParameters();
    EnterState(_controller->GetEntry());
    Sample();
}

const std::string& Animator::CurrentState() const {
    if (!_controller || _state < 0) return kNoState;
    return _controller->GetStates()[size_t(_state)].Name;
}

void Animator::Advance(float deltaSeconds) {
    EnsureBound();
    if (_state < 0) return;
    const auto& states = _controller->GetStates();
    // The two speeds multiply: a step of 0.02 at speeds 2 and 0.5 moves the clock by 0.02. If the
    // product is negative the clock runs backwards and Sample holds the clip's start for times
    // below 0.
    _time += double(deltaSeconds) * _speed * states[size_t(_state)].Speed;

    for (const AnimatorController::Transition& t : _controller->GetTransitions()) {
        // A transition with a From needs that state to be current. A negative From fits any state
        // but the transition's own target, which would otherwise be restarted on each step while
        // the conditions hold.
        if (t.From >= 0 ? t.From != _state : t.To == _state) continue;
        double leftover = 0;
        if (t.AtEnd) {
            const AnimationClip* clip = states[size_t(_state)].Clip.get();
            // A state without a clip has no end. _time is not wrapped, so a looping clip reaches
            // its end after the first round and stays past it.
            if (!clip || _time < clip->GetLength()) continue;
            leftover = _time - clip->GetLength();
        }
        // An empty condition list counts as met, so an AtEnd transition can fire on time alone.
        const bool holds =
            std::all_of(t.When.begin(), t.When.end(), [&](const AnimatorController::Condition& c) {
                return (_bools[size_t(c.Parameter)] != 0) == c.Value;
            });
        if (!holds) continue;
        EnterState(t.To);
        // Set after EnterState, which zeroes the clock. With a clip of 1.0 and _time at 1.03, the
        // next state starts at 0.03.
        _time = leftover;  // the time past the end carries on, so a chain of clips keeps its beat
        break;
    }
    Sample();
}

// Works on a copy of the time, because the AtEnd test needs the unwrapped clock. At 2.5 seconds a
// looping clip of length 1 shows 0.5 and one that does not loop shows 1.0.
void Animator::Sample() {
    if (_state < 0) return;
    const AnimationClip* clip = _controller->GetStates()[size_t(_state)].Clip.get();
    if (!clip) return;
    const double length = clip->GetLength();
    double t = std::max(0.0, _time);
    // Tested first, since std::fmod with a length of 0 gives NaN.
    if (length <= 0)
        t = 0;
    else if (clip->IsLooping())
        t = std::fmod(t, length);
    else
        t = std::min(t, length);
    const auto& curves = clip->GetCurves();
    const auto& map = _curveBindings[size_t(_state)];
    // EnsureBound filled the map in the clip's curve order, so entry i belongs to curve i.
    for (size_t i = 0; i < curves.size(); ++i)
        Apply(_bindings[size_t(map[i])], curves[i], float(t));
}

void Animator::Apply(const Binding& b, const AnimationClip::Curve& curve, float clipTime) {
    SceneObject* o = b.Object.Get();
    if (!o) return;  // a missing part: the rest still plays
    const AnimationClip::Key* key = nullptr;
    const glm::vec4 v = AnimationClip::Sample(curve, clipTime, &key);
    Transform& tr = o->GetTransform();
    switch (b.Target) {
        case P::Position:
            tr.SetLocalPosition(glm::vec3(v));
            break;
        case P::Rotation:
            // For 90 degrees, half is 45 degrees in radians and the quaternion has w and z of
            // about 0.707.
            if (v.x == 0 && v.y == 0) {  // a turn about Z alone, the usual limb swing: one sine, not three
                const float half = glm::radians(v.z) * 0.5f;
                tr.SetLocalRotation(glm::quat(std::cos(half), 0, 0, std::sin(half)));
            } else {
                tr.SetLocalEulerAngles(glm::vec3(v));
            }
            break;
        case P::Scale:
            tr.SetLocalScale(glm::vec3(v));
            break;
        case P::Color:
            SetBoundColor(b.Renderer.Get(), b.Element.Get(), Color(v.x, v.y, v.z, v.w));
            break;
        case P::Sprite:
            // Compared first: handing over a shared pointer each frame would touch its count.
            if (SpriteRenderer* s = b.Renderer.Get(); s && key && s->GetSprite() != key->SpriteValue)
                s->SetSprite(key->SpriteValue);
            break;
        case P::Active:
            SetBoundActive(*o, v.x);
            break;
    }
}

}  // namespace engine

#pragma once
// Plays an animator controller's states on the objects below its own. Stepped once a frame by the
// animation system, after the tweens, by scaled time times its speed and the state's; an animator
// whose object is inactive (or which is disabled) stands still, and so does one at time scale 0.
//
// Template fields: "controller" ({"asset": "Game/Animations/Human/Human"}), "speed" (default 1).
//
// Binding: at first use the animator finds each curve's object by its path (missing ones are
// skipped, so a rig without some part still plays) and remembers the value each bound property
// has then: the default pose. Paths are bound once; Rebind binds them again. Entering a state puts
// every bound property its clip does not animate back to the default pose, so each state starts
// from the template's pose and not from what the last state left behind.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class FieldTable;
class AnimatorController;
class SpriteRenderer;
class Graphic;

class Animator : public Component {
public:
    static void DeclareFields(FieldTable<Animator>& f);

    const std::shared_ptr<const AnimatorController>& GetController() const { return _controller; }
    // A new controller: the pose goes back to the default and binding starts over.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    // Starts that state from its beginning and poses it at once. An unknown name logs one error
    // line (the animator's path and the name) and changes nothing.
    void Play(std::string_view state);
    // The same, starting at `normalizedTime` (0..1) of the state's clip.
    void Play(std::string_view state, float normalizedTime);
    bool HasState(std::string_view state) const;
    // Unknown names are ignored (GetBool gives false).
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetSpeed(float s) { _speed = s; }
    float GetSpeed() const { return _speed; }
    // Puts the default pose back, binds the paths again (a new default is taken only for
    // properties found for the first time), resets the parameters to their defaults and starts
    // the entry state from its beginning.
    void Rebind();
    // Empty before the animator has a controller with states.
    const std::string& CurrentState() const;
    // Seconds of clip time played in the current state (not wrapped by loops).
    double GetStateTime() const { return _time; }

    // One step of `deltaSeconds` scaled time: the animation system calls it each frame.
    void Advance(float deltaSeconds);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Binding {
        std::string Path;
        AnimationClip::Property Target = AnimationClip::Property::Position;
        Ref<SceneObject> Object;
        Ref<SpriteRenderer> Renderer;  // colour and sprite curves
        Ref<engine::Graphic> Element;  // colour curves of interface elements
        bool HasDefault = false;
        glm::vec4 Default{0};  // rotation as a quaternion (x, y, z, w)
        std::shared_ptr<const engine::Sprite> DefaultSprite;
    };

    void EnsureBound();
    void Resolve(Binding& b);
    void CaptureDefault(Binding& b);
    void RestoreDefault(const Binding& b);
    void ResetParameters();
    void EnterState(int state);
    void Sample();
    void Apply(const Binding& b, const AnimationClip::Curve& curve, float clipTime);

    std::shared_ptr<const AnimatorController> _controller;
    float _speed = 1;

    bool _bound = false;
    int _state = -1;
    double _time = 0;
    std::vector<Binding> _bindings;
    std::vector<std::vector<int>> _curveBindings;  // per state, per curve of its clip: binding or -1
    std::vector<char> _animated;                   // scratch: bindings the entered state animates
    std::vector<char> _bools;
};

}  // namespace engine

#pragma once
// The states an animator plays and how it moves between them.
//
// File ".controller.json":
//   { "entry": "Idle",
//     "parameters": {"Love": false},
//     "states": [ {"name": "Idle", "clip": "Game/Animations/Human/Idle"},
//                 {"name": "Attack", "clip": "Game/Animations/Human/Attack", "speed": 1.5} ],
//     "transitions": [ {"from": "Attack", "to": "Idle", "atEnd": true},
//                      {"to": "Love", "when": {"Love": true}} ] }
//
// A transition without "from" (or with "from": "Any") leaves any state but its own target. It
// fires when every condition it names holds: "when" (booleans with the value each must have) and
// "atEnd" (the state has played its clip's length once). Transitions are tried in file order, at
// most one a step. A state without a clip (or with a missing one) poses nothing and never ends.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Resources;
class AnimationClip;

class AnimatorController {
public:
    static constexpr std::array<std::string_view, 1> Extensions{".controller.json"};

    struct State {
        std::string Name;
        std::shared_ptr<const AnimationClip> Clip;
        float Speed = 1;
    };

    struct Condition {
        int Parameter = -1;  // index into GetParameters()
        bool Value = true;
    };

    struct Transition {
        int From = -1;  // -1: any state
        int To = 0;
        bool AtEnd = false;
        std::vector<Condition> When;
    };

    struct Parameter {
        std::string Name;
        bool Default = false;
    };

    static std::shared_ptr<AnimatorController> LoadFromFile(const std::filesystem::path& file,
                                                            Resources& resources);
    // Made in code (tests, tools); `entry` indexes `states`.
    static std::shared_ptr<AnimatorController> Create(std::vector<State> states, int entry,
                                                      std::vector<Parameter> parameters = {},
                                                      std::vector<Transition> transitions = {});

    const std::vector<State>& GetStates() const { return _states; }
    const std::vector<Parameter>& GetParameters() const { return _parameters; }
    const std::vector<Transition>& GetTransitions() const { return _transitions; }
    int GetEntry() const { return _entry; }
    // -1 when there is none of that name.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

private:
    AnimatorController() = default;

    std::vector<State> _states;
    std::vector<Parameter> _parameters;
    std::vector<Transition> _transitions;
    int _entry = 0;
};

}  // namespace engine

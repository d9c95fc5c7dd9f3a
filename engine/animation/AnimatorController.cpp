/*
 * Loads a state machine from JSON and keeps it as lists linked by index. LoadFromFile reads the
 * parameters, then the states, then the entry and the transitions, because the later parts name
 * the earlier ones. Those names become indices on the spot, so the animator can follow transitions
 * without comparing strings. A check that fails ends the load through Fail with null, while a clip
 * that cannot be loaded is only logged. Create takes the finished lists over and adjusts nothing
 * but the entry.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Log.h"
#include "engine/io/Json.h"
#include "engine/io/JsonText.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {
constexpr uintmax_t kMaxFileBytes = 256 * 1024;

std::shared_ptr<AnimatorController> Fail(const std::filesystem::path& file, const std::string& why) {
    Log::Error("cannot read animator controller " + file.string() + ": " + why);
    return nullptr;
}
}  // namespace

// Does not check the indices inside the transitions. Code that calls it directly must keep To
// within `states` and each condition's Parameter within `parameters`, because the animator indexes
// its lists with them.
std::shared_ptr<AnimatorController> AnimatorController::Create(std::vector<State> states, int entry,
                                                               std::vector<Parameter> parameters,
                                                               std::vector<Transition> transitions) {
    auto c = std::shared_ptr<AnimatorController>(new AnimatorController());
    c->_states = std::move(states);
    // With three states an entry of 7 becomes 2. The empty case is split off because std::clamp
    // needs a low bound no greater than the high one, and here the high one would be -1.
    c->_entry = c->_states.empty() ? -1 : std::clamp(entry, 0, int(c->_states.size()) - 1);
    c->_parameters = std::move(parameters);
    c->_transitions = std::move(transitions);
    return c;
}

// Gives the first match, or -1. LoadFromFile refuses duplicate names, but Create accepts them, and
// a later twin can then be reached only through its index.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < _states.size(); ++i)
        if (_states[i].Name == name) return int(i);
    return -1;
}

// The index also fits the animator's list of current values, which is filled in the order of this
// one.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < _parameters.size(); ++i)
        if (_parameters[i].Name == name) return int(i);
    return -1;
}

std::shared_ptr<AnimatorController> AnimatorController::LoadFromFile(const std::filesystem::path& file,
                                                                     Resources& resources) {
    std::string error;
    const auto parsed = JsonText::ReadObjectFile(file, kMaxFileBytes, error);
    if (!parsed) return Fail(file, error);
    const Json& j = *parsed;

    std::vector<Parameter> parameters;
    if (const auto p = j.find("parameters"); p != j.end()) {
        if (!p->is_object()) return Fail(file, "\"parameters\" must be an object of name: true or false");
        for (const auto& [name, value] : p->items()) {
            if (!value.is_boolean()) return Fail(file, "parameter \"" + name + "\" must be true or false");
            // The position in this list becomes the parameter's index, which the conditions below
            // store.
            parameters.push_back({name, value.get<bool>()});
        }
    }
    // Searches the local list, as the controller and its FindParameter do not exist until Create
    // runs at the end.
    const auto findParameter = [&](std::string_view name) {
        for (size_t i = 0; i < parameters.size(); ++i)
            if (parameters[i].Name == name) return int(i);
        return -1;
    };

    const auto statesJson = j.find("states");
    if (statesJson == j.end() || !statesJson->is_array() || statesJson->empty())
        return Fail(file, "\"states\" must be a list with at least one state");
    std::vector<State> states;
    for (size_t i = 0; i < statesJson->size(); ++i) {
        const Json& sj = (*statesJson)[i];
        const std::string where = "state " + std::to_string(i) + ": ";
        if (!sj.is_object()) return Fail(file, where + "expected an object");
        State s;
        const auto name = sj.find("name");
        if (name == sj.end() || !name->is_string() || name->get<std::string>().empty())
            return Fail(file, where + "\"name\" must be a string");
        s.Name = name->get<std::string>();
        // Play, "entry" and the transitions refer to states by name, so a second state of the same
        // name could not be told apart from the first.
        if (std::any_of(states.begin(), states.end(), [&](const State& o) { return o.Name == s.Name; }))
            return Fail(file, where + "a second state named \"" + s.Name + "\"");
        // A missing or null "clip" is allowed and not logged: such a state animates nothing, and
        // entering it puts the bound properties back to their defaults.
        if (const auto clip = sj.find("clip"); clip != sj.end() && !clip->is_null()) {
            if (!clip->is_string()) return Fail(file, where + "\"clip\" must be a resource path");
            const std::string path = clip->get<std::string>();
            if (!Resources::IsSafePath(path))
                return Fail(file, where + "unsafe clip path " + JsonText::Preview(*clip));
            s.Clip = resources.Load<AnimationClip>(path);
            // A state whose clip is missing still exists: it poses nothing, the rest plays.
            if (!s.Clip) Log::Error(file.string() + ": " + where + "missing clip \"" + path + "\"");
        }
        if (const auto speed = sj.find("speed"); speed != sj.end()) {
            // Zero and negative speeds pass; only values that are not finite are refused, since
            // they would spoil the animator's clock for good.
            if (!speed->is_number() || !std::isfinite(speed->get<double>()))
                return Fail(file, where + "\"speed\" must be a number");
            s.Speed = speed->get<float>();
        }
        states.push_back(std::move(s));
    }
    const auto findState = [&](std::string_view name) {
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].Name == name) return int(i);
        return -1;
    };

    // Without an "entry" the first state in the list is where the animator starts.
    int entry = 0;
    if (const auto e = j.find("entry"); e != j.end()) {
        if (!e->is_string() || findState(e->get<std::string>()) < 0)
            return Fail(file, "\"entry\" must name one of the states");
        entry = findState(e->get<std::string>());
    }

    std::vector<Transition> transitions;
    if (const auto tj = j.find("transitions"); tj != j.end()) {
        if (!tj->is_array()) return Fail(file, "\"transitions\" must be a list");
        for (size_t i = 0; i < tj->size(); ++i) {
            const Json& t = (*tj)[i];
            const std::string where = "transition " + std::to_string(i) + ": ";
            if (!t.is_object()) return Fail(file, where + "expected an object");
            Transition tr;
            // "Any" and a missing "from" are treated alike: both leave From at its initial value.
            if (const auto from = t.find("from"); from != t.end() && *from != "Any") {
                if (!from->is_string() || findState(from->get<std::string>()) < 0)
                    return Fail(file, where + "\"from\" must name a state (or be \"Any\")");
                tr.From = findState(from->get<std::string>());
            }
            const auto to = t.find("to");
            // The states have all been read by now, so a transition may name one from anywhere in
            // the list.
            if (to == t.end() || !to->is_string() || findState(to->get<std::string>()) < 0)
                return Fail(file, where + "\"to\" must name a state");
            tr.To = findState(to->get<std::string>());
            if (const auto end = t.find("atEnd"); end != t.end()) {
                if (!end->is_boolean()) return Fail(file, where + "\"atEnd\" must be true or false");
                tr.AtEnd = end->get<bool>();
            }
            if (const auto when = t.find("when"); when != t.end()) {
                if (!when->is_object())
                    return Fail(file, where + "\"when\" must be an object of name: true or false");
                for (const auto& [name, value] : when->items()) {
                    // Resolved once here, so testing a condition later is a plain index into the
                    // animator's values.
                    const int p = findParameter(name);
                    if (p < 0 || !value.is_boolean())
                        return Fail(
                            file, where + "\"when\": \"" + name + "\" must be a parameter and true or false");
                    // The conditions add up: {"moving": true, "armed": false} holds only while
                    // moving is true and armed is false.
                    tr.When.push_back({p, value.get<bool>()});
                }
            }
            // The animator takes an empty condition list as met, so without an end to wait for
            // nothing would hold this transition back.
            if (!tr.AtEnd && tr.When.empty())
                return Fail(file, where + "needs \"atEnd\" or \"when\" (it would fire every frame)");
            // File order is priority: Animator::Advance takes the first transition that fits and
            // skips the rest for that step.
            transitions.push_back(std::move(tr));
        }
    }
    return Create(std::move(states), entry, std::move(parameters), std::move(transitions));
}

}  // namespace engine

#pragma once
// The script verb {"do": "select_character", "type": "Afr", "sex": "Female"}: a player's choice
// in the character selection window, through the real pointer path. The step taps the sex
// toggle, then the kind's toggle, then the select button, each a press in one frame and the
// release in the next; a ScriptedSelect carrier on a temporary object plays the taps and then
// removes its object. Frames are counted, not timed, so a paused game is tapped too.
//
// Frames, counting the one the step runs before as 0: the sex toggle is pressed in 0 and released
// in 1, the kind's toggle pressed in 2 and released in 3, the button pressed in 4 and released in
// 5. Each press aims at the control's middle as it is laid out in that frame.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/tasks/Task.h"

namespace engine {
class Engine;
class SceneObject;
}  // namespace engine

namespace roomhop {

class ScriptedSelect : public engine::Component {
public:
    static constexpr const char* Verb = "select_character";

    // When the script loads: "type" is a kind the window offers ("Eur" or "Afr"), "sex" is "Male"
    // or "Female". An error or "".
    static std::string Check(const nlohmann::json& step);
    // When the step runs: finds the shown selection window and starts the taps. An error ("the
    // character selection window is not shown", or a control its template lacks) or "".
    static std::string Run(engine::Engine& engine, const nlohmann::json& step);

    // Taps these controls in turn.
    void Begin(std::vector<engine::Ref<engine::SceneObject>> controls);

private:
    engine::Task TapAll();

    std::vector<engine::Ref<engine::SceneObject>> _controls;
};

}  // namespace roomhop

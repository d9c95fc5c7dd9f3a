/*
 * Plays a scripted choice of character as pointer taps. Check vets the step's JSON, Run resolves
 * it to three controls of the open window and hands them to a component on a temporary object, and
 * TapAll then feeds pointer events to the input over several frames. Run reports only what it
 * finds before the first tap; what the taps lead to is not reported.
 */
#include "game/characters/ScriptedSelect.h"

#include <optional>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/tasks/TaskHandle.h"
#include "engine/tasks/TaskWaits.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/characters/CharacterType.h"
#include "game/characters/SexType.h"
#include "game/characters/WindowSelectCharacter.h"

namespace roomhop {
namespace {

// Names are matched exactly, case included. A missing key, a value that is not a string or another
// name gives nullopt, which Check turns into its error text.
std::optional<CharacterType> KindOf(const nlohmann::json& step) {
    const auto it = step.find("type");
    if (it == step.end() || !it->is_string()) return std::nullopt;
    const std::string& name = it->get_ref<const std::string&>();
    if (name == "Eur") return CharacterType::Eur;
    if (name == "Afr") return CharacterType::Afr;
    return std::nullopt;
}

std::optional<SexType> SexOf(const nlohmann::json& step) {
    const auto it = step.find("sex");
    if (it == step.end() || !it->is_string()) return std::nullopt;
    const std::string& name = it->get_ref<const std::string&>();
    if (name == "Male") return SexType::Male;
    if (name == "Female") return SexType::Female;
    return std::nullopt;
}

// The screen point in the middle of a laid-out control, where a finger would tap it.
bool MiddleOf(const engine::SceneObject& control, glm::vec2& screen) {
    const auto* rect = control.GetComponent<engine::RectTransform>();
    const engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas) return false;
    glm::vec3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 lie opposite each other, so half their sum is the middle: (100, 40) and
    // (300, 100) give (200, 70).
    screen = canvas->WorldToScreen((corners[0] + corners[2]) * 0.5f);
    return true;
}

}  // namespace

std::string ScriptedSelect::Check(const nlohmann::json& step) {
    if (!KindOf(step)) return "\"type\" must be \"Eur\" or \"Afr\", a kind the selection window offers";
    if (!SexOf(step)) return "\"sex\" must be \"Male\" or \"Female\"";
    return {};
}

std::string ScriptedSelect::Run(engine::Engine& engine, const nlohmann::json& step) {
    // Dereferenced without a test, so the step must have passed Check; an empty optional here
    // would be undefined behaviour.
    const CharacterType kind = *KindOf(step);
    const SexType sex = *SexOf(step);
    engine::Scene& scene = engine.GetScene();
    WindowSelectCharacter* window = scene.FindFirstActive<WindowSelectCharacter>();
    if (!window) return "the character selection window is not shown";
    // All three controls are looked up before the carrier is made, so a missing one leaves no
    // object behind and no half-made choice.
    engine::Toggle* sexToggle = window->GetSexToggle(sex);
    engine::Toggle* kindToggle = window->GetCharacterToggle(kind);
    engine::SceneObject* button = window->GetSelectButton();
    if (!sexToggle) return "the selection window has no " + step["sex"].get<std::string>() + " toggle";
    if (!kindToggle) return "the selection window has no " + step["type"].get<std::string>() + " toggle";
    if (!button) return "the selection window has no select button";
    engine::SceneObject& carrier = scene.CreateObject("ScriptedSelect");
    auto& taps = carrier.AddComponent<ScriptedSelect>();
    taps.Begin({&sexToggle->GetSceneObject(), &kindToggle->GetSceneObject(), button});
    return {};
}

void ScriptedSelect::Begin(std::vector<engine::Ref<engine::SceneObject>> controls) {
    // Stored before the task starts, because TapAll reads the list from the member.
    _controls = std::move(controls);
    StartTask(TapAll());
}

engine::Task ScriptedSelect::TapAll() {
    engine::Input& input = GetEngine().GetInput();
    for (size_t i = 0; i < _controls.size(); ++i) {
        // The extra frame keeps a press out of the frame that released the previous control.
        if (i > 0) co_await engine::NextFrame();
        glm::vec2 at;
        // A control gone meanwhile (the window closed under the script) ends the taps.
        const engine::SceneObject* control = _controls[i].Get();
        if (!control || !control->IsActiveInHierarchy() || !MiddleOf(*control, at)) break;
        input.PushPointerMove(at.x, at.y);
        input.PushPointerDown(at.x, at.y);
        co_await engine::NextFrame();
        // Released at the point kept from the press, even if the control has moved or gone since.
        input.PushPointerUp(at.x, at.y);
    }
    // Reached after an early break as well, so taps cut short still remove the carrier.
    GetScene()->Destroy(GetSceneObject());
}

}  // namespace roomhop

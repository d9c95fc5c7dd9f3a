/*
 * Turns one script step into pointer input, in two stages. Run does the immediate part: it looks
 * up the hero, room and camera, presses, and hands over to a carrier component. Carry is the part
 * spread over frames, and it ends with the release and the removal of the carrier. Check has to
 * pass before Run, which converts the step's numbers without testing them again. Between frames
 * the carrier keeps only references to hero and room, the world point of the press and the last
 * screen point sent.
 */
#include "game/tower/ScriptedDrag.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/TaskWaits.h"
#include "game/tower/DragHandler.h"
#include "game/tower/PlayDump.h"
#include "game/tower/TowerChunk.h"
#include "game/tower/TowerChunkCharacterPlayer.h"
#include "game/tower/TowerSpawner.h"

namespace roomhop {
namespace {

// Far beyond any level; keeps the number an int.
constexpr double kMaxIndex = 1e6;

std::string CheckIndex(const nlohmann::json& step, const char* key) {
    const auto it = step.find(key);
    // The order matters: the iterator is tested before it is read, and the type before the value
    // is fetched as a double. 3 and 3.0 both pass; 2.5, -1, "3" and a missing key get the same
    // message.
    const bool whole = it != step.end() && it->is_number() && std::isfinite(it->get<double>()) &&
                       it->get<double>() >= 0 && it->get<double>() <= kMaxIndex &&
                       std::floor(it->get<double>()) == it->get<double>();
    if (whole) return {};
    return std::string("\"") + key + "\" must be a whole number of at least 0 and at most 1000000";
}

// Where a finger would aim at the hero: the centre of its collider, else its position.
glm::vec3 GrabPoint(const TowerChunkCharacterPlayer& hero) {
    const engine::SceneObject& object = hero.GetSceneObject();
    const engine::BoxCollider* box = object.GetComponent<engine::BoxCollider>();
    if (!box) box = object.GetComponentInChildren<engine::BoxCollider>();
    if (!box) return hero.GetTransform().GetPosition();
    // The collider's centre is in its own local space, so it goes through the collider's
    // transform, which may be a child's and not the hero's.
    return box->GetTransform().TransformPoint(box->GetCenter());
}

}  // namespace

std::string ScriptedDrag::Check(const nlohmann::json& step) {
    if (std::string why = CheckIndex(step, "tower"); !why.empty()) return why;
    return CheckIndex(step, "floor");
}

std::string ScriptedDrag::Run(engine::Engine& engine, const nlohmann::json& step) {
    const int towerIndex = static_cast<int>(step["tower"].get<double>());
    const int floor = static_cast<int>(step["floor"].get<double>());
    engine::Scene& scene = engine.GetScene();
    TowerChunkCharacterPlayer* hero = scene.FindFirstActive<TowerChunkCharacterPlayer>();
    if (!hero) return "no hero in the scene";
    TowerSpawner* tower = PlayDump::FindTower(scene, towerIndex);
    if (!tower) return "no tower " + std::to_string(towerIndex);
    const std::vector<TowerChunk*> rooms = PlayDump::Rooms(*tower);
    // Floors count from 0: with 3 rooms, 0 to 2 are valid and 3 is an error.
    if (floor >= static_cast<int>(rooms.size()))
        return "tower " + std::to_string(towerIndex) + " has no floor " + std::to_string(floor);
    engine::Camera* camera = engine::Camera::GetMain(scene);
    if (!camera) return "no main camera to find the hero on the screen";

    // Every error return lies above this point, so a step that fails never leaves the pointer
    // pressed.
    const glm::vec3 grab = GrabPoint(*hero);
    const glm::vec2 press(camera->WorldToScreenPoint(grab));
    // The pointer first goes where the press lands, as a finger's would.
    engine.GetInput().PushPointerMove(press.x, press.y);
    engine.GetInput().PushPointerDown(press.x, press.y);
    engine::SceneObject& carrier = scene.CreateObject("ScriptedDrag");
    carrier.AddComponent<ScriptedDrag>().Begin(*hero, *rooms[static_cast<size_t>(floor)], grab);
    return {};
}

void ScriptedDrag::Begin(TowerChunkCharacterPlayer& hero, TowerChunk& room, const glm::vec3& pressedWorld) {
    _hero = &hero;
    _room = &room;
    _from = pressedWorld;
    // The fields are filled before the task starts, as Carry reads them. Setting `_last` here lets
    // a drag that breaks off in its first frame release where it pressed.
    ToScreen(pressedWorld, _last);
    StartTask(Carry());
}

bool ScriptedDrag::Target(glm::vec3& world) const {
    const TowerChunkCharacterPlayer* hero = _hero.Get();
    const TowerChunk* room = _room.Get();
    if (!hero || !room) return false;
    const DragHandler* handle = hero->DragHandler();
    const glm::vec3 heroAt = hero->GetTransform().GetPosition();
    const glm::vec3 offset = handle ? heroAt - handle->GetTransform().GetPosition() : glm::vec3(0);
    // The pointer aims beside the room by the hero's offset. With the hero at x = 2, its handle at
    // 1.5 and the room at 6, the offset is 0.5 and the target 5.5, which brings the hero to 6.
    world = room->GetTransform().GetPosition() - offset;
    return true;
}

// On failure `screen` is left as it was, so the caller keeps its previous point.
bool ScriptedDrag::ToScreen(const glm::vec3& world, glm::vec2& screen) const {
    const engine::Scene* scene = GetScene();
    const engine::Camera* camera = scene ? engine::Camera::GetMain(*scene) : nullptr;
    if (!camera) return false;
    screen = glm::vec2(camera->WorldToScreenPoint(world));
    return true;
}

engine::Task ScriptedDrag::Carry() {
    engine::Input& input = GetEngine().GetInput();
    for (int i = 1; i <= MoveFrames; ++i) {
        // Frame waits, not timed ones: a paused game is dragged all the same.
        co_await engine::NextFrame();
        glm::vec3 to;
        // A hero or room gone mid-drag (the level was replaced) lets go where the pointer is.
        if (!Target(to)) break;
        // The cast avoids integer division, which would give 0 until the last step. With 10 frames
        // t runs 0.1, 0.2 and so on to 1, so the last move lands on the target itself. `to` is
        // fresh each frame while `_from` stays fixed.
        const float t = static_cast<float>(i) / MoveFrames;
        glm::vec2 screen;
        if (ToScreen(_from + (to - _from) * t, screen)) _last = screen;
        input.PushPointerMove(_last.x, _last.y);
    }
    // The loop's early exit also comes through here, so the press is always matched by a release,
    // one frame after the wait began.
    co_await engine::NextFrame();
    input.PushPointerUp(_last.x, _last.y);
    // Comes last because it destroys the object that carries this very component.
    GetScene()->Destroy(GetSceneObject());
}

}  // namespace roomhop

/*
 * Runs the life of a level: it builds the level's objects, announces and starts it, and ends it
 * with a win or a loss. After start-up the progression drives it through OnLoadLevelEvent, whose
 * handler replaces the old level; Win and Loose lead back there through Progress, directly or
 * after a window's button. `_isStarted` and `_isEnd` guard the steps, so a level starts once and
 * takes one outcome. The last couple and child are kept per engine for the stage result window.
 */
#include "game/core/LevelMaster.h"

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/EngineContext.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tasks/TaskWaits.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "game/characters/Character.h"
#include "game/characters/Child.h"
#include "game/characters/WindowSelectCharacter.h"
#include "game/core/EngineState.h"
#include "game/core/GameMaster.h"
#include "game/core/LevelController.h"
#include "game/progress/Level.h"
#include "game/progress/Levels.h"
#include "game/progress/Profile.h"
#include "game/progress/Progress.h"
#include "game/services/AudioManager.h"
#include "game/services/EventParameters.h"
#include "game/tower/World.h"
#include "game/ui/WindowLevelFailed.h"
#include "game/ui/WindowLevelStageResult.h"
#include "game/ui/WindowManager.h"

namespace roomhop {
namespace {

// How long a confetti burst lives, and the overlay that draws it stays on.
constexpr float ConfettiSeconds = 3;

// The instance cache and the last couple are "static" in the game's sense: they outlive levels
// and scenes, but belong to the running engine, so a fresh engine starts without them.
struct SharedState {
    engine::Ref<LevelMaster> Instance;
    std::shared_ptr<const Character> Main;
    std::shared_ptr<const Character> Partner;
    std::shared_ptr<const roomhop::Child> Kid;
};

SharedState& State() {
    return EngineState<SharedState>();
}

// Without a profile the count is 0, the same as for a profile that has not stored one.
int32_t LoopCount() {
    Profile* profile = GameMaster::GetGameProfile();
    return profile ? profile->LoadDefault<int32_t>(ProfileVariableType::Loop, 0) : 0;
}

void PlayOneShot(const std::string& id) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayOneShot(id);
}

}  // namespace

void LevelMaster::DeclareFields(engine::FieldTable<LevelMaster>& f) {
    f.Field("_confettiTemplate", &LevelMaster::_confettiTemplate)
        .Field("_effectsOverlay", &LevelMaster::_effectsOverlay)
        .Field("_hitEffectTemplate", &LevelMaster::_hitEffectTemplate)
        .Field("_getItemEffectTemplate", &LevelMaster::_getItemEffectTemplate)
        .Field("_destroyWallEffectTemplate", &LevelMaster::_destroyWallEffectTemplate)
        .Field("_wearSkinEffectTemplate", &LevelMaster::_wearSkinEffectTemplate)
        .Field("_badItemEffectTemplate", &LevelMaster::_badItemEffectTemplate)
        .Field("IsStarted", &LevelMaster::_isStarted)
        .Field("IsEnd", &LevelMaster::_isEnd)
        .Field("_confettyShotted", &LevelMaster::_confettyShotted);
}

// Searches, but does not create. A null result is not final: the next call searches again, so
// asking before the level master exists does no harm.
LevelMaster* LevelMaster::Instance() {
    SharedState& state = State();
    if (LevelMaster* cached = state.Instance.Get()) return cached;
    engine::EngineContext* current = engine::EngineContext::CurrentOrNull();
    if (!current) return nullptr;
    LevelMaster* found = current->GetScene().FindFirstActive<LevelMaster>();
    state.Instance = found;
    return found;
}

// These three return what the latest Love() stored, null before the first one under this engine.
// The caller shares ownership, so a record it holds outlives the next Love().
std::shared_ptr<const Character> LevelMaster::LastMain() {
    return State().Main;
}
std::shared_ptr<const Character> LevelMaster::LastPartner() {
    return State().Partner;
}
std::shared_ptr<const Child> LevelMaster::LastChild() {
    return State().Kid;
}

engine::SceneObject* LevelMaster::CurrentLevelRoot() const {
    return _currentLevelRoot.Get();
}

// Goes through GameMaster::Instance(), which can create the game master on first use. Null when
// there is no master or it has no profile yet, so callers test the result.
Progress* LevelMaster::GetProgress() {
    GameMaster* master = GameMaster::Instance();
    Profile* profile = master ? master->GetProfile() : nullptr;
    return profile ? &profile->GetProgress() : nullptr;
}

LevelMaster::LevelPtr LevelMaster::FirstCatalogueLevel() {
    GameMaster* master = GameMaster::Instance();
    DataBase* data = master ? master->GetData() : nullptr;
    const std::shared_ptr<Levels> levels = data ? data->LoadData<Levels>() : nullptr;
    if (!levels) return nullptr;
    const auto all = levels->GetAllLevels({});
    return all.empty() ? nullptr : all.front();
}

void LevelMaster::OnCreate() {
    // The persistent side (profile, progress, catalogues) exists before anything of the level runs.
    if (GameMaster* master = GameMaster::Instance()) master->Touch();
}

void LevelMaster::OnFirstFrame() {
    StartTask(StartUp());
}

engine::Task LevelMaster::StartUp() {
    // The wait lets a component that connects to OnLevelLoadedEvent in its own OnFirstFrame on the
    // same frame, as GameMusic does, be ready before the first level is announced.
    co_await engine::NextFrame();
    Progress* progress = GetProgress();
    if (!progress) {
        engine::Log::Error("LevelMaster: no progression to ask for a level");
        co_return;
    }
    // Connected before ContinueInitialize, so that a level raised from there already finds its
    // handler.
    progress->OnLoadLevelEvent.Connect(*this, [this](const LevelPtr& level) { OnLoadLevel(level); });

    // A level placed in the scene by hand is played as it is: made current, not rebuilt, and
    // not started.
    _currentLevel = GetScene()->FindFirstActive<LevelController>();
    if (LevelController* placed = _currentLevel.Get()) {
        _currentLevelRoot = &placed->GetSceneObject();
        GameMaster* master = GameMaster::Instance();
        DataBase* data = master ? master->GetData() : nullptr;
        const std::shared_ptr<Levels> levels = data ? data->LoadData<Levels>() : nullptr;
        // The placed object's name serves as the level id. An unknown name or no catalogue gives
        // null, which LoadLevel replaces with the first catalogue level.
        LoadLevel(levels ? levels->GetLevelById(placed->GetSceneObject().GetName()) : nullptr);
        co_return;
    }
    progress->ContinueInitialize();
}

// Null is replaced here, before both calls, so the objects built and the record stored belong to
// the same level. The preset comes first because LoadLevel looks for the World below the new root.
// `_isStarted` must be cleared before LevelStart, which otherwise returns at once on every level
// after the first.
void LevelMaster::OnLoadLevel(LevelPtr level) {
    if (!level) level = FirstCatalogueLevel();
    LoadLevelPreset(level);
    LoadLevel(level);
    _isStarted = false;
    LevelStart(level);
}

void LevelMaster::LoadLevelPreset(const LevelPtr& level) {
    engine::Scene& scene = *GetScene();
    if (engine::SceneObject* previous = CurrentLevelRoot()) scene.DestroyImmediate(*previous);
    // Cleared before loading, so the early return below leaves no reference to the destroyed
    // level.
    _currentLevel = nullptr;
    _currentLevelRoot = nullptr;

    const std::string id = level ? level->Id : std::string();
    engine::Resources& resources = GetEngine().GetResources();
    std::shared_ptr<const engine::Template> preset;
    // An id from the catalogue names a resource; Resources refuses one that leaves the roots.
    if (!id.empty()) preset = resources.Load<engine::Template>(std::string(LevelsFolder) + id);
    // Reached for a null level, an empty id or a template that did not load; all three get the
    // fallback level and an error line.
    if (!preset) {
        preset = resources.Load<engine::Template>(std::string(LevelsFolder) + std::string(FallbackLevelId));
        engine::Log::Error("cant load level " + id);
    }
    // With no fallback either, the scene has no level root. OnLoadLevel still carries on, and
    // LoadLevel then skips the restyling.
    if (!preset) return;
    engine::SceneObject& root = engine::Instantiate(scene, *preset);
    // The root is what the next level replaces, even when the designer left out the controller.
    _currentLevelRoot = &root;
    _currentLevel = root.GetComponent<LevelController>();
    // The root's own controller wins; the children are searched only when it has none.
    if (!_currentLevel) _currentLevel = root.GetComponentInChildren<LevelController>();
    if (!_currentLevel) engine::Log::Error(preset->GetSource() + ": the level has no LevelController");
}

void LevelMaster::LoadLevel(LevelPtr level) {
    if (!level) level = FirstCatalogueLevel();
    // Stored before the event, because listeners read Level() from inside their handlers, as
    // GameMusic does.
    _level = std::move(level);
    // The world restyles the sky, clouds and tiles; the rooms recolour on the event.
    engine::SceneObject* root = CurrentLevelRoot();
    if (World* world = root ? root->GetComponentInChildren<World>() : nullptr; world && _level)
        world->SetStyle(_level->Style);
    OnLevelLoadedEvent.Raise();
    Progress* progress = GetProgress();
    // An unset id and an empty one both count as no hero chosen, and either opens the selection
    // window.
    if (progress && progress->CharacterId().value_or("").empty()) ShowSelectCharacter();
}

void LevelMaster::LevelStart(const LevelPtr& level) {
    // OnLoadLevel clears the flag first; a call without that changes nothing.
    if (_isStarted) return;
    _isStarted = true;
    _isEnd = false;
    _isWon = false;
    _confettyShotted = false;
    // The flags are already reset here, so a level without a record can still be won or lost; only
    // the analytics event is left out.
    if (!level) return;
    EventParameters parameters;
    parameters.Set("Name", _level ? _level->Id : level->Id);
    parameters.Set("Number", _level ? _level->Number : level->Number);
    parameters.Set("Loop", LoopCount());
    // The id is part of the event's name: a level with Id "A1" sends "start_levelA1".
    GameMaster::SendEvent("start_level" + level->Id, parameters);
}

void LevelMaster::SendEndEvent(const char* result) {
    if (!_level) return;
    EventParameters parameters;
    parameters.Set("Name", _level->Id);
    parameters.Set("Number", _level->Number);
    parameters.Set("Result", result);
    parameters.Set("Loop", LoopCount());
    GameMaster::SendEvent("start_end", parameters);
}

// The first outcome stands: once Win or Loose has set `_isEnd`, further calls to either do nothing
// until LevelStart clears it. StopAllTasks has to come before StartTask, or it would stop the new
// routine as well.
void LevelMaster::Win(float delay) {
    if (_isEnd) return;
    StopAllTasks();
    _isEnd = true;
    _isWon = true;
    SendEndEvent("Win");
    StartTask(WinRoutine(delay));
}

// The confetti second is added to the delay. Win(2) reaches Next() after 3 seconds, or after 2
// when the confetti was already shot during this level.
engine::Task LevelMaster::WinRoutine(float d) {
    if (!_confettyShotted) {
        ShotWinConfetty();
        co_await engine::WaitSeconds(1);
    }
    co_await engine::WaitSeconds(d);
    Next();
}

void LevelMaster::ShotWinConfetty() {
    if (_confettyShotted) return;
    _confettyShotted = true;
    PlayOneShot("WinConfetti");

    LevelMaster* master = Instance();
    // The template and the overlay come from the shared instance when there is one, while the
    // once-per-level flag above belongs to this object.
    const TemplateAsset& confetti = master ? master->_confettiTemplate : _confettiTemplate;
    // Without a template only the sound plays.
    if (!confetti) return;
    engine::Scene& scene = *GetScene();
    const engine::Camera* camera = engine::Camera::GetMain(scene);
    // Without a main camera the bursts are placed around the origin.
    const glm::vec3 p = camera ? camera->GetTransform().GetPosition() : glm::vec3(0);
    // Both bursts fire from the sides of the view, slightly below the camera.
    const struct {
        glm::vec3 Offset;
        glm::vec3 Euler;
    } shots[] = {{{-8, -1.66f, 0}, {-60, 90, 0}}, {{8, -1.66f, 0}, {-60, -90, 90}}};
    // The offsets are added along the world axes and do not turn with the camera. For a camera at
    // (0, 10, 5) the bursts stand at (-8, 8.34, 5) and (8, 8.34, 5).
    for (const auto& shot : shots) {
        engine::SceneObject& burst =
            engine::Instantiate(scene, *confetti, engine::Placement::At(p + shot.Offset));
        burst.GetTransform().SetEulerAngles(shot.Euler);
        scene.Destroy(burst, ConfettiSeconds);
    }
    // The overlay gets the same time as the bursts, so the two go away together.
    if (master && master->_effectsOverlay) master->StartTask(master->OverlayFor(ConfettiSeconds));
}

engine::Task LevelMaster::OverlayFor(float seconds) {
    if (engine::SceneObject* overlay = _effectsOverlay.Get()) overlay->SetActive(true);
    co_await engine::WaitSeconds(seconds);
    // Fetched again after the wait, since the overlay may have been destroyed in the meantime.
    if (engine::SceneObject* overlay = _effectsOverlay.Get()) overlay->SetActive(false);
}

void LevelMaster::Next() {
    // Only an ended level can be left. Once the next level has started, `_isEnd` is false again
    // and a late second call does nothing.
    if (!_isEnd) return;
    Progress* progress = GetProgress();
    if (!progress) return;
    if (!progress->IsLastLevelInStage(progress->CurrentLevel())) {
        progress->CompleteLevel(true);
        progress->LoadNextLevel();
        return;
    }
    // The stage is over: its result first, whose button moves on.
    WindowManager* windows = WindowManager::Instance();
    WindowLevelStageResult* result = windows ? windows->Show<WindowLevelStageResult>() : nullptr;
    if (!result) return;
    SharedState& state = State();
    // The window gets plain pointers into the shared state, which stays the owner: they hold until
    // the next Love() or a fresh engine. Each is null if Love() stored nothing for it.
    result->Init(state.Main.get(), state.Partner.get(), state.Kid.get(),
                 [self = engine::Ref<LevelMaster>(this)] {
                     if (LevelMaster* master = self.Get()) master->FinishStage();
                 });
}

void LevelMaster::FinishStage() {
    Progress* progress = GetProgress();
    if (!progress) return;
    progress->CompleteLevel(true);
    // The first level of the next stage is built while the old hero is still chosen.
    progress->LoadNextLevel();
    // Clearing the hero before the load would make LoadLevel see an empty id and open the
    // selection window itself, ahead of the call below.
    progress->SetCharacter(std::string());
    progress->SetCharacterSkin(std::string());
    ShowSelectCharacter();
}

// Ends the level under the same guard as Win, but starts no routine: nothing moves on until the
// failed window's button calls back.
void LevelMaster::Loose() {
    if (_isEnd) return;
    StopAllTasks();
    _isEnd = true;
    _isWon = false;
    SendEndEvent("Loose");
    WindowManager* windows = WindowManager::Instance();
    WindowLevelFailed* failed = windows ? windows->Show<WindowLevelFailed>() : nullptr;
    if (!failed) return;
    failed->Init([self = engine::Ref<LevelMaster>(this)] {
        // Only while the level's scene is there to replay it.
        if (!self) return;
        if (Progress* progress = GetProgress()) {
            progress->CompleteLevel(false);
            // Raises OnLoadLevelEvent with the same level: rebuilt and started again.
            progress->RestartLevel();
        }
    });
}

// Replaces all three records together, so a null argument clears the earlier one. The child
// arrives with shared ownership and needs no copy.
void LevelMaster::Love(const Character* main, const Character* partner, std::shared_ptr<const Child> child) {
    SharedState& state = State();
    // Copies: the catalogue that handed the records out may be unloaded before the stage ends.
    state.Main = main ? std::make_shared<const Character>(*main) : nullptr;
    state.Partner = partner ? std::make_shared<const Character>(*partner) : nullptr;
    state.Kid = std::move(child);
}

void LevelMaster::ShowSelectCharacter() {
    if (WindowManager* windows = WindowManager::Instance()) windows->Show<WindowSelectCharacter>();
}

void LevelMaster::OnFrame() {
    if (!GetEngine().GetInput().GetKeyUp(engine::Input::Key::Q)) return;
    Win(0);
    // Win sets `_isEnd` at once, so this call passes its guard without waiting for the routine.
    Next();
}

void LevelMaster::OnDestroy() {
    // While the application quits there is no game master to reach (and none must be made).
    if (!GameMaster::IsExist()) return;
    if (Progress* progress = GetProgress()) progress->OnLoadLevelEvent.Disconnect(*this);
}

}  // namespace roomhop

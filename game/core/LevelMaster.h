#pragma once
// Runs the life of one level inside the game scene: waits for the persistent side (the game
// master), asks the progression which level to play, builds it from "Game/Prefabs/Levels/<Id>"
// (falling back to "Level 1" with the error "cant load level <Id>"), starts it ("start_level<Id>"
// with Name, Number, Loop), ends it as a win ("start_end" ... "Win", the confetti, a second, then
// the next level or the stage result) or as a loss ("start_end" ... "Loose", the failed window
// whose button replays the level). Q released skips the level. It also holds the effect
// templates that tower play instantiates.
//
// A plain scene component of the game scene, not a singleton: it does not survive scene loads.
// Levels replace one another inside the scene; each level template's root holds a
// LevelController, and destroying that root takes everything of the level with it.
//
// Timing: the start-up task begins at the first frame and waits one more frame before it
// subscribes to Progress::OnLoadLevelEvent; the progression raises that event synchronously, so
// a level replacement (old root destroyed at once, new one instantiated, start event) completes
// inside the call that asked for it.
#include <memory>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/tasks/Task.h"

namespace engine {
class SceneObject;
class Template;
}  // namespace engine

namespace roomhop {

struct Character;
class Child;
class LevelController;
class Progress;
struct Level;

class LevelMaster final : public engine::Component {
public:
    static constexpr std::string_view TypeName = "LevelMaster";
    static constexpr std::string_view LevelsFolder = "Game/Prefabs/Levels/";
    static constexpr std::string_view FallbackLevelId = "Level 1";
    using TemplateAsset = std::shared_ptr<const engine::Template>;
    using LevelPtr = std::shared_ptr<roomhop::Level>;

    // After a level has been built; the display and the rooms' styles refresh on it.
    engine::Event<> OnLevelLoadedEvent;

    // The cached level master; else the first active one in the scene (cached), else nothing.
    // It never makes one.
    static LevelMaster* Instance();

    const TemplateAsset& HitEffectTemplate() const { return _hitEffectTemplate; }
    const TemplateAsset& GetItemEffectTemplate() const { return _getItemEffectTemplate; }
    const TemplateAsset& DestroyWallEffectTemplate() const { return _destroyWallEffectTemplate; }
    const TemplateAsset& WearSkinEffectTemplate() const { return _wearSkinEffectTemplate; }
    const TemplateAsset& BadItemEffectTemplate() const { return _badItemEffectTemplate; }
    const TemplateAsset& ConfettiTemplate() const { return _confettiTemplate; }

    // The start event of the current level was sent.
    bool IsStarted() const { return _isStarted; }
    // The current level ended (won or lost); further Win and Loose calls are ignored.
    bool IsEnd() const { return _isEnd; }
    // Whether the ended level was won; false while it runs and after a loss.
    bool IsWon() const { return _isEnd && _isWon; }
    // The root of the level instance now in the scene; the next level destroys it.
    engine::SceneObject* CurrentLevelRoot() const;
    LevelController* CurrentLevelController() const { return _currentLevel.Get(); }
    // The catalogue level now loaded.
    const LevelPtr& Level() const { return _level; }

    // Makes `level` current without rebuilding anything (null: the catalogue's first level).
    void LoadLevel(LevelPtr level);
    // Ends the level as won; Next follows after the confetti and `delay` scaled seconds.
    void Win(float delay);
    // Ends the level as lost and shows the failed window, whose button replays the level.
    void Loose();
    // Remembers the last couple and its child for the stage result window.
    void Love(const Character* main, const Character* partner, std::shared_ptr<const Child> child);
    // Once per level: the "WinConfetti" sound and two bursts from both sides below the camera.
    void ShotWinConfetty();
    engine::Task WinRoutine(float d);
    engine::Task OverlayFor(float seconds);
    // After a win: the next level, or the stage result at the end of a stage.
    void Next();

    // The couple and child Love recorded last; they outlive levels and scenes (per engine).
    static std::shared_ptr<const Character> LastMain();
    static std::shared_ptr<const Character> LastPartner();
    static std::shared_ptr<const Child> LastChild();

    static void DeclareFields(engine::FieldTable<LevelMaster>& f);

protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    engine::Task StartUp();
    void LoadLevelPreset(const LevelPtr& level);
    void OnLoadLevel(LevelPtr level);
    void LevelStart(const LevelPtr& level);
    void SendEndEvent(const char* result);
    // The stage result's action: the next stage's first level, the hero and its skin forgotten,
    // and a new hero asked for.
    void FinishStage();
    void ShowSelectCharacter();
    static Progress* GetProgress();
    static LevelPtr FirstCatalogueLevel();

    TemplateAsset _confettiTemplate;
    // The canvas that draws the confetti above the windows; switched on only while confetti
    // flies, since its full-screen texture costs memory and a draw every frame.
    engine::Ref<engine::SceneObject> _effectsOverlay;
    TemplateAsset _hitEffectTemplate;
    TemplateAsset _getItemEffectTemplate;
    TemplateAsset _destroyWallEffectTemplate;
    TemplateAsset _wearSkinEffectTemplate;
    TemplateAsset _badItemEffectTemplate;
    bool _isStarted = false;
    bool _isEnd = false;
    bool _isWon = false;
    engine::Ref<LevelController> _currentLevel;
    engine::Ref<engine::SceneObject> _currentLevelRoot;
    LevelPtr _level;
    bool _confettyShotted = false;
};

}  // namespace roomhop

/*
 * Fills a window with three scaled model copies and pays a fixed reward from its button. Init
 * stores the action, empties the containers and hands over to BuildModels, which fills in missing
 * records from the catalogues, checks what it was given and only then places copies. A standard
 * exception on that path ends as one log line, so the button keeps its action even when no model
 * appears. The button touches none of the models: it goes from the profile through the stored
 * action to the window manager.
 */
#include "game/ui/WindowLevelStageResult.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "game/characters/Characters.h"
#include "game/characters/Children.h"
#include "game/core/GameMaster.h"
#include "game/services/AudioManager.h"
#include "game/util/Utils.h"

namespace roomhop {
namespace {

// The interface layer: cameras that draw the interface see it.
constexpr int UiLayer = 5;
// Scene models are sized in world units; these make them fill their containers in canvas units.
constexpr float CharacterScale = 200;
constexpr float ChildScale = 150;

// Puts a copy of the template under the container's object, scaled alike on all three axes. A null
// template throws before anything is instantiated; `what` only names the model in that message.
engine::SceneObject& Place(engine::Scene& scene, const std::shared_ptr<const engine::Template>& model,
                           engine::Transform& container, float scale, std::string_view what) {
    if (!model) throw std::runtime_error(std::string("no model template for the ") + std::string(what));
    engine::SceneObject& copy =
        engine::Instantiate(scene, *model, engine::Placement::Under(container.GetSceneObject()));
    copy.GetTransform().SetLocalScale(glm::vec3(scale));
    Utils::SetLayerToAll(copy, UiLayer);
    return copy;
}

// The child stands still beside its parents: its bobbing behaviours go, switched-off ones too.
// Found by registered name, so a model without that behaviour type registered is left alone.
void StopBobbing(engine::Scene& scene, const engine::ComponentRegistry& registry,
                 engine::SceneObject& model) {
    const engine::ComponentRegistry::TypeInfo* bob = registry.Find(WindowLevelStageResult::BobbingBehaviour);
    if (!bob) return;
    for (engine::Component* c : model.GetComponentsInChildren<engine::Component>(true))
        if (bob->IsInstance(*c)) scene.Destroy(*c);
}

}  // namespace

void WindowLevelStageResult::DeclareFields(engine::FieldTable<WindowLevelStageResult>& f) {
    f.Field("_mainCharacterContainer", &WindowLevelStageResult::_mainCharacterContainer)
        .Field("_partnerContainer", &WindowLevelStageResult::_partnerContainer)
        .Field("_childContainer", &WindowLevelStageResult::_childContainer)
        .Field("_title", &WindowLevelStageResult::_title);
}

void WindowLevelStageResult::Init(const Character* char1, const Character* char2, const Child* child,
                                  std::function<void()> pu) {
    // Stored before any step that can fail, so the button has its action whatever happens to the
    // models.
    _onClose = std::move(pu);
    // Emptied first, so a second Init replaces the models instead of adding to them. An unset
    // container is skipped here and refused later by BuildModels.
    for (const auto& container : {_mainCharacterContainer, _partnerContainer, _childContainer})
        if (container) Utils::ClearChildObjects(*container);
    try {
        BuildModels(char1, char2, child);
    } catch (const std::exception& e) {
        // Copies placed before the failure stay: if only the child's template is missing, the hero
        // and the partner still stand in their containers.
        engine::Log::Error(std::string("WindowLevelStageResult: ") + e.what());
    }
}

void WindowLevelStageResult::BuildModels(const Character* char1, const Character* char2, const Child* child) {
    GameMaster* master = GameMaster::Instance();
    DataBase* data = master ? master->GetData() : nullptr;
    // Held for the whole build: the defaults below point into these catalogues.
    std::shared_ptr<Characters> characters;
    std::shared_ptr<Children> children;
    // Keeps the default child alive until its model is placed; `child` is a raw pointer into it,
    // so this must outlive the block below.
    std::shared_ptr<Child> defaultChild;
    // The catalogues are needed only when a record is null; with all three given, a missing loader
    // is no error. Each default fills its own gap: with just `char2` null, the given hero and
    // child are kept.
    if (!char1 || !char2 || !child) {
        if (!data) throw std::runtime_error("no catalogue loader for the default records");
        characters = data->LoadData<Characters>();
        if (!char1 && characters) char1 = characters->GetCharacter(CharacterType::Eur, SexType::Male);
        if (!char2 && characters) char2 = characters->GetCharacter(CharacterType::Eur, SexType::Female);
        if (!child) {
            children = data->LoadData<Children>();
            if (children) defaultChild = children->GetChild(CharacterType::Eur, CharacterType::Eur);
            child = defaultChild.get();
        }
    }
    // A catalogue that did not load and a lookup that found nothing both end here as a null
    // record. These checks come before the first Place, so a failure in them leaves the containers
    // empty.
    if (!char1) throw std::runtime_error("no record for the hero");
    if (!char2) throw std::runtime_error("no record for the partner");
    if (!child) throw std::runtime_error("no record for the child");
    if (!_mainCharacterContainer || !_partnerContainer || !_childContainer)
        throw std::runtime_error("a model container is not set");

    engine::Scene& scene = *GetScene();
    engine::Resources& resources = GetEngine().GetResources();
    Place(scene, char1->Character3D(resources), *_mainCharacterContainer, CharacterScale, "hero");
    Place(scene, char2->Character3D(resources), *_partnerContainer, CharacterScale, "partner");
    engine::SceneObject& kid =
        Place(scene, child->GetChild3D(resources), *_childContainer, ChildScale, "child");
    StopBobbing(scene, GetEngine().GetRegistry(), kid);
}

void WindowLevelStageResult::OnClickNext() {
    // Paid first, so the gold is already added when the action runs. Without a game master or a
    // profile the reward is skipped and the window still closes.
    if (GameMaster* master = GameMaster::Instance())
        if (Profile* profile = master->GetProfile()) profile->AddGold(StageReward);
    if (const std::function<void()> action = _onClose) action();
    if (WindowManager* manager = WindowManager::Instance()) manager->Close(this, true, true);
}

}  // namespace roomhop

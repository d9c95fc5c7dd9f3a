/*
 * Runs the hero choice: two models are built for the sex whose toggle is on, the chosen one is
 * told apart by its animation, and confirming passes _type and _sex on. OnShow raises _noInited
 * and then drives both toggle handlers itself; OnToggleSex fills the containers and sets _sex,
 * while OnToggleCharacter looks the models up there again and sets _type. OnClickSelect reads just
 * these two stored values, not the toggles. OnDisable lowers the flag, after which toggle changes
 * are ignored until the next showing.
 */
#include "game/characters/WindowSelectCharacter.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "engine/tween/TweenManager.h"
#include "game/characters/CharacterRiggedModel.h"
#include "game/characters/Characters.h"
#include "game/characters/ICharacterSelector.h"
#include "game/characters/SkinRig.h"
#include "game/core/GameMaster.h"
#include "game/services/AudioManager.h"
#include "game/util/Utils.h"

namespace roomhop {
namespace {

constexpr int UiLayer = 5;
// Where a model stands in its container, and its size: a world unit of the rig is 150 canvas
// units, so a grown-up stands about 300 tall.
constexpr glm::vec3 ModelPosition{0, -200, 0};
constexpr float ModelScale = 150;

void PlayClip(const char* id) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayOneShot(id);
}

// Null when the game master, its data base or the catalogue asset is unavailable, so callers test
// the result before asking for a record. LoadData caches no failed load, so a later call tries
// again.
std::shared_ptr<Characters> Catalogue() {
    GameMaster* master = GameMaster::Instance();
    DataBase* data = master ? master->GetData() : nullptr;
    return data ? data->LoadData<Characters>() : nullptr;
}

void Clear(const engine::Ref<engine::SceneObject>& container) {
    if (container) Utils::ClearChildObjects(container->GetTransform());
}

// The model standing in a container: the one not already on its way out.
CharacterRiggedModel* ModelIn(const engine::Ref<engine::SceneObject>& container) {
    if (!container) return nullptr;
    // Cleared models can still be listed here while their destruction is pending, next to the ones
    // just built. They are passed over, as the animation could otherwise go to a model about to
    // vanish.
    for (const auto& child : container->GetChildren())
        if (!child->IsDestroyPending())
            if (auto* model = child->GetComponentInChildren<CharacterRiggedModel>(true)) return model;
    return nullptr;
}

}  // namespace

void WindowSelectCharacter::DeclareFields(engine::FieldTable<WindowSelectCharacter>& f) {
    f.Field("_sexTitle", &WindowSelectCharacter::_sexTitle)
        .Field("_container1", &WindowSelectCharacter::_container1)
        .Field("_container2", &WindowSelectCharacter::_container2)
        .Field("_toggleMale", &WindowSelectCharacter::_toggleMale)
        .Field("_toggleFemale", &WindowSelectCharacter::_toggleFemale)
        .Field("_toggle1", &WindowSelectCharacter::_toggle1)
        .Field("_toggle2", &WindowSelectCharacter::_toggle2)
        .Field("_sex", &WindowSelectCharacter::_sex)
        .Field("_type", &WindowSelectCharacter::_type)
        .Field("_buttonSelect", &WindowSelectCharacter::_buttonSelect)
        .Field("_noInited", &WindowSelectCharacter::_noInited);
}

void WindowSelectCharacter::OnShow(const WindowManager::WindowSettings& settings) {
    WindowBase::OnShow(settings);
    Clear(_container1);
    Clear(_container2);
    // Despite its name, true means the window is set up. It has to be raised before the toggles
    // are touched, as both handlers return at once while it is false.
    _noInited = true;
    if (_toggleMale) _toggleMale->SetIsOn(true);
    if (_toggle1) _toggle1->SetIsOn(true);
    // Called directly, so the models and the choice are set even if the toggles were already on
    // and report no change. The character step comes second because it animates the models built
    // here, and its title is the one left showing.
    OnToggleSex(true);
    OnToggleCharacter(true);
}

void WindowSelectCharacter::OnDisable() {
    _noInited = false;
}

void WindowSelectCharacter::OnToggleSex(bool) {
    if (!_noInited) return;
    Clear(_container1);
    Clear(_container2);
    SexType sex;
    // The female toggle is asked first, so it wins if both are on. With neither on, the containers
    // stay empty and _sex keeps its last value.
    if (_toggleFemale && _toggleFemale->IsOn())
        sex = SexType::Female;
    else if (_toggleMale && _toggleMale->IsOn())
        sex = SexType::Male;
    else
        return;

    const std::shared_ptr<Characters> characters = Catalogue();
    engine::Resources& resources = GetEngine().GetResources();
    engine::Scene& scene = *GetScene();
    // An early return leaves only this lambda, so one missing record or template stops neither the
    // other container from being filled nor the sex from being stored below.
    const auto build = [&](CharacterType type, const engine::Ref<engine::SceneObject>& container) {
        const Character* record = characters ? characters->GetCharacter(type, sex) : nullptr;
        if (!record || !container) {
            engine::Log::Error("WindowSelectCharacter: no model for " +
                               std::string(OrdinalNames<CharacterType>::Values[static_cast<size_t>(type)]) +
                               " " + std::string(OrdinalNames<SexType>::Values[static_cast<size_t>(sex)]));
            return;
        }
        // The female models are the interface rigs, the male ones the scene rigs; both are
        // placed, scaled and layered alike.
        const auto model =
            sex == SexType::Female ? record->Character2D(resources) : record->Character3D(resources);
        if (!model) return;
        engine::SceneObject& copy = engine::Instantiate(scene, *model, engine::Placement::Under(*container));
        // The window shows each kind in its own look, whatever skin the hero wears.
        if (auto* skin = copy.GetComponentInChildren<SkinRig>(true)) skin->Disable();
        engine::Transform& t = copy.GetTransform();
        t.SetLocalPosition(ModelPosition);
        t.SetLocalScale(glm::vec3(ModelScale));
        Utils::SetLayerToAll(copy, UiLayer);
        if (auto* rigged = copy.GetComponentInChildren<CharacterRiggedModel>(true))
            rigged->PlayAnim("Idle1", nullptr);
    };
    build(CharacterType::Eur, _container1);
    build(CharacterType::Afr, _container2);

    _sex = sex;
    if (_sexTitle) _sexTitle->SetText(sex == SexType::Female ? "FEMALE" : "MALE");
}

void WindowSelectCharacter::OnToggleCharacter(bool) {
    if (!_noInited) return;
    CharacterRiggedModel* left = ModelIn(_container1);
    CharacterRiggedModel* right = ModelIn(_container2);
    // Both go back to Idle1 first, so the model chosen before drops out of Idle2 when the choice
    // moves across.
    for (CharacterRiggedModel* model : {left, right})
        if (model) model->PlayAnim("Idle1", nullptr);
    if (_toggle1 && _toggle1->IsOn()) {
        _type = CharacterType::Eur;
        if (left) left->PlayAnim("Idle2", nullptr);
    } else if (_toggle2 && _toggle2->IsOn()) {
        _type = CharacterType::Afr;
        if (right) right->PlayAnim("Idle2", nullptr);
    }
    if (_buttonSelect) {
        engine::Transform& button = _buttonSelect->GetTransform();
        engine::TweenManager& tweens = GetEngine().GetTweens();
        // Completing the running punch first puts the button back at its resting scale, so
        // every punch swings from there.
        tweens.Kill(button, true);
        tweens.PunchScale(button, glm::vec3(0.3f), 0.3f, 10, 1);
    }
    if (_sexTitle) _sexTitle->SetText("HUMAN");
}

engine::Toggle* WindowSelectCharacter::GetSexToggle(SexType sex) const {
    return (sex == SexType::Female ? _toggleFemale : _toggleMale).Get();
}

engine::Toggle* WindowSelectCharacter::GetCharacterToggle(CharacterType type) const {
    if (type == CharacterType::Eur) return _toggle1.Get();
    if (type == CharacterType::Afr) return _toggle2.Get();
    return nullptr;
}

void WindowSelectCharacter::Click() {
    PlayClip("BuildClick");
}

void WindowSelectCharacter::OnClickSelect() {
    PlayClip("ButtonClick");
    // A selector in the scene takes the choice itself; only without one is the matching record
    // looked up and its id stored in the progress. The window closes in every case, even when no
    // record or profile is found.
    if (ICharacterSelector* selector = GetScene()->FindFirstActive<ICharacterSelector>()) {
        selector->SelectCharacter(_type, _sex);
    } else if (GameMaster* master = GameMaster::Instance(); master && master->GetProfile()) {
        const std::shared_ptr<Characters> characters = Catalogue();
        if (const Character* record = characters ? characters->GetCharacter(_type, _sex) : nullptr)
            master->GetProfile()->GetProgress().SetCharacter(record->Id);
        else
            engine::Log::Error("WindowSelectCharacter: no character record for the choice");
    }
    Close();
}

}  // namespace roomhop

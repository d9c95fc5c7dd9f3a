#pragma once
// The choice of hero before the first level and at the start of every stage: a kind (Eur on the
// left, Afr on the right) and a sex, each a pair of toggles, two models side by side, a title and
// a select button. Every showing starts over from the male sex and the left character.
//
// The models are rigs drawn by the window's canvas: the female ones its interface templates, the
// male ones the scene templates, both at scale 150 on the interface layer, each in its own look
// (its skin rig ignores the hero's stored skin). Both play "Idle1"; the chosen one "Idle2".
//
// The template binds the sex toggles to OnToggleSex, the character toggles to OnToggleCharacter,
// the select button to OnClickSelect and other controls to Click. The toggle handlers do nothing
// until OnShow has set the window up, and again once the window is hidden.
//
// Confirming hands the choice to the scene's ICharacterSelector (the level's hero controller).
// A scene without one (a level with no hero yet) keeps the choice all the same: the record's id
// goes straight into the progression, so the next level load finds a hero chosen.
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/characters/CharacterType.h"
#include "game/characters/SexType.h"
#include "game/ui/WindowBase.h"

namespace roomhop {

class WindowSelectCharacter : public WindowBase {
public:
    static constexpr std::string_view TypeName = "WindowSelectCharacter";

    void OnShow(const WindowManager::WindowSettings& settings) override;
    // Rebuilds both models for the sex whose toggle is on (the argument is not used).
    void OnToggleSex(bool toggle);
    // Records which character is chosen and punches the select button (the argument is not used).
    void OnToggleCharacter(bool toggle);
    // "BuildClick".
    void Click();
    // "ButtonClick", the choice handed over, then the window hides.
    void OnClickSelect();

    SexType GetSex() const { return _sex; }
    CharacterType GetCharacterType() const { return _type; }
    // The controls a player taps for a choice; null when the template lacks them (and for a kind
    // the window does not offer: only Eur, on the left, and Afr, on the right).
    engine::Toggle* GetSexToggle(SexType sex) const;
    engine::Toggle* GetCharacterToggle(CharacterType type) const;
    engine::SceneObject* GetSelectButton() const { return _buttonSelect.Get(); }

    static void DeclareFields(engine::FieldTable<WindowSelectCharacter>& f);

protected:
    void OnDisable() override;

private:
    engine::Ref<engine::Text> _sexTitle;
    engine::Ref<engine::SceneObject> _container1;
    engine::Ref<engine::SceneObject> _container2;
    engine::Ref<engine::Toggle> _toggleMale;
    engine::Ref<engine::Toggle> _toggleFemale;
    engine::Ref<engine::Toggle> _toggle1;
    engine::Ref<engine::Toggle> _toggle2;
    SexType _sex = SexType::Male;
    CharacterType _type = CharacterType::Eur;
    engine::Ref<engine::SceneObject> _buttonSelect;
    bool _noInited = false;
};

}  // namespace roomhop

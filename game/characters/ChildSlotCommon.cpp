/*
 * Fills a child's card and resets it for reuse. Both Init forms follow one path: mark the card as
 * filled, make it opaque, clear the check mark and old picture, then show either the placeholder
 * or the child's picture and rarity sprites. The stored kid, child and click action are what
 * OnClick and Refresh work from later. Scene references are tested before use, so a card template
 * may leave parts out.
 */
#include "game/characters/ChildSlotCommon.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "game/util/Utils.h"

namespace roomhop {
namespace {

constexpr float AbleAlpha = 1;
constexpr float UnableAlpha = 0.25f;

}  // namespace

void ChildSlotCommon::RareType::DeclareFields(engine::FieldTable<RareType>& f) {
    f.Field("Rarity", &RareType::Rarity).Field("Label", &RareType::Label).Field("Back", &RareType::Back);
}

void ChildSlotCommon::DeclareFields(engine::FieldTable<ChildSlotCommon>& f) {
    f.Field("_background", &ChildSlotCommon::_background)
        .Field("_label", &ChildSlotCommon::_label)
        .Field("_check", &ChildSlotCommon::_check)
        .Field("_unknown", &ChildSlotCommon::_unknown)
        .Field("_container", &ChildSlotCommon::_container)
        .Field("_canvasGroup", &ChildSlotCommon::_canvasGroup)
        .Field("_rareTypes", &ChildSlotCommon::_rareTypes);
}

void ChildSlotCommon::OnCreate() {
    // A card made inside a hidden list may be filled before it is first active.
    if (_inited) return;
    SetLabelShown(false);
    SetOpacity(0);
}

void ChildSlotCommon::Init(std::shared_ptr<const Child> data) {
    _inited = true;
    SetOpacity(AbleAlpha);
    _data = std::move(data);
    // Dropping the kid is what makes the card ignore taps: an action from an earlier Init stays
    // stored, but OnClick needs both.
    _kid = nullptr;
    SetShown(_check, false);
    ClearPicture();
    if (!_data) {
        SetShown(_unknown, true);
        SetLabelShown(false);
        return;
    }
    SetShown(_unknown, false);
    SetLabelShown(true);
    ShowPicture(*_data);
    ApplyRarity(*_data);
}

void ChildSlotCommon::Init(std::shared_ptr<ChildDto> kid, std::shared_ptr<const Child> data,
                           ClickAction onClick) {
    _inited = true;
    SetOpacity(AbleAlpha);
    _kid = std::move(kid);
    _data = std::move(data);
    _onClick = std::move(onClick);
    SetShown(_check, false);
    ClearPicture();
    if (!_data || !_kid) {
        SetShown(_unknown, true);
        // Only the image component is switched off here, whereas the label's whole object is
        // hidden. The filled branch has to switch it on again, since the same card may have shown
        // a placeholder before.
        if (_background) _background->SetEnabled(false);
        SetLabelShown(false);
        return;
    }
    SetShown(_unknown, false);
    if (_background) _background->SetEnabled(true);
    SetLabelShown(true);
    ShowPicture(*_data);
    ApplyRarity(*_data);
}

void ChildSlotCommon::OnClick() {
    if (_kid && _onClick) _onClick(_kid);
}

void ChildSlotCommon::Refresh() {
    // The arguments are passed by value, so Init moves from copies and not from the members it is
    // assigning. The check mark is cleared on the way, so a selection does not survive a refresh.
    Init(_kid, _data, _onClick);
}

void ChildSlotCommon::SetSelect(bool flag) {
    SetShown(_check, flag);
}

bool ChildSlotCommon::IsSelected() const {
    return _check && _check->IsActiveSelf();
}

// True means able, contrary to the name: true gives opacity 1 and false 0.25. Only the look
// changes; OnClick does not consult it.
void ChildSlotCommon::SetUnAble(bool flag) {
    SetOpacity(flag ? AbleAlpha : UnableAlpha);
}

// A card shown again (Refresh, a list reusing its cards) holds one picture, not one per showing.
void ChildSlotCommon::ClearPicture() {
    if (_container) Utils::ClearChildObjects(*_container);
}

void ChildSlotCommon::ShowPicture(const Child& data) {
    if (!_container) return;
    const auto model = data.GetChild2D(GetEngine().GetResources());
    // GetChild2D already tries the default picture, so null here means that neither template could
    // be loaded.
    if (!model) {
        engine::Log::Error("ChildSlotCommon: no picture for the child " + data.Id());
        return;
    }
    engine::Instantiate(*GetScene(), *model, engine::Placement::Under(_container->GetSceneObject()));
}

void ChildSlotCommon::ApplyRarity(const Child& data) {
    for (const RareType& row : _rareTypes) {
        if (row.Rarity != data.Rarity()) continue;
        if (_background) _background->SetSprite(row.Back);
        if (_label) _label->SetSprite(row.Label);
        // Init has just shown the label, so a row without a label sprite must hide it again or an
        // empty image would remain.
        SetLabelShown(_label && _label->GetSprite() != nullptr);
        return;
    }
}

void ChildSlotCommon::SetOpacity(float alpha) {
    if (_canvasGroup) _canvasGroup->SetAlpha(alpha);
}

void ChildSlotCommon::SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void ChildSlotCommon::SetLabelShown(bool shown) {
    if (_label) _label->GetSceneObject().SetActive(shown);
}

}  // namespace roomhop

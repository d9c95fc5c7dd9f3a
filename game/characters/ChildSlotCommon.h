#pragma once
// The card of one child in a list: its picture over a background and a label picked by rarity,
// or a "?" placeholder for a child the player does not have yet. A card starts hidden (no label,
// fully transparent) until an Init shows it.
//
// Init(kid, data, onClick) is the collection's form: a null kid or child shows the placeholder
// with the background switched off. Init(data) shows a catalogue child with no saved kid.
// A tap (OnClick, bound to the card's button) hands the saved kid to onClick; a card without a
// kid ignores it.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldTable.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/characters/Child.h"
#include "game/progress/ChildDto.h"

namespace roomhop {

class ChildSlotCommon : public engine::Component {
public:
    // One row of the rarity table: the first row of the child's rarity gives the card's sprites.
    struct RareType {
        Child::RarityType Rarity = Child::RarityType::Usual;
        std::shared_ptr<const engine::Sprite> Label;
        std::shared_ptr<const engine::Sprite> Back;

        static void DeclareFields(engine::FieldTable<RareType>& f);
    };
    using ClickAction = std::function<void(const std::shared_ptr<ChildDto>&)>;

    void Init(std::shared_ptr<const Child> data);
    void Init(std::shared_ptr<ChildDto> kid, std::shared_ptr<const Child> data, ClickAction onClick);
    // The button's operation.
    void OnClick();
    // Shows the same kid and child again.
    void Refresh();
    void SetSelect(bool flag);
    bool IsSelected() const;
    // Full opacity when able, a quarter when not.
    void SetUnAble(bool flag);

    // The saved kid on the card, or null.
    const std::shared_ptr<ChildDto>& Kid() const { return _kid; }
    const std::shared_ptr<const Child>& GetData() const { return _data; }

    static void DeclareFields(engine::FieldTable<ChildSlotCommon>& f);

protected:
    void OnCreate() override;

private:
    void ClearPicture();
    void ShowPicture(const Child& data);
    void ApplyRarity(const Child& data);
    void SetOpacity(float alpha);
    static void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown);
    void SetLabelShown(bool shown);

    engine::Ref<engine::Image> _background;
    engine::Ref<engine::Image> _label;
    engine::Ref<engine::SceneObject> _check;
    engine::Ref<engine::SceneObject> _unknown;
    engine::Ref<engine::Transform> _container;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    std::vector<RareType> _rareTypes;

    std::shared_ptr<ChildDto> _kid;
    ClickAction _onClick;
    std::shared_ptr<const Child> _data;
    bool _inited = false;  // an Init ran: the creation step must not hide the card again
};

}  // namespace roomhop

#pragma once
// The collection: every child of the game as a grid of cards in a scroll view, the ones the
// player has first (the newest at the very front), then the missing ones in catalogue order as
// placeholders. The title counts owned kids over all children.
//
// The list is long, so cards come in pages of 8: one on showing, one more each time the view
// reaches its bottom, at most one page per 0.1 s of game time. A view whose cards do not fill it
// counts as at its bottom, so pages keep coming until the view is full. Every showing rebuilds
// the list, so kids born since the last one appear at the front.
//
// The template binds its close button to OnClickClose and its page buttons to
// OnClickNextPage / OnClickPreviousPage, which scroll by one view's height (a page that reaches
// the bottom then loads the next cards as a drag would).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/FieldTable.h"
#include "engine/templates/Template.h"
#include "engine/ui/RectTransform.h"  // ScrollView.h needs it complete
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/characters/Child.h"
#include "game/ui/WindowBase.h"

namespace roomhop {

class WindowChildrenCollection : public WindowBase {
public:
    static constexpr std::string_view TypeName = "WindowChildrenCollection";
    // Cards added on showing and on each arrival at the bottom.
    static constexpr int PageSize = 8;
    // Game seconds after a page before the bottom can add the next one.
    static constexpr float PageCoolDown = 0.1f;

    // The counter's text: owned in one colour, the total in another.
    static std::string TitleText(size_t owned, size_t total);

    void OnShow(const WindowManager::WindowSettings& settings) override;
    // "ButtonClick", then the window hides itself.
    void OnClickClose();
    // One view's height down (towards the missing children) or up.
    void OnClickNextPage();
    void OnClickPreviousPage();

    // The display order of this showing.
    const std::vector<std::shared_ptr<Child>>& GetChildren() const { return _children; }
    // Index in GetChildren() of the next child to get a card.
    int32_t GetLastIndex() const { return _lastIndex; }

    static void DeclareFields(engine::FieldTable<WindowChildrenCollection>& f);

protected:
    void OnFrame() override;

private:
    // Adds up to `count` cards after the last one.
    void FillNext(int count);
    void ScrollBy(float views);

    engine::Ref<engine::ScrollView> _collectionScroll;
    std::shared_ptr<const engine::Template> _collectionItem;  // a ChildSlotCommon card
    engine::Ref<engine::Text> _titleOpened;
    int32_t _lastIndex = 0;
    std::vector<std::shared_ptr<Child>> _children;
    float _coolDown = 0;  // game time
};

}  // namespace roomhop

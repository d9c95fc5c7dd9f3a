/*
 * Fills a scroll view with cards a page at a time. OnShow builds the display order in _children,
 * empties the scroll content and adds the first page; OnFrame then calls FillNext when the view
 * stands at its bottom and the cool-down is over. _lastIndex marks where the next page starts, so
 * it has to be reset together with the cards. The page buttons only move the scroll position, and
 * loading follows from OnFrame.
 */
#include "game/characters/WindowChildrenCollection.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Instantiate.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/ChildSlotCommon.h"
#include "game/characters/Children.h"
#include "game/core/GameMaster.h"
#include "game/progress/Profile.h"
#include "game/services/AudioManager.h"
#include "game/util/Utils.h"

namespace roomhop {
namespace {

// A new card swells a little past its size and settles.
constexpr float CardStartScale = 0.9f;
constexpr float CardPeakScale = 1.1f;
constexpr float CardStepDuration = 0.2f;

// A view set to its very end measures a hair above 0 (float corners), which is still the bottom.
constexpr float BottomTolerance = 1e-4f;

// Null when the game master, its data or the catalogue is not there; OnShow then shows a total of
// 0 and lists nothing.
std::shared_ptr<Children> Catalogue() {
    GameMaster* master = GameMaster::Instance();
    DataBase* data = master ? master->GetData() : nullptr;
    return data ? data->LoadData<Children>() : nullptr;
}

void PlayClick() {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlayOneShot("ButtonClick");
}

}  // namespace

void WindowChildrenCollection::DeclareFields(engine::FieldTable<WindowChildrenCollection>& f) {
    f.Field("_collectionScroll", &WindowChildrenCollection::_collectionScroll)
        .Field("_collectionItem", &WindowChildrenCollection::_collectionItem)
        .Field("_titleOpened", &WindowChildrenCollection::_titleOpened)
        .Field("_lastIndex", &WindowChildrenCollection::_lastIndex)
        .Field("_coolDown", &WindowChildrenCollection::_coolDown);
}

// With 3 owned of 40 the player reads 3/40; the tags only colour the two numbers.
std::string WindowChildrenCollection::TitleText(size_t owned, size_t total) {
    return "<color=#6A6CA0>" + std::to_string(owned) + "</color>/<color=#9DA0CC>" + std::to_string(total) +
           "</color>";
}

void WindowChildrenCollection::OnShow(const WindowManager::WindowSettings& settings) {
    WindowBase::OnShow(settings);
    const std::shared_ptr<Children> catalogue = Catalogue();
    Profile* profile = GameMaster::GetGameProfile();
    const std::shared_ptr<KidList> kids = profile ? profile->GetKids() : nullptr;

    // A null entry of the saved list is no kid: it is neither counted nor listed.
    size_t owned = 0;
    // Counts saved entries, not distinct children, and stays 0 without a profile.
    if (kids)
        owned = static_cast<size_t>(
            std::count_if(kids->begin(), kids->end(), [](const auto& k) { return k != nullptr; }));
    const size_t total = catalogue ? catalogue->ChildrenList().size() : 0;
    if (_titleOpened) _titleOpened->SetText(TitleText(owned, total));

    // A copy, so the reordering below leaves the catalogue's own list untouched.
    _children = catalogue ? catalogue->ChildrenList() : std::vector<std::shared_ptr<Child>>{};
    // Each owned child goes to the front in saved order, so the newest ends up first.
    if (catalogue && kids) {
        for (const std::shared_ptr<ChildDto>& kid : *kids) {
            if (!kid) continue;
            const std::shared_ptr<Child> child = catalogue->GetChild(kid->Id.value_or(""));
            if (!child) continue;
            // Removed from its old place before it goes to the front, so a child gets one card
            // only. Saved kids A, B, C over a catalogue A, B, C, D, E give C, B, A, D, E.
            if (const auto it = std::find(_children.begin(), _children.end(), child); it != _children.end())
                _children.erase(it);
            _children.insert(_children.begin(), child);
        }
    }

    if (_collectionScroll) {
        if (engine::RectTransform* content = _collectionScroll->GetContent())
            Utils::ClearChildObjects(content->GetTransform());
    }
    // Back to 0 before FillNext, which would otherwise carry on from where the last showing
    // stopped.
    _lastIndex = 0;
    FillNext(PageSize);
    if (_collectionScroll) {
        // The new cards are laid out first, so the top is measured over them.
        if (engine::RectTransform* content = _collectionScroll->GetContent()) content->ApplyLayoutTree();
        // 1 is the top and 0 the bottom; a view left at 0 would make OnFrame load the next page at
        // once.
        _collectionScroll->SetVerticalNormalizedPosition(1);
    }
}

// Adds `count` cards or as many as are left: 20 children in pages of 8 come as 8, 8 and 4, after
// which calls return at once.
void WindowChildrenCollection::FillNext(int count) {
    if (_lastIndex >= static_cast<int32_t>(_children.size())) return;
    engine::RectTransform* content = _collectionScroll ? _collectionScroll->GetContent() : nullptr;
    if (!content || !_collectionItem) {
        engine::Log::Error("WindowChildrenCollection: no scroll content or card template");
        return;
    }
    Profile* profile = GameMaster::GetGameProfile();
    engine::TweenManager& tweens = GetEngine().GetTweens();
    int added = 0;
    int32_t index = _lastIndex;
    for (; added < count && index < static_cast<int32_t>(_children.size()); ++index, ++added) {
        const std::shared_ptr<Child>& child = _children[static_cast<size_t>(index)];
        std::shared_ptr<ChildDto> kid = profile && child ? profile->GetKid(child->Id()) : nullptr;
        engine::SceneObject& card = engine::Instantiate(*GetScene(), *_collectionItem,
                                                        engine::Placement::Under(content->GetSceneObject()));
        engine::Transform& t = card.GetTransform();
        t.SetLocalScale(glm::vec3(CardStartScale));
        // A new showing can clear the cards in mid-swell, so the second step checks this reference
        // first. The scale goes from 0.9 to 1.1 and back to 1 in 0.4 seconds.
        const engine::Ref<engine::Transform> target(t);
        tweens.Scale(t, CardPeakScale, CardStepDuration).OnComplete([target, &tweens] {
            if (target) tweens.Scale(*target, 1.0f, CardStepDuration);
        });
        if (auto* slot = card.GetComponent<ChildSlotCommon>())
            slot->Init(std::move(kid), child, nullptr);
        else
            engine::Log::Error("WindowChildrenCollection: the card template has no ChildSlotCommon");
    }
    _lastIndex = index;
}

void WindowChildrenCollection::OnFrame() {
    if (!_collectionScroll) return;
    const float now = static_cast<float>(GetEngine().GetTime().GameTime);
    // A page added at game time 5.0 blocks the next until 5.1, however long the view stays at the
    // bottom.
    if (now < _coolDown || _collectionScroll->GetVerticalNormalizedPosition() > BottomTolerance) return;
    FillNext(PageSize);
    _coolDown = now + PageCoolDown;
}

void WindowChildrenCollection::OnClickClose() {
    PlayClick();
    Close();
}

void WindowChildrenCollection::OnClickNextPage() {
    PlayClick();
    ScrollBy(1);
}

void WindowChildrenCollection::OnClickPreviousPage() {
    PlayClick();
    ScrollBy(-1);
}

// `views` is signed: a positive value moves down, which lowers the position because 1 is the top.
void WindowChildrenCollection::ScrollBy(float views) {
    if (!_collectionScroll) return;
    const engine::RectTransform* view = _collectionScroll->GetViewport();
    const engine::RectTransform* content = _collectionScroll->GetContent();
    if (!view || !content) return;
    const float hidden = content->GetRect().Height - view->GetRect().Height;
    // Content no taller than the view has nothing to scroll, and the division below needs a height
    // above 0.
    if (hidden <= 0) return;
    const float position = _collectionScroll->GetVerticalNormalizedPosition();
    // One view's height as a share of the hidden part. Content of 1000 in a view of 400 hides 600,
    // so a step is about 0.67: from the top the next page lands at 0.33, and the one after is
    // clamped to 0.
    const float step = view->GetRect().Height / hidden;
    _collectionScroll->SetVerticalNormalizedPosition(std::clamp(position - views * step, 0.0f, 1.0f));
}

}  // namespace roomhop

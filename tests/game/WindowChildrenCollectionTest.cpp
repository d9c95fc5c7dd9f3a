// The children collection over a small catalogue of its own (laid over the shipped one), on a
// 3:4 screen, where one page of cards is taller than the view: the view starts at its top and
// only reaching the bottom brings the next page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/characters/ChildSlotCommon.h"
#include "game/characters/Children.h"
#include "game/characters/WindowChildrenCollection.h"
#include "game/progress/Profile.h"
#include "tests/game/WindowTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;

namespace {

constexpr float Dt = 1.0f / 60;
constexpr const char* Panel = "Canvas/Panel/";

class WindowChildrenCollectionTest : public ::testing::Test, public WindowFixture {
protected:
    WindowChildrenCollectionTest() {
        engine->GetScreen().Width = 720;
        engine->GetScreen().Height = 960;
    }

    // A catalogue of `count` usual children "K01", "K02", ... in that order, read in place of
    // the shipped one.
    void UseCatalogue(int count) {
        std::string list;
        for (int i = 1; i <= count; ++i) {
            const std::string id = Id(i);
            WriteFile(overlay.Path() / "Data/Children" / (id + ".json"), R"({"_rarity": 0})");
            list += std::string(list.empty() ? "" : ", ") + R"({"asset": "Data/Children/)" + id + R"("})";
        }
        WriteFile(overlay.Path() / "Data/Children.json", R"({"_childrenList": [)" + list + "]}");
        master->GetData()->UnLoadData<Children>();
        ASSERT_EQ(master->GetData()->LoadData<Children>()->ChildrenList().size(), static_cast<size_t>(count));
    }
    static std::string Id(int i) { return (i < 10 ? "K0" : "K") + std::to_string(i); }

    WindowChildrenCollection* Open() {
        window = windows->Show<WindowChildrenCollection>();
        if (window) engine->Frame(Dt);  // laid out as drawn; cards of an earlier showing go
        return window;
    }
    engine::ScrollView& Scroll() const {
        return *window->GetSceneObject()
                    .FindChild(std::string(Panel) + "Scroll")
                    ->GetComponent<engine::ScrollView>();
    }
    std::vector<ChildSlotCommon*> Cards() const {
        std::vector<ChildSlotCommon*> out;
        for (const auto& card : Scroll().GetContent()->GetSceneObject().GetChildren())
            if (!card->IsDestroyPending()) out.push_back(card->GetComponent<ChildSlotCommon>());
        return out;
    }
    std::vector<std::string> CardIds() const {
        std::vector<std::string> out;
        for (const ChildSlotCommon* card : Cards())
            out.push_back(card->GetData() ? card->GetData()->Id() : "<null>");
        return out;
    }
    std::string Title() const {
        return window->GetSceneObject()
            .FindChild(std::string(Panel) + "Title")
            ->GetComponent<engine::Text>()
            ->GetText();
    }
    void Run(float seconds) {
        for (float t = 0; t + Dt / 2 < seconds; t += Dt)
            engine->Frame(Dt);
    }
    // The player drags the list to its end; the frame after sees it there.
    void ReachBottom() {
        Scroll().SetVerticalNormalizedPosition(0);
        engine->Frame(Dt);
    }

    WindowChildrenCollection* window = nullptr;
};

TEST_F(WindowChildrenCollectionTest, OwnedChildrenComeFirstNewestInFrontThenTheCatalogueOrder) {
    UseCatalogue(9);
    for (const char* id : {"K03", "K07", "Gone", "K01"})
        GetProfile().SaveKid(id);
    ASSERT_NE(Open(), nullptr);

    // The kid no longer in the catalogue counts in the title but has no card.
    EXPECT_EQ(Title(), "<color=#6A6CA0>4</color>/<color=#9DA0CC>9</color>");
    EXPECT_TRUE(log.Contains("not exist child Gone"));
    const std::vector<std::string> order{"K01", "K07", "K03", "K02", "K04", "K05", "K06", "K08", "K09"};
    EXPECT_EQ(window->GetChildren().size(), order.size());
    EXPECT_EQ(CardIds(), std::vector<std::string>(order.begin(), order.begin() + 8));

    // Owned cards carry their saved kid; the others show the placeholder without a background.
    const std::vector<ChildSlotCommon*> cards = Cards();
    for (size_t i = 0; i < cards.size(); ++i) {
        SCOPED_TRACE(order[i]);
        const bool owned = i < 3;
        ASSERT_EQ(cards[i]->Kid() != nullptr, owned);
        if (owned) {
            EXPECT_EQ(cards[i]->Kid()->Id, order[i]);
        }
        EXPECT_EQ(cards[i]->GetSceneObject().FindChild("Unknown")->IsActiveSelf(), !owned);
        EXPECT_EQ(
            cards[i]->GetSceneObject().FindChild("Background")->GetComponent<engine::Image>()->IsEnabled(),
            owned);
    }
    EXPECT_NEAR(Scroll().GetVerticalNormalizedPosition(), 1, 1e-4);
}

TEST_F(WindowChildrenCollectionTest, EachArrivalAtTheBottomAddsOnePageUntilAllHaveCards) {
    struct Case {
        int children;
        std::vector<size_t> cards;  // after opening, then after each arrival at the bottom
    };
    const Case cases[] = {{20, {8, 16, 20, 20}}, {9, {8, 9, 9}}, {8, {8, 8}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children);
        UseCatalogue(c.children);
        ASSERT_NE(Open(), nullptr);
        for (size_t step = 0; step < c.cards.size(); ++step) {
            if (step > 0) {
                Run(WindowChildrenCollection::PageCoolDown);
                ReachBottom();
            }
            EXPECT_EQ(Cards().size(), c.cards[step]) << "step " << step;
        }
        EXPECT_EQ(window->GetLastIndex(), c.children);
        // No page comes without the bottom: the list just grew below the view.
        Run(0.5f);
        EXPECT_EQ(Cards().size(), c.cards.back());
        window->OnClickClose();
    }
}

TEST_F(WindowChildrenCollectionTest, TheBottomTwiceWithinTheCoolDownAddsOnlyOnePage) {
    UseCatalogue(20);
    ASSERT_NE(Open(), nullptr);
    Run(0.2f);
    ReachBottom();
    ASSERT_EQ(Cards().size(), 16u);
    ReachBottom();  // a frame later: still cooling down
    EXPECT_EQ(Cards().size(), 16u);
    Run(WindowChildrenCollection::PageCoolDown);
    ReachBottom();
    EXPECT_EQ(Cards().size(), 20u);
}

TEST_F(WindowChildrenCollectionTest, CloseClicksAndHidesAndTheNextShowingPutsTheNewKidFirst) {
    UseCatalogue(12);
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Title(), "<color=#6A6CA0>0</color>/<color=#9DA0CC>12</color>");
    EXPECT_EQ(CardIds().front(), "K01");

    Tap(window->GetSceneObject(), std::string(Panel) + "Close Button");
    EXPECT_EQ(CountPlayed("ButtonClick"), 1u);
    EXPECT_EQ(CountPlayed("close"), 1u);
    EXPECT_FALSE(window->GetSceneObject().IsActiveSelf());
    EXPECT_FALSE(windows->IsOpen<WindowChildrenCollection>());

    GetProfile().SaveKid("K05");
    GetProfile().SaveKid("K11");
    WindowChildrenCollection* again = Open();
    EXPECT_EQ(again, window);
    EXPECT_EQ(Title(), "<color=#6A6CA0>2</color>/<color=#9DA0CC>12</color>");
    // One page of fresh cards, the old ones gone, scrolled back to the top.
    EXPECT_EQ(CardIds(), (std::vector<std::string>{"K11", "K05", "K01", "K02", "K03", "K04", "K06", "K07"}));
    EXPECT_NEAR(Scroll().GetVerticalNormalizedPosition(), 1, 1e-4);
}

TEST_F(WindowChildrenCollectionTest, ThePageButtonsScrollByAViewAndTheBottomLoadsTheNextPage) {
    UseCatalogue(20);
    ASSERT_NE(Open(), nullptr);
    Run(0.2f);
    Tap(window->GetSceneObject(), std::string(Panel) + "Next Button");
    const float down = Scroll().GetVerticalNormalizedPosition();
    EXPECT_LT(down, 1);
    EXPECT_GT(down, 0);  // a page of cards is taller than the view here, but not twice as tall
    Tap(window->GetSceneObject(), std::string(Panel) + "Previous Button");
    EXPECT_NEAR(Scroll().GetVerticalNormalizedPosition(), 1, 1e-4);

    size_t taps = 2;
    for (; taps < 6 && Cards().size() < 16; ++taps)
        Tap(window->GetSceneObject(), std::string(Panel) + "Next Button");
    EXPECT_EQ(Cards().size(), 16u);
    EXPECT_EQ(CountPlayed("ButtonClick"), taps);
}

}  // namespace

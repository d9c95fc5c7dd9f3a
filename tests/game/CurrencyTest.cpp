/*
 * Checks the coin count and the panel that shows it, on a real engine with a temporary save
 * folder. The tests step frames by hand, so that file contents and label text can be compared at a
 * known frame. Gold is held in two places, the profile and the Currency component's own copy; both
 * write the same Gold file, and the tests pin which number ends up there after each change. The
 * panel tests reuse the fixture, change gold through the profile alone and read the result from
 * the label below the coin view.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "engine/ui/Text.h"
#include "game/core/GameComponents.h"
#include "game/core/GameMaster.h"
#include "game/progress/Currency.h"
#include "game/progress/CurrencyPanel.h"
#include "game/progress/Profile.h"
#include "tests/game/ProfileTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;
using Var = ProfileVariableType;

namespace {

// Members are destroyed in reverse order, so the engine goes before the folder objects it was
// given paths from.
class CurrencyTest : public ::testing::Test {
protected:
    CurrencyTest() {
        engine::EngineSettings settings;
        settings.DataFolder = folder.Path();
        // The second root starts empty; a test that wants a Currency template writes it there.
        settings.AssetRoots = {ROOMHOP_ASSETS_DIR, assets.Path()};
        engine = std::make_unique<engine::Engine>(settings);
        // Has to come before a template names a game component type, as the JSON in the tests
        // below does.
        RegisterGameComponents(engine->GetRegistry());
        profile = GameMaster::GetGameProfile();  // the gold lives in the game master's profile
    }

    // Steps of a sixtieth of a second, so 18 frames make 0.3 s of game time at normal time scale.
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            engine->Frame(1.0f / 60);
    }
    std::string GoldFile() const { return ReadFile(folder.Saves() / "Gold"); }

    TempDataFolder folder;
    TempDataFolder assets;
    std::unique_ptr<engine::Engine> engine;
    Profile* profile = nullptr;
};

// From 100000 the number is divided by 1000 and the rest dropped, so 100999 gives 100k and not
// 101k. There is no larger unit: a million is 1000k. Negative and smaller numbers are shown whole.
TEST(CurrencyPanelFormat, AbbreviatesFromAHundredThousand) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "0"},         {-5, "-5"},         {99999, "99999"},     {100000, "100k"},
        {100999, "100k"}, {1000000, "1000k"}, {16777217, "16777k"}, {2147483647, "2147483k"}};
    for (const auto& [gold, text] : cases)
        EXPECT_EQ(CurrencyPanel::FormatCoins(gold), text) << gold;
}

TEST_F(CurrencyTest, KeepsItsOwnCopyAndWritesItBack) {
    // In place before the first read of the gold, because the profile reads a variable's file once
    // and then answers from memory.
    WriteFile(folder.Saves() / "Gold", "40");
    Currency* currency = Currency::Instance();
    ASSERT_NE(currency, nullptr);
    EXPECT_EQ(currency->GetSceneObject().GetName(), "Currency") << "no template: a new object";
    EXPECT_EQ(Currency::Instance(), currency);
    EXPECT_EQ(currency->GetCoins(), 40);
    Frames(1);
    EXPECT_EQ(GoldFile(), "40") << "written back when first active";

    // The flag decides whether the coins also count as found: the file gets 40 + 10 + 5 = 55, the
    // found count only the 10.
    currency->AddCoins(10, true);
    currency->AddCoins(5, false);
    EXPECT_EQ(currency->FoundCoins(), 10);
    EXPECT_EQ(GoldFile(), "55");
    // Spending more than there is stops at zero: 55 - 100 gives 0, not -45.
    currency->SpendCoins(100);
    EXPECT_EQ(currency->GetCoins(), 0);
    EXPECT_EQ(GoldFile(), "0");
    // A change made through the profile is not seen, and is overwritten by the next change.
    profile->AddGold(150);
    EXPECT_EQ(GoldFile(), "150");
    // Counted from the component's own 0 and not from the profile's 150, hence -3 and not 147.
    currency->AddCoins(-3, false);
    EXPECT_EQ(currency->GetCoins(), -3) << "no lower bound when adding";
    EXPECT_EQ(GoldFile(), "-3");
    currency->ResetFoundedCurrency();
    EXPECT_EQ(currency->FoundCoins(), 0);
    EXPECT_EQ(currency->FoundArrows(), 0);
}

// Creating the component writes nothing; the file appears with the first frame, holding the 0 that
// stands for a missing file.
TEST_F(CurrencyTest, AFreshInstallGetsItsGoldFileOnTheFirstFrame) {
    Currency::Instance();
    EXPECT_FALSE(fs::exists(folder.Saves() / "Gold"));
    Frames(1);
    EXPECT_EQ(GoldFile(), "0");
}

TEST_F(CurrencyTest, InstanceFindsTheSceneOneOrCopiesTheTemplate) {
    WriteFile(assets.Path() / "Currency.json", R"({"name":"Wallet","components":[{"type":"Currency"}]})");
    Currency* fromTemplate = Currency::Instance();
    ASSERT_NE(fromTemplate, nullptr);
    // The object takes the name inside the JSON, which shows that it was built from the template.
    EXPECT_EQ(fromTemplate->GetSceneObject().GetName(), "Wallet");
    // Removed at once, so that the next Instance() cannot find this one and has to pick the placed
    // component.
    engine->GetScene().DestroyImmediate(fromTemplate->GetSceneObject());
    auto& placed = engine->GetScene().CreateObject("Placed").AddComponent<Currency>();
    EXPECT_EQ(Currency::Instance(), &placed) << "an active one in the scene comes first";
}

// A coin counter as a designer builds it: the panel on a display, the coin view a child with a
// text below it.
class CurrencyPanelTest : public CurrencyTest {
protected:
    // The views are given as child names, so the panel works only with children called Coins and
    // Arrows.
    engine::SceneObject& MakePanel(bool pulse) {
        const nlohmann::ordered_json json = {
            {"name", "Display"},
            {"components",
             {{{"type", "CurrencyPanel"},
               {"_showReceivingCurrency", pulse},
               {"_coinsView", {{"ref", "Coins"}}},
               {"_arrowsView", {{"ref", "Arrows"}}}}}},
            {"children",
             {{{"name", "Coins"}, {"children", {{{"name", "Label"}, {"components", {{{"type", "Text"}}}}}}}},
              {{"name", "Arrows"},
               {"children", {{{"name", "Label"}, {"components", {{{"type", "Text"}}}}}}}}}}};
        prototype = engine::Template::FromJson(json, "test panel", "Display", engine->GetResources());
        return engine::Instantiate(engine->GetScene(), *prototype);
    }
    engine::Text& CoinText(engine::SceneObject& panel) {
        return *panel.GetTransform().Find("Coins")->GetSceneObject().GetComponentInChildren<engine::Text>();
    }
    engine::Transform& Coins(engine::SceneObject& panel) { return *panel.GetTransform().Find("Coins"); }

    std::shared_ptr<engine::Template> prototype;
};

TEST_F(CurrencyPanelTest, ShowsTheProfilesGoldWithinAPollAndPulsesOnChange) {
    // One below the limit for the short form, so the single coin added later changes the label
    // from 99999 to 100k.
    profile->AddGold(99999);
    engine::SceneObject& panel = MakePanel(true);
    Frames(1);
    EXPECT_EQ(CoinText(panel).GetText(), "99999");
    profile->AddGold(1);
    float largest = 1;
    // Stays -1 until the new text is first seen, then holds the number of frames it took.
    int framesToShow = -1;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        largest = std::max(largest, Coins(panel).GetLocalScale().x);
        if (framesToShow < 0 && CoinText(panel).GetText() == "100k") framesToShow = i + 1;
    }
    EXPECT_GT(framesToShow, 0);
    // 0.3 s is 18 frames; one more is allowed for the frame in which the poll falls due.
    EXPECT_LE(framesToShow, 19) << "at most 0.3 s at 60 frames a second";
    EXPECT_NEAR(largest, 1.1f, 0.01f);
    EXPECT_EQ(Coins(panel).GetLocalScale(), glm::vec3(1)) << "back to rest";
    EXPECT_EQ(panel.GetTransform()
                  .Find("Arrows")
                  ->GetSceneObject()
                  .GetComponentInChildren<engine::Text>()
                  ->GetText(),
              "");
}

TEST_F(CurrencyPanelTest, RepeatedChangesNeverGrowTheRestingScale) {
    engine::SceneObject& panel = MakePanel(true);
    Frames(1);
    for (int i = 0; i < 40; ++i) {
        profile->AddGold(1);
        // 18 frames are one poll of 0.3 s. If a pulse took a still enlarged scale as its resting
        // scale, forty changes in a row would add up and the last check would fail.
        Frames(18);  // a change at every poll
    }
    Frames(60);
    EXPECT_EQ(CoinText(panel).GetText(), "40");
    EXPECT_EQ(Coins(panel).GetLocalScale(), glm::vec3(1));
}

TEST_F(CurrencyPanelTest, WithoutThePulseOrWhilePausedOrDisabled) {
    engine::SceneObject& panel = MakePanel(false);
    Frames(1);
    profile->AddGold(150);
    // The scale is checked after each frame, so that a short pulse cannot slip by; 30 frames
    // outlast a poll.
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        EXPECT_EQ(Coins(panel).GetLocalScale(), glm::vec3(1));
    }
    EXPECT_EQ(CoinText(panel).GetText(), "150");

    // Frames go on but game time stands still, so 60 of them bring no poll.
    engine->SetTimeScale(0);
    profile->AddGold(1);
    Frames(60);
    EXPECT_EQ(CoinText(panel).GetText(), "150") << "polled in game time";
    engine->SetTimeScale(1);
    Frames(20);
    EXPECT_EQ(CoinText(panel).GetText(), "151");

    CurrencyPanel* component = panel.GetComponent<CurrencyPanel>();
    component->SetEnabled(false);
    profile->AddGold(1);
    Frames(60);
    EXPECT_EQ(CoinText(panel).GetText(), "151") << "the task ended with the panel";
    // No frame runs between enabling and the check, so the text has to be written inside
    // SetEnabled.
    component->SetEnabled(true);
    EXPECT_EQ(CoinText(panel).GetText(), "152") << "a new task writes at once";
}

}  // namespace

// The encounters, played in a level: fights won and lost, love accepted and rejected, every item
// operation and a skin, and the boss finale on both of its paths. Times are measured from what
// the player sees happen (a label hidden, a scream), so they hold whatever the models' clips.
#include <gtest/gtest.h>

#include "engine/render/TextLabel.h"
#include "game/characters/Child.h"
#include "game/characters/WindowNewKid.h"
#include "game/tower/TowerChunkItem.h"
#include "game/ui/WindowLevelFailed.h"
#include "tests/game/PlayerControllerTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;
using namespace roomhop::testing::level;

namespace {

const std::vector<std::string> Empty;

class PlayerControllerEncountersTest : public HeroFixture {
protected:
    // The hero in tower 0, the case's units in tower 1's room, and a partner in tower 2 that
    // keeps a couples level going.
    void StartWith(const std::vector<std::string>& units, int heroLevel = 10, const std::string& extra = "") {
        Options o;
        o.HeroLevel = heroLevel;
        o.Extra = extra;
        Start(Case({Tower(0, 0, {Empty}), Tower(1, 4, {units}), Tower(2, 8, {{Ai("Keeper", "Female", 1)}})},
                   o));
    }
    bool LabelShown(const TowerChunkUnit& unit) const {
        const engine::TextLabel* title = unit.Title();
        return title && title->IsEnabled();
    }
    double After(double since) const { return Now() - since; }
};

TEST_F(PlayerControllerEncountersTest, FightWonGainsTheLosersPowerAndTheLoserLeavesASecondLater) {
    StartWith({Ai("Loser", "Male", 9)});
    const engine::Ref<TowerChunkCharacter> loser = UnitIn<TowerChunkCharacter>(1, 0);
    Drop(Room(1, 0));
    Until([&] { return !LabelShown(*loser); });
    const double blow = Now();
    EXPECT_EQ(Hero().Level, 19);
    const engine::SceneObject* hit = Find("HitEffect");
    ASSERT_NE(hit, nullptr);
    EXPECT_NEAR(hit->GetTransform().GetPosition().y - loser->GetTransform().GetPosition().y, 1.0f, 1e-3f);
    // The loser flies off to the right.
    Seconds(0.3f);
    EXPECT_GT(loser->GetTransform().GetPosition().x, Room(1, 0)->GetTransform().GetPosition().x);

    Until([&] { return !loser; });
    EXPECT_NEAR(After(blow), 1.0, 2.0 / 60);
    EXPECT_EQ(Room(1, 0)->Units.size(), 1u);
    Until([&] { return CanDrag(); });
    EXPECT_FALSE(controller->IsDead());
    EXPECT_LT(EventTime("start_end"), 0);  // the partner in tower 2 is still there
    Seconds(2.1f);
    EXPECT_EQ(Find("HitEffect"), nullptr);
}

TEST_F(PlayerControllerEncountersTest, EqualPowerLosesAndTheLevelIsLostTwoSecondsAfterTheBlow) {
    StartWith({Ai("Winner", "Male", 10)});
    Drop(Room(1, 0));
    Until([&] { return CountPlayed("hero_scream") == 1; });
    const double blow = Now();
    EXPECT_FALSE(controller->IsDead());
    Until([&] { return controller->IsDead(); });
    EXPECT_NEAR(After(blow), 2.0, 2.0 / 60);
    EXPECT_NEAR(EventTime("start_end", "Loose"), Now(), 1e-6);
    EXPECT_EQ(Hero().Level, 10);
    EXPECT_NE(WindowManager::Instance()->Get<WindowLevelFailed>(), nullptr);
    // The dead hero stays busy: no further drop is taken.
    Seconds(1);
    EXPECT_TRUE(controller->IsBusy());
    EXPECT_EQ(CountPlayed("hero_scream"), 1u);
}

TEST_F(PlayerControllerEncountersTest, AcceptedLoveMakesTheCouplesChildAndRecordsIt) {
    Options o;
    Start(Case({Tower(0, 0, {Empty}), Tower(1, 4, {{Ai("Partner", "Female", 3)}})}, o));
    const engine::Ref<TowerChunkCharacter> partner = UnitIn<TowerChunkCharacter>(1, 0);
    Drop(Room(1, 0));
    Until([&] { return !LabelShown(*partner); });
    const double start = Now();
    EXPECT_EQ(CountPlayed("Sex"), 0u);

    Seconds(1.05f);
    // The pair sits in the love effect's two seats.
    engine::SceneObject* effect = Find("SexEffect");
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(CountPlayed("Sex"), 1u);
    EXPECT_EQ(Hero().GetTransform().GetParent(), effect->GetTransform().GetChild(0)->GetChild(0));
    EXPECT_EQ(partner->GetTransform().GetParent(), effect->GetTransform().GetChild(0)->GetChild(1));
    EXPECT_EQ(Hero().Level, 13);

    Until([&] { return WindowManager::Instance()->Get<WindowNewKid>() != nullptr; });
    EXPECT_NEAR(Now() - start, 2.0, 2.0 / 60);
    ASSERT_NE(GetProfile().GetKid("Eur"), nullptr);
    ASSERT_NE(LevelMaster::LastChild(), nullptr);
    EXPECT_EQ(LevelMaster::LastChild()->Id(), "Eur");
    ASSERT_NE(LevelMaster::LastMain(), nullptr);
    EXPECT_EQ(LevelMaster::LastMain()->Id, "EurMale");
    ASSERT_NE(LevelMaster::LastPartner(), nullptr);
    EXPECT_EQ(LevelMaster::LastPartner()->Id, "EurFemale");

    Until([&] { return !partner; });
    const double removed = Now();
    EXPECT_NEAR(removed - start, 3.0, 2.0 / 60);
    // Back in its room, out of the effect, before the effect goes.
    EXPECT_EQ(Hero().GetTransform().GetParent(), Room(1, 0)->Place());
    // No one of another sex is left: the level is won once the love is over.
    Until([&] { return EventTime("start_end", "Win") >= 0; });
    EXPECT_NEAR(EventTime("start_end", "Win") - removed, 2.0, 2.0 / 60);
    EXPECT_TRUE(controller->IsBusy());
}

TEST_F(PlayerControllerEncountersTest, RejectedLoveKillsTheHero) {
    StartWith({Ai("Proud", "Female", 10)});
    Drop(Room(1, 0));
    Until([&] { return CountPlayed("hero_scream") == 1; });
    const double blow = Now();
    Until([&] { return controller->IsDead(); });
    EXPECT_NEAR(After(blow), 2.0, 2.0 / 60);
    EXPECT_EQ(Hero().Level, 10);
    EXPECT_EQ(CountPlayed("Sex"), 0u);
    EXPECT_TRUE(GetProfile().GetKids()->empty());
    EXPECT_GE(EventTime("start_end", "Loose"), 0);
}

TEST_F(PlayerControllerEncountersTest, ItemsChangeThePowerByTheirOperation) {
    struct Row {
        const char* Operation;
        int ItemLevel, HeroLevel, Expected;
        bool Dies, Wears;
    };
    const Row rows[] = {
        {"Multiply", 2, 7, 14, false, true}, {"Minus", 5, 5, 0, true, false},
        {"Minus", 3, 10, 7, false, false},   {"Plus", -1, 10, 9, false, true},
        {"Plus", -3, 2, -1, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.Operation) + " " + std::to_string(r.ItemLevel) + " on " +
                     std::to_string(r.HeroLevel));
        WriteFile(overlay.Path() / "Game/Audio/take_Thing.sfx.json", R"({"duration": 0.1})");
        StartWith({Item("Thing", r.Operation, r.ItemLevel)}, r.HeroLevel);
        const engine::Ref<TowerChunkItem> item = UnitIn<TowerChunkItem>(1, 0);
        Drop(Room(1, 0));
        Until([&] { return CountPlayed("take_Thing") == 1; });
        EXPECT_EQ(Hero().Level, r.Expected);
        if (r.Dies) {
            Until([&] { return controller->IsDead(); });
            ASSERT_TRUE(item);
            EXPECT_FALSE(item->Root()->IsActiveSelf());
            EXPECT_EQ(Room(1, 0)->Units.size(), 2u);
            EXPECT_GE(EventTime("start_end", "Loose"), 0);
            continue;
        }
        Frames(1);
        EXPECT_FALSE(item);
        EXPECT_EQ(Hero().HasEquip(), r.Wears);
        EXPECT_EQ(Find("GetItemEffect") != nullptr, r.Wears);
        Seconds(0.75f);
        EXPECT_EQ(Find("GetItemEffect"), nullptr);
        Until([&] { return CanDrag(); });
        EXPECT_FALSE(controller->IsDead());
    }
}

TEST_F(PlayerControllerEncountersTest, ASkinIsSavedAsTheHerosSkinAndAppliesItsOperation) {
    StartWith({Item("Crown", "Plus", 2, "TowerChunkSkin", R"(, "_id": "Crown")")});
    Drop(Room(1, 0));
    Until([&] { return CanDrag(); });
    EXPECT_EQ(Hero().Level, 12);
    EXPECT_EQ(GetProgress().CharacterSkinId(), std::optional<std::string>("Crown"));
    EXPECT_EQ(Room(1, 0)->Units.size(), 1u);
}

// The finale starts when the last partner is loved. A hero with an animation named like the boss
// object plays it outside the love effect; any other hero and the boss sit in the effect. Either
// way the level is won 6.9 s after the finale starts, the label hidden one second in.
TEST_F(PlayerControllerEncountersTest, BossFinaleWinsAfterSixPointNineSecondsOnBothPaths) {
    struct Row {
        const char* BossName;
        bool OwnAnimation;
    };
    for (const Row& r : {Row{"Ghost", false}, Row{"Dragon", true}}) {
        SCOPED_TRACE(r.BossName);
        const std::string boss =
            R"({"name": ")" + std::string(r.BossName) +
            R"(", "position": [14, 1, 0], "components": [{"type": "Boss", "_type": "Eur", )" +
            R"("_sex": "Female"}, {"type": "SortingGroup"}]})";
        Options o;
        o.Extra = boss;
        Start(Case({Tower(0, 0, {Empty}), Tower(1, 4, {{Ai("Partner", "Female", 3)}})}, o));
        ASSERT_EQ(Hero().HasAnimation(r.BossName), r.OwnAnimation);
        Drop(Room(1, 0));
        Until([&] { return !Hero().Label()->IsActiveSelf(); });
        const double start = Now() - 1;
        engine::SceneObject* bossObject = Find(r.BossName);
        ASSERT_NE(bossObject, nullptr);

        Seconds(3.1f);  // the effect is up
        engine::SceneObject* effect = nullptr;
        engine->GetScene().ForEachObject([&](engine::SceneObject& o) {
            if (o.GetName() == "SexEffect" && o.GetTransform().GetLocalScale().x > 3.9f) effect = &o;
        });
        ASSERT_NE(effect, nullptr);
        const engine::Transform* seat = effect->GetTransform().GetChild(0)->GetChild(1);
        EXPECT_EQ(bossObject->GetTransform().GetParent() == seat, !r.OwnAnimation);
        EXPECT_NEAR(Hero().GetTransform().GetLossyScale().x, 3.5f, 1e-3f);

        while (Now() - start < 6.8 - 1e-6)
            Frames(1);
        EXPECT_LT(EventTime("start_end", "Win"), 0) << "won before 6.9 s";
        Until([&] { return EventTime("start_end", "Win") >= 0; });
        EXPECT_NEAR(EventTime("start_end", "Win") - start, 6.9, 2.0 / 60);
        EXPECT_EQ(GetProfile().GetKids()->size(), 1u);
    }
}

}  // namespace

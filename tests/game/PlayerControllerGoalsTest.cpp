// The level goals, asked after each encounter: the hero meets a guard in tower 1 (loves her in a
// couples level, beats him otherwise), and what is left elsewhere decides whether the level is won.
#include <gtest/gtest.h>

#include "tests/game/PlayerControllerTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;
using namespace roomhop::testing::level;

namespace {

const std::vector<std::string> Empty;

class PlayerControllerGoalsTest : public HeroFixture {};

TEST_F(PlayerControllerGoalsTest, WhatIsLeftDecidesTheGoal) {
    struct Row {
        const char* Name;
        const char* Goal;
        const char* GuardSex;
        std::vector<std::string> Tower0;  // beside the hero's start room
        std::vector<std::string> Tower2;
        bool Won;
    };
    const Row rows[] = {
        {"couples: only the own sex and items left",
         "MakeAllCouples",
         "Female",
         {},
         {Ai("Brother", "Male", 50), Item("Sword", "Plus", 1)},
         true},
        {"couples: a hermaphrodite left",
         "MakeAllCouples",
         "Female",
         {},
         {Ai("Both", "Hermaphrodite", 1)},
         false},
        {"all towers: only items left", "CleanAllTowers", "Male", {}, {Item("Sword", "Plus", 1)}, true},
        {"all towers: a partner left", "CleanAllTowers", "Male", {}, {Ai("Lady", "Female", 1)}, false},
        {"last tower: a character left in the first tower",
         "CleanLastTower",
         "Male",
         {Ai("Lady", "Female", 1)},
         {},
         false},
        {"last tower: only items left", "CleanLastTower", "Male", {Item("Sword", "Plus", 1)}, {}, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.Name);
        Options o;
        o.Goal = r.Goal;
        Start(Case({Tower(0, 0, {Empty, r.Tower0}), Tower(1, 4, {{Ai("Guard", r.GuardSex, 1)}}),
                    Tower(2, 8, {r.Tower2})},
                   o));
        Drop(Room(1, 0));
        Until([&] { return Hero().Level == 11; });
        // The encounter ends with the win, or with the hero free again.
        Until([&] { return EventTime("start_end", "Win") >= 0 || CanDrag(); });
        EXPECT_EQ(EventTime("start_end", "Win") >= 0, r.Won);
        EXPECT_EQ(controller->IsBusy(), r.Won);
    }
}

// A level whose goal holds from the start is won by the first consume, during the intro.
TEST_F(PlayerControllerGoalsTest, AGoalMetAtTheStartWinsAtTheFirstConsume) {
    Start(Case({Tower(0, 0, {Empty}), Tower(1, 4, {{Ai("Brother", "Male", 50)}})}), "EurMale", false);
    Frames(2);
    EXPECT_GE(EventTime("start_end", "Win"), 0);
    EXPECT_TRUE(controller->IsIntro());
    EXPECT_TRUE(controller->IsBusy());
}

// The hermaphrodite is loved, not fought: the sexes differ.
TEST_F(PlayerControllerGoalsTest, AHermaphroditeIsLovedByAMaleHero) {
    Start(Case({Tower(0, 0, {Empty}), Tower(1, 4, {{Ai("Both", "Hermaphrodite", 2)}})}));
    Drop(Room(1, 0));
    Until([&] { return EventTime("start_end", "Win") >= 0; });
    EXPECT_EQ(Hero().Level, 12);
    EXPECT_EQ(CountPlayed("Sex"), 1u);
    EXPECT_FALSE(controller->IsDead());
}

}  // namespace

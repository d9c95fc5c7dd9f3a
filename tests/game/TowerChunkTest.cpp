// Rooms: how they take units in and out and lay them out under their anchor.
#include <gtest/gtest.h>

#include "tests/game/TowerTestSupport.h"

namespace roomhop::testing {
namespace {

class TowerChunkTest : public ::testing::Test, public TowerFixture {};

// Turns the room's references into plain pointers, so that content and order can be compared with
// an expected list in one go.
std::vector<TowerChunkUnit*> UnitsOf(const TowerChunk& room) {
    std::vector<TowerChunkUnit*> out;
    for (const auto& u : room.Units)
        out.push_back(u.Get());
    return out;
}

TEST_F(TowerChunkTest, ALoneItemSitsAtTheAnchorHighlightedAndUntouched) {
    TowerChunk* room = Room({3, 4, 0});
    TowerChunkUnit* item = Unit("Test/Item");
    ASSERT_TRUE(room->Enter(item, false));
    // No frames have run since the unit entered, so a lone unit is placed at once, without a move.
    EXPECT_EQ(Local(item), glm::vec3(0));
    EXPECT_TRUE(item->Highlight()->IsActiveSelf());
    EXPECT_EQ(item->GetTransform().GetEulerAngles(), glm::vec3(0));
    // A lone item gets neither the order 8 nor the name "8" that a lone character gets in the next
    // test.
    EXPECT_EQ(OrderOf(item), 3);
    EXPECT_NE(item->GetSceneObject().GetName(), "8");
}

TEST_F(TowerChunkTest, ALoneCharacterIsPlacedAtOnceFacingLeftAsOrderEight) {
    TowerChunk* room = Room({3, 4, 0});
    TowerChunkUnit* unit = Unit();
    ASSERT_TRUE(room->Enter(unit, false));
    // 0.25 is the start place, where the first unit of a longer row stands as well.
    EXPECT_EQ(Local(unit), glm::vec3(0.25f, 0, 0));
    EXPECT_NEAR(unit->GetTransform().GetEulerAngles().y, 180, 1e-3);
    // The label turns back to face the camera.
    EXPECT_NEAR(unit->Label()->GetTransform().GetEulerAngles().y, 0, 1e-3);
    EXPECT_EQ(OrderOf(unit), 8);
    EXPECT_EQ(unit->GetSceneObject().GetName(), "8");
    EXPECT_FALSE(unit->Highlight()->IsActiveSelf());
}

TEST_F(TowerChunkTest, ThreeUnitsMoveOverAFifthOfASecondFirstDrawnOnTop) {
    TowerChunk* room = Room();
    // The item in the middle shows that in company an item is turned, ordered and named like the
    // characters.
    std::vector<TowerChunkUnit*> units{Unit(), Unit("Test/Item"), Unit()};
    for (TowerChunkUnit* u : units)
        ASSERT_TRUE(room->Enter(u, false));
    EXPECT_EQ(Local(units[2]), glm::vec3(0));  // entered at the anchor, the move not begun
    Frames(7);                                 // 0.1 s of the move
    // Wide bounds: the unit must have left the anchor and not yet reached its place at 1.25,
    // whatever the shape of the move.
    EXPECT_GT(Local(units[2]).x, 0.1f);
    EXPECT_LT(Local(units[2]).x, 1.2f);
    // 19 frames in all, about 0.32 s, so the 0.2 s move is over.
    Frames(12);
    // Places start at 0.25 and go up by 0.5: the third is 0.25 + 2 * 0.5 = 1.25.
    const float xs[] = {0.25f, 0.75f, 1.25f};
    // The last unit has order 8 and each one before it has one more, so with three units the first
    // has 8 + 2 = 10.
    const int orders[] = {10, 9, 8};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(Local(units[i]).x, xs[i], 1e-4) << i;
        EXPECT_EQ(Local(units[i]).y, 0) << i;
        EXPECT_EQ(OrderOf(units[i]), orders[i]) << i;
        EXPECT_EQ(units[i]->GetSceneObject().GetName(), std::to_string(orders[i])) << i;
        EXPECT_NEAR(units[i]->GetTransform().GetEulerAngles().y, 180, 1e-3) << i;
    }
    EXPECT_FALSE(units[1]->Highlight()->IsActiveSelf());  // not a lone item
}

TEST_F(TowerChunkTest, TheHeroStandsApartAndTheOthersKeepTheirPlaces) {
    struct Case {
        int others;
        float heroX;
    };
    // _startPlayerPlace -1, _spacingPlayer 0.5.
    for (const Case c : {Case{0, 0}, Case{1, -1}, Case{2, -0.5f}}) {
        // The rooms lie 10 apart in height, at 0, 10 and 20, so that the cases do not overlap.
        TowerChunk* room = Room({0, 10.0f * static_cast<float>(c.others), 0});
        std::vector<TowerChunkUnit*> others;
        for (int i = 0; i < c.others; ++i) {
            others.push_back(Unit());
            room->Enter(others.back(), false);
        }
        // Lets the others finish their move, so the places noted below are final ones and can be
        // compared exactly.
        Frames(20);
        std::vector<glm::vec3> before;
        for (auto* u : others)
            before.push_back(Local(u));
        TowerChunkUnit* hero = Unit("Test/Hero");
        ASSERT_TRUE(room->Enter(hero, false));
        // Checked before a frame runs and again after 20: the hero is put in place at once and
        // nothing moves him later.
        EXPECT_EQ(Local(hero), glm::vec3(c.heroX, 0, 0)) << c.others;
        Frames(20);
        EXPECT_EQ(Local(hero), glm::vec3(c.heroX, 0, 0)) << c.others;
        for (size_t i = 0; i < others.size(); ++i)
            EXPECT_EQ(Local(others[i]), before[i]) << c.others;
        // He keeps facing the other way from the units in the row, which are turned by 180
        // degrees.
        EXPECT_NEAR(hero->GetTransform().GetEulerAngles().y, 0, 1e-3) << c.others;
        room->GetSceneObject().SetActive(false);
    }
}

TEST_F(TowerChunkTest, AFullRoomRefusesWithoutForceAndTakesWithIt) {
    // Two places: one unit and the hero fill it.
    WriteFile(overlay.Path() / "Test/SmallRoom.json",
              R"({"template": "Test/Room", "set": {"TowerChunk": {"_maxPlace": 2}}})");
    TowerChunk* small = Make<TowerChunk>("Test/SmallRoom");
    ASSERT_TRUE(small->Enter(Unit(), false));
    // The hero takes up a place like the others: with one unit in there is room, and his entry
    // fills the second.
    EXPECT_TRUE(small->HasFreePlace());
    ASSERT_TRUE(small->Enter(Unit("Test/Hero"), false));
    EXPECT_FALSE(small->HasFreePlace());

    TowerChunkUnit* late = Unit();
    // Noted so that a refusal can be shown to leave the unit as it was: same position, no parent,
    // not in the list.
    const glm::vec3 where = late->GetTransform().GetPosition();
    EXPECT_FALSE(small->Enter(late, false));
    EXPECT_EQ(small->Units.size(), 2u);
    EXPECT_EQ(late->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(late->GetTransform().GetPosition(), where);

    EXPECT_TRUE(small->Enter(late, true));
    // Force goes past the limit, three units in two places. The room must then still report itself
    // full, so an equality test of count and limit would not do.
    EXPECT_EQ(small->Units.size(), 3u);
    EXPECT_EQ(late->GetTransform().GetParent(), small->Place());
    EXPECT_FALSE(small->HasFreePlace());
}

TEST_F(TowerChunkTest, LeavePutsItemsFirstAndLaysTheRestOutEvenForAStranger) {
    TowerChunk* room = Room({5, 2, 0});
    TowerChunkUnit* first = Unit();
    TowerChunkUnit* item = Unit("Test/Item");
    TowerChunkUnit* last = Unit();
    // Entered with the item in the middle, so that its move to the front can be seen.
    for (TowerChunkUnit* u : {first, item, last})
        room->Enter(u, true);
    Frames(20);

    // A unit that is not in the room changes nothing of it but the order of its list.
    TowerChunkUnit* stranger = Unit();
    room->Leave(stranger);
    // Items go to the front while the characters keep their order among themselves.
    EXPECT_EQ(UnitsOf(*room), (std::vector<TowerChunkUnit*>{item, first, last}));

    // The unit leaves its parent but must not jump: its local position changes so that the world
    // position stays the same.
    const glm::vec3 world = first->GetTransform().GetPosition();
    room->Leave(first);
    EXPECT_EQ(UnitsOf(*room), (std::vector<TowerChunkUnit*>{item, last}));
    EXPECT_EQ(first->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(first->GetTransform().GetPosition(), world);

    // The two left close up: the item now first, at the start place, drawn on top.
    Frames(15);
    EXPECT_NEAR(Local(item).x, 0.25f, 1e-4);
    EXPECT_NEAR(Local(last).x, 0.75f, 1e-4);
    // With two units left the orders are 9 and 8, by the same count down to 8 as with three.
    EXPECT_EQ(OrderOf(item), 9);
    EXPECT_EQ(OrderOf(last), 8);

    // Down to the item alone: the lone item rule.
    room->Leave(last);
    // Read without running a frame, so the lone item goes to the anchor at once, unlike the two
    // that closed up over time.
    EXPECT_EQ(Local(item), glm::vec3(0));
    EXPECT_TRUE(item->Highlight()->IsActiveSelf());
}

TEST_F(TowerChunkTest, ModesShowTheirLookAndLeaveTheUsualOneAlone) {
    TowerChunk* room = Room();
    // Reads the three looks afresh on each call, in the order usual, highlight, select.
    auto looks = [&] {
        auto* o = &room->GetSceneObject();
        return std::vector<bool>{o->FindChild("Usual")->IsActiveSelf(),
                                 o->FindChild("HighLight")->IsActiveSelf(),
                                 o->FindChild("Select")->IsActiveSelf()};
    };
    EXPECT_EQ(looks(), (std::vector<bool>{true, false, false}));  // at creation
    // Switched off by hand, as it is on at creation. If highlight or select touched the usual
    // look, the expected first value of false would fail.
    room->GetSceneObject().FindChild("Usual")->SetActive(false);
    struct Step {
        TowerChunk::Mode mode;
        std::vector<bool> shown;
    };
    // The steps go both ways between highlight and select, so each must switch the other off. The
    // last casts 7 to the mode straight after the usual one and expects the same look.
    for (const Step& s : {Step{TowerChunk::Mode::HighLight, {false, true, false}},
                          Step{TowerChunk::Mode::Select, {false, false, true}},
                          Step{TowerChunk::Mode::HighLight, {false, true, false}},
                          Step{TowerChunk::Mode::Usual, {true, false, false}},
                          Step{static_cast<TowerChunk::Mode>(7), {true, false, false}}}) {
        room->SetMode(s.mode);
        EXPECT_EQ(looks(), s.shown) << static_cast<int>(s.mode);
    }
    room->ShowRoof(false);
    EXPECT_FALSE(room->Roof()->IsActiveSelf());
    room->SetSort(4);
    EXPECT_EQ(room->GetComponent<engine::SortingGroup>()->GetSortingOrder(), 4);
}

TEST_F(TowerChunkTest, AHandMadeRoomCollectsItsUnitsInSiblingOrderAndNumbersItself) {
    // "Junk" has no unit component and has to be passed over. "Other" comes before the room so
    // that the room's sibling index is not 0.
    WriteFile(overlay.Path() / "Test/Stack.json", R"({"name": "Stack", "children": [
        {"name": "Other"},
        {"name": "Room", "template": "Test/Room",
         "children": [{"name": "Units", "position": [0, -1, 0], "children": [
             {"name": "A", "template": "Test/Char"}, {"name": "Junk"}, {"name": "B", "template": "Test/Item"}]}],
         "set": {"TowerChunk": {"_place": {"ref": "Room/Units"}, "_maxPlace": 1}}}]})");
    auto& stack = Make("Test/Stack");
    auto* room = stack.FindChild("Room")->GetComponent<TowerChunk>();
    TowerChunkUnit* a = stack.FindChild("Room/Units/A")->GetComponent<TowerChunkUnit>();
    TowerChunkUnit* b = stack.FindChild("Room/Units/B")->GetComponent<TowerChunkUnit>();
    room->GetAllUnits();  // past its one place: units found by hand are forced in
    EXPECT_EQ(UnitsOf(*room), (std::vector<TowerChunkUnit*>{a, b}));
    Frames(20);
    EXPECT_NEAR(Local(a).x, 0.25f, 1e-4);
    EXPECT_NEAR(Local(b).x, 0.75f, 1e-4);
    // The tower's index is the argument, while the floor comes from the room's place among its
    // siblings: second child, so 1.
    room->Init(4);
    EXPECT_EQ(room->TowerIndex, 4);
    EXPECT_EQ(room->FloorIndex, 1);
}

}  // namespace
}  // namespace roomhop::testing

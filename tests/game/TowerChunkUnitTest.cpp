// Units: the power label, its count, its colour and place; the items' signs and fonts.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/tasks/TaskScheduler.h"
#include "tests/game/TowerTestSupport.h"

namespace roomhop::testing {
namespace {

class TowerChunkUnitTest : public ::testing::Test, public TowerFixture {
protected:
    // A unit of power 10 past its first frame.
    TowerChunkUnit* Unit10() {
        TowerChunkUnit* u = Unit();
        Frames(1);
        // Set instantly, so that no count is running when a test makes its own change.
        u->SetLevel(10, true);
        return u;
    }
    // Works for labels that start with a plain number. std::stoi throws on "?", the text before
    // the first frame, and on an item's "x2".
    static int Shown(const TowerChunkUnit* u) { return std::stoi(u->Title()->GetText()); }
    static bool Red(const TowerChunkUnit* u) { return u->Title()->GetColor() == engine::Color{1, 0, 0, 1}; }
    // Frames until the count ends (at most 1.5 s), each label seen on the way.
    std::vector<int> CountToEnd(const TowerChunkUnit* u) {
        // Stays empty if no count is running, so callers check that or rely on having just started
        // one. The limit of 90 frames keeps a count that never ends from hanging the test.
        std::vector<int> seen;
        for (int i = 0; i < 90 && u->IsCounting(); ++i) {
            Frames(1);
            seen.push_back(Shown(u));
        }
        return seen;
    }
};

TEST_F(TowerChunkUnitTest, TheFirstFrameDrawsTheTemplatesPowerInTheLabelsOwnColour) {
    TowerChunkUnit* u = Unit();
    // Until a frame has run the label still holds its placeholder text; the power of 5 appears
    // with the first frame.
    EXPECT_EQ(u->Title()->GetText(), "?");
    Frames(1);
    EXPECT_EQ(u->Title()->GetText(), "5");
    EXPECT_EQ(u->Title()->GetColor(), (engine::Color{0, 1, 0, 1}));
}

TEST_F(TowerChunkUnitTest, ACountRunsFromTheOldPowerToTheNewWithinASecond) {
    struct Case {
        int add;
        int level;
        bool redAtOnce;
    };
    // Both start from 10: 10 + 5 = 15 and 10 - 12 = -2, one count upward and one that goes below
    // zero.
    for (const Case c : {Case{5, 15, false}, Case{-12, -2, true}}) {
        TowerChunkUnit* u = Unit10();
        u->AddLevel(c.add, false);
        // The power itself changes at once and only the label lags behind, so code that reads
        // Level need not wait for the count.
        EXPECT_EQ(u->Level, c.level) << c.add;
        EXPECT_EQ(Shown(u), 10) << c.add;
        // The colour follows the new power, not the number shown: for -2 the label is red while it
        // still reads 10.
        EXPECT_EQ(Red(u), c.redAtOnce) << c.add;
        const std::vector<int> seen = CountToEnd(u);
        ASSERT_FALSE(seen.empty());
        EXPECT_LE(seen.size(), 62u) << c.add;  // 1 s at 60 frames a second, and the closing frame
        EXPECT_EQ(seen.back(), c.level) << c.add;
        // Repeated values are allowed, since neighbouring frames may show the same number; only a
        // step in the wrong direction fails.
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end(), [&](int a, int b) {
            return c.add > 0 ? a < b : a > b;
        })) << c.add;
        // More than three frames must show a value strictly between the ends, so a label that
        // jumps straight to the result fails.
        EXPECT_GT(std::count_if(seen.begin(), seen.end(), [&](int v) { return v != 10 && v != c.level; }), 3)
            << c.add;
        EXPECT_EQ(u->TempLevelMinus, 0);
        EXPECT_EQ(Red(u), c.level < 0) << c.add;
    }
}

TEST_F(TowerChunkUnitTest, ANewChangeStopsTheRunningCountAndCountsOnFromThePowerReached) {
    TowerChunkUnit* u = Unit10();
    u->AddLevel(5, false);
    // A third of a second, so the first count is still on its way between 10 and 15.
    Frames(20);
    EXPECT_GT(Shown(u), 10);
    EXPECT_LT(Shown(u), 15);
    u->SetLevel(20, false);
    // The interrupted count is not resumed from where it was: the label jumps to 15, the power
    // already reached, and counts on to 20 from there.
    EXPECT_EQ(Shown(u), 15);
    const std::vector<int> seen = CountToEnd(u);
    EXPECT_EQ(seen.back(), 20);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GE(seen.front(), 15);
}

TEST_F(TowerChunkUnitTest, AnInstantChangeShowsAtOnceWithoutACount) {
    TowerChunkUnit* u = Unit10();
    u->AddLevel(5, false);
    Frames(10);
    // Comes while the count to 15 is still running, which has to be stopped as well as
    // overwritten.
    u->SetLevel(-3, true);
    EXPECT_FALSE(u->IsCounting());
    EXPECT_EQ(Shown(u), -3);
    EXPECT_TRUE(Red(u));
    u->AddLevel(7, true);
    // -3 + 7 = 4. The power is no longer negative, so the label goes back from red to its own
    // green.
    EXPECT_EQ(Shown(u), 4);
    EXPECT_FALSE(Red(u));
    EXPECT_EQ(u->Title()->GetColor(), (engine::Color{0, 1, 0, 1}));
    // A full second more, in which a count left running would have overwritten the 4.
    Frames(60);
    EXPECT_EQ(Shown(u), 4);
}

TEST_F(TowerChunkUnitTest, ItemsSignTheirPowerAndTakeTheMinusOrThePlusFont) {
    fs::create_directories(overlay.Path() / "Test/Fonts");
    // One font copied under two names gives two separate resources, so the test can tell which was
    // chosen. The copy throws if the font is not installed on the machine.
    for (const char* name : {"Minus.ttf", "Plus.ttf"})
        fs::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                      overlay.Path() / "Test/Fonts" / name);
    struct Case {
        const char* op;
        int level;
        bool fonts;
        std::string text;
        const char* font;  // resource path, or null: the label's own
        bool red;
    };
    // The sign goes before the number as it is, so Plus with -1 reads "+-1". Red depends on the
    // power alone: Minus with 3 reads "-3" but is not red. Multiply shares the plus font.
    for (const Case& c : {Case{"Minus", 3, true, "-3", "Test/Fonts/Minus", false},
                          Case{"Multiply", 2, true, "x2", "Test/Fonts/Plus", false},
                          Case{"Plus", -1, true, "+-1", "Test/Fonts/Plus", true},
                          Case{"Minus", 4, false, "-4", nullptr, false}}) {
        // The name differs for each case, for example Test/ItemMinus3, so no case loads a template
        // that belongs to another.
        const std::string file = std::string("Test/Item") + c.op + std::to_string(c.level);
        WriteFile(overlay.Path() / (file + ".json"),
                  UnitJson("TowerChunkItem", std::string(R"("_operation": ")") + c.op + R"(", "Level": )" +
                                                 std::to_string(c.level) +
                                                 (c.fonts ? R"(, "_minusFont": {"asset": "Test/Fonts/Minus"},
                                                               "_plusFont": {"asset": "Test/Fonts/Plus"})"
                                                          : "")));
        TowerChunkUnit* item = Unit(file);
        Frames(1);
        EXPECT_EQ(item->Title()->GetText(), c.text) << c.op;
        EXPECT_EQ(Red(item), c.red) << c.op;
        const auto expected = c.font ? engine->GetResources().Load<engine::Font>(c.font) : nullptr;
        if (c.font) {
            // Without this a font that failed to load would give null on both sides and the
            // comparison below would pass.
            ASSERT_NE(expected, nullptr);
        }
        // Compares pointers, which relies on Load giving the same font object for the same path.
        // Null means that no font was set on the label.
        EXPECT_EQ(item->Title()->GetFont(), expected) << c.op;
    }
}

TEST_F(TowerChunkUnitTest, TheLabelStandsAboveTheHighestActiveSpriteButAnItemsStaysPut) {
    WriteFile(overlay.Path() / "Test/Tall.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="200"/>)");
    const std::string sprite =
        R"("components": [{"type": "SpriteRenderer", "sprite": {"asset": "Test/Tall"}}])";
    auto withSprites = [&](const std::string& type) {
        // The replace below swaps out the 16 characters of the bare body object, so it depends on
        // that exact text in the JSON. If it were not found, std::string::replace would throw.
        std::string json = UnitJson(type, "");
        // A body sprite 2 high centred 0.5 up, and a higher one switched off.
        json.replace(json.find(R"({"name": "Body"})"), 16,
                     R"({"name": "Body", "position": [0, 0.5, 0], )" + sprite +
                         R"(}, {"name": "Off", "active": false, "position": [0, 9, 0], )" + sprite + "}");
        return json;
    };
    WriteFile(overlay.Path() / "Test/TallChar.json", withSprites("TowerChunkUnit"));
    WriteFile(overlay.Path() / "Test/TallItem.json", withSprites("TowerChunkItem"));
    TowerChunkUnit* u = Make<TowerChunkUnit>("Test/TallChar", engine::Placement::At({4, 2, 3}));
    const glm::vec3 label = u->Label()->GetTransform().GetPosition();
    EXPECT_NEAR(label.x, 4, 1e-4);
    // Unit at 2, body centre 0.5 up, half its height 1, and a gap of 0.3: 3.8. The inactive sprite
    // at 9 would have given 12.3.
    EXPECT_NEAR(label.y, 2 + 0.5f + 1 + 0.3f, 1e-4);
    // The unit stands at depth 3, but its label is put at 0.
    EXPECT_EQ(label.z, 0);
    // The label's own plate is not the body: placing it again leaves it where it is.
    auto plateObject = engine::SceneObject::Create("Plate");
    plateObject->AddComponent<engine::SpriteRenderer>().SetSprite(
        engine->GetResources().Load<engine::Sprite>("Test/Tall"));
    // The plate hangs at the label, near 3.8. If it counted as body its top at 4.8 would push the
    // label to about 5.1, and higher on each further call.
    u->Label()->AddChild(std::move(plateObject));
    Frames(1);
    u->SetHeightForLabel();
    EXPECT_NEAR(u->Label()->GetTransform().GetPosition().y, 2 + 0.5f + 1 + 0.3f, 1e-4);

    TowerChunkUnit* item = Make<TowerChunkUnit>("Test/TallItem", engine::Placement::At({4, 2, 3}));
    // The item's label keeps its place 1 above the unit and its depth of 3, although the same tall
    // body is there.
    EXPECT_EQ(item->Label()->GetTransform().GetPosition(), glm::vec3(4, 3, 3));

    // No sprite at all: the lowest height there is, plus 0.3.
    TowerChunkUnit* bare = Unit();
    // Compared exactly: at this magnitude adding 0.3 is lost in rounding, so the sum is the lowest
    // float itself.
    EXPECT_EQ(bare->Label()->GetTransform().GetPosition().y, std::numeric_limits<float>::lowest() + 0.3f);
}

TEST_F(TowerChunkUnitTest, FacingTurnsTheUnitAndTurnsTheLabelBack) {
    TowerChunkUnit* u = Unit();
    // A tilt given beforehand shows that turning sets the whole rotation: z is back at 0
    // afterwards.
    u->GetTransform().SetEulerAngles({0, 0, 30});
    u->RotateDir(false);
    EXPECT_NEAR(u->GetTransform().GetEulerAngles().y, 180, 1e-3);
    EXPECT_NEAR(u->GetTransform().GetEulerAngles().z, 0, 1e-3);
    // The label's own 180 and the unit's 180 cancel out, which leaves the text unmirrored in the
    // world.
    EXPECT_NEAR(u->Label()->GetTransform().GetLocalEulerAngles().y, 180, 1e-3);
    EXPECT_NEAR(u->Label()->GetTransform().GetEulerAngles().y, 0, 1e-3);
    u->RotateDir(true);
    EXPECT_NEAR(u->GetTransform().GetEulerAngles().y, 0, 1e-3);
    EXPECT_NEAR(u->Label()->GetTransform().GetLocalEulerAngles().y, 0, 1e-3);

    u->Show(false);
    EXPECT_FALSE(u->Root()->IsActiveSelf());
    u->HideLevel();
    // Only the text component is disabled; the label's object stays active, so its other parts are
    // not hidden with the number.
    EXPECT_FALSE(u->Title()->IsEnabled());
    EXPECT_TRUE(u->Label()->IsActiveSelf());
}

}  // namespace
}  // namespace roomhop::testing

/*
 * Checks the profile's children, gold and switches against the files it keeps under Saves. A test
 * usually plants a file, calls Start() to run the game over the folder, acts on the profile and
 * compares the whole file text, so field order and number format count too. Planting comes before
 * Start() where the profile is meant to load the content. The gold cases are a table run through
 * one parameterized test.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/progress/Profile.h"
#include "tests/game/ProfileTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;
using Var = ProfileVariableType;

namespace {

class ProfileTest : public ::testing::Test {
protected:
    fs::path File(const char* name) const { return folder.Saves() / name; }
    // The game started (again) over the folder; its profile.
    Profile& Start() {
        // The previous run has to end before the next is built, since make_unique would otherwise
        // create a second engine beside the first. Profile references from an earlier Start() are
        // dead after this.
        run.reset();
        run = std::make_unique<GameRun>(folder.Path());
        return run->GetProfile();
    }

    // Destruction runs in reverse order: the run ends first, while the log capture and the folder
    // still exist.
    TempDataFolder folder;
    engine::LogCapture log;
    std::unique_ptr<GameRun> run;
};

// The text of a child saved with nothing but an id; the other fields are the defaults of a new
// entry.
constexpr const char* KidA = R"({"Place":-1,"Mood":80.0,"Id":"Kid A","Seen":false,"HarvestTime":0})";
constexpr const char* KidB = R"({"Place":-1,"Mood":80.0,"Id":"Kid B","Seen":false,"HarvestTime":0})";

TEST_F(ProfileTest, SaveKidAppendsEachChildOnceAndAlwaysRewrites) {
    Profile& profile = Start();
    profile.SaveKid("Kid A");
    EXPECT_EQ(ReadFile(File("Kids")), std::string("[") + KidA + "]");
    profile.SaveKid("Kid B");
    // Emptying the file behind the profile shows that the next save writes the list in memory,
    // both children included, even though Kid A is already there and nothing is added.
    WriteFile(File("Kids"), "[]");
    profile.SaveKid("Kid A");
    EXPECT_EQ(ReadFile(File("Kids")), std::string("[") + KidA + "," + KidB + "]");
    EXPECT_TRUE(profile.HasKid("Kid B"));
    EXPECT_FALSE(profile.HasKid("kid b")) << "ordinal comparison";
    EXPECT_EQ(profile.GetKid("Kid A"), profile.GetKids()->front()) << "the stored entry itself";
}

TEST_F(ProfileTest, KidsSurviveARestartWithEveryField) {
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so reading HarvestTime through
    // floating point would give ...992. The unknown Extra field is ignored and is gone after the
    // next save.
    WriteFile(
        File("Kids"),
        R"([{"Place":3,"Mood":12.5,"Id":"Kid A","Seen":true,"HarvestTime":9007199254740993,"Extra":1}])");
    Profile& profile = Start();
    const auto kid = profile.GetKid("Kid A");
    ASSERT_NE(kid, nullptr);
    EXPECT_EQ(kid->Place, 3);
    EXPECT_EQ(kid->Mood, 12.5f);
    EXPECT_TRUE(kid->Seen);
    EXPECT_EQ(kid->HarvestTime, 9007199254740993LL);
    profile.SaveKid("Kid B");
    EXPECT_EQ(
        ReadFile(File("Kids")),
        std::string(R"([{"Place":3,"Mood":12.5,"Id":"Kid A","Seen":true,"HarvestTime":9007199254740993},)") +
            KidB + "]");
}

TEST_F(ProfileTest, NullEntriesAreDroppedInMemoryByLookupsOnly) {
    WriteFile(File("Kids"), std::string("[null,") + KidA + ",null]");
    Profile& profile = Start();
    EXPECT_EQ(profile.GetKids()->size(), 3u) << "GetKids returns the list as stored";
    // The lookup removes the null entries it passes and stops at the match: three entries become
    // two here, and the failed search for Kid Z walks to the end and leaves one.
    ASSERT_NE(profile.GetKid("Kid A"), nullptr);
    EXPECT_EQ(profile.GetKids()->size(), 2u) << "the walk stopped at the child";
    EXPECT_FALSE(profile.HasKid("Kid Z"));
    EXPECT_EQ(profile.GetKids()->size(), 1u);
    EXPECT_EQ(ReadFile(File("Kids")), std::string("[null,") + KidA + ",null]") << "not saved by itself";
    profile.SaveKid("Kid A");
    EXPECT_EQ(ReadFile(File("Kids")), std::string("[") + KidA + "]");
}

TEST_F(ProfileTest, AKidWithoutIdMatchesNothing) {
    // Both forms load as entries without an id. Unlike null entries they are kept, and the next
    // save writes them out with default fields.
    WriteFile(File("Kids"), R"([{"Id":null},{}])");
    Profile& profile = Start();
    EXPECT_FALSE(profile.HasKid(""));
    profile.SaveKid("Kid A");
    EXPECT_EQ(ReadFile(File("Kids")),
              std::string(R"([{"Place":-1,"Mood":80.0,"Id":null,"Seen":false,"HarvestTime":0},)") +
                  R"({"Place":-1,"Mood":80.0,"Id":null,"Seen":false,"HarvestTime":0},)" + KidA + "]");
}

TEST_F(ProfileTest, GetAllChildrenReplacesTheCollection) {
    Profile& profile = Start();
    profile.SaveKid("Kid B");
    // Changed in memory so that the replacement shows: Kid B comes back with Seen false, after Kid
    // A, in catalogue order.
    profile.GetKids()->front()->Seen = true;
    Children catalogue;
    catalogue.ChildrenList() = {std::make_shared<Child>("Kid A", Child::RarityType::Usual),
                                std::make_shared<Child>("Kid B", Child::RarityType::Rare)};
    profile.GetAllChildren(catalogue);
    EXPECT_EQ(ReadFile(File("Kids")), std::string("[") + KidA + "," + KidB + "]");
}

struct GoldCase {
    int32_t Start;
    // "add" selects AddGold; other text goes to SubstractGold.
    const char* Operation;
    int32_t Amount;
    int32_t After;
};

void PrintTo(const GoldCase& c, std::ostream* os) {
    *os << c.Start << " " << c.Operation << " " << c.Amount << " -> " << c.After;
}

// "Sub500From120", "AddMinus50From10": a test name has letters, digits and underscores only.
std::string GoldCaseName(const ::testing::TestParamInfo<GoldCase>& info) {
    const GoldCase& c = info.param;
    // Takes 64 bits because -2147483648 has no positive counterpart in int32_t, so negating it
    // there would overflow.
    const auto number = [](int64_t v) { return (v < 0 ? "Minus" : "") + std::to_string(v < 0 ? -v : v); };
    std::string op = c.Operation;
    op[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(op[0])));
    return op + number(c.Amount) + "From" + number(c.Start);
}

class ProfileGoldTest : public ProfileTest, public ::testing::WithParamInterface<GoldCase> {};

TEST_P(ProfileGoldTest, ClampsAtZeroAndNeverFails) {
    const GoldCase& c = GetParam();
    WriteFile(File("Gold"), std::to_string(c.Start));
    Profile& profile = Start();
    const bool ok =
        std::string(c.Operation) == "add" ? profile.AddGold(c.Amount) : profile.SubstractGold(c.Amount);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ReadFile(File("Gold")), std::to_string(c.After));
    EXPECT_TRUE(profile.HasGold(c.After));
    // At the int32_t maximum, After + 1 would be signed overflow, so the upper check is skipped.
    if (c.After < 2147483647) {
        EXPECT_FALSE(profile.HasGold(c.After + 1));
    }
}

// Results are held between 0 and 2147483647: 120 - 500 and 10 + -50 both end at 0, while
// 2147483600 + 150 and 5 minus the smallest int32_t stop at the maximum. A negative amount
// reverses the operation, as in 10 - -5 = 15.
INSTANTIATE_TEST_SUITE_P(Gold, ProfileGoldTest,
                         ::testing::Values(GoldCase{0, "add", 150, 150}, GoldCase{120, "sub", 500, 0},
                                           GoldCase{120, "sub", 20, 100}, GoldCase{10, "add", -50, 0},
                                           GoldCase{10, "sub", -5, 15},
                                           // A balance near the top saturates instead of wrapping to 0.
                                           GoldCase{2147483600, "add", 150, 2147483647},
                                           GoldCase{5, "sub", -2147483647 - 1, 2147483647}),
                         GoldCaseName);

TEST_F(ProfileTest, SwitchesDefaultOnAndGoldStartsEmpty) {
    Profile& profile = Start();
    EXPECT_TRUE(profile.HasGold(0));
    EXPECT_FALSE(profile.HasGold(1));
    EXPECT_TRUE(profile.LoadDefault(Var::MusicOn, true));
    EXPECT_TRUE(profile.LoadDefault(Var::SoundOn, true));
    EXPECT_TRUE(profile.LoadDefault(Var::VibroOn, true));
    EXPECT_EQ(FileNames(folder.Saves()), std::vector<std::string>{"Progress"})
        << "only the record the start writes: defaults are not saved, Gold stays unwritten";
}

}  // namespace

// The select_character script verb through the real executable: on a fresh start the selection
// window is over the first level, and the verb's taps on its toggles and select button choose the
// hero, which the progress saves. Unknown values are refused when the script loads; a window that
// is not shown fails the run at the step.
#include <gtest/gtest.h>

#include "tests/platform/PlayFixture.h"

namespace roomhop::test {
namespace {

using namespace play;

Json Select(double t, const Json& type, const Json& sex) {
    return {{"t", t}, {"do", "select_character"}, {"type", type}, {"sex", sex}};
}

// A fresh data folder: the game starts at the tutorial and asks for a hero.
struct FreshStart : PlayFolder {
    explicit FreshStart(const std::string& tag) : PlayFolder(tag) { fs::create_directories(Overlay()); }
    Json Progress() const { return Json::parse(ReadAll(Data() / "Saves" / "Progress")); }
};

TEST(PlatformSelectCharacterVerb, TheTapsChooseTheHeroAndTheProgressKeepsIt) {
    struct Case {
        const char *Type, *Sex, *Id;
    };
    // The right kind with the other sex, and the window's own starting choice.
    for (const Case c : {Case{"Afr", "Female", "AfrFemale"}, Case{"Eur", "Male", "EurMale"}}) {
        SCOPED_TRACE(c.Id);
        FreshStart folder(std::string("select-") + c.Id);
        Json dump;
        // A later step keeps the run going while the taps play.
        const Json later = {{"t", 1.5}, {"do", "dump"}, {"file", (folder.Dir() / "later.json").string()}};
        ASSERT_EQ(folder.RunScript({Select(1, c.Type, c.Sex), later}, dump), 0) << folder.Output();
        EXPECT_EQ(folder.Progress()["CharacterId"], c.Id);
        EXPECT_EQ(dump["game"]["hero"]["characterId"], c.Id) << dump["game"]["hero"];
        EXPECT_EQ(dump["game"]["windows"]["open"], Json::array()) << "the window closed on the select";
        EXPECT_TRUE(dump["log"]["errors"].empty()) << dump["log"]["errors"];
        for (const Json& object : dump["scene"])
            EXPECT_NE(object["path"], "ScriptedSelect") << "the carrier is gone once the taps are over";
    }
}

TEST(PlatformSelectCharacterVerb, AWindowThatIsNotShownFailsTheStep) {
    FreshStart folder("select-closed");
    Json dump;
    // The first choice closes the window; the second finds none.
    EXPECT_EQ(folder.RunScript({Select(1, "Afr", "Male"), Select(2, "Eur", "Female")}, dump), 1)
        << folder.Output();
    EXPECT_NE(folder.Output().find("step 2 (select_character): the character selection window is not shown"),
              std::string::npos)
        << folder.Output();
    EXPECT_EQ(folder.Progress()["CharacterId"], "AfrMale") << "the first choice stands";
}

TEST(PlatformSelectCharacterVerb, UnknownValuesAreRefusedWhenTheScriptLoads) {
    FreshStart folder("select-bad");
    const std::vector<std::pair<Json, std::string>> cases = {
        {Select(0, "Ork", "Male"), "\"type\" must be \"Eur\" or \"Afr\""},
        {Select(0, 1, "Male"), "\"type\" must be \"Eur\" or \"Afr\""},
        {{{"t", 0}, {"do", "select_character"}, {"sex", "Male"}}, "\"type\" must be \"Eur\" or \"Afr\""},
        {Select(0, "Eur", "Hermaphrodite"), "\"sex\" must be \"Male\" or \"Female\""},
        {Select(0, "Eur", "female"), "\"sex\" must be \"Male\" or \"Female\""},
    };
    for (const auto& [step, why] : cases) {
        SCOPED_TRACE(step.dump());
        Json dump;
        EXPECT_EQ(folder.RunScript({step}, dump), 2) << folder.Output();
        EXPECT_NE(folder.Output().find("step 1 (select_character): " + why), std::string::npos)
            << folder.Output();
    }
}

}  // namespace
}  // namespace roomhop::test

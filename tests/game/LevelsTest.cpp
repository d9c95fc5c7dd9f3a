/*
 * Checks the catalogue of stages and levels: the shipped one for its layout, a small inline one
 * for lookups, and broken ones for how the failure is reported. Failures come out in two ways:
 * FromJson throws a JsonError that starts with the path of the bad value, while LoadFromFile and
 * DataBase::LoadData give null and log one error line. The tests share no state, and those that
 * write to disk do so in a temporary folder of their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "game/core/DataBase.h"
#include "game/progress/Levels.h"
#include "game/util/JsonCodec.h"
#include "game/util/JsonError.h"
#include "tests/game/ProfileTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;

namespace {

// Keeps order and repeats, so a comparison checks both. The list must hold no null.
std::vector<std::string> Ids(const std::vector<std::shared_ptr<Level>>& levels) {
    std::vector<std::string> ids;
    for (const auto& l : levels)
        ids.push_back(l->Id);
    return ids;
}

TEST(LevelsTest, TheShippedCatalogueHasATutorialStageAndFiveUsualStages) {
    const auto levels = ShippedLevels();
    // Stops the test here, since the loop below indexes six stages whatever the catalogue holds.
    ASSERT_EQ(levels->Stages().size(), 6u);
    const LevelType types[] = {LevelType::Tutorial, LevelType::Usual, LevelType::Usual,
                               LevelType::Usual,    LevelType::Usual, LevelType::Usual};
    for (size_t i = 0; i < 6; ++i) {
        const Stage& stage = *levels->Stages()[i];
        EXPECT_EQ(stage.Number, static_cast<int>(i)) << "stages are numbered 0, 1, 2 ... in order";
        EXPECT_EQ(stage.Type(), types[i]);
        // A stage without levels reports Usual, so an empty one could pass the type check above.
        ASSERT_FALSE(stage.Levels.empty());
        for (const auto& level : stage.Levels) {
            EXPECT_EQ(level->Type, types[i]) << level->Id;
            EXPECT_EQ(level->Stage, stage.Number) << level->Id;
            // The first match in stage order comes back, so a level reusing an earlier id would
            // get the other level's pointer.
            EXPECT_EQ(levels->GetLevelById(level->Id), level) << "ids are unique";
        }
    }
    const auto level = levels->GetLevelById("Level 3");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->Group, 2);
    EXPECT_EQ(level->Style, 2);
    EXPECT_TRUE(level->AvailableRandom);
}

TEST(LevelsTest, LoadsAsAnAssetAndABrokenOverlayIsLoggedWithItsFile) {
    TempDataFolder overlay;
    engine::EngineSettings settings;
    settings.DataFolder = overlay.Path() / "data";
    settings.AssetRoots = {ROOMHOP_ASSETS_DIR};
    engine::Engine engine(settings);
    DataBase data(engine.GetResources());
    const auto shipped = data.LoadData<Levels>();
    ASSERT_NE(shipped, nullptr);
    EXPECT_EQ(shipped->Stages().size(), 6u);
    EXPECT_EQ(data.LoadData<Levels>(), shipped) << "loaded once";

    WriteFile(overlay.Path() / "Data" / "Levels.json", R"({"Stages":[{"Levels":[null]}]})");
    // Starts after the good load, so the count below covers the broken one alone.
    engine::LogCapture log;
    engine.GetResources().AddRoot(overlay.Path());
    // Without this the catalogue already loaded would be returned and the overlay never read.
    data.UnLoadData<Levels>();
    EXPECT_EQ(data.LoadData<Levels>(), nullptr);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("Levels.json: $.Stages[0].Levels[0]"), std::string::npos)
        << log.Errors()[0];
}

TEST(LevelsTest, LookupsWalkStagesInOrder) {
    const auto levels = Levels::FromJson(R"({"Stages":[
        {"Number":0,"Levels":[{"Id":"a","Style":4,"Type":0},{"Id":"b","Style":1,"Type":0}]},
        {"Number":1,"Levels":[]},
        {"Number":2,"Levels":[{"Id":"b","Style":4,"Type":1},{"Id":"c","Style":7,"Type":1}]},
        {"Number":3,"IsRandom":true,"Levels":[{"Id":"r1","Style":1,"Type":2},{"Id":"r2","Type":1}]}]})");
    const auto& stages = levels->Stages();
    EXPECT_EQ(stages[1]->Type(), LevelType::Usual) << "a stage without levels";
    EXPECT_TRUE(stages[3]->IsRandom);
    EXPECT_EQ(levels->GetLevelById("b"), stages[0]->Levels[1]) << "the earlier stage wins";
    EXPECT_EQ(levels->GetLevelById("zz"), nullptr);
    // The id used by two stages is listed twice.
    EXPECT_EQ(Ids(levels->GetAllLevels()), (std::vector<std::string>{"a", "b", "b", "c", "r1", "r2"}));
    const LevelType noTutorial[] = {LevelType::Tutorial};
    // The argument names the types to leave out: stage 0 goes, and the "b" that remains is the one
    // of stage 2.
    EXPECT_EQ(Ids(levels->GetAllLevels(noTutorial)), (std::vector<std::string>{"b", "c", "r1", "r2"}));
    // r2 has the same Type as c, yet only r2 is listed, because its stage starts with a level of
    // Type 2.
    EXPECT_EQ(Ids(levels->GetAllRandomLevels()), (std::vector<std::string>{"r1", "r2"})) << "by stage type";
    // Each style once, in the order first met: 4, 1, then 7 as the second 4 is skipped, then 0 for
    // r2, which gives no Style.
    EXPECT_EQ(levels->GetStyleRange(), (std::vector<int>{4, 1, 7, 0}));
    EXPECT_TRUE(levels->HasScene("c"));
    EXPECT_FALSE(levels->HasScene("C"));

    // Equal in every field but another object, so only the lookups by id find it.
    const auto copy = std::make_shared<Level>(*stages[2]->Levels[1]);
    EXPECT_FALSE(stages[2]->HasLevel(copy)) << "by identity";
    EXPECT_TRUE(stages[2]->HasLevel(copy->Id));
    EXPECT_EQ(stages[2]->LevelIndex(copy), -1);
    EXPECT_EQ(stages[2]->LevelIndex(stages[2]->Levels[1]), 1);
    EXPECT_EQ(stages[2]->GetLevel("c"), stages[2]->Levels[1]);
}

TEST(LevelsTest, AnOversizedOrTooDeepCatalogueFileIsRefusedWithOneLine) {
    TempDataFolder folder;
    const fs::path huge = folder.Path() / "Huge.json";
    WriteFile(huge, "{");
    fs::resize_file(huge, JsonCodec::MaxFileBytes + 1);  // sparse: nothing is written
    const fs::path deep = folder.Path() / "Deep.json";
    // The brackets balance, so the text is well-formed JSON and its depth is what gets it refused.
    WriteFile(deep, R"({"Stages":)" + std::string(100000, '[') + std::string(100000, ']') + "}");
    for (const auto& [file, why] : {std::pair{huge, "larger than"}, std::pair{deep, "nested deeper"}}) {
        engine::LogCapture log;
        EXPECT_EQ(Levels::LoadFromFile(file), nullptr);
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find(file.filename().string()), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find(why), std::string::npos) << log.Errors()[0];
    }
}

TEST(LevelsTest, ABrokenCatalogueSaysWhereItIsWrong) {
    // Each text is paired with the path of its bad value, where $ is the whole document and
    // indexes count from 0. 1e12 is a valid JSON number but does not fit a 32-bit int.
    const std::pair<const char*, const char*> cases[] = {
        {"null", "$"},
        {R"({"Stages":[null]})", "$.Stages[0]"},
        {R"({"Stages":[{"Levels":[{"Id":"a"},null]}]})", "$.Stages[0].Levels[1]"},
        {R"({"Stages":[{"Levels":[{"Id":7}]}]})", "$.Stages[0].Levels[0].Id"},
        {R"({"Stages":[{"Number":1e12}]})", "$.Stages[0].Number"},
        {R"({"Stages":{}})", "$.Stages"},
    };
    for (const auto& [text, where] : cases) {
        try {
            Levels::FromJson(text);
            // Without this a text that parses would pass unchecked.
            ADD_FAILURE() << "accepted " << text;
        } catch (const JsonError& e) {
            // Searching at position 0 only accepts the path as a prefix, and the colon keeps "$"
            // from matching "$.Stages[0]".
            EXPECT_EQ(std::string(e.what()).rfind(std::string(where) + ":", 0), 0u) << e.what();
        }
    }
}

}  // namespace

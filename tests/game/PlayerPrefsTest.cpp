/*
 * Checks that PlayerPrefsHelper keeps a value as JSON text in the engine's Preferences, keyed by
 * the name of the enum constant, and that saves and removals reach the disk. The helper is called
 * without an engine, while the assertions read the raw text through the fixture's engine. Bad text
 * is planted straight in Preferences, so loading is tested apart from saving.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/io/Preferences.h"
#include "engine/runtime/Engine.h"
#include "game/progress/ChildDto.h"
#include "game/progress/PlayerPrefsHelper.h"
#include "tests/game/ProfileTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;
using Type = PlayerPrefsHelper::PlayerPrefsType;

namespace {

class PlayerPrefsTest : public ::testing::Test {
protected:
    engine::EngineSettings Settings() const {
        engine::EngineSettings s;
        s.DataFolder = folder.Path();
        return s;
    }

    // Declared before the engine because Settings() reads its path while the engine is being
    // built; it is also destroyed after the engine, so the folder outlives its user.
    TempDataFolder folder;
    std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>(Settings());
};

TEST_F(PlayerPrefsTest, SavesJsonUnderTheConstantsNameAndFlushes) {
    PlayerPrefsHelper::Save(Type::Intro, true);
    auto kid = std::make_shared<ChildDto>();
    kid->Id = "Kid A";
    PlayerPrefsHelper::Save(Type::Agreement, kid);
    EXPECT_EQ(engine->GetPreferences().GetString("Intro", ""), "true");
    EXPECT_EQ(engine->GetPreferences().GetString("Agreement", ""),
              R"({"Place":-1,"Mood":80.0,"Id":"Kid A","Seen":false,"HarvestTime":0})");
    // On disk already: a new engine over the same folder reads the values back.
    engine.reset();
    // The old engine is reset first: assigning alone would build the new one while the old one was
    // still alive over the same folder.
    engine = std::make_unique<engine::Engine>(Settings());
    EXPECT_TRUE(PlayerPrefsHelper::Load<bool>(Type::Intro));
    EXPECT_EQ(PlayerPrefsHelper::Load<std::shared_ptr<ChildDto>>(Type::Agreement)->Id, "Kid A");
    EXPECT_TRUE(PlayerPrefsHelper::IsExist(Type::Agreement));
    EXPECT_FALSE(PlayerPrefsHelper::IsExist(Type::LeaveSessionEvent));
}

TEST_F(PlayerPrefsTest, MissingEmptyOrUnreadableValuesGiveTheDefault) {
    EXPECT_EQ(PlayerPrefsHelper::LoadDefault<int32_t>(Type::Intro, 7), 7);
    EXPECT_EQ(PlayerPrefsHelper::Load<int32_t>(Type::Intro), 0);
    // "1.5" is no integer, "[" is cut short, and 99999999999 exceeds the int32_t maximum of
    // 2147483647; none may be rounded, truncated or thrown to the caller.
    const char* bad[] = {"", "yes", "1.5", "[", "null", "99999999999"};
    for (const char* text : bad) {
        engine->GetPreferences().SetString("Intro", text);
        EXPECT_EQ(PlayerPrefsHelper::LoadDefault<int32_t>(Type::Intro, 7), 7) << text;
        EXPECT_EQ(PlayerPrefsHelper::Load<int32_t>(Type::Intro), 0) << text;
    }
    engine->GetPreferences().SetString("LeaveSessionEvent", "{broken");
    EXPECT_EQ(PlayerPrefsHelper::Load<std::shared_ptr<ChildDto>>(Type::LeaveSessionEvent), nullptr);
}

TEST_F(PlayerPrefsTest, RemoveAndClearReachTheDisk) {
    PlayerPrefsHelper::Save(Type::Intro, 1);
    PlayerPrefsHelper::Save(Type::Agreement, 2);
    engine->GetPreferences().SetString("Type1Rep", "3");  // another user's key
    PlayerPrefsHelper::Remove(Type::Intro);
    PlayerPrefsHelper::Remove(Type::LeaveSessionEvent);
    EXPECT_FALSE(PlayerPrefsHelper::IsExist(Type::Intro));
    // The numbers appear quoted because Preferences holds strings, each containing the JSON text
    // of its value.
    EXPECT_EQ(ReadFile(engine->GetPreferences().GetFile()), R"({"Agreement":"2","Type1Rep":"3"})");
    PlayerPrefsHelper::Clear();
    EXPECT_FALSE(engine->GetPreferences().HasKey("Type1Rep"));
    EXPECT_EQ(ReadFile(engine->GetPreferences().GetFile()), "{}");
}

}  // namespace

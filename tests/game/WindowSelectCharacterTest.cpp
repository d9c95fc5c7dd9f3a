#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/characters/ICharacterSelector.h"
#include "game/characters/WindowSelectCharacter.h"
#include "tests/game/WindowTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;

namespace {

// Stands in for the level's hero controller: records what it was handed.
class RecordingSelector : public engine::Component, public ICharacterSelector {
public:
    void SelectCharacter(CharacterType t, SexType sex) override { Choices.emplace_back(t, sex); }
    std::vector<std::pair<CharacterType, SexType>> Choices;
};

class WindowSelectCharacterTest : public ::testing::Test, public WindowFixture {
protected:
    static constexpr const char* Panel = "Canvas/Panel/";

    WindowSelectCharacter* Open() {
        WindowSelectCharacter* window = windows->Show<WindowSelectCharacter>();
        if (window) engine->Frame(1.0f / 60);  // models replaced during the setup go now
        return window;
    }
    std::string Title(WindowSelectCharacter& w) const {
        return w.GetSceneObject()
            .FindChild(std::string(Panel) + "Title")
            ->GetComponent<engine::Text>()
            ->GetText();
    }
    // The models standing in the left and right containers.
    std::vector<std::string> Models(WindowSelectCharacter& w) const {
        std::vector<std::string> out;
        for (const char* tile : {"Characters/Character 1/Container", "Characters/Character 2/Container"})
            for (const auto& model : w.GetSceneObject().FindChild(std::string(Panel) + tile)->GetChildren())
                if (!model->IsDestroyPending()) out.push_back(model->GetName());
        return out;
    }
    void TapPanel(WindowSelectCharacter& w, const std::string& path) {
        Tap(w.GetSceneObject(), Panel + path);
    }
    std::string CharacterId() const { return GetProgress().CharacterId().value_or("<none>"); }
};

TEST_F(WindowSelectCharacterTest, OpensOnTheMaleModelsWithTheLeftOneChosen) {
    WindowSelectCharacter* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Models(*window), (std::vector<std::string>{"CharacterEurMaleUi", "CharacterAfrMaleUi"}));
    EXPECT_EQ(window->GetSex(), SexType::Male);
    EXPECT_EQ(window->GetCharacterType(), CharacterType::Eur);
    EXPECT_EQ(Title(*window), "HUMAN");
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(WindowSelectCharacterTest, TheChosenKindAndSexReachTheProgressionAndTheWindowHides) {
    WindowSelectCharacter* window = Open();
    ASSERT_NE(window, nullptr);
    TapPanel(*window, "Characters/Character 2");
    EXPECT_EQ(window->GetCharacterType(), CharacterType::Afr);
    EXPECT_EQ(Title(*window), "HUMAN");

    TapPanel(*window, "Sex/Female");
    EXPECT_EQ(Models(*window), (std::vector<std::string>{"CharacterEurFemaleUi", "CharacterAfrFemaleUi"}));
    EXPECT_EQ(window->GetSex(), SexType::Female);
    EXPECT_EQ(window->GetCharacterType(), CharacterType::Afr) << "switching the sex keeps the kind";
    EXPECT_EQ(Title(*window), "FEMALE");

    TapPanel(*window, "Select Button");
    EXPECT_EQ(CharacterId(), "AfrFemale");
    EXPECT_EQ(CountPlayed("ButtonClick"), 1u);
    EXPECT_EQ(Played().back(), "close");
    EXPECT_TRUE(windows->IsClosed<WindowSelectCharacter>());
    EXPECT_EQ(windows->GetWindows().size(), 1u) << "hidden, kept for the next stage";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(WindowSelectCharacterTest, ShowingAgainStartsOverFromTheMaleLeftCharacter) {
    WindowSelectCharacter* window = Open();
    ASSERT_NE(window, nullptr);
    TapPanel(*window, "Characters/Character 2");
    TapPanel(*window, "Sex/Female");
    TapPanel(*window, "Select Button");

    ASSERT_EQ(Open(), window);
    EXPECT_EQ(window->GetSex(), SexType::Male);
    EXPECT_EQ(window->GetCharacterType(), CharacterType::Eur);
    EXPECT_EQ(Models(*window), (std::vector<std::string>{"CharacterEurMaleUi", "CharacterAfrMaleUi"}));
    EXPECT_EQ(Title(*window), "HUMAN");
    TapPanel(*window, "Select Button");
    EXPECT_EQ(CharacterId(), "EurMale");
}

TEST_F(WindowSelectCharacterTest, TheChoiceGoesToTheHeroControllerWhenTheSceneHasOne) {
    engine::SceneObject& hero = engine->GetScene().CreateObject("Hero");
    engine->GetRegistry().Register<RecordingSelector>("RecordingSelector");
    auto& selector = hero.AddComponent<RecordingSelector>();
    WindowSelectCharacter* window = Open();
    ASSERT_NE(window, nullptr);
    TapPanel(*window, "Sex/Female");
    TapPanel(*window, "Select Button");
    EXPECT_EQ(selector.Choices,
              (std::vector<std::pair<CharacterType, SexType>>{{CharacterType::Eur, SexType::Female}}));
    EXPECT_EQ(CharacterId(), "<none>") << "storing the choice is the hero controller's part";
}

TEST_F(WindowSelectCharacterTest, EveryCharacterToggleRestartsTheButtonPunchFromItsRestingScale) {
    WindowSelectCharacter* window = Open();
    ASSERT_NE(window, nullptr);
    engine::Transform& button =
        window->GetSceneObject().FindChild(std::string(Panel) + "Select Button")->GetTransform();
    for (int i = 0; i < 40; ++i)
        engine->Frame(1.0f / 60);
    ASSERT_EQ(button.GetLocalScale(), glm::vec3(1));
    // Toggles in quick succession, each caught half-way through the previous punch.
    TapPanel(*window, "Characters/Character 2");
    TapPanel(*window, "Characters/Character 1");
    engine->Frame(1.0f / 60);
    EXPECT_NE(button.GetLocalScale(), glm::vec3(1)) << "punching";
    for (int i = 0; i < 40; ++i)
        engine->Frame(1.0f / 60);
    EXPECT_EQ(button.GetLocalScale(), glm::vec3(1));
}

}  // namespace

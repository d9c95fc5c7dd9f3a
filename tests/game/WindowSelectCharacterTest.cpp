/*
 * Drives the character selection window by tapping its controls, then reads the outcome from the
 * window's getters, the models under its two containers, the played sounds, the progression and
 * the draw list. The fixture opens the window and runs one frame; its helpers look controls and
 * models up afresh at every call. A confirmed choice ends in one of two places: a recording
 * component when the scene holds one, otherwise the stored character id. Scene objects that the
 * window should react to are set up before it opens. Model pointers taken before a sex switch go
 * stale, because the switch puts new models in the containers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/characters/ICharacterSelector.h"
#include "game/characters/SkinRig.h"
#include "game/characters/WindowSelectCharacter.h"
#include "tests/game/WindowTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;

namespace {

// Stands in for the level's hero controller: records what it was handed.
class RecordingSelector : public engine::Component, public ICharacterSelector {
public:
    // Appends rather than overwrites, so a choice delivered twice shows up as a second entry.
    // Nothing is written to the progression here, which lets a test tell the two destinations
    // apart.
    void SelectCharacter(CharacterType t, SexType sex) override { Choices.emplace_back(t, sex); }
    std::vector<std::pair<CharacterType, SexType>> Choices;
};

class WindowSelectCharacterTest : public ::testing::Test, public WindowFixture {
protected:
    // Ends in a slash, so a control's path relative to the panel is appended as it stands.
    static constexpr const char* Panel = "Canvas/Panel/";

    // Returns null when the window could not be shown, so callers assert on the result before
    // using it. Opening a hidden window again goes through here too.
    WindowSelectCharacter* Open() {
        WindowSelectCharacter* window = windows->Show<WindowSelectCharacter>();
        if (window) engine->Frame(1.0f / 60);  // models replaced during the setup go now
        return window;
    }
    // The panel must have a Title child with a Text on it, since both lookups are dereferenced
    // directly.
    std::string Title(WindowSelectCharacter& w) const {
        return w.GetSceneObject()
            .FindChild(std::string(Panel) + "Title")
            ->GetComponent<engine::Text>()
            ->GetText();
    }
    // The models standing in the left and right containers.
    std::vector<std::string> Models(WindowSelectCharacter& w) const {
        std::vector<std::string> out;
        // The left container is read first, so the position in the result tells the side. A
        // replaced model can still hang under its container while its destruction is pending;
        // without the check below it would be listed beside its successor.
        for (const char* tile : {"Characters/Character 1/Container", "Characters/Character 2/Container"})
            for (const auto& model : w.GetSceneObject().FindChild(std::string(Panel) + tile)->GetChildren())
                if (!model->IsDestroyPending()) out.push_back(model->GetName());
        return out;
    }
    // The model objects themselves, left then right.
    std::vector<engine::SceneObject*> ModelObjects(WindowSelectCharacter& w) const {
        // The pointers are borrowed from the scene. Fetch them again after switching the sex, as
        // the earlier models are then on their way out.
        std::vector<engine::SceneObject*> out;
        for (const char* tile : {"Characters/Character 1/Container", "Characters/Character 2/Container"})
            for (const auto& model : w.GetSceneObject().FindChild(std::string(Panel) + tile)->GetChildren())
                if (!model->IsDestroyPending()) out.push_back(model.get());
        return out;
    }
    // The state the model's shown look plays.
    static std::string Playing(const engine::SceneObject& model) {
        const auto* animator = model.GetComponentInChildren<engine::Animator>();
        // A model without an animator yields a marker text, so the comparison fails with a
        // readable value instead of dereferencing null.
        return animator ? animator->CurrentState() : "<no animator>";
    }
    static std::vector<std::string> PlayingBoth(const std::vector<engine::SceneObject*>& models) {
        std::vector<std::string> out;
        for (const engine::SceneObject* m : models)
            out.push_back(Playing(*m));
        return out;
    }
    void TapPanel(WindowSelectCharacter& w, const std::string& path) {
        Tap(w.GetSceneObject(), Panel + path);
    }
    // The marker separates a choice that was never stored from any stored id.
    std::string CharacterId() const { return GetProgress().CharacterId().value_or("<none>"); }
};

TEST_F(WindowSelectCharacterTest, OpensOnTheMaleModelsWithTheLeftOneChosen) {
    WindowSelectCharacter* window = Open();
    ASSERT_NE(window, nullptr);
    // Comparing whole vectors checks number, order and names at once: a leftover model or swapped
    // sides would fail.
    EXPECT_EQ(Models(*window), (std::vector<std::string>{"CharacterEurMale", "CharacterAfrMale"}));
    EXPECT_EQ(window->GetSex(), SexType::Male);
    EXPECT_EQ(window->GetCharacterType(), CharacterType::Eur);
    EXPECT_EQ(Title(*window), "HUMAN");
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(WindowSelectCharacterTest, TheChosenKindAndSexReachTheProgressionAndTheWindowHides) {
    WindowSelectCharacter* window = Open();
    ASSERT_NE(window, nullptr);
    TapPanel(*window, "Characters/Character 2");
    EXPECT_EQ(window->GetCharacterType(), CharacterType::Afr);
    // The title follows the sex, not the kind: it stays HUMAN on the second male and becomes
    // FEMALE after the switch below.
    EXPECT_EQ(Title(*window), "HUMAN");

    TapPanel(*window, "Sex/Female");
    EXPECT_EQ(Models(*window), (std::vector<std::string>{"CharacterEurFemaleUi", "CharacterAfrFemaleUi"}));
    EXPECT_EQ(window->GetSex(), SexType::Female);
    EXPECT_EQ(window->GetCharacterType(), CharacterType::Afr) << "switching the sex keeps the kind";
    EXPECT_EQ(Title(*window), "FEMALE");

    TapPanel(*window, "Select Button");
    // The id is the kind followed by the sex, so Afr and Female give AfrFemale. With no selector
    // in this scene the window stores it itself.
    EXPECT_EQ(CharacterId(), "AfrFemale");
    // Three controls were tapped, but the two toggles play a different sound, which leaves one
    // ButtonClick for the select button.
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

    // Getting the same object back proves the window was reused, so the defaults checked next come
    // from a reset on showing and not from a fresh instance.
    ASSERT_EQ(Open(), window);
    EXPECT_EQ(window->GetSex(), SexType::Male);
    EXPECT_EQ(window->GetCharacterType(), CharacterType::Eur);
    EXPECT_EQ(Models(*window), (std::vector<std::string>{"CharacterEurMale", "CharacterAfrMale"}));
    EXPECT_EQ(Title(*window), "HUMAN");
    // Selecting with no toggle tapped must replace the AfrFemale stored by the first round, which
    // shows that the reset reaches the confirmed choice and not just the getters.
    TapPanel(*window, "Select Button");
    EXPECT_EQ(CharacterId(), "EurMale");
}

TEST_F(WindowSelectCharacterTest, TheChoiceGoesToTheHeroControllerWhenTheSceneHasOne) {
    engine::SceneObject& hero = engine->GetScene().CreateObject("Hero");
    engine->GetRegistry().Register<RecordingSelector>("RecordingSelector");
    // The test never hands this component to the window, so the window has to find it in the scene
    // by itself.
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
    // Forty frames at 1/60 are about 0.67 seconds, enough for the opening to settle. The assertion
    // after the loop makes sure the punch is measured from rest.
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
    // Equality is exact on purpose: a punch that took the previous one's in-between scale as its
    // base would settle somewhere other than 1.
    EXPECT_EQ(button.GetLocalScale(), glm::vec3(1));
}

// Both branches place the rig alike: at (0, -200, 0), scale 150, every object on the interface
// layer, its skin rig held to its own look; the chosen model waves "Idle2", the other "Idle1".
TEST_F(WindowSelectCharacterTest, BothSexesStandTheirRigsInTheWindowAndThePickedOneLooksRound) {
    GetProgress().SetCharacterSkin("Party");  // the hero's stored look must not reach the window
    WindowSelectCharacter* window = Open();
    ASSERT_NE(window, nullptr);
    // The fatal assertions inside return from this lambda only, so the test carries on after a
    // failed placement check. The sex is passed in to label the failures.
    const auto checkPlacement = [](const std::vector<engine::SceneObject*>& models, const char* sex) {
        ASSERT_EQ(models.size(), 2u) << sex;
        for (engine::SceneObject* model : models) {
            SCOPED_TRACE(std::string(sex) + " " + model->GetName());
            EXPECT_EQ(model->GetTransform().GetLocalPosition(), glm::vec3(0, -200, 0));
            EXPECT_EQ(model->GetTransform().GetLocalScale(), glm::vec3(150));
            std::vector<engine::SceneObject*> all{model};
            // The list grows while it is walked, which visits the model and all its descendants.
            // An index is used because push_back may reallocate and would invalidate iterators.
            for (size_t i = 0; i < all.size(); ++i) {
                // The equipment holder is made by the model at its first frame, after the placing.
                if (all[i]->GetName() != "Equip") {
                    EXPECT_EQ(all[i]->GetLayer(), 5) << all[i]->GetName();
                }
                // The children of Equip are still queued, so the exemption covers that one
                // object's layer and not what hangs below it.
                for (const auto& child : all[i]->GetChildren())
                    all.push_back(child.get());
            }
            const SkinRig* skin = model->GetComponentInChildren<SkinRig>(true);
            ASSERT_NE(skin, nullptr);
            EXPECT_TRUE(skin->IsDisabled());
            EXPECT_NE(model->FindChild("Live/Casual"), nullptr);
            EXPECT_TRUE(model->FindChild("Live/Casual")->IsActiveSelf()) << "its own first look";
            // Party is the stored skin set at the start, so finding it off while Casual is on
            // shows that the rig did not follow the progression.
            EXPECT_FALSE(model->FindChild("Live/Party")->IsActiveSelf());
        }
    };
    checkPlacement(ModelObjects(*window), "male");
    EXPECT_EQ(PlayingBoth(ModelObjects(*window)), (std::vector<std::string>{"Idle2", "Idle1"}));

    TapPanel(*window, "Characters/Character 2");
    EXPECT_EQ(PlayingBoth(ModelObjects(*window)), (std::vector<std::string>{"Idle1", "Idle2"}));

    TapPanel(*window, "Sex/Female");
    EXPECT_EQ(Models(*window), (std::vector<std::string>{"CharacterEurFemaleUi", "CharacterAfrFemaleUi"}));
    checkPlacement(ModelObjects(*window), "female");
    EXPECT_EQ(PlayingBoth(ModelObjects(*window)), (std::vector<std::string>{"Idle1", "Idle1"}))
        << "new models wave until a character is picked again";
    // Both new models play Idle1, so the animation no longer tells which one is chosen; the kind
    // has to be read from the window.
    EXPECT_EQ(window->GetCharacterType(), CharacterType::Afr);
    // One click for the character toggle and one for the sex toggle; opening the window adds none.
    EXPECT_EQ(CountPlayed("BuildClick"), 2u) << "every toggle tap clicks";
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

TEST_F(WindowSelectCharacterTest, TheRightFemaleGoesToTheHeroController) {
    engine::SceneObject& hero = engine->GetScene().CreateObject("Hero");
    engine->GetRegistry().Register<RecordingSelector>("RecordingSelector");
    auto& selector = hero.AddComponent<RecordingSelector>();
    WindowSelectCharacter* window = Open();
    ASSERT_NE(window, nullptr);
    TapPanel(*window, "Characters/Character 2");
    TapPanel(*window, "Sex/Female");
    TapPanel(*window, "Select Button");
    // Both values differ from the Eur and Male defaults, so neither can pass by being left unset.
    // A single entry also shows that the toggles report nothing before Select.
    EXPECT_EQ(selector.Choices,
              (std::vector<std::pair<CharacterType, SexType>>{{CharacterType::Afr, SexType::Female}}));
}

// The models are drawn by the window's canvas, over their tiles, and by no world camera.
TEST_F(WindowSelectCharacterTest, TheModelsDrawInTheWindowsPassOverTheirTiles) {
    engine::SceneObject& cam = engine->GetScene().CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 0, -10});
    cam.AddComponent<engine::Camera>();
    // Must be switched on before the frame whose list is read below.
    engine->SetBuildsDrawList(true);
    WindowSelectCharacter* window = Open();
    ASSERT_NE(window, nullptr);
    engine->Frame(1.0f / 60);
    const engine::DrawList& list = engine->GetDrawList();
    // At least one pass besides the window's is required, otherwise finding the models in the
    // window's pass only would prove nothing.
    ASSERT_GE(list.Passes.size(), 2u);
    const auto imageAt = [&](const char* path) {
        return window->GetSceneObject()
            .FindChild(std::string(Panel) + path)
            ->GetComponent<engine::Image>()
            ->GetId();
    };
    // Where each source was drawn: pass and item index.
    std::vector<std::pair<engine::ObjectId, std::pair<size_t, size_t>>> order;
    // Every pass covers a run of the shared item array: FirstItem 4 with ItemCount 3 gives items
    // 4, 5 and 6. The stored index is the one into the whole array, so positions can be compared
    // directly.
    for (size_t p = 0; p < list.Passes.size(); ++p)
        for (uint32_t i = list.Passes[p].FirstItem; i < list.Passes[p].FirstItem + list.Passes[p].ItemCount;
             ++i)
            order.push_back({list.Items[i].Source, {p, i}});
    const auto indexOf = [&](engine::ObjectId id) {
        for (const auto& [source, at] : order)
            if (source == id) return at.second;
        // A source that was not drawn gets the largest size_t, which no item index exceeds, so a
        // model whose own tile is missing fails the check that it lies over it.
        return size_t(-1);
    };
    // The window is expected to be drawn last, after the world camera's pass.
    const size_t windowPass = list.Passes.size() - 1;
    const size_t tiles[2] = {indexOf(imageAt("Characters/Character 1")),
                             indexOf(imageAt("Characters/Character 2"))};
    const size_t button = indexOf(imageAt("Select Button"));
    const auto models = ModelObjects(*window);
    ASSERT_EQ(models.size(), 2u);
    for (size_t m = 0; m < 2; ++m) {
        SCOPED_TRACE(models[m]->GetName());
        std::vector<const engine::SceneObject*> all{models[m]};
        size_t parts = 0;
        for (size_t i = 0; i < all.size(); ++i) {
            // Looks that are switched off are passed over, since they are not expected in the draw
            // list.
            if (const auto* r = all[i]->GetComponent<engine::SpriteRenderer>();
                r && all[i]->IsActiveInHierarchy()) {
                ++parts;
                size_t drawn = 0;
                // Scans the whole list instead of using indexOf, which stops at the first match
                // and would miss a second drawing in another pass.
                for (const auto& [source, at] : order) {
                    if (source != r->GetId()) continue;
                    ++drawn;
                    EXPECT_EQ(at.first, windowPass) << "in the window's pass only";
                    EXPECT_GT(at.second, tiles[m]) << "over its tile";
                    // Only the left model has a tile after it. The full order is left tile, left
                    // model, right tile, right model, select button: for example 10, 11 to 20, 21,
                    // 22 to 31, 32.
                    if (m == 0) {
                        EXPECT_LT(at.second, tiles[1]) << "under the next tile";
                    }
                    EXPECT_LT(at.second, button) << "under the later select button";
                }
                // Zero would mean an active part is missing from the picture, two that it was
                // drawn twice.
                EXPECT_EQ(drawn, 1u) << all[i]->GetName();
            }
            for (const auto& child : all[i]->GetChildren())
                all.push_back(child.get());
        }
        // Keeps the loop from passing on nothing: at least six active sprites must have been found
        // and checked.
        EXPECT_GT(parts, 5u);
    }
}

}  // namespace

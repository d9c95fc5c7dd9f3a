/*
 * Plays the window that presents a new child, frame by frame, and compares positions, scales,
 * alpha and sounds with the expected timeline. Init has two forms: with a place in the world it
 * makes a picture that pops there and flies to the centre, and with an existing picture it reveals
 * the child from that picture, using a spinning decoy for a rare one. Both start the clock over,
 * so the times in the tests count from the last Init. The second half tests the card that shows a
 * child in a list, which must look right after any sequence of Init calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/characters/ChildSlotCommon.h"
#include "game/characters/WindowNewKid.h"
#include "tests/game/WindowTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;
using Rarity = Child::RarityType;

namespace {

constexpr float Dt = 1.0f / 60;
constexpr const char* Root = "Canvas/RootAnimation/";

// The window over a level seen by a main camera, with the clock counted from the last Init.
class NewKidFixture : public WindowFixture {
public:
    // The main camera must exist because births are placed by projecting a world point through it.
    // The extra frame lays the window out before positions are read. If Show fails, the window
    // stays null, which the tests check first.
    NewKidFixture() {
        engine::SceneObject& cameraObject = engine->GetScene().CreateObject("Main Camera");
        cameraObject.SetTag(std::string(engine::Camera::MainCameraTag));
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        camera = &cameraObject.AddComponent<engine::Camera>();
        window = windows->Show<WindowNewKid>();
        if (window) engine->Frame(Dt);
    }

    static std::shared_ptr<const Child> Kid(Rarity rarity, const char* id = "Eur") {
        return std::make_shared<Child>(id, rarity);
    }
    // Sets the clock to zero together with Init. A test that calls Init directly has to do this
    // itself if it goes on to use exact times.
    void Birth(std::shared_ptr<const Child> child, const glm::vec3& place = {}, bool has = false) {
        window->Init(std::move(child), place, has);
        now = 0;
    }
    // Runs frames until `seconds` after the last Init.
    void RunTo(float seconds) {
        // The half frame absorbs rounding in the summed time. For 0.2 s, twelve frames bring the
        // clock to about 0.2, and a sum just below it does not cause a thirteenth. A time already
        // passed runs no frame.
        while (now + Dt / 2 < seconds) {
            engine->Frame(Dt);
            now += Dt;
        }
    }

    engine::SceneObject& Part(const std::string& path) const {
        engine::SceneObject* part = window->GetSceneObject().FindChild(Root + path);
        // A missing part ends the test with its path in the message, where a null reference would
        // crash without a hint.
        if (!part) throw std::runtime_error("no " + path);
        return *part;
    }
    engine::Canvas& GetCanvas() const { return *window->GetCanvases().front(); }
    glm::vec2 ScreenOf(const engine::SceneObject& o) const {
        return GetCanvas().WorldToScreen(o.GetTransform().GetPosition());
    }
    // The kid pictures still standing under the container.
    std::vector<engine::SceneObject*> Pictures() const {
        std::vector<engine::SceneObject*> out;
        // Removal waits for the end of a frame, so pictures already given up are skipped here.
        for (const auto& child : Part("Kids").GetChildren())
            if (!child->IsDestroyPending()) out.push_back(child.get());
        return out;
    }
    std::vector<std::string> ActiveBanners() const {
        std::vector<std::string> out;
        for (const auto& banner : Part("Banners").GetChildren())
            if (banner->IsActiveSelf()) out.push_back(banner->GetName());
        return out;
    }
    float Alpha() const {
        return window->GetSceneObject().FindChild("Canvas")->GetComponent<engine::CanvasGroup>()->GetAlpha();
    }
    // Takes every laugh since the fixture was made, in order of playing, including those of
    // earlier births.
    std::vector<std::string> Laughs() const {
        std::vector<std::string> out;
        for (const std::string& id : Played())
            if (id.starts_with("toy_baby_laugh")) out.push_back(id);
        return out;
    }

    engine::Camera* camera = nullptr;
    WindowNewKid* window = nullptr;
    float now = 0;
};

// Reads x alone and so takes the scale to be uniform.
float Scale(const engine::SceneObject& o) {
    return o.GetTransform().GetLocalScale().x;
}

}  // namespace

// Runs each rarity both for a child new to the player and for one already had. The rows show the
// rule: Rare and Epic bring a fanfare and laugh just for a new child, while the others laugh
// either way.
TEST(WindowNewKidTest, SoundsAndTheBannerFollowTheRarity) {
    struct Case {
        Rarity rarity;
        bool has;
        const char* banner;   // "" for none
        const char* fanfare;  // "" for none
        size_t laughs;
    };
    const Case cases[] = {
        {Rarity::Usual, false, "Usual", "", 1},
        {Rarity::Usual, true, "Usual", "", 1},
        {Rarity::Cool, false, "Cool", "", 1},
        {Rarity::Cool, true, "Cool", "", 1},
        {Rarity::Super, false, "Super", "", 1},
        {Rarity::Super, true, "Super", "", 1},
        {Rarity::Rare, false, "Rare", "rare_child", 1},
        {Rarity::Rare, true, "Rare", "rare_child", 0},
        {Rarity::Epic, false, "Epic", "epic_child", 1},
        {Rarity::Epic, true, "Epic", "epic_child", 0},
        // A rarity the table does not know shows no banner and only laughs.
        {static_cast<Rarity>(7), true, "", "", 1},
    };
    for (const Case& c : cases) {
        const std::string what =
            "rarity " + std::to_string(static_cast<int>(c.rarity)) + (c.has ? " had" : " new");
        // A new fixture for each row keeps the sound counts from adding up across rows.
        NewKidFixture f;
        ASSERT_NE(f.window, nullptr);
        // Banners of an earlier birth go: only this child's shows.
        f.Birth(f.Kid(Rarity::Cool));
        f.Birth(f.Kid(c.rarity), {}, c.has);
        // The empty string starts with its terminating zero, so it gives an empty list, not a list
        // with one empty name.
        const std::vector<std::string> banner =
            *c.banner ? std::vector<std::string>{c.banner} : std::vector<std::string>{};
        EXPECT_EQ(f.ActiveBanners(), banner) << what;
        // The extra one is the laugh of the Cool birth that came first. A Rare child already had
        // therefore expects 0 + 1.
        EXPECT_EQ(f.Laughs().size(), c.laughs + 1) << what;
        for (const char* fanfare : {"rare_child", "epic_child"})
            EXPECT_EQ(f.CountPlayed(fanfare), std::string(c.fanfare) == fanfare ? 1u : 0u)
                << what << " " << fanfare;
        EXPECT_FALSE(f.Part("FakeKid").IsActiveSelf()) << what;
        EXPECT_TRUE(f.log.Errors().empty()) << what << ": " << f.log.Errors().front();
    }
}

// Chance decides which clip plays, so many births are needed. With six clips drawn evenly, the
// risk that one is missing after 80 draws is about 6 * (5/6)^80, roughly three in a million.
TEST(WindowNewKidTest, LaughsAreDrawnFromAllSixClips) {
    NewKidFixture f;
    ASSERT_NE(f.window, nullptr);
    for (int i = 0; i < 80; ++i)
        f.Birth(f.Kid(Rarity::Usual));
    const std::vector<std::string> laughs = f.Laughs();
    EXPECT_EQ(laughs.size(), 80u);
    const std::set<std::string> kinds(laughs.begin(), laughs.end());
    EXPECT_EQ(kinds, (std::set<std::string>{"toy_baby_laugh1", "toy_baby_laugh2", "toy_baby_laugh3",
                                            "toy_baby_laugh4", "toy_baby_laugh5", "toy_baby_laugh6"}));
}

TEST(WindowNewKidTest, TheKidPopsWhereTheCoupleStandsFliesToTheCentreBobsAndShrinksAway) {
    NewKidFixture f;
    ASSERT_NE(f.window, nullptr);
    const glm::vec3 place{-3, -5, 0};
    f.Birth(f.Kid(Rarity::Super, "EurAfr"), place);
    ASSERT_EQ(f.Pictures().size(), 1u);
    engine::SceneObject& kid = *f.Pictures().front();
    EXPECT_EQ(kid.GetName(), "BabyEurAfrUi");
    // The couple is seen by the main camera and the picture by the canvas, so the two are compared
    // in screen pixels, the space they share.
    const glm::vec2 start = glm::vec2(f.camera->WorldToScreenPoint(place));
    const glm::vec2 centre = f.ScreenOf(f.Part("Center"));
    // The flight below is measured as a fraction of this distance, so it must be large enough for
    // the tolerances to mean something.
    ASSERT_GT(glm::distance(start, centre), 300) << "the couple stands well away from the centre";
    EXPECT_NEAR(glm::distance(f.ScreenOf(kid), start), 0, 1) << "pops over the couple";
    EXPECT_NEAR(Scale(kid), 1.5f, 1e-4f);

    // Half way through the flight (out-quad: three quarters of the way), growing to its pop.
    f.RunTo(0.2f);
    const float flown = glm::distance(f.ScreenOf(kid), start) / glm::distance(centre, start);
    // The flight takes 0.4 s, so 0.2 s is half of it: 1 - (1 - 0.5)^2 = 0.75.
    EXPECT_NEAR(flown, 0.75f, 0.05f);
    // The growth takes 0.3 s with the same easing. Two thirds of the way it has covered 1 -
    // (1/3)^2 = 0.89 of the 0.3, which gives about 1.77.
    EXPECT_NEAR(Scale(kid), 1.5f + 0.3f * (1 - (1 - 0.2f / 0.3f) * (1 - 0.2f / 0.3f)), 0.03f);
    f.RunTo(0.3f);
    EXPECT_NEAR(Scale(kid), 1.8f, 0.02f) << "the pop is 1.2 times the picture's scale";

    // Arrived: it bobs up and down on the centre line, from the centre to local y 2.
    const float centreY = f.Part("Center").GetTransform().GetPosition().y;
    // The bob is checked in the container's local space, so the centre's height is brought there.
    // The y value is all that is used.
    const float centreLocalY =
        f.Part("Kids").GetTransform().InverseTransformPoint(glm::vec3(0, centreY, 0)).y;
    // The gap keeps the checks apart: the top accepts -1 to 5 and the bottom 6 around the centre's
    // height, so one position cannot satisfy both.
    ASSERT_LT(centreLocalY, -30) << "the container's origin sits above the centre, so the bob shows";
    f.RunTo(0.45f);
    EXPECT_NEAR(f.ScreenOf(kid).x, centre.x, 0.5f);
    f.RunTo(0.62f);
    EXPECT_NEAR(Scale(kid), 1.5f, 0.01f) << "back from the pop";
    // The bob starts on arrival at 0.4 s and takes 0.4 s each way, so 0.8 is a top, 1.2 a bottom
    // and 1.6 a top again.
    f.RunTo(0.8f);
    EXPECT_NEAR(kid.GetTransform().GetLocalPosition().y, 2, 3) << "top of the bob";
    f.RunTo(1.2f);
    EXPECT_NEAR(kid.GetTransform().GetLocalPosition().y, centreLocalY, 6) << "back down";
    f.RunTo(1.6f);
    EXPECT_NEAR(kid.GetTransform().GetLocalPosition().y, 2, 3) << "and up again";

    // Shrinks away from 2.5 to 3.0, then goes.
    f.RunTo(2.4f);
    EXPECT_NEAR(Scale(kid), 1.5f, 1e-3f);
    f.RunTo(2.75f);
    // Half way through the shrinking, the out-quad easing has covered three quarters of it, so a
    // quarter of 1.5 is left, about 0.38.
    EXPECT_NEAR(Scale(kid), 1.5f * 0.25f, 0.08f);
    f.RunTo(3.1f);
    // The picture is destroyed by now, so the reference to it must not be used below this point.
    EXPECT_TRUE(f.Pictures().empty());
    EXPECT_TRUE(f.log.Errors().empty()) << f.log.Errors().front();
}

// Two births one second apart. The hold of the first would end 1.5 s into the second, so a timer
// left running would fade or close the window too early, or close it a second time.
TEST(WindowNewKidTest, ANewBirthHoldsTheOverlayUntilAfterTheLastThenItFadesAndClosesOnce) {
    NewKidFixture f;
    ASSERT_NE(f.window, nullptr);
    f.Birth(f.Kid(Rarity::Usual));
    f.RunTo(1.0f);
    f.Birth(f.Kid(Rarity::Cool));  // the clock now counts from here
    // Checks every single frame, since a short dip in alpha would slip between a few samples. Each
    // RunTo here advances exactly one frame.
    while (f.now < 2.45f) {
        f.RunTo(f.now + Dt);
        ASSERT_FLOAT_EQ(f.Alpha(), 1) << "at " << f.now + 1 << " s after the first birth";
    }
    f.RunTo(2.75f);
    // The bounds are wide because the point is that the fade is under way, not its exact value.
    // The window remains open until the fade has ended.
    EXPECT_GT(f.Alpha(), 0.05f);
    EXPECT_LT(f.Alpha(), 0.95f);
    EXPECT_TRUE(f.windows->IsOpen<WindowNewKid>());
    EXPECT_EQ(f.CountPlayed("close"), 0u);
    f.RunTo(3.1f);
    EXPECT_FALSE(f.windows->IsOpen<WindowNewKid>());
    // Well past the end of both births, so a late second close would be counted.
    f.RunTo(5);
    EXPECT_EQ(f.CountPlayed("close"), 1u);

    // Shown again for the next couple, it starts fully visible.
    ASSERT_EQ(f.windows->Show<WindowNewKid>(), f.window);
    // The last showing ended faded out, so a full alpha here means it was restored. A single
    // picture means nothing was left over from the earlier births.
    f.Birth(f.Kid(Rarity::Usual));
    f.RunTo(0.5f);
    EXPECT_FLOAT_EQ(f.Alpha(), 1);
    EXPECT_EQ(f.Pictures().size(), 1u);
}

TEST(WindowNewKidTest, ARareRevealSpiralsTheDecoyInFromThePictureAndShowsTheKidAtTheCentre) {
    NewKidFixture f;
    ASSERT_NE(f.window, nullptr);
    engine::SceneObject& baby = f.engine->GetScene().CreateObject("Baby", &f.Part("Kids"));
    baby.GetTransform().SetLocalPosition({-300, -500, 0});
    // Read before Init, which gives the picture up for destruction.
    const glm::vec3 babyAt = baby.GetTransform().GetPosition();
    // The child counts as already had, so the fanfare is the one sound expected below.
    f.window->Init(f.Kid(Rarity::Rare), &baby, true);
    f.now = 0;

    engine::SceneObject& fake = f.Part("FakeKid");
    engine::SceneObject& spin = f.Part("FakeKid/Spin");
    EXPECT_TRUE(fake.IsActiveSelf());
    EXPECT_NEAR(glm::distance(fake.GetTransform().GetPosition(), babyAt), 0, 1e-3f);
    // The decoy is already in place but still transparent.
    EXPECT_FLOAT_EQ(fake.GetComponent<engine::CanvasGroup>()->GetAlpha(), 0);
    EXPECT_TRUE(baby.IsDestroyPending());
    EXPECT_EQ(f.ActiveBanners(), std::vector<std::string>{"Rare"});
    EXPECT_EQ(f.Played(), std::vector<std::string>{"rare_child"});

    // Waits, then the root jumps to the centre while the moving part stays on screen.
    f.RunTo(0.3f);
    // Up to 0.35 s nothing moves.
    EXPECT_NEAR(glm::distance(spin.GetTransform().GetPosition(), babyAt), 0, 1e-3f);
    f.RunTo(0.37f);
    const glm::vec3 centre = f.Part("Center").GetTransform().GetPosition();
    EXPECT_NEAR(glm::distance(fake.GetTransform().GetPosition(), centre), 0, 1e-3f);
    // With the root at the centre and the moving part still where the picture was, turning the
    // root swings that part around the centre. This distance is the radius it starts from.
    const float radius = glm::distance(babyAt, centre);

    // Mid-spin: the turn (sine in-out) is half of 520 degrees, past where the shorter arc would
    // ever go; the radius (sine in) has shrunk by 1 - cos(pi / 4) only.
    f.RunTo(0.35f + 0.4f);
    // The spin lasts 0.8 s, from 0.35 to 1.15, so 0.75 is its middle.
    EXPECT_NEAR(fake.GetTransform().GetLocalEulerAngles().z, 260, 20);
    EXPECT_NEAR(glm::distance(spin.GetTransform().GetPosition(), centre) / radius,
                std::cos(0.25f * 3.14159265f), 0.06f);
    EXPECT_NEAR(fake.GetComponent<engine::CanvasGroup>()->GetAlpha(), 1, 1e-4f);
    EXPECT_NEAR(Scale(*f.window->GetSceneObject().FindChild(std::string(Root) + "FakeKid/Spin/Picture")), 1,
                1e-4f);

    f.RunTo(1.2f);
    EXPECT_FALSE(fake.IsActiveSelf());
    ASSERT_EQ(f.Pictures().size(), 1u);
    const engine::Transform& kid = f.Pictures().front()->GetTransform();
    EXPECT_NEAR(kid.GetPosition().x, centre.x, 1e-3f) << "the real kid shows at the centre, bobbing";
    // The bob goes upwards from the centre, so its height at this moment has just a lower bound.
    EXPECT_GE(kid.GetPosition().y, centre.y - 1e-3f);
    // Angles are read within one turn: 520 - 360 = 160.
    EXPECT_NEAR(fake.GetTransform().GetLocalEulerAngles().z, 160, 1e-2f) << "520 degrees in all";

    // The reveal keeps the overlay up a second longer than a birth.
    f.RunTo(3.45f);
    // A birth would have begun to fade at 2.5 s; here that happens at 3.5, and the window closes
    // around 4.0.
    EXPECT_FLOAT_EQ(f.Alpha(), 1);
    f.RunTo(4.1f);
    EXPECT_FALSE(f.windows->IsOpen<WindowNewKid>());
    EXPECT_TRUE(f.log.Errors().empty()) << f.log.Errors().front();
}

// Below Rare there is no decoy: the given picture stays, and the window adds a banner and a laugh
// around it.
TEST(WindowNewKidTest, AnOrdinaryRevealLeavesThePictureWhereItIs) {
    NewKidFixture f;
    ASSERT_NE(f.window, nullptr);
    engine::SceneObject& baby = f.engine->GetScene().CreateObject("Baby", &f.Part("Kids"));
    f.window->Init(f.Kid(Rarity::Cool), &baby, true);
    EXPECT_FALSE(baby.IsDestroyPending());
    EXPECT_FALSE(f.Part("FakeKid").IsActiveSelf());
    EXPECT_EQ(f.ActiveBanners(), std::vector<std::string>{"Cool"});
    EXPECT_EQ(f.Laughs().size(), 1u);
    f.RunTo(1.5f);
    // Compares the object itself, so a replacement that looked the same would fail, and so would a
    // second picture beside it.
    EXPECT_EQ(f.Pictures(), std::vector<engine::SceneObject*>{&baby});
}

namespace {

class ChildSlotTest : public ::testing::Test, public WindowFixture {
protected:
    // The canvas is made by its member initializer, which runs after the base fixture has built
    // the engine and before this body.
    ChildSlotTest() {
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
    }
    // Places the card under the canvas unless a parent is given. The returned reference is valid
    // as long as the card's object lives in the scene.
    ChildSlotCommon& MakeCard(engine::SceneObject* parent = nullptr) {
        const auto card = engine->GetResources().Load<engine::Template>("Game/Prefabs/Ui/ChildSlot");
        if (!card) throw std::runtime_error("no card template");
        engine::SceneObject& o = engine::Instantiate(engine->GetScene(), *card,
                                                     engine::Placement::Under(parent ? *parent : canvas));
        return *o.GetComponent<ChildSlotCommon>();
    }
    static engine::SceneObject& PartOf(ChildSlotCommon& card, const char* path) {
        return *card.GetSceneObject().FindChild(path);
    }
    static std::vector<std::string> Pictures(ChildSlotCommon& card) {
        std::vector<std::string> out;
        for (const auto& child : PartOf(card, "Container").GetChildren())
            if (!child->IsDestroyPending()) out.push_back(child->GetName());
        return out;
    }
    static float Alpha(ChildSlotCommon& card) { return card.GetComponent<engine::CanvasGroup>()->GetAlpha(); }
    static engine::Image& Background(ChildSlotCommon& card) {
        return *PartOf(card, "Background").GetComponent<engine::Image>();
    }
    static engine::Image& Label(ChildSlotCommon& card) {
        return *PartOf(card, "Label").GetComponent<engine::Image>();
    }
    // Sprites are compared by pointer in the tests, so this depends on the resource store handing
    // out the same object for the same name while it is in use.
    std::shared_ptr<const engine::Sprite> Sprite(const std::string& name) {
        return engine->GetResources().Load<engine::Sprite>("Game/Sprites/Ui/" + name);
    }

    engine::SceneObject& canvas = engine->GetScene().CreateObject("Canvas");
    std::vector<std::shared_ptr<ChildDto>> clicked;
    // Captures the fixture and appends each kid handed over, so an empty list means that no tap
    // got through.
    ChildSlotCommon::ClickAction record = [this](const std::shared_ptr<ChildDto>& kid) {
        clicked.push_back(kid);
    };
};

}  // namespace

TEST_F(ChildSlotTest, ACardStartsHiddenEvenWhenFilledInsideAHiddenList) {
    ChildSlotCommon& fresh = MakeCard();
    EXPECT_FLOAT_EQ(Alpha(fresh), 0);
    EXPECT_FALSE(PartOf(fresh, "Label").IsActiveSelf());

    engine::SceneObject& list = engine->GetScene().CreateObject("List", &canvas);
    // The list is off while the card is made and filled, so anything the card does on first
    // becoming active happens after Init and could undo it.
    list.SetActive(false);
    ChildSlotCommon& card = MakeCard(&list);
    card.Init(std::make_shared<ChildDto>(), std::make_shared<Child>("Eur", Rarity::Cool), record);
    list.SetActive(true);
    EXPECT_FLOAT_EQ(Alpha(card), 1) << "the list showing must not hide a filled card";
    EXPECT_TRUE(PartOf(card, "Label").IsActiveSelf());
}

TEST_F(ChildSlotTest, AChildThePlayerLacksShowsThePlaceholderAndIgnoresTaps) {
    ChildSlotCommon& card = MakeCard();
    const auto child = std::make_shared<Child>("Eur", Rarity::Epic);
    card.Init(nullptr, child, record);
    EXPECT_FLOAT_EQ(Alpha(card), 1);
    EXPECT_TRUE(PartOf(card, "Unknown").IsActiveSelf());
    EXPECT_TRUE(Pictures(card).empty());
    EXPECT_FALSE(PartOf(card, "Label").IsActiveSelf());
    EXPECT_FALSE(Background(card).IsEnabled());
    // The catalogue child is kept even though the card does not show it.
    EXPECT_EQ(card.GetData(), child);
    // Tries both ways in, the handler itself and a tap on the placeholder, before checking that
    // neither reached the action.
    card.OnClick();
    Tap(card.GetSceneObject(), "Unknown/Plate");
    EXPECT_TRUE(clicked.empty());
}

TEST_F(ChildSlotTest, AnOwnedChildShowsItsPictureAndRarityAndHandsItsKidToTheTap) {
    ChildSlotCommon& card = MakeCard();
    auto kid = std::make_shared<ChildDto>();
    kid->Id = "EurAfr";
    card.Init(nullptr, std::make_shared<Child>("EurAfr", Rarity::Rare), record);  // was missing
    // The second Init must undo all that the first one set: placeholder shown, label hidden and
    // background off.
    card.Init(kid, std::make_shared<Child>("EurAfr", Rarity::Rare), record);
    EXPECT_EQ(Pictures(card), std::vector<std::string>{"BabyEurAfrUi"});
    EXPECT_FALSE(PartOf(card, "Unknown").IsActiveSelf());
    EXPECT_TRUE(Background(card).IsEnabled());
    EXPECT_EQ(Background(card).GetSprite(), Sprite("CardBackRare"));
    EXPECT_EQ(Label(card).GetSprite(), Sprite("RarityRare"));
    EXPECT_TRUE(PartOf(card, "Label").IsActiveSelf());
    EXPECT_EQ(card.Kid(), kid);

    Tap(card.GetSceneObject(), "Background");
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked.front(), kid);

    EXPECT_FALSE(card.IsSelected());
    card.SetSelect(true);
    EXPECT_TRUE(card.IsSelected());
    // No frame runs in between, so a redraw has to give up the old picture at once for the count
    // to stay at one.
    card.Refresh();
    EXPECT_FALSE(card.IsSelected()) << "a showing clears the mark";
    EXPECT_EQ(Pictures(card), std::vector<std::string>{"BabyEurAfrUi"}) << "one picture, however often shown";

    // Despite its name, false is the value that dims the card to a quarter, and true brings it
    // back.
    card.SetUnAble(false);
    EXPECT_FLOAT_EQ(Alpha(card), 0.25f);
    card.SetUnAble(true);
    EXPECT_FLOAT_EQ(Alpha(card), 1);
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// The form of Init that takes just a catalogue child sets the picture, sprites and label but
// leaves the background's enabled state as it was, so what came before still matters.
TEST_F(ChildSlotTest, ACatalogueChildWithoutAKidLeavesTheBackgroundSwitchAlone) {
    ChildSlotCommon& card = MakeCard();
    card.Init(nullptr, nullptr, record);  // switches the background off
    card.Init(std::make_shared<Child>("Dog", Rarity::Epic));
    EXPECT_EQ(Pictures(card), std::vector<std::string>{"BabyDogUi"});
    EXPECT_FALSE(Background(card).IsEnabled());
    EXPECT_EQ(Background(card).GetSprite(), Sprite("CardBackEpic"));
    EXPECT_EQ(Label(card).GetSprite(), Sprite("RarityEpic"));
    EXPECT_TRUE(PartOf(card, "Label").IsActiveSelf());
    EXPECT_EQ(card.Kid(), nullptr);
    card.OnClick();
    EXPECT_TRUE(clicked.empty()) << "no kid to hand over";

    card.SetSelect(true);
    // A null child in this form falls back to the placeholder and clears the picture, the label
    // and the selection mark.
    card.Init(nullptr);
    EXPECT_TRUE(PartOf(card, "Unknown").IsActiveSelf());
    EXPECT_FALSE(PartOf(card, "Label").IsActiveSelf());
    EXPECT_FALSE(card.IsSelected());
    EXPECT_TRUE(Pictures(card).empty());
}

// The rigged model over a real engine and game master: animation keys and their action moment,
// the live and dead looks, equipment following the skin's wear anchor, and skin rigs following
// the stored skin. The model under test is a small fixture template in an overlay folder.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "game/characters/CharacterRiggedModel.h"
#include "game/characters/Characters.h"
#include "game/characters/SkinRig.h"
#include "game/core/DataBase.h"
#include "game/core/GameComponents.h"
#include "game/core/GameMaster.h"
#include "game/services/TimeManager.h"
#include "tests/game/ProfileTestSupport.h"

namespace roomhop {
namespace {

using namespace roomhop::testing;

// Hero/Root carries the animator (Wave lifts the red look's hand); three looks, the red and
// green ones with a wear anchor at their hand.
constexpr const char* kModel = R"({
  "name": "Hero",
  "components": [{"type": "CharacterRiggedModel", "_live": {"ref": "Root/Live"}, "_death": {"ref": "Root/Death"},
    "_animations": [
      {"Key": "Idle", "Animations": ["Idle"], "ActionTime": 0},
      {"Key": "Attack", "Animations": ["Attack"], "ActionTime": 0.5},
      {"Key": "Love", "Animations": ["LoveA"], "ActionTime": 0.1},
      {"Key": "Love", "Animations": ["LoveB"], "ActionTime": 0.1},
      {"Key": "Cry", "Animations": [], "ActionTime": 1}]}],
  "children": [
    {"name": "Root", "components": [{"type": "Animator", "controller": {"asset": "Test/Rig"}}],
     "children": [
       {"name": "Live"},
       {"name": "Death", "active": false},
       {"name": "Skins", "components": [{"type": "SkinRig", "_skins": [
           {"Name": "red", "Object": {"ref": "Root/Skins/Red"}, "Wear": {"ref": "Root/Skins/Red/Hand"}},
           {"Name": "blue", "Object": {"ref": "Root/Skins/Blue"}, "Wear": null},
           {"Name": "green", "Object": {"ref": "Root/Skins/Green"}, "Wear": {"ref": "Root/Skins/Green/Hand"}}]}],
        "children": [
          {"name": "Red", "children": [{"name": "Hand", "position": [0.5, 1, 0], "rotation": [0, 0, 30]}]},
          {"name": "Blue"},
          {"name": "Green", "children": [{"name": "Hand", "position": [-0.5, 1, 0]}]}]}]}]
})";

// A plain struct that each test creates in its own body, giving it a separate engine, scene and
// log. The overlay adds the Hero template, its clip and its controller to the shipped assets, and
// the files are written before the engine starts.
struct ModelFixture {
    ModelFixture() {
        WriteFile(overlay.Path() / "Test/Hero.json", kModel);
        // Raises the red look's hand from y 1 to y 2 within a second and then starts over. The
        // path begins below Root, the object that carries the animator.
        WriteFile(overlay.Path() / "Test/Wave.anim.json", R"({"length": 1, "loop": true, "curves": [
            {"path": "Skins/Red/Hand", "property": "position", "keys": [[0, [0.5, 1]], [1, [0.5, 2]]]}]})");
        // Only Idle has a clip. The other states are there by name, so that CurrentState can show
        // what was played.
        WriteFile(overlay.Path() / "Test/Rig.controller.json", R"({"entry": "Idle", "states": [
            {"name": "Idle", "clip": "Test/Wave"}, {"name": "Attack"}, {"name": "LoveA"}, {"name": "LoveB"}]})");
        engine::EngineSettings settings;
        settings.DataFolder = data.Path();
        settings.AssetRoots = {fs::path(ROOMHOP_ASSETS_DIR), overlay.Path()};
        eng = std::make_unique<engine::Engine>(settings);
        RegisterGameComponents(eng->GetRegistry());
        master = GameMaster::Instance();
    }

    // A new model; its first frame has not run yet.
    CharacterRiggedModel& Make() {
        // Each call builds a separate object from the shared template. The scene owns it, so the
        // returned reference is good only until that object is destroyed.
        const auto tmpl = eng->GetResources().Load<engine::Template>("Test/Hero");
        EXPECT_TRUE(tmpl);
        return *engine::Instantiate(eng->GetScene(), *tmpl).GetComponent<CharacterRiggedModel>();
    }
    // The default step of 0.125 s is exact in binary, so frames add up without rounding: four of
    // them make 0.5 s, the ActionTime of Attack.
    void Run(int frames, float dt = 0.125f) {
        for (int i = 0; i < frames; ++i)
            eng->Frame(dt);
    }
    // The path starts below the model's own object and has to exist, since the result is
    // dereferenced unchecked.
    static engine::SceneObject& Find(CharacterRiggedModel& m, const char* path) {
        return *m.GetSceneObject().FindChild(path);
    }
    // Joins the names of the looks that are switched on, in rig order. A single name means that
    // just one look shows, and "redbluegreen" that none has been switched off. It reads each
    // look's own flag, so a hidden parent makes no difference.
    static std::string ShownSkin(SkinRig& rig) {
        std::string shown;
        for (const auto& skin : rig.Skins())
            if (skin.Object->IsActiveSelf()) shown += skin.Name;
        return shown;
    }

    // The order matters at the end of a test: the engine is destroyed first, while the log capture
    // and the folders still exist.
    TempDataFolder data;
    TempDataFolder overlay;
    engine::LogCapture log;
    std::unique_ptr<engine::Engine> eng;
    GameMaster* master = nullptr;
};

// Fits the Hero fixture, whose one animator sits on Root. The shipped rigs further down have an
// animator on each look instead.
engine::Animator& AnimatorOf(CharacterRiggedModel& m) {
    return *m.GetSceneObject().FindChild("Root")->GetComponent<engine::Animator>();
}

TEST(CharacterRiggedModelTest, ActionComesAfterActionTimeOfGameTimeAndWaitsUnderPause) {
    ModelFixture f;
    CharacterRiggedModel& model = f.Make();
    EXPECT_EQ(AnimatorOf(model).CurrentState(), "Idle");  // the start key plays at creation
    f.Run(1);
    std::vector<std::string> started;
    model.OnAnimAnimationEvent.Connect(model, [&](std::string s) { started.push_back(s); });
    int actions = 0;
    // The state changes and the event is raised within the call itself; only the callback waits
    // for the action moment.
    model.PlayAnim("Attack", [&] { ++actions; });
    EXPECT_EQ(AnimatorOf(model).CurrentState(), "Attack");
    EXPECT_EQ(started, std::vector<std::string>{"Attack"});
    // Three steps of 0.125 s stop one frame short of the 0.5 s that Attack needs.
    f.Run(3);  // 0.375 s
    EXPECT_EQ(actions, 0);
    // The 20 frames under pause add up to 2.5 s, five times the ActionTime, yet none of it may
    // count. After the pause a single frame completes the wait: 0.375 + 0.125 = 0.5.
    TimeManager::Instance()->SetPause(true);
    f.Run(20);
    EXPECT_EQ(actions, 0);
    TimeManager::Instance()->SetPause(false);
    f.Run(1);  // 0.5 s
    EXPECT_EQ(actions, 1);
    // Another full second, to show that the callback comes once for each PlayAnim and does not
    // repeat.
    f.Run(8);
    EXPECT_EQ(actions, 1);

    // the call does not depend on the model: it still comes once the model is gone
    model.PlayAnim("Attack", [&] { ++actions; });
    f.eng->GetScene().Destroy(model.GetSceneObject());
    // Five frames make 0.625 s, past the 0.5 s of the pending action. The callback touches only
    // the local counter, so it can run without the model.
    f.Run(5);
    EXPECT_EQ(actions, 2);
}

TEST(CharacterRiggedModelTest, RowsOfAKeyAreDrawnAndMissingStatesCallBackAtOnce) {
    ModelFixture f;
    CharacterRiggedModel& model = f.Make();
    f.Run(1);
    std::set<std::string> seen;
    // Two rows share the key Love, and each call draws one of them. If both are equally likely, 40
    // draws miss one of them about once in 2 to the power of 39 runs, so a failure here is not bad
    // luck.
    for (int i = 0; i < 40; ++i) {
        model.PlayAnim("Love", nullptr);
        seen.insert(AnimatorOf(model).CurrentState());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"LoveA", "LoveB"}));

    int actions = 0;
    // Both cases call back before any frame runs. A key without a row is passed over silently,
    // while a row without states also leaves a log line with the object's name joined on.
    model.PlayAnim("Dance", [&] { ++actions; });  // no row: not an error
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(f.log.Errors().empty());
    model.PlayAnim("Cry", [&] { ++actions; });  // a row without states
    EXPECT_EQ(actions, 2);
    EXPECT_TRUE(f.log.Contains("No animsHero"));
    model.PlayAnim("Cry", nullptr);  // no callback is fine too
    // Ten frames make 1.25 s, past the ActionTime of 1 on the Cry row, so a delayed second call
    // would have come by now.
    f.Run(10);
    EXPECT_EQ(actions, 2);

    EXPECT_TRUE(model.HasAnimation("Love"));
    EXPECT_FALSE(model.HasAnimation("love"));
}

TEST(CharacterRiggedModelTest, LooksResetAndOutline) {
    ModelFixture f;
    CharacterRiggedModel& model = f.Make();
    // The template already starts with the live look shown. Swapping the two by hand makes the
    // work of the first frame visible.
    f.Find(model, "Root/Live").SetActive(false);
    f.Find(model, "Root/Death").SetActive(true);
    // The equipment holder is not part of the template, and before the first frame there is none.
    EXPECT_EQ(model.GetEquip(), nullptr);
    f.Run(1);  // the first frame shows the live look and makes the holder
    EXPECT_TRUE(f.Find(model, "Root/Live").IsActiveSelf());
    EXPECT_FALSE(f.Find(model, "Root/Death").IsActiveSelf());
    ASSERT_NE(model.GetEquip(), nullptr);
    EXPECT_EQ(model.GetEquip()->GetSceneObject().GetName(), "Equip");
    // The holder hangs under the model itself and not under the animated hand, so it follows the
    // hand by being placed again as frames run.
    EXPECT_EQ(model.GetEquip()->GetParent(), &model.GetTransform());

    model.Death();
    EXPECT_FALSE(f.Find(model, "Root/Live").IsActiveSelf());
    EXPECT_TRUE(f.Find(model, "Root/Death").IsActiveSelf());

    // Moves away from the start key first, otherwise the return to Idle would prove nothing.
    model.PlayAnim("Attack", nullptr);
    int resets = 0;
    model.OnAnimResetEvent.Connect(model, [&] { ++resets; });
    model.ResetAnim();
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(AnimatorOf(model).CurrentState(), "Idle");

    // Called twice on purpose: a repeated call has to leave the model outlined.
    model.AddOutline();
    model.AddOutline();
    EXPECT_TRUE(model.IsOutlined());
}

TEST(CharacterRiggedModelTest, EquipCopiesTheSpriteAndTheHolderFollowsTheWearAnchor) {
    ModelFixture f;
    CharacterRiggedModel& model = f.Make();
    f.Run(2);  // the model finds its rig after a frame
    ASSERT_NE(model.Skin(), nullptr);
    ASSERT_EQ(model.Skin()->CurrentSkin()->Name, "red");  // no skin stored: the first look

    auto& itemA = f.eng->GetScene().CreateObject("Sword");
    auto& spriteA = itemA.AddComponent<engine::SpriteRenderer>();
    spriteA.SetSprite(engine::Sprite::Create("sword.png", 32, 32));
    auto& spriteB = f.eng->GetScene().CreateObject("Axe").AddComponent<engine::SpriteRenderer>();
    spriteB.SetSprite(engine::Sprite::Create("axe.png", 32, 32));

    // Null is accepted and leaves the model without equipment.
    model.Equip(nullptr);
    EXPECT_FALSE(model.HasEquip());
    model.Equip(&spriteA);
    EXPECT_TRUE(model.HasEquip());
    // Equipping again replaces the item, so nothing has to be taken off first. The old one is only
    // marked for removal, which is why the holder has two children until the frame has run.
    model.Equip(&spriteB);
    EXPECT_TRUE(model.HasEquip());
    EXPECT_EQ(model.GetEquip()->GetChildCount(), 2);  // the sword goes at the end of the frame
    f.Run(1);
    ASSERT_EQ(model.GetEquip()->GetChildCount(), 1);
    // What is held is a new object named after its source. It shares the source's sprite but has
    // its own sorting order, 3, and a scale of 0.3.
    engine::SceneObject& held = *model.GetEquip()->GetSceneObject().GetChildren()[0];
    EXPECT_EQ(held.GetName(), "Axe");
    auto* copy = held.GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetSprite(), spriteB.GetSprite());
    EXPECT_EQ(copy->GetSortingOrder(), 3);
    EXPECT_EQ(held.GetTransform().GetLocalScale(), glm::vec3(0.3f));

    // the holder sits at the animated hand's point (0.4, 0.2) and turns with it
    model.GetTransform().SetPosition({3, 0, 0});
    // The model now stands at x 3, so a holder that mixed up local and world positions would miss
    // the hand by a wide margin.
    f.Run(3);
    const engine::Transform& hand = f.Find(model, "Root/Skins/Red/Hand").GetTransform();
    EXPECT_GT(hand.GetLocalPosition().y, 1.1f);  // Wave is lifting it
    // The point is given in the hand's own space. Turned by the hand's 30 degrees, (0.4, 0.2)
    // becomes an offset of about (0.25, 0.37) from the hand, so leaving out the turn would fail
    // the check.
    const glm::vec3 want = hand.TransformPoint({0.4f, 0.2f, 0});
    EXPECT_NEAR(glm::distance(model.GetEquip()->GetPosition(), want), 0, 1e-5f);
    EXPECT_NEAR(model.GetEquip()->GetEulerAngles().z, 30, 1e-3f);

    model.Skin()->Set(1);  // the blue look has no anchor: back to the model's origin, unturned
    f.Run(1);
    EXPECT_NEAR(glm::length(model.GetEquip()->GetLocalPosition()), 0, 1e-6f);
    EXPECT_NEAR(model.GetEquip()->GetEulerAngles().z, 0, 1e-3f);
}

TEST(CharacterRiggedModelTest, SkinRigsFollowTheStoredSkinUnlessDisabled) {
    ModelFixture f;
    Progress& progress = f.master->GetProfile()->GetProgress();
    // Stored before the models are made, so the rig has to read the skin for itself on its first
    // frame and cannot rely on being told of a change.
    progress.SetCharacterSkin("green");
    CharacterRiggedModel& follower = f.Make();
    CharacterRiggedModel& own = f.Make();
    SkinRig& rigA = *f.Find(follower, "Root/Skins").GetComponent<SkinRig>();
    SkinRig& rigB = *f.Find(own, "Root/Skins").GetComponent<SkinRig>();
    // Disabled before its first frame, this rig neither takes the stored skin nor hears of later
    // changes. It has chosen no look, so the three from the template all stay on.
    rigB.Disable();
    f.Run(1);
    EXPECT_EQ(f.ShownSkin(rigA), "green");
    EXPECT_EQ(rigB.CurrentSkin(), nullptr);  // disabled before its first frame: shows what it had

    // No frame runs between the change and the check: a following rig switches its look at once.
    progress.SetCharacterSkin("blue");
    EXPECT_EQ(f.ShownSkin(rigA), "blue");
    // A name that the rig does not know brings up the first look; the blue one does not simply
    // stay.
    progress.SetCharacterSkin("no such skin");
    EXPECT_EQ(f.ShownSkin(rigA), "red");
    EXPECT_EQ(f.ShownSkin(rigB), "redbluegreen");

    // Disabling stops only the following. A look can still be chosen by its index.
    rigB.Set(2);
    EXPECT_EQ(f.ShownSkin(rigB), "green");
    // The valid indexes are 0 to 2. One past the end and one below zero are both ignored, and the
    // green look stays shown and current.
    rigB.Set(3);
    rigB.Set(-1);
    EXPECT_EQ(f.ShownSkin(rigB), "green");
    EXPECT_EQ(rigB.CurrentSkin()->Name, "green");
    // With three equally likely looks, the chance that 30 draws miss one is about 3 times (2/3) to
    // the power of 30, less than 1 in 50,000.
    std::set<int> drawn;
    for (int i = 0; i < 30; ++i) {
        // The returned index has to agree with both the current skin and the look that is really
        // switched on.
        const int index = rigB.ForceRandom();
        EXPECT_EQ(rigB.CurrentSkin()->Name, rigB.Skins()[size_t(index)].Name);
        EXPECT_EQ(f.ShownSkin(rigB), rigB.Skins()[size_t(index)].Name);
        drawn.insert(index);
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));

    // a rig that is gone hears nothing more; the others still follow
    f.eng->GetScene().DestroyImmediate(own.GetSceneObject());
    // The other rig was destroyed immediately and no frame has run since, so a connection left
    // behind would be called right here.
    progress.SetCharacterSkin("green");
    EXPECT_EQ(f.ShownSkin(rigA), "green");
}

// The shipped rigs: a path that finds nothing is skipped silently at play, so a typo in a clip
// or a renamed part would only show as a limb that never moves. Checked here instead.
TEST(CharacterRiggedModelTest, TheShippedRigsPlayEveryKeyOnEveryLook) {
    ModelFixture f;
    // Looks is the exact number of skins on each rig, so adding a look to a shipped template means
    // raising its number here.
    const struct {
        const char* Name;
        size_t Looks;
    } rigs[] = {
        {"CharacterEurMale", 3},      {"CharacterEurFemale", 3},    {"CharacterAfrMale", 3},
        {"CharacterAfrFemale", 3},    {"CharacterOrkMale", 2},      {"CharacterOrkFemale", 2},
        {"CharacterDogMale", 2},      {"CharacterDogFemale", 2},    {"CharacterCatMale", 2},
        {"CharacterCatFemale", 2},    {"CharacterVampireMale", 2},  {"CharacterVampireFemale", 2},
        {"CharacterZombieMale", 2},   {"CharacterZombieFemale", 2}, {"CharacterKnightMale", 2},
        {"CharacterKnightFemale", 2}, {"CharacterSkeletonMale", 2}, {"CharacterSkeletonFemale", 2},
        {"CharacterWitchMale", 2},    {"CharacterWitchFemale", 2},  {"CharacterWolfMale", 2},
        {"CharacterWolfFemale", 2},   {"CharacterPigMale", 2},      {"CharacterPigFemale", 2},
        {"CharacterAlienMale", 2},    {"CharacterAlienFemale", 2},  {"CharacterDevilMale", 2},
        {"CharacterDevilFemale", 2},  {"CharacterAngelMale", 2},    {"CharacterAngelFemale", 2},
        {"CharacterMonkeyMale", 2},   {"CharacterMonkeyFemale", 2},
    };
    for (const auto& [name, looks] : rigs) {
        // Adds the rig's name to each failure message; the checks are the same for all rigs and
        // would not say which one failed.
        SCOPED_TRACE(name);
        const auto tmpl =
            f.eng->GetResources().Load<engine::Template>(std::string("Game/Prefabs/Characters/3D/") + name);
        ASSERT_TRUE(tmpl);
        auto* model = engine::Instantiate(f.eng->GetScene(), *tmpl).GetComponent<CharacterRiggedModel>();
        ASSERT_NE(model, nullptr);
        f.Run(2);
        SkinRig* rig = model->Skin();
        ASSERT_NE(rig, nullptr);
        ASSERT_EQ(rig->Skins().size(), looks);
        for (const char* key : {"Idle", "Idle1", "Idle2", "Attack", "AttackEquip", "Love", "Cry", "GetGift"})
            EXPECT_TRUE(model->HasAnimation(key)) << key;
        // Each look has its own animator here, so a state named in the model's rows must exist in
        // the controller of every look. Otherwise a key would play on one skin and do nothing on
        // another.
        for (const auto& look : rig->Skins()) {
            SCOPED_TRACE(look.Name);
            ASSERT_TRUE(look.Object && look.Wear);
            auto* animator = look.Object->GetComponent<engine::Animator>();
            ASSERT_TRUE(animator && animator->GetController());
            for (const auto& row : model->Animations())
                for (const auto& state : row.Animations)
                    EXPECT_TRUE(animator->HasState(state)) << state;
            for (const auto& state : animator->GetController()->GetStates()) {
                // Stricter than the Hero fixture, where a state may have no clip. It also guards
                // the reading of the curves below.
                ASSERT_TRUE(state.Clip) << state.Name;
                for (const auto& curve : state.Clip->GetCurves())
                    EXPECT_NE(look.Object->FindChild(curve.Path), nullptr)
                        << state.Name << ": " << curve.Path;
            }
        }
        // the holder sits just past the shown look's front hand
        f.Run(1);
        // The expected point lies 0.14 down the hand's own y axis, not straight down in the world,
        // so it swings with the arm.
        const auto& hand = rig->CurrentSkin()->Object->FindChild("Hips/Torso/ArmR/HandR")->GetTransform();
        EXPECT_NEAR(glm::distance(model->GetEquip()->GetPosition(), hand.TransformPoint({0, -0.14f, 0})), 0,
                    1e-4f);
        // a punch lands and the model can die
        bool landed = false;
        model->PlayAnim("Attack", [&] { landed = true; });
        // Four frames are 0.5 s, which is the longest ActionTime that this check allows a shipped
        // Attack.
        f.Run(4);
        EXPECT_TRUE(landed);
        model->Death();
        EXPECT_TRUE(model->DeathLook()->IsActiveSelf());
    }
    EXPECT_TRUE(f.log.Errors().empty()) << f.log.Errors()[0];
}

// Every local position and angle under a look, to tell whether a clip moved anything.
void CollectPose(const engine::Transform& t, std::vector<float>& out) {
    for (int i = 0; i < t.GetChildCount(); ++i) {
        const engine::Transform& c = *t.GetChild(i);
        out.insert(out.end(), {c.GetLocalPosition().x, c.GetLocalPosition().y, c.GetLocalEulerAngles().z});
        CollectPose(c, out);
    }
}
// Two poses can be compared number by number only while the look keeps the same parts in the same
// order.
std::vector<float> PoseOf(const engine::SceneObject& look) {
    std::vector<float> out;
    CollectPose(look.GetTransform(), out);
    return out;
}

// Every kind in the shipped catalogue: a male and a female, each with its own scene and interface
// rig (not the fallback), whose shown look waves on "Idle1" and lands a punch on "Attack".
TEST(CharacterRiggedModelTest, EveryShippedKindHasBothSexesAsRigsThatPlayIdle1AndAttack) {
    ModelFixture f;
    DataBase database(f.eng->GetResources());
    const auto characters = database.LoadData<Characters>();
    ASSERT_TRUE(characters);
    std::map<CharacterType, std::set<SexType>> sexes;
    for (const Character& c : characters->CharactersList()) {
        sexes[c.Type].insert(c.Sex);
        for (const bool ui : {false, true}) {
            SCOPED_TRACE(c.Id + (ui ? " interface" : " scene"));
            const auto tmpl =
                ui ? c.Character2D(f.eng->GetResources()) : c.Character3D(f.eng->GetResources());
            ASSERT_TRUE(tmpl);
            engine::SceneObject& o = engine::Instantiate(f.eng->GetScene(), *tmpl);
            // The getters give a fallback template when a character's own is missing, so a model
            // would appear either way. The object's name tells which one it came from.
            EXPECT_EQ(o.GetName(), c.Template + (ui ? "Ui" : "")) << "its own rig, not the fallback";
            auto* model = o.GetComponent<CharacterRiggedModel>();
            ASSERT_NE(model, nullptr);
            // The rig and its current look are available only after the model has run, so frames
            // come before the checks.
            f.Run(2);
            ASSERT_TRUE(model->Skin() && model->Skin()->CurrentSkin());
            const engine::SceneObject& look = *model->Skin()->CurrentSkin()->Object;
            auto* animator = look.GetComponent<engine::Animator>();
            ASSERT_NE(animator, nullptr);

            // The pose is taken while the start key plays, as the base for the comparison. One
            // changed number in any part is enough to count as movement.
            const auto rest = PoseOf(look);
            model->PlayAnim("Idle1", nullptr);
            EXPECT_EQ(animator->CurrentState(), "Idle1");
            f.Run(3);
            EXPECT_NE(PoseOf(look), rest) << "Idle1 moves the look";

            // Declared inside the loop, so a punch that landed for one rig cannot pass for the
            // next one.
            bool landed = false;
            model->PlayAnim("Attack", [&] { landed = true; });
            EXPECT_EQ(animator->CurrentState(), "Attack");
            f.Run(4);
            EXPECT_TRUE(landed);
            // Removed at once, so the scene does not fill up with two models for each record.
            f.eng->GetScene().DestroyImmediate(o);
        }
    }
    EXPECT_GE(sexes.size(), 16u);
    // The set has to match exactly, so a kind fails both when a sex is missing and when it has one
    // beyond these two.
    for (const auto& [kind, of] : sexes)
        EXPECT_EQ(of, (std::set<SexType>{SexType::Male, SexType::Female})) << NameOf(kind);
    EXPECT_TRUE(f.log.Errors().empty()) << f.log.Errors()[0];
}

}  // namespace
}  // namespace roomhop

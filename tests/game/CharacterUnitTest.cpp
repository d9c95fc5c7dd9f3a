/*
 * Checks how room characters, the hero and bosses build their models from the character catalogue
 * and how they then behave: skin and worn-item choice, outline and label, knock-out flight,
 * dragging, sounds and love animations. A fixture writes its own catalogue, rigs, units and bosses
 * into a temporary folder, then starts an engine that reads both the shipped assets and that
 * folder. Tests spawn a template, set fields such as kind and sex before the first frame where
 * that matters, and advance time by calling Frame. Random outcomes are made repeatable by
 * searching for a seed with the wanted draw and seeding the engine's generator just before the
 * model is built.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Body2D.h"
#include "engine/render/SortingGroup.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Engine.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "engine/tween/TweenManager.h"
#include "game/characters/CharacterRiggedModel.h"
#include "game/characters/Characters.h"
#include "game/characters/SkinRig.h"
#include "game/core/DataBase.h"
#include "game/core/GameComponents.h"
#include "game/core/GameMaster.h"
#include "game/progress/Profile.h"
#include "game/progress/Progress.h"
#include "game/tower/Boss.h"
#include "game/tower/TowerChunkCharacterAi.h"
#include "game/tower/TowerChunkCharacterPlayer.h"
#include "tests/game/PlayedClips.h"
#include "tests/game/ProfileTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;

namespace {

// One simulated step in seconds; 30 of them make the half second that the knock-out tests reason
// about.
constexpr float Frame = 1.0f / 60;

// A small rig: a live look with two skin rigs of three looks each (the second one on an inactive
// part), an equip holder, a dead look, and a "Love" row.
std::string RigTemplate(const std::string& sprite) {
    // Builds the look list for one part, for instance "Live/Hat/B" for look B of the hat. Both
    // parts use the same names A, B and C, which lets a test compare the looks of two rigs by
    // name.
    auto skins = [](const std::string& part) {
        return R"([{"Name": "A", "Object": {"ref": "Live/)" + part + R"(/A"}},
                   {"Name": "B", "Object": {"ref": "Live/)" +
               part + R"(/B"}},
                   {"Name": "C", "Object": {"ref": "Live/)" +
               part + R"(/C"}}])";
    };
    // The refs are paths from the rig's root, so they must match the child names further down.
    // Live starts active and Death inactive, the state that a knock-out swaps. Body carries the
    // sprite from which the label height is worked out, and Hat is inactive to prove that hidden
    // rigs get a skin too.
    return R"({"name": "Rig",
      "components": [{"type": "Animator", "controller": {"asset": "Test/Love"}},
                     {"type": "CharacterRiggedModel", "_live": {"ref": "Live"}, "_death": {"ref": "Death"},
                      "_equip": {"ref": "Live/Equip"},
                      "_animations": [{"Key": "Love", "Animations": ["Love"], "ActionTime": 0}]}],
      "children": [
        {"name": "Live", "children": [
          {"name": "Body", "position": [0, 1, 0],
           "components": [{"type": "SpriteRenderer", "sprite": {"asset": ")" +
           sprite + R"("}}, {"type": "SkinRig", "_skins": )" + skins("Body") + R"(}],
           "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]},
          {"name": "Hat", "active": false, "components": [{"type": "SkinRig", "_skins": )" +
           skins("Hat") + R"(}],
           "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}]},
          {"name": "Equip"}]},
        {"name": "Death", "active": false}]})";
}

// An engine over the shipped assets with a fixture catalogue laid over them: rigged models for
// the human kinds, a boss kind with love clips, and a room unit that wears a test item.
class CharacterUnitTest : public ::testing::Test {
protected:
    // The fixture files are written before the engine is constructed, and the game's component
    // types are registered before a test spawns anything, because the templates refer to types
    // such as Boss and SkinRig by name.
    CharacterUnitTest() {
        const fs::path root = overlay.Path();
        // There is no Yeti record and no Hermaphrodite one; the tests for unknown characters
        // depend on that gap. Type 25 is the record expected for the Vampire boss, and its two
        // Audio ids match the clips written below.
        WriteFile(root / "Data/Characters.json", R"({"_characters": [
            {"Id": "EurMale", "Type": 0, "Sex": 0, "Template": "CharacterEurMale"},
            {"Id": "EurFemale", "Type": 0, "Sex": 1, "Template": "CharacterEurFemale"},
            {"Id": "AfrMale", "Type": 1, "Sex": 0, "Template": "CharacterAfrMale"},
            {"Id": "AfrFemale", "Type": 1, "Sex": 1, "Template": "CharacterAfrFemale"},
            {"Id": "OrkMale", "Type": 2, "Sex": 0, "Template": "CharacterOrkMale"},
            {"Id": "VampireFemale", "Type": 25, "Sex": 1, "Template": "CharacterVampireFemale",
             "Audio": ["BossA", "BossB"]}]})");
        // The sprites named here are not written to the overlay, so they have to come from the
        // shipped assets.
        for (const char* name : {"EurMale", "EurFemale", "AfrMale", "AfrFemale"})
            WriteFile(root / "Game/Prefabs/Characters/3D" / (std::string("Character") + name + ".json"),
                      RigTemplate(std::string("Game/Sprites/Characters/") + name));
        // kinds whose models are flat sprites, without a rig: the plain boss is one of them
        for (const char* name : {"OrkMale", "VampireFemale"})
            WriteFile(root / "Game/Prefabs/Characters/3D" / (std::string("Character") + name + ".json"),
                      std::string(R"({"components": [{"type": "SpriteRenderer", "sprite": {"asset": )") +
                          "\"Game/Sprites/Characters/" + name + "\"}}]}");
        // The item's first active sprite is the one worn, not the hidden glow before it.
        WriteFile(root / "Test/Club.json", R"({"name": "Club", "children": [
            {"name": "Glow", "active": false, "components": [
              {"type": "SpriteRenderer", "sprite": {"asset": "Game/Sprites/Units/Glow"}}]},
            {"name": "Sprite", "components": [
              {"type": "SpriteRenderer", "sprite": {"asset": "Game/Sprites/Units/Sword"}}]}]})");
        // Builds on the shipped room unit and replaces its wearable items with the club alone, so
        // the draw settles whether an item is worn while the item itself is known.
        WriteFile(root / "Test/Unit.json", R"({"name": "Unit", "template": "Game/Prefabs/Units/CharacterAi",
            "set": {"TowerChunkCharacterAi": {"_wearItems": [{"asset": "Test/Club"}]}}})");
        // A boss whose kind has no record in the catalogue, for the path where the lookup fails.
        WriteFile(root / "Test/StrangeBoss.json",
                  R"({"name": "StrangeBoss", "template": "Game/Prefabs/Units/Boss",
            "set": {"Boss": {"_type": "Yeti", "_sex": "Male"}}})");
        // The controller starts in Idle and moves to Love when the flag of the same name is true.
        // The rigs use it as well, so a test can tell a state played directly from one reached
        // through the flag.
        WriteFile(root / "Test/Love.controller.json", R"({"entry": "Idle", "parameters": {"Love": false},
            "states": [{"name": "Idle"}, {"name": "Love"}],
            "transitions": [{"to": "Love", "when": {"Love": true}}]})");
        // Adds an animator to the plain boss but no rigged model, which leaves the flag as the way
        // to show love.
        WriteFile(root / "Test/AnimatedBoss.json",
                  R"({"name": "AnimatedBoss", "template": "Game/Prefabs/Units/Boss",
            "components": [{"type": "Animator", "controller": {"asset": "Test/Love"}}]})");
        // The child is the overlay's EurFemale rig, so this boss has a CharacterRiggedModel with
        // its own animator and a "Love" row.
        WriteFile(root / "Test/RiggedBoss.json",
                  R"({"name": "RiggedBoss", "template": "Game/Prefabs/Units/Boss",
            "set": {"Boss": {"_type": "Eur", "_sex": "Female"}},
            "children": [{"name": "Rig", "template": "Game/Prefabs/Characters/3D/CharacterEurFemale"}]})");
        for (const char* id : {"BossA", "BossB"})
            WriteFile(root / "Game/Audio" / (std::string(id) + ".sfx.json"), R"({"duration": 0.1})");
        engine::EngineSettings settings;
        settings.DataFolder = data.Path();
        // The overlay comes after the shipped assets. The tests count on its files being the ones
        // used where both roots hold the same path.
        settings.AssetRoots = {fs::path(ROOMHOP_ASSETS_DIR), root};
        engine = std::make_unique<engine::Engine>(settings);
        RegisterGameComponents(engine->GetRegistry());
        master = GameMaster::Instance();
    }

    std::vector<std::string> Played() const { return PlayedClips(*engine); }

    // Members are destroyed in reverse order of declaration, so the engine goes before the log
    // capture and the two folders it was given. Keep the engine declared after them.
    TempDataFolder data;
    TempDataFolder overlay;
    engine::LogCapture log;
    std::unique_ptr<engine::Engine> engine;
    GameMaster* master = nullptr;

    engine::Scene& Scene() { return engine->GetScene(); }
    template <class T>
    T* Spawn(const std::string& path) {
        // Instantiates without running a frame, so the caller can still set fields that the first
        // frame reads. The check is an EXPECT because gtest's ASSERT macros return without a value
        // and cannot be used in a function that returns one; a failed load gives null instead.
        const auto t = engine->GetResources().Load<engine::Template>(path);
        EXPECT_NE(t, nullptr) << path;
        if (!t) return nullptr;
        return engine::Instantiate(Scene(), *t).GetComponent<T>();
    }
    // A room character of that kind and sex whose model is built by the test, not the first frame.
    TowerChunkCharacterAi* SpawnAi(CharacterType type, SexType sex) {
        auto* unit = Spawn<TowerChunkCharacterAi>("Test/Unit");
        if (!unit) return nullptr;
        unit->Type = type;
        unit->Sex = sex;
        // Must be cleared before the frame below, which would otherwise build the model at once,
        // before the test has seeded the generator.
        unit->IsAutoCreateCharacter = false;
        engine->Frame(Frame);
        return unit;
    }
    // The frame lets the hero start up; it still has no model afterwards, until a test calls
    // SetCharacter.
    TowerChunkCharacterPlayer* SpawnHero() {
        auto* hero = Spawn<TowerChunkCharacterPlayer>("Game/Prefabs/Units/Hero");
        engine->Frame(Frame);
        return hero;
    }
    // Returns the catalogue's own object, so comparing it with a unit's Data pointer checks that
    // they are the same record and not merely equal ones.
    const Character* Record(CharacterType type, SexType sex) {
        return master->GetData()->LoadData<Characters>()->GetCharacter(type, sex);
    }
    // The worn-item draw a male Eur or Afr with this rig would make after the seed: the skin draw
    // (three looks) comes first.
    static int WearDraw(uint32_t seed) {
        // A separate generator with the same seed repeats the sequence the engine will produce,
        // without using up any of the engine's own draws. The skin value is thrown away but must
        // still be taken, or the next call would return the wrong draw.
        engine::Random r(seed);
        r.Range(0, 3);
        return r.Range(0, 100);
    }
    // Tries seeds 1, 2, 3 and so on until the wear draw is zero, or is not zero, as asked. Zero is
    // the draw on which the tests expect no item; the other values mean armed.
    static uint32_t SeedWhere(bool zero) {
        for (uint32_t seed = 1;; ++seed)
            if ((WearDraw(seed) == 0) == zero) return seed;
    }
};

TEST_F(CharacterUnitTest, WornItemSignAndSkinByKindSexAndDraw) {
    const uint32_t bare = SeedWhere(true);
    const uint32_t armed = SeedWhere(false);
    const auto club = engine->GetResources().Load<engine::Sprite>("Game/Sprites/Units/Sword");
    // The female and Ork rows reuse the armed seed on purpose: the same seed arms a male Eur, so
    // it is their sex or kind that must keep them bare.
    struct Case {
        CharacterType Type;
        SexType Sex;
        uint32_t Seed;
        bool Wears;
        const char* Sign;
    } cases[] = {
        {CharacterType::Eur, SexType::Male, armed, true, "SexMale"},
        {CharacterType::Eur, SexType::Male, bare, false, "SexMale"},
        {CharacterType::Afr, SexType::Male, armed, true, "SexMale"},
        {CharacterType::Eur, SexType::Female, armed, false, "SexFemale"},
        {CharacterType::Afr, SexType::Female, armed, false, "SexFemale"},
        {CharacterType::Ork, SexType::Male, armed, false, "SexMale"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(NameOf(c.Type) + " " + NameOf(c.Sex) + " seed " + std::to_string(c.Seed));
        TowerChunkCharacterAi* unit = SpawnAi(c.Type, c.Sex);
        ASSERT_NE(unit, nullptr);
        // Seeded after spawning and right before the build, so that numbers drawn during the spawn
        // frame cannot shift the skin draw from first place.
        engine->GetRandom().Seed(c.Seed);
        unit->CreateCharacter();
        EXPECT_EQ(unit->HasEquip(), c.Wears);
        if (c.Wears) {
            ASSERT_NE(unit->GetEquip(), nullptr);
            auto* worn = unit->GetEquip()->GetSceneObject().GetComponentInChildren<engine::SpriteRenderer>();
            ASSERT_NE(worn, nullptr);
            // The club's hidden Glow child comes first and has a different sprite, so taking the
            // first renderer regardless of its active state would fail here.
            EXPECT_EQ(worn->GetSprite(), club);
        }
        auto* sign = unit->GetSceneObject().FindChild("Label/Sex")->GetComponent<engine::SpriteRenderer>();
        EXPECT_EQ(sign->GetSprite(),
                  engine->GetResources().Load<engine::Sprite>(std::string("Game/Sprites/Units/") + c.Sign));

        // Every rig, the inactive one too, wears the look the first one drew, and keeps it when
        // the hero's stored skin changes.
        const auto rigs = unit->GetSceneObject().GetComponentsInChildren<SkinRig>(true);
        // The Ork template is a flat sprite with no SkinRig, so there is no look to compare.
        if (c.Type == CharacterType::Ork) {
            EXPECT_TRUE(rigs.empty());
        } else {
            ASSERT_EQ(rigs.size(), 2u);
            // The rigs are expected to be disabled once dressed, which fits the check below that a
            // change of the stored skin does not reach them.
            EXPECT_TRUE(rigs[0]->IsDisabled());
            EXPECT_TRUE(rigs[1]->IsDisabled());
            ASSERT_NE(rigs[0]->CurrentSkin(), nullptr);
            ASSERT_NE(rigs[1]->CurrentSkin(), nullptr);
            EXPECT_EQ(rigs[0]->CurrentSkin()->Name, rigs[1]->CurrentSkin()->Name);
            const std::string drawn = rigs[0]->CurrentSkin()->Name;
            // Stores a skin that is sure to differ from the drawn one: A becomes B, while B or C
            // becomes A. Storing the same look would make the checks after the frame pass for
            // nothing.
            master->GetProfile()->GetProgress().SetCharacterSkin(drawn == "A" ? "B" : "A");
            engine->Frame(Frame);
            EXPECT_EQ(rigs[0]->CurrentSkin()->Name, drawn);
            EXPECT_EQ(rigs[1]->CurrentSkin()->Name, drawn);
        }
        // Removed at once, so the next row does not share the scene with this unit.
        Scene().DestroyImmediate(unit->GetSceneObject());
    }
}

TEST_F(CharacterUnitTest, FirstFrameBuildsTheRecordModelOutlineAndLabel) {
    auto* unit = Spawn<TowerChunkCharacterAi>("Test/Unit");
    ASSERT_NE(unit, nullptr);
    // Set before the first frame, which here builds the model by itself because automatic creation
    // is left on.
    unit->Type = CharacterType::Eur;
    unit->Sex = SexType::Female;
    unit->Level = 7;
    engine->Frame(Frame);
    EXPECT_EQ(unit->Data.get(), Record(CharacterType::Eur, SexType::Female));
    ASSERT_NE(unit->Model(), nullptr);
    EXPECT_EQ(&unit->Model()->GetTransform().GetParent()->GetSceneObject(),
              &unit->Container()->GetSceneObject());
    EXPECT_EQ(unit->Title()->GetText(), "7");
    EXPECT_TRUE(unit->Model()->IsOutlined());
    EXPECT_TRUE(unit->HasAnimation("Love"));
    // Animation keys are case sensitive.
    EXPECT_FALSE(unit->HasAnimation("love"));
    // The label sits above the model's sprite.
    const auto* body =
        unit->Model()->GetSceneObject().FindChild("Live/Body")->GetComponent<engine::SpriteRenderer>();
    // The expected height is the sprite's centre plus half its height plus 0.3. A sprite 2 units
    // tall centred at y 1 would put the label at 1 + 1 + 0.3 = 2.3.
    EXPECT_NEAR(unit->Label()->GetTransform().GetPosition().y,
                body->GetTransform().GetPosition().y + body->GetBounds().Size.y * 0.5f + 0.3f, 1e-4f);

    // The hero builds nothing until a character is chosen, but still shows its power.
    TowerChunkCharacterPlayer* hero = SpawnHero();
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->Model(), nullptr);
    EXPECT_EQ(hero->Title()->GetText(), std::to_string(hero->Level));
    EXPECT_TRUE(hero->IsHero());
    EXPECT_FALSE(unit->IsHero());
}

TEST_F(CharacterUnitTest, UnknownKindAndSexLogsAndBuildsNoModel) {
    TowerChunkCharacterAi* unit = SpawnAi(CharacterType::Yeti, SexType::Hermaphrodite);
    ASSERT_NE(unit, nullptr);
    // Drops messages from spawning, so the one found below must come from CreateCharacter.
    log.Clear();
    unit->CreateCharacter();
    EXPECT_TRUE(log.Contains("Character not exist Yeti:Hermaphrodite"));
    EXPECT_EQ(unit->Model(), nullptr);
    EXPECT_TRUE(unit->Container()->GetChildCount() == 0);
    EXPECT_FALSE(unit->HasEquip());
    EXPECT_FALSE(unit->HasAnimation("Love"));
    EXPECT_EQ(unit->GetEquip(), nullptr);
    // With no model, these two calls have nothing to work on and must simply return.
    unit->ResetAnim();
    unit->CreateOutline();
    bool called = false;
    // No animation can end here, so the callback has to run during the call itself; no frame
    // follows in which it could come later.
    unit->PlayAnim("Attack", [&] { called = true; });
    EXPECT_TRUE(called);  // an encounter waiting on it goes on

    TowerChunkCharacterPlayer* hero = SpawnHero();
    log.Clear();
    hero->SetCharacter(CharacterType::Yeti, SexType::Male);
    EXPECT_TRUE(log.Contains("Character not exist Yeti:Male"));
    EXPECT_EQ(hero->Model(), nullptr);
    EXPECT_EQ(hero->Data, nullptr);
}

TEST_F(CharacterUnitTest, SecondChoiceKeepsTheModelButTakesTheRecord) {
    TowerChunkCharacterPlayer* hero = SpawnHero();
    ASSERT_NE(hero, nullptr);
    hero->SetCharacter(CharacterType::Eur, SexType::Male);
    CharacterRiggedModel* first = hero->Model();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(hero->Data.get(), Record(CharacterType::Eur, SexType::Male));
    EXPECT_TRUE(first->IsOutlined());

    hero->SetCharacter(CharacterType::Afr, SexType::Female);
    // A frame passes first, so that a model swap put off until the next update would show up in
    // the checks below.
    engine->Frame(Frame);
    EXPECT_EQ(hero->Model(), first);
    EXPECT_EQ(hero->Container()->GetChildCount(), 1);
    EXPECT_EQ(hero->Type, CharacterType::Afr);
    EXPECT_EQ(hero->Sex, SexType::Female);
    EXPECT_EQ(hero->Data.get(), Record(CharacterType::Afr, SexType::Female));
    // The hero's label stays where its template put it (1.95 above its feet).
    EXPECT_FLOAT_EQ(hero->Label()->GetTransform().GetLocalPosition().y, 1.95f);
}

TEST_F(CharacterUnitTest, KnockOutFliesOffSpinningUnderGravity) {
    TowerChunkCharacterAi* unit = SpawnAi(CharacterType::Eur, SexType::Female);
    ASSERT_NE(unit, nullptr);
    unit->CreateCharacter();
    engine->Frame(Frame);
    engine::Transform& t = unit->GetTransform();
    // A walk still under way when the push comes. The push must cancel it, or the tween would go
    // on writing the position that the body is meant to drive.
    const engine::Tween walk = engine->GetTweens().Move(t, glm::vec3(5, 0, 0), 2);
    engine->Frame(Frame);
    // Taken after the walk has moved the unit for a frame, so the distance measured later is that
    // of the flight alone.
    const glm::vec3 start = t.GetPosition();

    unit->GetRiggedPush(glm::vec3(-10, 0, 0));
    EXPECT_FALSE(walk.IsActive());
    EXPECT_FALSE(unit->Model()->GetSceneObject().FindChild("Live")->IsActiveSelf());
    EXPECT_TRUE(unit->Model()->GetSceneObject().FindChild("Death")->IsActiveSelf());
    auto* body = unit->GetComponent<engine::Body2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->IsSimulated());
    // The push is taken as a velocity as it stands, with its z part dropped.
    EXPECT_EQ(body->GetVelocity(), glm::vec2(-10, 0));
    EXPECT_FLOAT_EQ(body->GetAngularVelocity(), 1500);

    for (int i = 0; i < 30; ++i)
        engine->Frame(Frame);  // about half a second
    const glm::vec3 end = t.GetPosition();
    // Sideways at a steady 10 m/s, so the distance gives the time flown; down under gravity.
    const float flown = (start.x - end.x) / 10;
    // Thirty frames are 0.5 s, or 5 m sideways. The range leaves room for physics steps that do
    // not line up with the frames.
    EXPECT_GT(flown, 0.4f);
    EXPECT_LT(flown, 0.55f);
    // The step integrates a little ahead of the closed form; the fall speed tells gravity acts.
    EXPECT_NEAR(end.y - start.y, -0.5f * 9.81f * flown * flown, 0.25f);
    // For 0.5 s of flight the speed should be near -4.9 and the drop above near -1.23.
    EXPECT_NEAR(body->GetVelocity().y, -9.81f * flown, 0.5f);
    // At 1500 a second, half a second of spin comes to about 750, so 300 leaves a wide margin.
    EXPECT_GT(std::abs(body->GetRotation()), 300);
}

TEST_F(CharacterUnitTest, KnockOutAddsABodyWhereThereIsNone) {
    TowerChunkCharacterPlayer* hero = SpawnHero();
    hero->SetCharacter(CharacterType::Eur, SexType::Male);
    // Makes sure the hero starts without a body; otherwise the test would not show that the push
    // adds one.
    ASSERT_EQ(hero->GetComponent<engine::Body2D>(), nullptr);
    const float y = hero->GetTransform().GetPosition().y;
    hero->GetRiggedPush(glm::vec3(0, 10, 0));
    auto* body = hero->GetComponent<engine::Body2D>();
    ASSERT_NE(body, nullptr);
    for (int i = 0; i < 30; ++i)
        engine->Frame(Frame);
    // After 0.5 s the rise is about 10 * 0.5 - 1.23 = 3.77, which clears the limit of 3.
    EXPECT_GT(hero->GetTransform().GetPosition().y, y + 3);  // up at 10 m/s, slowing
    // The limit is the speed after 0.4 s, about 6.08; at 0.5 s it should be down to about 5.1.
    EXPECT_LT(body->GetVelocity().y, 10 - 9.81f * 0.4f);
}

TEST_F(CharacterUnitTest, DragHangsTheModelUnderThePivotAndPutsItBack) {
    TowerChunkCharacterPlayer* hero = SpawnHero();
    hero->SetCharacter(CharacterType::Eur, SexType::Male);
    engine::SceneObject& root = hero->GetSceneObject();
    engine::Transform* container = hero->Container();
    engine::Transform& pivot = root.FindChild("Pivot")->GetTransform();
    engine::SceneObject* ring = root.FindChild("Stabilizer");
    // Moved off its usual place so that hanging the container under it without shifting it in the
    // world must give a local offset other than zero.
    pivot.SetLocalPosition({0.5f, 0.3f, 0});

    hero->StartDrag(true);
    EXPECT_EQ(container->GetParent(), &pivot);
    EXPECT_TRUE(ring->IsActiveSelf());
    EXPECT_NE(container->GetLocalPosition(), glm::vec3(0));  // the world place was kept

    // Tilting the pivot also tilts the container below it, so the release has a rotation to undo
    // as well as an offset.
    pivot.SetLocalEulerAngles({0, 0, 20});
    hero->StartDrag(false);
    EXPECT_EQ(container->GetParent(), &root.FindChild("Root")->GetTransform());
    EXPECT_FALSE(ring->IsActiveSelf());
    EXPECT_EQ(container->GetLocalPosition(), glm::vec3(0));
    // glm's quaternion constructor takes w first, so this is the identity, meaning no rotation.
    EXPECT_EQ(container->GetLocalRotation(), glm::quat(1, 0, 0, 0));

    hero->ShowLabel(false);
    EXPECT_FALSE(hero->Label()->IsActiveSelf());
    hero->ShowLabel(true);
    EXPECT_TRUE(hero->Label()->IsActiveSelf());
}

TEST_F(CharacterUnitTest, BossFindsItsRecordPlaysItsClipsAndTakesItsLayer) {
    auto* boss = Spawn<Boss>("Game/Prefabs/Units/Boss");
    ASSERT_NE(boss, nullptr);
    engine->Frame(Frame);
    EXPECT_EQ(boss->Data().get(), Record(CharacterType::Vampire, SexType::Female));
    EXPECT_EQ(boss->Type(), CharacterType::Vampire);
    EXPECT_EQ(boss->Sex(), SexType::Female);

    boss->PlaySound();
    const auto played = Played();
    ASSERT_EQ(played.size(), 1u);
    // The record lists two clips and the test leaves the choice open, so either one is right.
    EXPECT_TRUE(played[0] == "BossA" || played[0] == "BossB") << played[0];

    boss->SetLayer(12);
    EXPECT_EQ(boss->GetComponentInChildren<engine::SortingGroup>()->GetSortingOrder(), 12);

    log.Clear();
    // Without a record there are no clips to choose from, so PlaySound must add nothing and the
    // count stays at the one clip from the first boss.
    auto* stranger = Spawn<Boss>("Test/StrangeBoss");
    engine->Frame(Frame);
    EXPECT_TRUE(log.Contains("Not data for Yeti:Male"));
    EXPECT_EQ(stranger->Data(), nullptr);
    stranger->PlaySound();
    EXPECT_EQ(Played().size(), 1u);
}

TEST_F(CharacterUnitTest, BossLovesThroughItsModelOrElseItsAnimator) {
    // Without a rigged model: the animator's "Love" flag, which its controller follows.
    auto* plain = Spawn<Boss>("Test/AnimatedBoss");
    ASSERT_NE(plain, nullptr);
    engine->Frame(Frame);
    // Confirms that the boss really has no rigged model, the condition for falling back to the
    // animator.
    ASSERT_EQ(plain->Model(), nullptr);
    auto* animator = plain->GetComponentInChildren<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    plain->Love();
    EXPECT_TRUE(animator->GetBool("Love"));
    // Love raises the flag straight away, but the move from Idle to Love is checked after a frame,
    // when the animator has had a chance to act on it.
    engine->Frame(Frame);
    EXPECT_EQ(animator->CurrentState(), "Love");

    // With one: the model's "Love" animation; the flag stays down.
    auto* rigged = Spawn<Boss>("Test/RiggedBoss");
    ASSERT_NE(rigged, nullptr);
    engine->Frame(Frame);
    ASSERT_NE(rigged->Model(), nullptr);
    auto* rigAnimator = rigged->Model()->GetComponent<engine::Animator>();
    ASSERT_NE(rigAnimator, nullptr);
    rigged->Love();
    // Checked without a frame in between: the model puts its animator into the state directly,
    // with no transition to wait for.
    EXPECT_EQ(rigAnimator->CurrentState(), "Love");
    // A raised flag would mean the boss had also taken the fallback path.
    EXPECT_FALSE(rigAnimator->GetBool("Love"));
}

}  // namespace

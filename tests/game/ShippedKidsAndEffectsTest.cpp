// The shipped children: every couple the hero can make has a baby of its own, the babies are
// cut-out rigs that breathe in the world and in the interface, and the rarities use every banner;
// the encounter effects burst and end in time.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/templates/Instantiate.h"
#include "game/characters/Children.h"
#include "game/characters/Couples.h"
#include "game/core/DataBase.h"
#include "game/core/GameComponents.h"
#include "tests/game/ProfileTestSupport.h"

using namespace roomhop;
using namespace roomhop::testing;
using CT = CharacterType;

namespace {

struct ShippedContent : ::testing::Test {
    ShippedContent() {
        engine::EngineSettings settings;
        settings.DataFolder = data.Path();
        settings.AssetRoots = {ROOMHOP_ASSETS_DIR};
        engine = std::make_unique<engine::Engine>(settings);
        RegisterGameComponents(engine->GetRegistry());
        database = std::make_unique<DataBase>(engine->GetResources());
        children = database->LoadData<Children>();
        couples = database->LoadData<Couples>();
    }

    TempDataFolder data;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<DataBase> database;
    std::shared_ptr<Children> children;
    std::shared_ptr<Couples> couples;
};

constexpr CT kHeroKinds[] = {CT::Eur, CT::Afr};
constexpr CT kPartnerKinds[] = {CT::Eur,    CT::Afr,    CT::Ork,      CT::Dog,   CT::Cat,  CT::Vampire,
                                CT::Zombie, CT::Knight, CT::Skeleton, CT::Witch, CT::Wolf, CT::Pig,
                                CT::Alien,  CT::Devil,  CT::Angel,    CT::Monkey};

TEST_F(ShippedContent, EveryCoupleTheHeroCanMakeHasAChildOfItsOwn) {
    ASSERT_TRUE(children && couples);
    const std::string fallback = couples->GetCouple(CT::Eur, CT::Eur)->GetChild()->Id();
    std::map<std::set<CT>, std::string> childOfPair;
    for (const CT hero : kHeroKinds)
        for (const CT partner : kPartnerKinds) {
            SCOPED_TRACE(NameOf(hero) + " with " + NameOf(partner));
            // The birth asks with the partner's kind first.
            const Couple* couple = couples->GetCouple(partner, hero);
            ASSERT_NE(couple, nullptr) << "falls back to the default couple";
            const auto child = couple->GetChild();
            ASSERT_NE(child, nullptr);
            if (hero != CT::Eur || partner != CT::Eur) {
                EXPECT_NE(child->Id(), fallback);
            }
            // The child's name is its couple's kinds, so the lookup by kinds finds it too.
            const auto byKinds = children->GetChild(hero, partner);
            ASSERT_NE(byKinds, nullptr);
            EXPECT_EQ(byKinds->Id(), child->Id());
            EXPECT_TRUE(child->Has3D(engine->GetResources()) && child->Has2D(engine->GetResources()))
                << child->Id() << " has looks of its own";
            const auto [at, fresh] = childOfPair.emplace(std::set<CT>{hero, partner}, child->Id());
            if (!fresh) {
                EXPECT_EQ(at->second, child->Id()) << "either order, one child";
            }
        }
    std::set<std::string> distinct;
    for (const auto& [pair, id] : childOfPair)
        distinct.insert(id);
    EXPECT_EQ(distinct.size(), childOfPair.size()) << "no two pairs share a child";
    EXPECT_EQ(childOfPair.size(), 31u);
}

TEST_F(ShippedContent, RaritiesUseEveryBanner) {
    ASSERT_TRUE(children);
    std::set<Child::RarityType> seen;
    for (const auto& child : children->ChildrenList())
        seen.insert(child->Rarity());
    using R = Child::RarityType;
    EXPECT_EQ(seen, (std::set<R>{R::Usual, R::Cool, R::Super, R::Rare, R::Epic}));
}

// Both templates of every child: a rig whose parts all have their sprites, a body that the idle
// clip squashes, the whole picture inside the frame the windows and cards were laid out for, and
// the interface one entirely on the interface layer.
TEST_F(ShippedContent, EveryKidTemplateIsARigWhoseIdleClipPlays) {
    ASSERT_TRUE(children);
    engine::LogCapture log;
    auto& resources = engine->GetResources();
    for (const auto& child : children->ChildrenList()) {
        for (const bool ui : {false, true}) {
            SCOPED_TRACE(child->Id() + (ui ? " interface" : " scene"));
            const auto tmpl = ui ? child->GetChild2D(resources) : child->GetChild3D(resources);
            ASSERT_NE(tmpl, nullptr);
            engine::SceneObject& kid = engine::Instantiate(engine->GetScene(), *tmpl);
            engine::SceneObject* body = kid.FindChild("Rig/Body");
            ASSERT_NE(body, nullptr);

            const auto parts = body->GetComponentsInChildren<engine::SpriteRenderer>();
            EXPECT_GE(parts.size(), 3u) << "a cut-out, not one picture";
            // Bounds in the template's own units: world units in the scene, canvas units in the
            // interface (a 240 x 280 picture centred on the origin).
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (const auto* part : parts) {
                ASSERT_NE(part->GetSprite(), nullptr) << part->GetSceneObject().GetName();
                const auto bounds = part->GetBounds();
                lo = glm::min(lo, glm::vec2(bounds.GetMin()));
                hi = glm::max(hi, glm::vec2(bounds.GetMax()));
                if (ui) {
                    EXPECT_EQ(part->GetSceneObject().GetLayer(), 5) << part->GetSceneObject().GetName();
                }
            }
            const glm::vec2 frameLo = ui ? glm::vec2(-120, -140) : glm::vec2(-0.6f, -0.05f);
            const glm::vec2 frameHi = ui ? glm::vec2(120, 140) : glm::vec2(0.6f, 1.36f);
            const float slack = ui ? 0.5f : 0.0025f;
            EXPECT_TRUE(glm::all(glm::greaterThanEqual(lo, frameLo - slack)) &&
                        glm::all(glm::lessThanEqual(hi, frameHi + slack)))
                << "picture from (" << lo.x << ", " << lo.y << ") to (" << hi.x << ", " << hi.y << ")";

            const auto* animator = kid.GetComponent<engine::Animator>();
            ASSERT_NE(animator, nullptr);
            const glm::vec3 rest = body->GetTransform().GetLocalScale();
            for (int i = 0; i < 30; ++i)
                engine->Frame(1.0f / 60);
            EXPECT_EQ(animator->CurrentState(), "Idle");
            const glm::vec3 breathing = body->GetTransform().GetLocalScale();
            EXPECT_GT(breathing.x, rest.x) << "the breath widens the baby";
            EXPECT_LT(breathing.y, rest.y) << "and squashes it";
            engine->GetScene().DestroyImmediate(kid);
        }
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace

namespace {

// The encounter effects: each part of an effect has its picture and bursts at once, and every
// particle has ended by the time the game destroys the effect, so none is cut off mid-air.
TEST_F(ShippedContent, EffectsBurstAtOnceAndEndBeforeTheyAreDestroyed) {
    struct Case {
        const char* name;
        float destroyedAfter;  // as the hero controller, the towers and the items time them
    };
    const Case cases[] = {{"HitEffect", 2},         {"GetItemEffect", 0.7f}, {"WearSkinEffect", 2},
                          {"DestroyWallEffect", 2}, {"BadItemEffect", 2},    {"SexEffect", 2.1f}};
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tmpl =
            engine->GetResources().Load<engine::Template>(std::string("Game/Prefabs/Effects/") + c.name);
        ASSERT_NE(tmpl, nullptr);
        engine::SceneObject& effect = engine::Instantiate(engine->GetScene(), *tmpl);
        engine->Frame(1.0f / 60);
        const auto systems = effect.GetComponentsInChildren<engine::ParticleSystem>();
        EXPECT_GE(systems.size(), 2u) << "more than one layer";
        for (const auto* system : systems) {
            const auto* renderer = system->GetSceneObject().GetComponent<engine::ParticleRenderer>();
            ASSERT_NE(renderer, nullptr) << system->GetSceneObject().GetName();
            EXPECT_NE(renderer->GetSprite(), nullptr) << system->GetSceneObject().GetName();
            EXPECT_GT(system->GetParticleCount(), 0u) << system->GetSceneObject().GetName();
        }
        for (float t = 1.0f / 60; t < c.destroyedAfter - 1.5f / 60; t += 1.0f / 60)
            engine->Frame(1.0f / 60);
        for (const auto* system : systems)
            EXPECT_FALSE(system->IsAlive()) << system->GetSceneObject().GetName();
        engine->GetScene().DestroyImmediate(effect);
    }
    EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

}  // namespace

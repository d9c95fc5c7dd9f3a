/*
 * Runs particle systems inside a real engine, frame by frame, and checks what they emit, how
 * particles age and move, and which quads reach the draw lists. Most tests start from a quiet
 * emitter, switch on the one behaviour they are about, advance a known number of frames and
 * compare against a value worked out by hand. Settings go in before the first frame, because a
 * system plays without being told to and a burst at time 0 fires in that frame. The drawing tests
 * add a camera or canvases and build the list after the frames have run. The last test takes the
 * settings through a template and back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/particles/ParticleGraphic.h"
#include "engine/particles/ParticleRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldDrawListBuilder.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/templates/Instantiate.h"
#include "engine/templates/Template.h"
#include "engine/templates/TemplateWriter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InterfaceDrawListBuilder.h"
#include "engine/ui/RectTransform.h"

using namespace engine;

namespace {

// A binary fraction, so ages and cycle times add up exactly and counts come out whole.
constexpr float kDt = 0.125f;

using Space = ParticleSystem::SimulationSpace;

ParticleBurst Burst(float time, int count) {
    ParticleBurst b;
    b.Time = time;
    b.Count = count;
    return b;
}

// An emitter that makes nothing until told: no rate, long-lived particles standing still.
ParticleSystem& Emitter(Scene& scene, const std::string& name = "Emitter", SceneObject* parent = nullptr) {
    auto& system = scene.CreateObject(name, parent).AddComponent<ParticleSystem>();
    // The later settings of a test replace these. A lifetime of 100 seconds outlasts the longest
    // run here, 40 frames or 5 seconds, so a particle count equals the number emitted unless a
    // test shortens the lifetime. Zero speed keeps particles at the emitter, leaving gravity as
    // the one thing that can move them.
    system.SetRateOverTime(0);
    system.SetStartLifetime({100, 100});
    system.SetStartSpeed({0, 0});
    return system;
}

void RunFrames(Engine& engine, int frames, float dt = kDt) {
    for (int i = 0; i < frames; ++i)
        engine.Frame(dt);
}

// ---- emission ----

struct EmissionCase {
    // Becomes the last part of the test's name, so it has to be unique among the cases and made of
    // letters and digits.
    std::string Name;
    // Runs after the emitter's quiet defaults and before the first frame, so it can override them
    // and still catch a burst at time 0.
    std::function<void(ParticleSystem&)> Setup;
    int Frames;
    size_t Expected;
};

// Test listings and failures name the case, not its bytes.
void PrintTo(const EmissionCase& c, std::ostream* os) {
    *os << c.Name << ": " << c.Expected << " after " << c.Frames << " frames";
}

class ParticleEmissionTest : public ::testing::TestWithParam<EmissionCase> {};

TEST_P(ParticleEmissionTest, MakesTheExpectedCount) {
    Engine engine;
    ParticleSystem& system = Emitter(engine.GetScene());
    GetParam().Setup(system);
    RunFrames(engine, GetParam().Frames);
    EXPECT_EQ(system.GetParticleCount(), GetParam().Expected);
}

// Frames last 0.125 s. A burst set for 0.5 is still missing after 4 frames, which end exactly at
// 0.5, and appears in the fifth: a frame takes in the bursts from its start up to, but not
// including, its end. Rate particles differ, since one due exactly at the frame's end is already
// counted: 10 a second gives the full 10 after 8 frames.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParticleEmissionTest,
    ::testing::Values(
        EmissionCase{"BurstOfNMakesN", [](ParticleSystem& s) { s.SetBursts({Burst(0, 25)}); }, 1, 25},
        EmissionCase{"BurstWaitsForItsMoment", [](ParticleSystem& s) { s.SetBursts({Burst(0.5f, 7)}); }, 4,
                     0},
        EmissionCase{"BurstAtItsMoment", [](ParticleSystem& s) { s.SetBursts({Burst(0.5f, 7)}); }, 5, 7},
        EmissionCase{"RateTimesSeconds", [](ParticleSystem& s) { s.SetRateOverTime(10); }, 8, 10},
        EmissionCase{"RateOverSeveralLoops",
                     [](ParticleSystem& s) {
                         // 32 frames are 4 seconds, so 6 a second gives 24. A cycle of 0.75 s is
                         // worth 4.5 particles, so the half left over has to be carried into the
                         // next cycle; dropping it at each restart would lose some.
                         s.SetRateOverTime(6);
                         s.SetDuration(0.75f);
                     },
                     32, 24},
        // A loop plays its bursts once a cycle: cycles start at 0, 0.5, 1.0 and 1.5.
        EmissionCase{"BurstsRepeatEachLoop",
                     [](ParticleSystem& s) {
                         // 13 frames reach 1.625 s. The burst of 3 plays at the four cycle starts,
                         // making 12, and the single one at 0.25, 0.75 and 1.25, making 3; its
                         // next turn at 1.75 is not reached. Together 15.
                         s.SetDuration(0.5f);
                         s.SetBursts({Burst(0, 3), Burst(0.25f, 1)});
                     },
                     13, 15},
        // A finite system's last moment is its own; then it stops.
        EmissionCase{"OnceThroughIncludesTheEnd",
                     [](ParticleSystem& s) {
                         // The rate gives 4 over the one second and the bursts 2 and 5, so 11. The
                         // second burst sits exactly on the duration and must still fire. The run
                         // goes on to 5 seconds to show that nothing follows the end.
                         s.SetDuration(1);
                         s.SetLooping(false);
                         s.SetRateOverTime(4);
                         s.SetBursts({Burst(0, 2), Burst(1, 5)});
                     },
                     40, 11},
        EmissionCase{"CapStopsNewParticles",
                     [](ParticleSystem& s) {
                         // The burst of 10 fills the cap of 5 at once, and the rate then finds no
                         // room because these particles live on.
                         s.SetMaxParticles(5);
                         s.SetBursts({Burst(0, 10)});
                         s.SetRateOverTime(100);
                     },
                     4, 5},
        // Settings a template may hold: a full system at the engine's limit, within the frame.
        EmissionCase{"HugeSettingsStopAtTheLimit",
                     [](ParticleSystem& s) {
                         // The requested cap is itself cut to the engine's limit. A rate of 1e38
                         // over one frame exceeds any integer type, so the number to make has to
                         // be bounded before it becomes a count.
                         s.SetMaxParticles(2'000'000'000);
                         s.SetRateOverTime(1e38f);
                         s.SetBursts({Burst(0, 2'000'000'000)});
                     },
                     2, size_t(ParticleSystem::MaxParticlesLimit)},
        EmissionCase{"BornAndGoneInOneFrameStaysCheap",
                     [](ParticleSystem& s) {
                         // With a lifetime of zero a particle is already over at birth, so the
                         // count stays 0 however big the burst. Nothing fills up the cap here, so
                         // a loop over the requested count would show as a test that takes far too
                         // long.
                         s.SetStartLifetime({0, 0});
                         s.SetBursts({Burst(0, 2'000'000'000)});
                     },
                     1, 0},
        EmissionCase{"StoppedMakesNothing",
                     [](ParticleSystem& s) {
                         // The high rate proves that it is Stop that keeps the count at 0, as the
                         // emitter would otherwise begin by itself.
                         s.SetRateOverTime(100);
                         s.Stop();
                     },
                     4, 0}),
    [](const auto& info) { return info.param.Name; });

TEST(ParticleSystemTest, AFinishedSystemStaysAliveUntilItsLastParticleDies) {
    Engine engine;
    ParticleSystem& system = Emitter(engine.GetScene());
    system.SetDuration(0.25f);
    system.SetLooping(false);
    system.SetStartLifetime({0.5f, 0.5f});
    system.SetBursts({Burst(0, 4)});
    // Two frames reach 0.25 s, the end of the single cycle, while the burst particles are halfway
    // through their 0.5 s. Playing ends with the cycle, being alive with the last particle two
    // frames later.
    RunFrames(engine, 2);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.IsAlive());
    RunFrames(engine, 2);
    EXPECT_FALSE(system.IsAlive());
    system.Play();  // plays again from the start
    // One frame is enough for the burst at time 0 to fire again, which shows that Play went back
    // to the start of the cycle.
    RunFrames(engine, 1);
    EXPECT_EQ(system.GetParticleCount(), 4u);
}

TEST(ParticleSystemTest, TheCapFreesRoomAsParticlesDie) {
    Engine engine;
    ParticleSystem& system = Emitter(engine.GetScene());
    system.SetMaxParticles(3);
    system.SetStartLifetime({0.25f, 0.25f});
    system.SetDuration(0.5f);
    system.SetBursts({Burst(0, 10)});
    // Three of the ten fit. The other seven are dropped, not held back: once the three have died
    // the count goes to 0 and stays there until the next burst.
    RunFrames(engine, 1);
    EXPECT_EQ(system.GetParticleCount(), 3u);
    RunFrames(engine, 1);  // they die at 0.25
    EXPECT_EQ(system.GetParticleCount(), 0u);
    // These are frames 3 to 5. The fifth begins at 0.5, where the second cycle starts.
    RunFrames(engine, 3);  // the next cycle's burst (at 0.5), capped again
    EXPECT_EQ(system.GetParticleCount(), 3u);
}

TEST(ParticleSystemTest, ADurationCutBelowTheCycleTimeStartsTheNextCycleAtOnce) {
    Engine engine;
    ParticleSystem& system = Emitter(engine.GetScene());
    system.SetDuration(1);
    system.SetBursts({Burst(0, 2)});
    RunFrames(engine, 4);
    ASSERT_EQ(system.GetParticleCount(), 2u);
    system.SetDuration(0.25f);  // half a second into a cycle now a quarter long
    RunFrames(engine, 1);
    // The cycle had run for 0.5 s, twice the new duration, yet the burst plays once more and not
    // twice: 2 + 2 = 4. The new cycle starts from 0 in this frame, so its time afterwards is one
    // frame long.
    EXPECT_EQ(system.GetParticleCount(), 4u);
    EXPECT_EQ(system.GetCycleTime(), kDt);
}

// ---- lifetime ----

TEST(ParticleSystemTest, AParticleDiesInTheFrameItsAgeReachesItsLifetime) {
    Engine engine;
    ParticleSystem& system = Emitter(engine.GetScene());
    system.SetStartLifetime({0.5f, 0.5f});
    system.SetBursts({Burst(0, 6)});
    system.SetLooping(false);
    system.SetDuration(10);
    RunFrames(engine, 3);
    ASSERT_EQ(system.GetParticleCount(), 6u);
    // A burst particle born at time 0 is aged by the whole of its first frame, hence 3 x 0.125
    // after three. The comparison can be exact because the frame length is a binary fraction.
    EXPECT_EQ(system.GetParticles()[0].Age, 0.375f);
    // The age now equals the lifetime, and equal already counts as dead.
    RunFrames(engine, 1);
    EXPECT_EQ(engine.GetTime().GameTime, 0.5);
    EXPECT_EQ(system.GetParticleCount(), 0u);
}

TEST(ParticleSystemTest, RateParticlesAreAgedFromTheirMomentInTheFrame) {
    // 4 a second: born at 0.25, 0.5, 0.75 and 1.0 whatever the frame length.
    for (const float dt : {kDt, 0.25f, 1.0f / 32}) {
        Engine engine;
        ParticleSystem& system = Emitter(engine.GetScene());
        system.SetRateOverTime(4);
        // The three lengths give 8, 4 and 32 frames, one second each time. They are powers of two,
        // so 1 / dt is whole and the cast loses nothing.
        RunFrames(engine, static_cast<int>(1 / dt), dt);
        std::vector<float> ages;
        for (const auto& p : system.GetParticles())
            ages.push_back(p.Age);
        // Particles are listed oldest first. The fourth is born exactly at the end of the last
        // frame, so it is there with age 0.
        EXPECT_EQ(ages, (std::vector<float>{0.75f, 0.5f, 0.25f, 0})) << "dt " << dt;
    }
}

// ---- over life, gravity ----

TEST(ParticleSystemTest, ColourAndSizeFollowTheirKeysBetweenTheEnds) {
    Engine engine;
    ParticleSystem& system = Emitter(engine.GetScene());
    system.SetStartLifetime({1, 1});
    system.SetStartSize({2, 2});
    system.SetStartColor(Color(1, 1, 1, 0.5f));
    // The colour over life is multiplied with the start colour, so its alpha is halved throughout.
    // The lifetime is 1 second, which makes a particle's age in seconds the same number as its
    // place between the keys.
    system.SetColorOverLife({{0, Color::White()}, {0.25f, Color(1, 0, 0, 1)}, {1, Color(0, 0, 1, 0)}});
    system.SetSizeOverLife({{0, 1}, {0.5f, 3}, {1, 0}});
    system.SetBursts({Burst(0, 1)});
    system.SetDuration(10);
    RunFrames(engine, 2);  // age 0.25: exactly on the inner keys
    ASSERT_EQ(system.GetParticleCount(), 1u);
    // This reference is used again after the next frame. That relies on the list staying where it
    // is, which holds because no particle is born or dies in between.
    const auto& p = system.GetParticles()[0];
    EXPECT_EQ(system.GetColor(p), Color(1, 0, 0, 0.5f));
    // Age 0.25 lies halfway between the size keys 1 and 3, giving 2, times the start size of 2.
    EXPECT_FLOAT_EQ(system.GetSize(p), 2 * 2.0f);
    RunFrames(engine, 1);  // age 0.375: a sixth of the way from the red key to the last
    const Color c = system.GetColor(p);
    EXPECT_FLOAT_EQ(c.R, 5.0f / 6);
    EXPECT_FLOAT_EQ(c.G, 0);
    EXPECT_FLOAT_EQ(c.B, 1.0f / 6);
    EXPECT_FLOAT_EQ(c.A, 0.5f * 5 / 6);
    // Age 0.375 is three quarters of the way to the key at 0.5: 1 + 0.75 x 2 = 2.5. For the colour
    // it is (0.375 - 0.25) / 0.75, or one sixth.
    EXPECT_FLOAT_EQ(system.GetSize(p), 2 * 2.5f);
}

TEST(ParticleSystemTest, GravityBendsThePathTheSameWayAtAnyFrameLength) {
    for (const float dt : {kDt, 0.25f, 1.0f / 32}) {
        Engine engine;
        ParticleSystem& system = Emitter(engine.GetScene());
        system.SetSimulationSpace(Space::World);
        system.GetTransform().SetPosition({1, 2, 0});
        system.SetStartSpeed({2, 2});
        // Direction 0 with no cone removes the random spread, so the path can be compared with a
        // formula.
        system.SetDirection(0);
        system.SetConeAngle(0);
        system.SetGravity({0, -8, 0});
        system.SetBursts({Burst(0, 1)});
        system.SetDuration(10);
        RunFrames(engine, static_cast<int>(1 / dt), dt);
        ASSERT_EQ(system.GetParticleCount(), 1u) << dt;
        const auto& p = system.GetParticles()[0];
        EXPECT_FLOAT_EQ(p.Position.x, 1 + 2) << dt;
        // After one second the fall is half of 8, so y goes from 2 to -2. Adding gravity to the
        // velocity first and then moving by it would make the fall depend on the frame length:
        // with frames of 0.25 s it would be 5 instead of 4.
        EXPECT_FLOAT_EQ(p.Position.y, 2 - 0.5f * 8) << dt;
        EXPECT_FLOAT_EQ(p.Velocity.y, -8) << dt;
    }
}

// ---- randomness and time ----

std::vector<ParticleSystem::Particle> RunSeeded(uint32_t engineSeed, uint32_t systemSeed = 0) {
    EngineSettings settings;
    settings.Seed = engineSeed;
    Engine engine(settings);
    ParticleSystem& system = Emitter(engine.GetScene());
    // A seed of 0 leaves the choice to the engine's seed; any other value used here replaces it.
    system.SetRandomSeed(systemSeed);
    system.Stop();
    system.Play();  // seeds now, after the setting
    // The ranges need different ends. With equal ends a property would come out the same for any
    // seed and the comparison would prove nothing.
    system.SetStartLifetime({1, 3});
    system.SetStartSpeed({1, 5});
    system.SetStartSize({0.1f, 0.4f});
    system.SetSpin({-90, 90});
    system.SetConeAngle(120);
    // 40 a second for 8 frames makes 40 particles. The first is born at 0.025 s and lifetimes are
    // at least 1 second, so none has died when the list is returned.
    system.SetRateOverTime(40);
    RunFrames(engine, 8);
    return system.GetParticles();
}

// Compares exactly, without tolerance, since equal seeds must repeat the same arithmetic. Age is
// left out, so a test that cares about it has to check it separately.
bool Same(const std::vector<ParticleSystem::Particle>& a, const std::vector<ParticleSystem::Particle>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].Position != b[i].Position || a[i].Lifetime != b[i].Lifetime || a[i].Spin != b[i].Spin ||
            a[i].StartSize != b[i].StartSize)
            return false;
    return true;
}

TEST(ParticleSystemTest, TheSameSeedGivesTheSameParticles) {
    const auto first = RunSeeded(7);
    ASSERT_EQ(first.size(), 40u);
    EXPECT_TRUE(Same(first, RunSeeded(7)));
    EXPECT_FALSE(Same(first, RunSeeded(8)));
    // A fixed seed of its own ignores the engine's.
    EXPECT_TRUE(Same(RunSeeded(7, 99), RunSeeded(8, 99)));
}

TEST(ParticleSystemTest, PausedGameTimeStopsScaledSystemsOnly) {
    Engine engine;
    ParticleSystem& scaled = Emitter(engine.GetScene(), "Scaled");
    ParticleSystem& unscaled = Emitter(engine.GetScene(), "Unscaled");
    unscaled.SetUseUnscaledTime(true);
    for (ParticleSystem* s : {&scaled, &unscaled}) {
        s->SetRateOverTime(8);
        s->SetStartLifetime({0.5f, 0.5f});
    }
    RunFrames(engine, 2);
    ASSERT_EQ(scaled.GetParticleCount(), 2u);
    // Takes a copy of the list, so that it can be compared with the live one after the pause.
    const auto frozen = scaled.GetParticles();
    engine.SetTimeScale(0);
    RunFrames(engine, 8);
    EXPECT_TRUE(Same(scaled.GetParticles(), frozen));
    EXPECT_EQ(scaled.GetParticles()[0].Age, frozen[0].Age);
    // The unscaled one went on: a steady 8 a second living half a second.
    EXPECT_EQ(unscaled.GetParticleCount(), 4u);
    // The unscaled system counted all ten frames, 10 x 0.125, and the scaled one just the two
    // before the pause. Of the unscaled particles, those born at 0.875, 1.0, 1.125 and 1.25 are
    // alive; the one from 0.75 has just reached its half second.
    EXPECT_EQ(unscaled.GetCycleTime(), 1.25f);
    EXPECT_EQ(scaled.GetCycleTime(), 0.25f);
}

// ---- spaces ----

TEST(ParticleSystemTest, LocalParticlesFollowTheirParentWorldOnesStayBehind) {
    Engine engine;
    Scene& scene = engine.GetScene();
    auto& parent = scene.CreateObject("Parent");
    ParticleSystem& local = Emitter(scene, "Local", &parent);
    ParticleSystem& world = Emitter(scene, "World", &parent);
    world.SetSimulationSpace(Space::World);
    for (ParticleSystem* s : {&local, &world}) {
        s->GetTransform().SetLocalPosition({1, 0, 0});
        s->SetBursts({Burst(0, 1)});
        s->SetDuration(10);
        s->SetStartSpeed({1, 1});
        s->SetDirection(0);  // along the emitter's own +X
        s->SetConeAngle(0);
    }
    RunFrames(engine, 4);  // half a second at one unit a second
    ASSERT_EQ(local.GetParticleCount(), 1u);
    ASSERT_EQ(world.GetParticleCount(), 1u);
    // Turning by a quaternion rounds, so positions are compared by distance instead of exactly.
    auto near = [](glm::vec3 a, glm::vec3 b) { return glm::distance(a, b) < 1e-5f; };
    EXPECT_TRUE(near(local.GetWorldPosition(local.GetParticles()[0]), {1.5f, 0, 0}));
    EXPECT_TRUE(near(world.GetWorldPosition(world.GetParticles()[0]), {1.5f, 0, 0}));

    // Moved and turned a quarter about Z: the local particle goes with it, on along its turned +X.
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    RunFrames(engine, 4);
    // The emitter sits one unit along the parent's turned X axis, at (10, 1), and the particle has
    // travelled one unit further along the same axis.
    EXPECT_TRUE(near(local.GetWorldPosition(local.GetParticles()[0]), {10, 2, 0}))
        << local.GetWorldPosition(local.GetParticles()[0]).x << " "
        << local.GetWorldPosition(local.GetParticles()[0]).y;
    // Born at x = 1 in the world and moving at one unit a second for one second, untouched by the
    // parent's move.
    EXPECT_TRUE(near(world.GetWorldPosition(world.GetParticles()[0]), {2, 0, 0}));
}

TEST(ParticleSystemTest, GravityPullsDownTheWorldInLocalSpaceToo) {
    Engine engine;
    auto& parent = engine.GetScene().CreateObject("Turned");
    parent.GetTransform().SetRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    parent.GetTransform().SetLocalScale({2, 2, 2});
    ParticleSystem& system = Emitter(engine.GetScene(), "Local", &parent);
    system.SetGravity({0, -8, 0});
    system.SetBursts({Burst(0, 1)});
    system.SetDuration(10);
    RunFrames(engine, 8);
    const glm::vec3 at = system.GetWorldPosition(system.GetParticles()[0]);
    // Gravity has to be brought into the emitter's turned and doubled space, so that the particle
    // falls half of 8 x 1 s straight down in world units. Applied to the local axes as it stands,
    // the same pull would end at (8, 0).
    EXPECT_NEAR(at.x, 0, 1e-5f);
    EXPECT_NEAR(at.y, -4, 1e-5f);
}

// ---- drawing ----

class ParticleDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& cam = scene.CreateObject("Main Camera");
        cam.SetTag("MainCamera");
        cam.GetTransform().SetPosition({0, 0, -10});
        // The size is half the visible height, so 10 units fill the 1920 pixels of the screen: 192
        // pixels a unit. The list builder is handed the scene without a camera and has to find
        // this one in it.
        cam.AddComponent<Camera>().SetOrthographicSize(5);
    }

    // Must be declared before the scene reference, which is initialised from it.
    Engine engine;
    Scene& scene = engine.GetScene();
    // Twice as wide as high. A particle's size sets its height and the width follows from this
    // shape.
    std::shared_ptr<Sprite> sprite = Sprite::Create("spark.png", 64, 32);
    DrawList list;
};

TEST_F(ParticleDrawTest, EachParticleIsATintedSpriteQuadInItsPlaceInTheWorldOrder) {
    ParticleSystem& system = Emitter(scene);
    system.SetBursts({Burst(0, 3)});
    system.SetStartSize({1, 1});
    // Both keys hold the same red, so the tint does not depend on the particle's age.
    system.SetColorOverLife({{0, Color(1, 0, 0, 1)}, {1, Color(1, 0, 0, 1)}});
    auto& particles = system.GetSceneObject().AddComponent<ParticleRenderer>();
    particles.SetSprite(sprite);
    particles.SetColor(Color(1, 1, 1, 0.5f));
    particles.SetSortingOrder(5);
    // Created after the particles but given a lower order, so that creation order alone would put
    // it in the wrong place.
    auto& below = scene.CreateObject("Below").AddComponent<SpriteRenderer>();
    below.SetSprite(sprite);
    below.SetSortingOrder(4);
    auto& above = scene.CreateObject("Above").AddComponent<SpriteRenderer>();
    above.SetSprite(sprite);
    above.SetSortingOrder(6);
    RunFrames(engine, 1);

    BuildWorldDrawList(scene, {1080, 1920}, list);
    ASSERT_EQ(list.Items.size(), 5u);
    EXPECT_EQ(list.Items[0].Source, below.GetId());
    for (int i = 1; i <= 3; ++i) {
        const DrawItem& item = list.Items[size_t(i)];
        EXPECT_EQ(item.Source, particles.GetId());
        EXPECT_EQ(item.SpriteRef, sprite.get());
        // The red over life times the renderer's half-transparent white.
        EXPECT_EQ(item.Tint, Color(1, 0, 0, 0.5f));
        // One unit high and twice as wide (the sprite's shape), centred on the screen: 192 px a unit.
        EXPECT_NEAR(item.Corners[2].x - item.Corners[0].x, 2 * 192, 0.01f);
        EXPECT_NEAR(item.Corners[2].y - item.Corners[0].y, 192, 0.01f);
        EXPECT_NEAR((item.Corners[0].x + item.Corners[2].x) / 2, 540, 0.01f);
    }
    EXPECT_EQ(list.Items[4].Source, above.GetId());

    // Off screen: culled quad by quad.
    system.GetTransform().SetPosition({100, 0, 0});
    // The list still holds the five items of the first build, and the build replaces them. The
    // particles moved along with their emitter, while the two plain sprites stayed in view.
    BuildWorldDrawList(scene, {1080, 1920}, list);
    EXPECT_EQ(list.Items.size(), 2u);
}

TEST_F(ParticleDrawTest, AParticleGraphicDrawsAboveAWindowThroughItsOwnCanvasOrder) {
    auto makeCanvas = [&](const std::string& name, int order) -> SceneObject& {
        auto& o = scene.CreateObject(name);
        o.SetLayer(Layers::UI);
        o.AddComponent<Canvas>().SetSortingOrder(order);
        return o;
    };
    SceneObject& hud = makeCanvas("Hud", 0);
    SceneObject& window = makeCanvas("Window", 5);
    auto& panel = scene.CreateObject("Panel", &window);
    panel.AddComponent<RectTransform>().SetSizeDelta({400, 400});
    auto& image = panel.AddComponent<Image>();

    // The confetti lives in the HUD's tree but draws at an order of its own, above the window.
    auto& confetti = scene.CreateObject("Confetti", &hud);
    confetti.AddComponent<RectTransform>().SetAnchoredPosition({100, 0});
    auto& own = confetti.AddComponent<Canvas>();
    // Without the override a nested canvas would draw with the HUD at order 0, below the window at
    // 5.
    own.SetOverrideSorting(true);
    own.SetSortingOrder(10);
    confetti.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    auto& system = confetti.AddComponent<ParticleSystem>();
    system.SetRateOverTime(0);
    system.SetStartSpeed({0, 0});
    system.SetStartLifetime({10, 10});
    system.SetStartSize({20, 20});
    system.SetBursts({Burst(0, 2)});
    // A single key applies to the whole life, not just to its own moment.
    system.SetColorOverLife({{0, Color(0, 1, 0, 1)}});
    auto& graphic = confetti.AddComponent<ParticleGraphic>();
    graphic.SetSprite(sprite);
    // A graphic that took part in raycasts could catch input meant for the window beneath the
    // effect.
    EXPECT_FALSE(graphic.IsRaycastTarget());
    RunFrames(engine, 1);

    // Unlike the world builder above, this one appends, so the list has to be emptied by the
    // caller.
    list.Clear();
    AppendInterfaceDrawList(scene, {1080, 1920}, list);
    ASSERT_EQ(list.Passes.size(), 3u);  // the HUD, the window, the confetti
    const DrawPass& last = list.Passes.back();
    ASSERT_EQ(last.ItemCount, 2u);
    EXPECT_EQ(list.Passes[1].ItemCount, 1u);
    EXPECT_EQ(list.Items[list.Passes[1].FirstItem].Source, image.GetId());
    for (uint32_t i = last.FirstItem; i < last.FirstItem + last.ItemCount; ++i) {
        const DrawItem& item = list.Items[i];
        EXPECT_EQ(item.Source, graphic.GetId());
        EXPECT_EQ(item.SpriteRef, sprite.get());
        // Green over life, with the alpha of 0.5 coming from the canvas group on the same object.
        EXPECT_EQ(item.Tint, Color(0, 1, 0, 0.5f));
        // 20 canvas units high, 40 wide, centred on the element (one canvas unit is one pixel).
        EXPECT_NEAR(item.Corners[2].y - item.Corners[0].y, 20, 0.01f);
        EXPECT_NEAR(item.Corners[2].x - item.Corners[0].x, 40, 0.01f);
        // The screen's middle is at 540, and the anchored position adds 100.
        EXPECT_NEAR((item.Corners[0].x + item.Corners[2].x) / 2, 640, 0.01f);
    }
}

// ---- fields ----

TEST(ParticleSystemTest, TemplatesSetTheSettingsAndWritingKeepsThem) {
    Engine engine;  // registers the particle components with the engine's own
    const auto prototype = Template::FromJson(Json::parse(R"({
        "name": "Sparks",
        "components": [
          { "type": "ParticleSystem", "duration": 2, "looping": false, "rateOverTime": 0,
            "bursts": [{"time": 0, "count": 12}], "maxParticles": 10, "startLifetime": [3, 3],
            "startSpeed": [0, 0], "simulationSpace": "World", "useUnscaledTime": true,
            "colorOverLife": [{"time": 0, "color": "#FF0000"}, {"time": 1, "color": [0, 0, 1, 0]}],
            "sizeOverLife": [{"time": 0.5, "value": 2}], "gravity": [0, -1] },
          { "type": "ParticleRenderer", "sortingOrder": 3, "color": [1, 1, 1, 0.5] } ] })"),
                                              "sparks", "Sparks", engine.GetResources());
    ASSERT_TRUE(prototype);
    SceneObject& copy = Instantiate(engine.GetScene(), *prototype);
    auto* system = copy.GetComponent<ParticleSystem>();
    ASSERT_TRUE(system);
    EXPECT_FALSE(system->IsLooping());
    EXPECT_EQ(system->GetSimulationSpace(), Space::World);
    EXPECT_TRUE(system->IsUseUnscaledTime());
    ASSERT_EQ(system->GetColorOverLife().size(), 2u);
    // The two colour keys are written in different forms, a hex string and a list of four numbers;
    // both are accepted.
    EXPECT_EQ(system->GetColorOverLife()[1].Value, Color(0, 0, 1, 0));
    EXPECT_EQ(copy.GetComponent<ParticleRenderer>()->GetSortingOrder(), 3);
    engine.SetTimeScale(0);  // real time drives it
    RunFrames(engine, 1);
    // The burst asks for 12 and the cap lets 10 through. The cap acts when particles are made and
    // leaves the burst setting alone, which is why the written template still holds 12 below.
    EXPECT_EQ(system->GetParticleCount(), 10u);

    // Writes the live copy, after it has emitted, and loads the result as a second template. What
    // is read back below are the settings of that template's own root, without making another copy
    // in the scene.
    const Json written = TemplateWriter(engine.GetRegistry(), &engine.GetResources()).WriteTemplate(copy);
    const auto again = Template::FromJson(written, "again", "Again", engine.GetResources());
    ASSERT_TRUE(again);
    const auto* reloaded = again->GetRoot().GetComponent<ParticleSystem>();
    ASSERT_TRUE(reloaded);
    ASSERT_EQ(reloaded->GetBursts().size(), 1u);
    EXPECT_EQ(reloaded->GetBursts()[0].Count, 12);
    EXPECT_EQ(reloaded->GetSizeOverLife()[0].Value, 2);
    // The template gave two numbers, so z is filled with 0.
    EXPECT_EQ(reloaded->GetGravity(), glm::vec3(0, -1, 0));
}

}  // namespace

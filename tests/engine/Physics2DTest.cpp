/*
 * Drives the engine's Box2D physics through whole frames and checks bodies, colliders and contacts
 * from the game's side. Each frame lasts one physics step, so a number of frames is a number of
 * steps and the expected values can be calculated. Contact handlers write into a log owned by the
 * test, and some of them destroy or deactivate their own object to show that this is allowed. The
 * native body count shows whether joining and leaving the world leaves anything behind. The last
 * test loads fields by name, as a template would, and looks at the resulting native objects.
 */
#include <gtest/gtest.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Contact2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;  // the engine's default physics step: one step per frame below

// Shared by the recorders of a test, so the order of the lines is the order of the calls across
// objects. Note adds one entry to both lists, so the same index means the same event until a test
// clears one of them.
struct ContactLog {
    std::vector<std::string> Lines;
    std::vector<Contact2D> Contacts;
};

// Writes "<object>:begin:<other>" and "<object>:end:<other>" lines; optionally destroys its own
// object from inside the handler.
class ContactRecorder : public Component {
public:
    // Not owned. Note writes through it without a check, so it has to be set before the first
    // contact and the log has to outlive the recorder's last one.
    ContactLog* Log = nullptr;
    enum class OnBegin { Nothing, DestroyNow, DestroyLater, Deactivate } Action = OnBegin::Nothing;
    // Stays true once a single call has found the world locked, so a test can ask at the end.
    bool WorldWasLocked = false;

    void OnContactBegin(const Contact2D& c) override {
        // Has to come before the action: after DestroyImmediate this component is gone, and
        // neither its log pointer nor its object's name may be touched.
        Note("begin", c);
        switch (Action) {
            case OnBegin::DestroyNow:
                GetScene()->DestroyImmediate(GetSceneObject());
                break;
            case OnBegin::DestroyLater:
                // Puts the destruction off to the end of the frame, so the object's other handlers
                // still hear of the contact. The two immediate actions cut them off.
                GetScene()->Destroy(GetSceneObject());
                break;
            case OnBegin::Deactivate:
                GetSceneObject().SetActive(false);
                break;
            case OnBegin::Nothing:
                break;
        }
    }
    void OnContactEnd(const Contact2D& c) override { Note("end", c); }

private:
    void Note(const char* what, const Contact2D& c) {
        // Box2D locks its world during a step and allows no bodies to be created or destroyed
        // then. Handlers may do both, so they have to run after the step.
        WorldWasLocked = WorldWasLocked || GetEngine().GetPhysics().GetNativeWorld().IsLocked();
        // The other object may have been destroyed between the touch and this call, which leaves
        // the reference empty.
        Log->Lines.push_back(GetSceneObject().GetName() + ":" + what + ":" +
                             (c.Other ? c.Other->GetName() : std::string("<gone>")));
        Log->Contacts.push_back(c);
    }
};

// Destroys a target from its physics-step hook, i.e. between two world steps.
class StepDestroyer : public Component {
public:
    // Becomes empty when the object is destroyed, so the hook cannot reach a dead target and the
    // test can ask whether it is gone.
    Ref<SceneObject> Target;
    int AtStep = 0;
    int Steps = 0;

protected:
    void OnPhysicsStep() override {
        // Counts from 1 and acts on an exact match, so it fires once at most; an AtStep of 0 does
        // nothing.
        if (++Steps == AtStep && Target) GetScene()->DestroyImmediate(*Target);
    }
};

class Physics2DTest : public ::testing::Test {
protected:
    void Run(int frames) {
        for (int i = 0; i < frames; ++i)
            engine.Frame(kStep);
    }
    // The body comes without a collider, so it touches nothing and has no shape to give it weight
    // until a test adds one.
    Body2D& MakeBody(const std::string& name, glm::vec2 at) {
        auto& o = scene.CreateObject(name);
        o.GetTransform().SetPosition({at.x, at.y, 0});
        return o.AddComponent<Body2D>();
    }
    // A static floor whose top surface is at y = 0.
    SceneObject& MakeFloor() {
        auto& floor = scene.CreateObject("Floor");
        // The floor is 1 high with its centre at -0.5. It has no Body2D, so its collider rests on
        // a static body of its own.
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<BoxCollider2D>().SetSize({20, 1});
        return floor;
    }

    Engine engine;
    Scene& scene = engine.GetScene();
    PhysicsWorld& physics = engine.GetPhysics();
};

TEST_F(Physics2DTest, DynamicBodyFallsUnderGravityAndTransformFollows) {
    EXPECT_EQ(physics.GetGravity(), glm::vec2(0, -9.81f));
    Body2D& body = MakeBody("Ball", {1, 10});
    body.GetTransform().SetPosition({1, 10, 3});  // z is the drawing depth and stays
    Run(50);
    // Box2D integrates velocity first: y_n = y_0 - g h^2 n (n + 1) / 2.
    const float expectedY = 10 - 9.81f * kStep * kStep * 50 * 51 / 2;
    const glm::vec3 p = body.GetTransform().GetPosition();
    EXPECT_NEAR(p.x, 1, 1e-5);
    // The sum is 9.81 x 0.0004 x 1275 = 5.003, so the body ends near 4.997. The textbook half g t
    // squared would give 5.095, well outside the tolerance.
    EXPECT_NEAR(p.y, expectedY, 1e-3);
    EXPECT_FLOAT_EQ(p.z, 3);
    EXPECT_NEAR(body.GetVelocity().y, -9.81f, 1e-3);

    physics.SetGravity({0, 0});
    // With gravity and velocity both zero the body must stay put, which shows that the new gravity
    // reached the running world.
    body.SetVelocity({0, 0});
    Run(5);
    EXPECT_NEAR(body.GetTransform().GetPosition().y, expectedY, 1e-3);

    physics.SetGravity({2, 0});
    body.SetGravityScale(0.5f);
    Run(50);
    // One second at 2 x 0.5 along x.
    EXPECT_NEAR(body.GetVelocity().x, 1.0f, 1e-3);
}

TEST_F(Physics2DTest, AngularVelocityInDegreesTurnsTheTransform) {
    physics.SetGravity({0, 0});
    struct Case {
        float DegreesPerSecond;
        int Frames;
        float ExpectedZ;  // Euler Z in 0..360
    };
    // The fast case turns 30 degrees a step for 0.2 s, the slow ones run for a full second. At -45
    // the transform reads 315, because its angle is given in 0..360, while the body's own rotation
    // keeps the sign and reads -45.
    for (const Case c : {Case{90, 50, 90}, Case{1500, 10, 300}, Case{-45, 50, 315}}) {
        Body2D& body = MakeBody("Spinner", {0, 0});
        body.SetAngularVelocity(c.DegreesPerSecond);
        EXPECT_FLOAT_EQ(body.GetAngularVelocity(), c.DegreesPerSecond);
        Run(c.Frames);
        EXPECT_NEAR(body.GetTransform().GetEulerAngles().z, c.ExpectedZ, 0.05) << c.DegreesPerSecond;
        EXPECT_NEAR(body.GetRotation(), c.DegreesPerSecond * c.Frames * kStep, 0.05);
        // The loop adds a new spinner for each case, so the old one has to go first.
        scene.DestroyImmediate(body.GetSceneObject());
    }
}

TEST_F(Physics2DTest, TurningKeepsAMirroredObjectMirrored) {
    physics.SetGravity({0, 0});
    Body2D& body = MakeBody("Mirrored", {0, 0});
    // A half turn about Y makes the object face away and its X axis point left. The physics may
    // change just the turn about Z; writing the body's angle as the whole rotation would turn the
    // object back to the front.
    body.GetTransform().SetEulerAngles({0, 180, 0});
    body.SetAngularVelocity(90);
    Run(50);
    const Transform& t = body.GetTransform();
    EXPECT_NEAR(t.Forward().z, -1, 1e-4);  // still facing away: the Y turn survived
    EXPECT_NEAR(t.Right().y, -1, 1e-3);    // its X axis (pointing left) turned 90 degrees about Z
}

TEST_F(Physics2DTest, SimulationSwitchFreezesAndResumesFromTheTransform) {
    physics.SetGravity({0, 0});
    Body2D& body = MakeBody("Unit", {0, 0});
    body.SetVelocity({3, 0});
    // Comes after the velocity is set, to show that freezing keeps the value without applying it.
    body.SetSimulated(false);
    Run(20);
    EXPECT_EQ(body.GetTransform().GetPosition(), glm::vec3(0));
    EXPECT_EQ(body.GetVelocity(), glm::vec2(3, 0));  // kept for when it runs again

    // Carried elsewhere by game code while frozen (a room moving), then knocked out.
    body.GetTransform().SetPosition({5, 2, 0});
    Run(3);
    EXPECT_EQ(body.GetTransform().GetPosition(), glm::vec3(5, 2, 0));
    body.SetSimulated(true);
    body.SetVelocity({-10, 0});
    Run(10);
    // Ten steps at -10 cover 2 units, from 5 to 3. Had the body resumed from where it was frozen,
    // it would be at -2.
    EXPECT_NEAR(body.GetTransform().GetPosition().x, 5 - 10 * 10 * kStep, 1e-3);
    EXPECT_NEAR(body.GetTransform().GetPosition().y, 2, 1e-5);
}

TEST_F(Physics2DTest, UnsimulatedBodyTouchesNothing) {
    ContactLog log;
    SceneObject& floor = MakeFloor();
    floor.AddComponent<ContactRecorder>().Log = &log;
    Body2D& body = MakeBody("Ball", {0, 1});
    body.GetSceneObject().AddComponent<CircleCollider2D>().SetRadius(0.5f);
    body.SetSimulated(false);
    // The lower edge of the ball is now at -0.3. Before the switch it was clear of the floor, so
    // no earlier touch can explain a line in the log.
    body.GetTransform().SetPosition({0, 0.2f, 0});  // overlapping the floor
    Run(10);
    EXPECT_TRUE(log.Lines.empty());
    body.SetSimulated(true);
    // The overlap is found in the first step after the switch, without the ball having to move in
    // from outside.
    Run(1);
    EXPECT_EQ(log.Lines, std::vector<std::string>{"Floor:begin:Ball"});
    body.SetSimulated(false);  // leaving the broad phase ends the touch
    Run(1);
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"Floor:begin:Ball", "Floor:end:Ball"}));
}

TEST_F(Physics2DTest, ImpulseChangesVelocityByImpulseOverMass) {
    physics.SetGravity({0, 0});
    Body2D& body = MakeBody("Box", {0, 0});
    // A 2 x 2 box would weigh 4 at density 1; the chosen mass wins whatever the shapes.
    body.GetSceneObject().AddComponent<BoxCollider2D>().SetSize({2, 2});
    body.SetMass(0.5f);
    body.SetVelocity({1, 0});
    body.AddImpulse({1, -2});
    // The impulse divided by 0.5 is (2, -4), added to the velocity of (1, 0). With the weight
    // taken from the box it would be far less.
    EXPECT_NEAR(body.GetVelocity().x, 3, 1e-5);
    EXPECT_NEAR(body.GetVelocity().y, -4, 1e-5);

    // Also before the body is in the world: the change waits for it.
    auto& sleeper = scene.CreateObject("Sleeper");
    sleeper.SetActive(false);
    Body2D& later = sleeper.AddComponent<Body2D>();
    later.SetMass(4);
    later.AddImpulse({8, 0});
    EXPECT_FALSE(later.IsInWorld());
    sleeper.SetActive(true);
    // No frame has run since the object was activated, so the stored impulse was applied on
    // joining: 8 / 4 = 2.
    EXPECT_NEAR(later.GetVelocity().x, 2, 1e-5);

    // A force acts for one step: dv = F / m * h.
    body.SetVelocity({0, 0});
    body.AddForce({10, 0});
    Run(1);
    EXPECT_NEAR(body.GetVelocity().x, 10 / 0.5f * kStep, 1e-4);
    Run(1);
    // The velocity is still 0.4 after a second step, because the force is cleared after the step
    // it was given for.
    EXPECT_NEAR(body.GetVelocity().x, 10 / 0.5f * kStep, 1e-4);
}

TEST_F(Physics2DTest, FrozenRotationIgnoresSpinAndTorque) {
    physics.SetGravity({0, 0});
    Body2D& body = MakeBody("Crate", {0, 0});
    body.GetSceneObject().AddComponent<BoxCollider2D>();
    body.SetFreezeRotation(true);
    // Both ways of turning a body are tried, a velocity set directly and a torque.
    body.SetAngularVelocity(500);
    body.AddTorque(100);
    Run(10);
    EXPECT_FLOAT_EQ(body.GetAngularVelocity(), 0);
    EXPECT_NEAR(body.GetTransform().GetEulerAngles().z, 0, 1e-4);
    body.SetFreezeRotation(false);
    // A body with fixed rotation has no inertia for a torque to act on, so unfreezing has to
    // restore it before this can do anything. The result depends on the box's inertia, so the
    // check below looks at the sign alone.
    body.AddTorque(100);
    Run(1);
    EXPECT_GT(body.GetAngularVelocity(), 0);
}

TEST_F(Physics2DTest, ContactsBeginAndEndOnceOnBothSidesAfterTheStep) {
    ContactLog log;
    SceneObject& floor = MakeFloor();
    auto& floorRecorder = floor.AddComponent<ContactRecorder>();
    floorRecorder.Log = &log;
    Body2D& ball = MakeBody("Ball", {0, 2});
    ball.GetSceneObject().AddComponent<CircleCollider2D>().SetRadius(0.5f);
    auto& ballRecorder = ball.GetSceneObject().AddComponent<ContactRecorder>();
    ballRecorder.Log = &log;

    Run(60);  // falls 1.5 m, lands and rests
    // The fall takes about 0.55 of the 1.2 seconds. The ball then lies on the floor for the rest
    // of the time without further reports: one line per side.
    ASSERT_EQ(log.Lines.size(), 2u);
    EXPECT_NE(std::find(log.Lines.begin(), log.Lines.end(), "Floor:begin:Ball"), log.Lines.end());
    EXPECT_NE(std::find(log.Lines.begin(), log.Lines.end(), "Ball:begin:Floor"), log.Lines.end());
    EXPECT_NEAR(ball.GetTransform().GetPosition().y, 0.5f, 0.02f);
    for (const Contact2D& c : log.Contacts) {
        const bool ballSide = c.Collider->GetName() == "Ball";
        // The floor has a collider but no Body2D, so the ball is told of no other body, while the
        // floor is told of the ball's.
        EXPECT_EQ(c.OtherBody.Get(), ballSide ? nullptr : &ball);
        EXPECT_NEAR(c.Normal.y, ballSide ? -1 : 1, 1e-3);  // towards the other side
        EXPECT_NEAR(c.Point.y, 0, 0.02f);
        EXPECT_FALSE(c.IsTrigger);
    }
    EXPECT_FALSE(floorRecorder.WorldWasLocked);
    EXPECT_FALSE(ballRecorder.WorldWasLocked);

    log.Lines.clear();
    // The ball has been lying still and may be asleep, so setting a velocity must also wake it. At
    // 5 m/s it stays in the air for about a second, longer than the 0.6 s of this run, so no
    // second landing can add lines.
    ball.SetVelocity({0, 5});
    Run(30);
    EXPECT_EQ(log.Lines.size(), 2u);
    EXPECT_NE(std::find(log.Lines.begin(), log.Lines.end(), "Floor:end:Ball"), log.Lines.end());
    EXPECT_NE(std::find(log.Lines.begin(), log.Lines.end(), "Ball:end:Floor"), log.Lines.end());
}

TEST_F(Physics2DTest, TriggerReportsButDoesNotPush) {
    ContactLog log;
    SceneObject& zone = MakeFloor();
    zone.GetComponent<BoxCollider2D>()->SetTrigger(true);
    zone.AddComponent<ContactRecorder>().Log = &log;
    Body2D& ball = MakeBody("Ball", {0, 1});
    ball.GetSceneObject().AddComponent<CircleCollider2D>().SetRadius(0.25f);
    Run(60);
    // In 1.2 seconds of free fall the ball gets to about -6, far past the zone's lower edge at -1.
    // The touch therefore has both a beginning and an end.
    EXPECT_LT(ball.GetTransform().GetPosition().y, -2);  // fell through
    ASSERT_EQ(log.Lines, (std::vector<std::string>{"Floor:begin:Ball", "Floor:end:Ball"}));
    EXPECT_TRUE(log.Contacts[0].IsTrigger);
}

TEST_F(Physics2DTest, HandlerMayDestroyOrDeactivateItsOwnObject) {
    using Action = ContactRecorder::OnBegin;
    for (const Action action : {Action::DestroyNow, Action::DestroyLater, Action::Deactivate}) {
        ContactLog log;
        SceneObject& floor = MakeFloor();
        floor.AddComponent<ContactRecorder>().Log = &log;
        // Starts 0.1 above the floor and lands after about 0.15 s, well within the 20 frames.
        Body2D& ball = MakeBody("Ball", {0, 0.6f});
        ball.GetSceneObject().AddComponent<CircleCollider2D>().SetRadius(0.5f);
        // The ball's second component must not be called once the first destroyed the object.
        auto& first = ball.GetSceneObject().AddComponent<ContactRecorder>();
        first.Log = &log;
        first.Action = action;
        ball.GetSceneObject().AddComponent<ContactRecorder>().Log = &log;
        // The plain reference to the ball may dangle after the run, so from there on the object is
        // reached through this one.
        Ref<SceneObject> ballRef(&ball.GetSceneObject());
        const int bodiesBefore = physics.GetNativeBodyCount();

        Run(20);
        const int actionIndex = static_cast<int>(action);
        const auto count = [&](const std::string& prefix) {
            return std::count_if(log.Lines.begin(), log.Lines.end(),
                                 [&](const std::string& l) { return l.starts_with(prefix); });
        };
        // The floor may hear of the touch after the ball already destroyed itself.
        EXPECT_EQ(count("Floor:begin:"), 1) << actionIndex;
        // The ball carries two recorders. Destroying or deactivating it at once silences the
        // second, giving one line; a deferred destruction lets both report, giving two.
        EXPECT_EQ(std::count(log.Lines.begin(), log.Lines.end(), "Ball:begin:Floor"),
                  action == Action::DestroyNow || action == Action::Deactivate ? 1 : 2)
            << actionIndex;
        // The floor hears the touch end exactly once, with the ball gone or inactive.
        EXPECT_EQ(count("Floor:end:"), 1) << actionIndex;
        EXPECT_EQ(count("Ball:end:"), 0) << actionIndex;
        // Just the ball's native body is gone. Deactivating takes it out of the world as surely as
        // destroying does.
        EXPECT_EQ(physics.GetNativeBodyCount(), bodiesBefore - 1) << actionIndex;
        EXPECT_EQ(physics.GetPendingContactCount(), 0u);
        EXPECT_EQ(static_cast<bool>(ballRef), action == Action::Deactivate) << actionIndex;

        // After Deactivate the ball still exists. It and the floor have to go before the next
        // pass, which expects an empty world, and before the log their recorders point to goes out
        // of scope.
        if (ballRef) scene.DestroyImmediate(*ballRef);
        scene.DestroyImmediate(floor);
        Run(1);
        EXPECT_EQ(physics.GetNativeBodyCount(), 0);
    }
}

TEST_F(Physics2DTest, DestroyingBodiesMidSimulationLeavesTheRestRunning) {
    Body2D& a = MakeBody("A", {0, 0});
    Body2D& b = MakeBody("B", {2, 0});
    Body2D& c = MakeBody("C", {4, 0});
    for (Body2D* body : {&a, &b, &c})
        body->GetSceneObject().AddComponent<BoxCollider2D>();
    auto& destroyer = scene.CreateObject("Destroyer").AddComponent<StepDestroyer>();
    destroyer.Target = &a.GetSceneObject();
    // With one step a frame, the hook acts in the single frame run after the first four, the same
    // frame in which B's deferred destruction falls due. Both removals are thus tested together.
    destroyer.AtStep = 5;
    Ref<Body2D> bRef(&b), cRef(&c);
    EXPECT_EQ(physics.GetNativeBodyCount(), 3);

    Run(4);
    scene.Destroy(b.GetSceneObject());  // deferred: gone at the end of this frame
    Run(1);
    EXPECT_FALSE(destroyer.Target);
    EXPECT_FALSE(bRef);
    EXPECT_EQ(physics.GetNativeBodyCount(), 1);
    // C is reached through its reference. It has to go on falling after its neighbours left the
    // world.
    const float y = cRef->GetTransform().GetPosition().y;
    Run(5);
    EXPECT_LT(cRef->GetTransform().GetPosition().y, y);

    // Deactivation takes the body out; reactivation brings it back where the transform is.
    cRef->GetSceneObject().SetActive(false);
    // An inactive object has no native body at all, so position and velocity must be held by the
    // component and the transform meanwhile.
    EXPECT_EQ(physics.GetNativeBodyCount(), 0);
    cRef->GetTransform().SetPosition({7, 7, 0});
    cRef->GetSceneObject().SetActive(true);
    EXPECT_EQ(physics.GetNativeBodyCount(), 1);
    EXPECT_EQ(cRef->GetPosition(), glm::vec2(7, 7));
    EXPECT_LT(cRef->GetVelocity().y, 0);  // kept while out of the world
}

TEST_F(Physics2DTest, MovingTheTransformTeleportsTheBody) {
    physics.SetGravity({0, 0});
    Body2D& body = MakeBody("Hero", {0, 0});
    body.SetVelocity({1, 0});
    Run(10);
    body.GetTransform().SetPosition({-3, 4, 0});
    Run(10);
    // Ten steps at 1 unit a second add 0.2 to the new position, so the teleport kept the velocity
    // and took effect in the simulation, not just in the transform.
    EXPECT_NEAR(body.GetPosition().x, -3 + 10 * kStep, 1e-4);
    EXPECT_NEAR(body.GetPosition().y, 4, 1e-5);
    EXPECT_NEAR(body.GetTransform().GetPosition().x, -3 + 10 * kStep, 1e-4);

    body.SetPosition({1, 1});
    // Read without a frame in between: setting the body's position or rotation writes the
    // transform at once.
    EXPECT_EQ(body.GetTransform().GetPosition(), glm::vec3(1, 1, 0));
    body.SetRotation(30);
    EXPECT_NEAR(body.GetTransform().GetEulerAngles().z, 30, 1e-3);
}

TEST_F(Physics2DTest, CollidersFollowTheNearestBody) {
    auto& parent = scene.CreateObject("Parent");
    auto& child = scene.CreateObject("Child", &parent);
    child.GetTransform().SetLocalPosition({1, 0, 0});
    auto& collider = child.AddComponent<CircleCollider2D>();
    EXPECT_EQ(collider.GetAttachedBody(), nullptr);  // on a static body of its own
    EXPECT_EQ(physics.GetNativeBodyCount(), 1);

    Body2D& body = parent.AddComponent<Body2D>();
    EXPECT_EQ(collider.GetAttachedBody(), &body);
    EXPECT_EQ(physics.GetNativeBodyCount(), 1);  // the own static body is gone
    EXPECT_EQ(body.GetColliders().size(), 1u);

    // Without an enabled body above it the collider stays in the world and goes back to a static
    // body of its own. The count stays at 1 because one native body replaces the other.
    body.SetEnabled(false);
    EXPECT_EQ(collider.GetAttachedBody(), nullptr);
    EXPECT_TRUE(collider.IsInWorld());
    EXPECT_EQ(physics.GetNativeBodyCount(), 1);

    body.SetEnabled(true);
    collider.SetEnabled(false);
    EXPECT_TRUE(body.GetColliders().empty());
    collider.SetEnabled(true);
    // A new radius means a new native fixture. The old one must leave the body's list, or the
    // count below would be 2.
    collider.SetRadius(0.25f);  // rebuilt on the same body
    EXPECT_EQ(body.GetColliders().size(), 1u);

    // A body of the child's own takes the collider; when it goes, the parent's takes it back (one
    // body for the whole hierarchy).
    Body2D& childBody = child.AddComponent<Body2D>();
    EXPECT_EQ(collider.GetAttachedBody(), &childBody);
    EXPECT_TRUE(body.GetColliders().empty());
    scene.DestroyImmediate(childBody);
    EXPECT_EQ(collider.GetAttachedBody(), &body);
    EXPECT_EQ(physics.GetNativeBodyCount(), 1);

    scene.DestroyImmediate(child);
    EXPECT_TRUE(body.GetColliders().empty());
    EXPECT_EQ(physics.GetNativeBodyCount(), 1);
}

// A context for loading and dumping plain values. It offers the registry and resolves no objects,
// resources or asset paths, so it suits components whose fields refer to nothing outside
// themselves.
class NoRefs final : public FieldLoadContext, public FieldDumpContext {
public:
    explicit NoRefs(Engine& engine) : _engine(engine) {}
    SceneObject* FindObject(std::string_view) const override { return nullptr; }
    const ComponentRegistry* GetRegistry() const override { return &_engine.GetRegistry(); }
    Resources* GetResources() const override { return nullptr; }
    Json DumpObjectRef(const SceneObject&) const override { return nullptr; }
    std::string GetAssetPath(const void*) const override { return {}; }

private:
    Engine& _engine;
};

// Loads every key of `fields` into `c` through the registered declaration; false on the first
// refused value.
bool LoadFields(Engine& engine, Component& c, const char* type, const Json& fields, std::string& error) {
    // The name has to be that of the component's actual type, since the declaration found here is
    // applied directly to it. An unregistered name fails with the error text left as it was.
    const ComponentRegistry::TypeInfo* info = engine.GetRegistry().Find(type);
    if (!info) return false;
    NoRefs ctx(engine);
    for (const auto& [key, value] : fields.items()) {
        const FieldEntry* entry = info->FindField(key);
        // An undeclared key is refused like a bad value. Loading stops there, and the fields
        // before it keep their new values.
        if (!entry || !info->LoadField(c, *entry, value, ctx)) {
            error = key + ": " + ctx.Error;
            return false;
        }
    }
    return true;
}

TEST_F(Physics2DTest, FieldsLoadFromTemplatesAndTakeEffectInTheWorld) {
    auto& o = scene.CreateObject("Unit");
    o.SetActive(false);  // as a template copy is filled before it joins
    Body2D& body = o.AddComponent<Body2D>();
    BoxCollider2D& box = o.AddComponent<BoxCollider2D>();
    std::string error;
    const Json bodyFields = Json::parse(R"({"bodyType": "Kinematic", "mass": 3, "gravityScale": 0.5,
        "linearDamping": 0.1, "angularDamping": 0.2, "simulated": false, "freezeRotation": true})");
    ASSERT_TRUE(LoadFields(engine, body, "Body2D", bodyFields, error)) << error;
    const Json boxFields = Json::parse(R"({"offset": [0.5, 0], "isTrigger": true, "friction": 0.1,
        "bounciness": 0.5, "size": [2, 3]})");
    ASSERT_TRUE(LoadFields(engine, box, "BoxCollider2D", boxFields, error)) << error;
    // The refused value must also leave the old one in place: the native body is checked to be
    // kinematic below.
    EXPECT_FALSE(LoadFields(engine, body, "Body2D", Json::parse(R"({"bodyType": "Floating"})"), error));
    EXPECT_NE(error.find("Floating"), std::string::npos);

    o.SetActive(true);
    // The fields were loaded while the object was inactive. The native body is made on activation
    // and has to pick them up then.
    const b2Body* native = body.GetNativeBody();
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->GetType(), b2_kinematicBody);
    // Not simulated still means present in the world: the native body exists but is disabled.
    EXPECT_FALSE(native->IsEnabled());
    EXPECT_TRUE(native->IsFixedRotation());
    EXPECT_FLOAT_EQ(native->GetGravityScale(), 0.5f);
    ASSERT_NE(box.GetNativeFixture(), nullptr);
    EXPECT_TRUE(box.GetNativeFixture()->IsSensor());
    b2AABB aabb;  // the fixture's own box is not kept while the body is out of the simulation
    box.GetNativeFixture()->GetShape()->ComputeAABB(&aabb, native->GetTransform(), 0);
    // Box2D adds a thin skin around a polygon's bounds, so the sizes need a wider tolerance than
    // the centre. The body is at the origin, so the centre shows the collider's offset.
    EXPECT_NEAR(aabb.upperBound.x - aabb.lowerBound.x, 2, 0.05);
    EXPECT_NEAR(aabb.upperBound.y - aabb.lowerBound.y, 3, 0.05);
    EXPECT_NEAR(aabb.GetCenter().x, 0.5f, 1e-3);

    const ComponentRegistry::TypeInfo* info = engine.GetRegistry().Find("Body2D");
    NoRefs ctx(engine);
    const Json dumped = info->DumpFields(body, ctx);
    // The type is written back by name, the form in which it was loaded, so a dump can be loaded
    // again.
    EXPECT_EQ(dumped["bodyType"], "Kinematic");
    EXPECT_EQ(dumped["simulated"], false);
    EXPECT_FLOAT_EQ(dumped["mass"].get<float>(), 3);
    ASSERT_NE(engine.GetRegistry().Find("CircleCollider2D"), nullptr);
}

}  // namespace

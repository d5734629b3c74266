/*
 * Checks how bodies move, collide, sleep and refuse bad input. Most tests set up a body, run fixed
 * steps of 0.02 s through StepFixed and compare position or velocity with simple mechanics, while
 * a CollisionProbe counts contact reports and keeps the first. Drop supplies the common scene of a
 * crate above static ground. Some effects must show at once, such as impulses and sleep, and
 * others only after a step, such as forces and contacts, so where a test steps is part of what it
 * checks. The remaining tests cover level data, layer rules and contacts that end early.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include "host/core/log.hpp"
#include "physics_helpers.hpp"

using namespace Host;
using PhysicsTest::Box;
using PhysicsTest::Recorder;
using PhysicsTest::StepFixed;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Keeps what a solid contact told its object.
struct CollisionProbe : Component {
    int enters = 0, exits = 0;
    Collision2D first;
    // Later enters are counted but do not replace the first report, which is copied so that the
    // test can read it after the steps are over.
    void OnCollisionEnter2D(const Collision2D& c) override {
        if (enters++ == 0) first = c;
    }
    void OnCollisionExit2D(const Collision2D&) override { ++exits; }
};

// A unit box falling onto a ground whose top is at y = 0.5.
struct Drop {
    // The order of these members matters: they are initialised from top to bottom, and each line
    // uses one above it. The ground gets no body and so stays static. The crate rests with its
    // centre at y 1, half its height above the ground's top.
    TestScene scene;
    GameObject& ground = Box(scene, "Ground", {0, 0}, {10, 1});
    GameObject& body = Box(scene, "Crate", {0, 2});
    Rigidbody2D& rb = body.AddComponent<Rigidbody2D>();
};

TEST(Rigidbody, AThrownBodyRisesFallsAndLandsOnAStaticBox) {
    Drop d;
    auto& probe = d.body.AddComponent<CollisionProbe>();
    // The ground has no Rigidbody2D but is expected to get its own report of the contact, seen
    // from its side.
    auto& groundProbe = d.ground.AddComponent<CollisionProbe>();
    d.rb.Velocity({0, 6});
    float top = 0;
    // 150 steps are 3 s. Rising takes about 0.6 s and falling to the ground about 0.8 s, which
    // leaves over a second to settle before the resting values are read.
    for (int i = 0; i < 150; ++i) {
        StepFixed(d.scene);
        top = std::max(top, d.body.Transform().Position().y);
    }
    // v^2 / 2g above the start, less what the fixed steps cut off.
    EXPECT_NEAR(top, 2 + 36 / (2 * 9.81f), 0.1f);
    EXPECT_NEAR(d.body.Transform().Position().y, 1.0f, 0.02f); // resting on the ground
    EXPECT_NEAR(d.body.Transform().Position().x, 0.0f, 1e-3f);
    EXPECT_NEAR(d.rb.Velocity().y, 0.0f, 0.05f);
    // One enter and no exit: resting contact must not flicker or report again while the crate
    // settles.
    ASSERT_EQ(probe.enters, 1);
    EXPECT_EQ(probe.exits, 0);
    EXPECT_EQ(probe.first.GameObject(), &d.ground);
    EXPECT_EQ(probe.first.ownCollider.Get(), d.body.GetComponent<Collider2D>());
    EXPECT_NEAR(probe.first.normal.y, 1.0f, 1e-4f);  // pushes the crate up, out of the ground
    EXPECT_GT(probe.first.relativeVelocity.y, 5.0f); // the ground came at the falling crate
    EXPECT_GE(probe.first.contactCount, 1);
    EXPECT_NEAR(probe.first.contacts[0].point.y, 0.5f, 0.05f);
    // The same contact with the normal reversed, and with the crate's body as the other side.
    ASSERT_EQ(groundProbe.enters, 1);
    EXPECT_NEAR(groundProbe.first.normal.y, -1.0f, 1e-4f);
    EXPECT_EQ(groundProbe.first.Rigidbody(), &d.rb);
}

TEST(Rigidbody, LeavingTheGroundEndsTheCollision) {
    Drop d;
    auto& probe = d.body.AddComponent<CollisionProbe>();
    // The fall of one unit takes about 0.45 s, so after 1.2 s the crate is in contact.
    StepFixed(d.scene, 60);
    ASSERT_EQ(probe.enters, 1);
    d.rb.Velocity({0, 8});
    // After 0.2 s the crate is about 1.4 above its resting place and still rising, so it cannot
    // have touched the ground a second time.
    StepFixed(d.scene, 10);
    EXPECT_EQ(probe.exits, 1);
}

TEST(Rigidbody, ColliderOnAChildMovesWithTheAncestorBody) {
    TestScene scene;
    Box(scene, "Ground", {0, 0}, {10, 1});
    auto& crate = scene.Create("Crate");
    crate.Transform().Position({0, 3});
    auto& rb = crate.AddComponent<Rigidbody2D>();
    auto& part = Box(scene, "Part", {0, 0});
    // Passing false keeps the local position (0, 0), which puts the part on the crate at (0, 3).
    // The crate has no collider of its own, so whatever it hits is hit by the part.
    part.Transform().SetParent(&crate.Transform(), false);
    auto& crateProbe = crate.AddComponent<CollisionProbe>();
    auto& partProbe = part.AddComponent<CollisionProbe>();
    // The link to the ancestor's body is there right after the change of parent, before a step has
    // run.
    EXPECT_EQ(part.GetComponent<Collider2D>()->AttachedRigidbody(), &rb);
    StepFixed(scene, 120);
    EXPECT_NEAR(part.Transform().Position().y, 1.0f, 0.02f);
    // Reports reach the collider's object and the body's object.
    EXPECT_EQ(partProbe.enters, 1);
    EXPECT_EQ(crateProbe.enters, 1);

    // Without its body the part is static: it goes where its parent is put, and stays.
    rb.Enabled(false);
    EXPECT_EQ(part.GetComponent<Collider2D>()->AttachedRigidbody(), nullptr);
    crate.Transform().Position({0, 10});
    StepFixed(scene, 30);
    // Compared exactly: 0.6 s of gravity must not move it at all.
    EXPECT_EQ(part.Transform().Position().y, 10.0f);
    // The part's top is at 10.5, so queries see it where the parent was put, 1.5 below the ray's
    // start.
    EXPECT_NEAR(Physics2D::Raycast({0, 12}, {0, -1}, 5).distance, 1.5f, 1e-4f);
}

TEST(Rigidbody, AddedAtRunTimeItTakesOverTheObjectsColliders) {
    TestScene scene;
    auto& hero = Box(scene, "Hero", {0, 5});
    // Lets the collider take part in steps as a static one first, so that adding the body has to
    // convert an existing shape.
    StepFixed(scene, 5);
    EXPECT_EQ(hero.Transform().Position().y, 5.0f);
    auto& rb = hero.AddComponent<Rigidbody2D>();
    rb.Velocity({0, 6});
    StepFixed(scene, 5);
    // At 6 units a second less gravity, 0.1 s lifts it by about 0.54, just over the limit.
    EXPECT_GT(hero.Transform().Position().y, 5.5f);
    EXPECT_EQ(hero.GetComponent<Collider2D>()->AttachedRigidbody(), &rb);
}

TEST(Rigidbody, MassIsKeptWhenRotationIsFrozen) {
    TestScene scene;
    auto& o = Box(scene, "Crate", {0, 0}, {2, 2});
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.GravityScale(0);
    rb.Mass(5);
    rb.FreezeRotation(true);
    // Added after the mass was set and rotation frozen, two changes that could each lead to the
    // mass being worked out anew from the shapes.
    o.AddComponent<CircleCollider2D>().Offset({3, 0}); // a new shape does not change the mass either
    EXPECT_EQ(rb.Mass(), 5.0f);
    rb.AddForce({10, 0}, ForceMode2D::Impulse);
    // An impulse changes velocity by impulse / mass: 10 / 5 = 2. This checks the mass that the
    // simulation uses, not just the value the getter returns.
    EXPECT_NEAR(rb.Velocity().x, 2.0f, 1e-5f);
    // Frozen: an off-centre push does not turn it.
    rb.AddForceAtPosition({0, 10}, {1, 0}, ForceMode2D::Impulse);
    EXPECT_EQ(rb.AngularVelocity(), 0.0f);
    // Unfreezing is one more change of the body's mass data that must leave the set mass alone.
    rb.FreezeRotation(false);
    EXPECT_EQ(rb.Mass(), 5.0f);
}

TEST(Rigidbody, ForcesActOverOneStepAndImpulsesAtOnce) {
    TestScene scene;
    auto& o = Box(scene, "Crate", {0, 0}, {2, 2});
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.GravityScale(0);
    rb.Mass(2);
    rb.AddForce({100, 0});
    // The default mode stores the force for the next step, so nothing moves yet. The step then
    // adds 100 / 2 * 0.02 = 1.
    EXPECT_EQ(rb.Velocity().x, 0.0f);
    StepFixed(scene);
    EXPECT_NEAR(rb.Velocity().x, 100 / 2.0f * 0.02f, 1e-4f);
    StepFixed(scene);
    EXPECT_NEAR(rb.Velocity().x, 1.0f, 1e-4f) << "a force lasts one step";

    o.Transform().Rotation(90);
    rb.Velocity({});
    rb.AddRelativeForce({10, 0}, ForceMode2D::Impulse); // along the body's own x: world +y
    EXPECT_NEAR(rb.Velocity().x, 0.0f, 1e-4f);
    // 10 / 2 = 5, with no step in between.
    EXPECT_NEAR(rb.Velocity().y, 5.0f, 1e-4f);

    rb.AddForceAtPosition({0, 10}, {1, 0}, ForceMode2D::Impulse); // right of the centre, upward: turns left
    EXPECT_GT(rb.AngularVelocity(), 0.0f);
    const float spin = rb.AngularVelocity();
    rb.AddTorque(-1, ForceMode2D::Impulse);
    EXPECT_LT(rb.AngularVelocity(), spin);

    // In body space: turned 90 degrees, its own (0, -1) is world (1, 0), its own +x force world +y.
    rb.Velocity({});
    rb.AngularVelocity(0);
    rb.AddForceAtPosition({10, 0}, {0, -1}, ForceMode2D::Impulse, Space::Self);
    EXPECT_NEAR(rb.Velocity().y, 5.0f, 1e-4f);
    EXPECT_GT(rb.AngularVelocity(), 0.0f);
}

TEST(Rigidbody, KinematicBodiesIgnoreGravityAndMoveByVelocity) {
    TestScene scene;
    auto& o = Box(scene, "Lift", {0, 0});
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.IsKinematic(true);
    // IsKinematic and BodyType are two views of the same setting.
    EXPECT_EQ(rb.BodyType(), RigidbodyType2D::Kinematic);
    StepFixed(scene, 10);
    EXPECT_EQ(o.Transform().Position().y, 0.0f);
    rb.Velocity({0, 1});
    StepFixed(scene, 10);
    // Ten steps at 1 unit a second cover 0.2. Velocity moves a kinematic body although gravity
    // does not.
    EXPECT_NEAR(o.Transform().Position().y, 0.2f, 1e-4f);
    // Dynamic again, so gravity takes away about 1.96 in ten steps, enough to turn an upward speed
    // of 1 downwards.
    rb.IsKinematic(false);
    StepFixed(scene, 10);
    EXPECT_LT(rb.Velocity().y, 0.0f);
}

TEST(Rigidbody, GravityScaleAndWorldGravity) {
    TestScene scene;
    auto& a = Box(scene, "Floating", {0, 0});
    a.AddComponent<Rigidbody2D>().GravityScale(0);
    auto& b = Box(scene, "Heavy", {5, 0});
    auto& rb = b.AddComponent<Rigidbody2D>();
    rb.GravityScale(2);
    // Set after the bodies exist, so it has to reach them too. NonFiniteValuesAreRefused expects
    // -9.81 again, so the setting must not outlast this test.
    Physics2D::Gravity({0, -10});
    StepFixed(scene, 10);
    EXPECT_EQ(a.Transform().Position().y, 0.0f);
    // Scale 2 times -10 over 0.2 s gives -4.
    EXPECT_NEAR(rb.Velocity().y, -20 * 0.2f, 1e-3f);
    EXPECT_EQ(Physics2D::Gravity(), (Vector2{0, -10}));
}

TEST(Rigidbody, ABodyAtRestFallsAsleepAndWakesWhenPushed) {
    Drop d;
    // It lands after about 0.45 s, and the rest of the 3 s lets it lie still long enough to fall
    // asleep.
    StepFixed(d.scene, 150);
    EXPECT_TRUE(d.rb.IsSleeping());
    // Stored for the next step like any force, and it must wake the body, or the step would pass
    // over it.
    d.rb.AddForce({0, 500});
    StepFixed(d.scene);
    EXPECT_TRUE(d.rb.IsAwake());
    d.rb.Sleep();
    EXPECT_TRUE(d.rb.IsSleeping());
    d.rb.WakeUp();
    EXPECT_FALSE(d.rb.IsSleeping());
}

TEST(Rigidbody, ASpawnResetDropsVelocitiesAndPendingForces) {
    TestScene scene;
    auto& o = Box(scene, "Bullet", {0, 0});
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.GravityScale(0);
    rb.Velocity({4, 1});
    rb.AngularVelocity(90);
    rb.AddForce({50, 0});
    // Called through the SpawnResettable interface. The velocities act at once but the force is
    // still waiting for a step, so the reset has to drop both kinds.
    static_cast<SpawnResettable&>(rb).ResetForSpawn();
    // Without the reset, a speed of 4 would carry it 0.24 in these three steps, and the force
    // would add 1 to its speed. Gravity is off, so exact zeros can be expected.
    StepFixed(scene, 3);
    EXPECT_EQ(rb.Velocity(), (Vector2{0, 0}));
    EXPECT_EQ(rb.AngularVelocity(), 0.0f);
    EXPECT_EQ(o.Transform().Position(), (Vector3{0, 0, 0}));
}

TEST(Rigidbody, VelocitySurvivesDisablingTheBody) {
    TestScene scene;
    auto& o = Box(scene, "Ball", {0, 0});
    auto& rb = o.AddComponent<Rigidbody2D>();
    rb.GravityScale(0);
    rb.Velocity({3, 0});
    StepFixed(scene);
    // Switched off and on with no step between, so the velocity has to be carried over by the
    // component itself or its body.
    o.SetActive(false);
    o.SetActive(true);
    StepFixed(scene);
    EXPECT_NEAR(rb.Velocity().x, 3.0f, 1e-5f);
}

// Setters given NaN or infinity warn and keep the old value; nothing reaches the simulation.
TEST(Rigidbody, NonFiniteValuesAreRefused) {
    TestScene scene;
    auto& o = Box(scene, "Crate", {0, 0});
    auto& rb = o.AddComponent<Rigidbody2D>();
    auto& box = *o.GetComponent<BoxCollider2D>();
    auto& circle = scene.Create("Ball").AddComponent<CircleCollider2D>();
    auto& edge = scene.Create("Line").AddComponent<EdgeCollider2D>();
    StepFixed(scene);
    struct Case {
        const char* name;
        std::function<void()> set;
        // Some values, such as forces and torque, have no getter to ask; those cases return true
        // and rely on the warning and on the finite checks after the last steps.
        std::function<bool()> unchanged;
    };
    // One bad component is enough to refuse the whole vector.
    const Vector2 bad{kNaN, 1};
    const Case cases[] = {
        {"velocity", [&] { rb.Velocity(bad); }, [&] { return Mathf::IsFinite(rb.Velocity()); }},
        {"angular velocity", [&] { rb.AngularVelocity(kInf); },
         [&] { return std::isfinite(rb.AngularVelocity()); }},
        {"gravity scale", [&] { rb.GravityScale(kNaN); }, [&] { return rb.GravityScale() == 1.0f; }},
        {"mass", [&] { rb.Mass(kInf); }, [&] { return rb.Mass() == 1.0f; }},
        {"zero mass", [&] { rb.Mass(0); }, [&] { return rb.Mass() == 1.0f; }},
        {"force",
         [&] {
             rb.AddForce({kInf, 0});
         },
         [] { return true; }},
        {"force point",
         [&] {
             rb.AddForceAtPosition({1, 0}, bad);
         },
         [] { return true; }},
        {"torque", [&] { rb.AddTorque(kNaN); }, [] { return true; }},
        {"size", [&] { box.Size(bad); },
         [&] {
             return box.Size() == Vector2{1, 1};
         }},
        {"offset", [&] { box.Offset(bad); },
         [&] {
             return box.Offset() == Vector2{0, 0};
         }},
        {"radius", [&] { circle.Radius(kNaN); }, [&] { return circle.Radius() == 0.5f; }},
        {"points",
         [&] {
             edge.Points({{0, 0}, {kInf, 1}});
         },
         [&] { return edge.PointCount() == 2 && edge.Points()[1].x == 0.5f; }},
        {"gravity",
         [&] {
             Physics2D::Gravity({0, kNaN});
         },
         [] { return Physics2D::Gravity().y == -9.81f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case, so that exactly one line can be demanded: a silent refusal
        // fails, and so does a second message.
        LogCapture capture;
        c.set();
        EXPECT_EQ(capture.Lines().size(), 1u);
        // With no line captured this compares Error with Warning and fails, instead of reading the
        // first entry of an empty list.
        EXPECT_EQ(capture.Lines().empty() ? LogLevel::Error : capture.Lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(c.unchanged());
    }
    // Forces act only in a step, so a bad one that slipped into the store would show up as a
    // non-finite position or velocity here.
    StepFixed(scene, 5);
    EXPECT_TRUE(Mathf::IsFinite(o.Transform().Position()));
    EXPECT_TRUE(Mathf::IsFinite(rb.Velocity()));
}

// Level data sets colliders and bodies by their registered names and fields.
TEST(Rigidbody, ALevelDocumentBuildsCollidersAndBodies) {
    TestScene scene;
    LogCapture capture;
    // Lift lists its body before its collider. Coin's radius 1e39 is a valid number in the text
    // but exceeds the largest float, about 3.4e38.
    auto doc = ParseData(R"({"objects": [
        {"name": "Lift", "position": [0, 0], "components": [
            {"type": "Host::Rigidbody2D", "fields": {"bodyType": 1, "gravityScale": 0, "mass": 3, "freezeRotation": true}},
            {"type": "Host::BoxCollider2D", "fields": {"size": [4, 0.5], "offset": [0, -1]}}]},
        {"name": "Coin", "position": [10, 0], "components": [
            {"type": "Host::CircleCollider2D", "fields": {"radius": 1e39, "isTrigger": true}}]},
        {"name": "Slope", "position": [20, 0], "components": [
            {"type": "Host::EdgeCollider2D", "fields": {"points": [[-2, 0], [2, 2]]}}]}
    ]})");
    // Stops on a parse error, since the value is dereferenced on the next line.
    ASSERT_TRUE(doc.value) << doc.error;
    scene.GetEngine().BuildDocument(*doc.value, "level");
    auto* lift = scene.GetEngine().Find("Lift")->GetComponent<Rigidbody2D>();
    ASSERT_NE(lift, nullptr);
    EXPECT_TRUE(lift->IsKinematic());
    EXPECT_EQ(lift->Mass(), 3.0f);
    EXPECT_TRUE(lift->FreezeRotation());
    // The box is centred at y -1 and 0.5 high, so its top is at -0.75, 5.75 below the start. x 1.9
    // lies inside only because the width of 4 was applied.
    EXPECT_NEAR(Physics2D::Raycast({1.9f, 5}, {0, -1}, 10).distance, 5.75f, 1e-4f);
    // A radius too large for a float is refused with a warning and the default kept.
    EXPECT_TRUE(
        capture.Contains(LogLevel::Warning, "Host::CircleCollider2D: ignored a non-finite radius on 'Coin'"));
    auto* coin = scene.GetEngine().Find("Coin")->GetComponent<CircleCollider2D>();
    EXPECT_EQ(coin->Radius(), 0.5f);
    // The refused radius does not stop the component's other fields from being set.
    EXPECT_TRUE(coin->IsTrigger());
    // The slope runs from (18, 0) to (22, 2) in the world, so at x 21 it is three quarters of the
    // way up, at 1.5.
    EXPECT_NEAR(Physics2D::Raycast({21, 5}, {0, -1}, 10).point.y, 1.5f, 1e-4f);
    // Registered but without a factory, so there is nothing to create one from by that name.
    EXPECT_EQ(Registry::Find("Host::Collider2D")->factory, nullptr)
        << "the base is not a component of its own";
}

TEST(Rigidbody, LayerMatrixKeepsSolidsApart) {
    TestScene scene;
    // Set for layers 0 and 12 before either box exists. The crate keeps the builder's default
    // layer 0.
    Physics2D::IgnoreLayerCollision(0, 12);
    Box(scene, "Ground", {0, 0}, {10, 1}, 12);
    auto& crate = Box(scene, "Crate", {0, 2});
    crate.AddComponent<Rigidbody2D>();
    StepFixed(scene, 60);
    // In 1.2 s a free fall covers about 7 units, from y 2 to far below the ground.
    EXPECT_LT(crate.Transform().Position().y, 0.0f) << "fell through";
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(12, 0));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(0, 11));
    // Every bit but that of layer 0, so the change shows in the other layer's row and touches no
    // other pair.
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(12), ~1u);
}

TEST(Rigidbody, IgnoringAPairMidContactEndsTheCollision) {
    Drop d;
    auto& probe = d.body.AddComponent<CollisionProbe>();
    StepFixed(d.scene, 60);
    ASSERT_EQ(probe.enters, 1);
    // Called while the two are touching, so the running contact has to end; it is not enough to
    // prevent new ones. The check below swaps the arguments, since the pair has no order.
    Physics2D::IgnoreCollision(*d.body.GetComponent<Collider2D>(), *d.ground.GetComponent<Collider2D>());
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(*d.ground.GetComponent<Collider2D>(),
                                              *d.body.GetComponent<Collider2D>()));
    StepFixed(d.scene, 30);
    EXPECT_EQ(probe.exits, 1);
    // The crate's centre was at 1 and is now below the ground's top, so it really sinks through
    // and did not just get an exit report.
    EXPECT_LT(d.body.Transform().Position().y, 0.5f);
}

TEST(Rigidbody, DestroyingATouchingBodyEndsItsCollision) {
    Drop d;
    // The probe sits on the ground, the side that is still there to be told once the crate is
    // gone.
    auto& probe = d.ground.AddComponent<CollisionProbe>();
    StepFixed(d.scene, 60);
    d.scene.GetEngine().Destroy(d.body);
    // The exit is due by the end of the next step, though one of the two objects was destroyed
    // before it.
    StepFixed(d.scene);
    EXPECT_EQ(probe.enters, 1);
    EXPECT_EQ(probe.exits, 1);
    // More steps must not report the same ended contact again.
    StepFixed(d.scene, 5);
    EXPECT_EQ(probe.exits, 1);
}

} // namespace

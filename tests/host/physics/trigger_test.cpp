/*
 * Steps small scenes of box colliders and checks which enter, stay and exit reports the two sides
 * of a trigger overlap receive, how often and in what order. Box places an object with a position,
 * size, layer and trigger flag, Recorder turns the reports it hears into text lines, and StepFixed
 * or RunFor drives the physics. A typical test steps until the overlap exists, changes something
 * such as a position, layer or enabled flag, then steps again and compares the lines. Recorders
 * are attached before the step that starts the overlap, because an enter is reported once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "host/core/log.hpp"
#include "physics_helpers.hpp"

using namespace Host;
using PhysicsTest::Box;
using PhysicsTest::Recorder;
using PhysicsTest::StepFixed;

namespace {

// Moves its object along +x by code every frame.
struct Slider : Component {
    float speed = 3;
    void OnUpdate() override { Transform().Translate({speed * GetEngine().DeltaTime(), 0, 0}, Space::World); }
    Engine& GetEngine() const { return GameObject().GetEngine(); }
};

// Expects exactly one enter first, one exit last and only stays in between.
void ExpectOneVisit(const Recorder& r, const std::string& other, int minStays) {
    const auto& lines = r.Lines();
    // front() and back() on an empty vector are undefined, so this must stop the helper first.
    // ASSERT returns from this function alone; the calling test carries on.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines.front(), "enter " + other);
    EXPECT_EQ(lines.back(), "exit " + other);
    EXPECT_EQ(r.Count("enter " + other), 1);
    EXPECT_EQ(r.Count("exit " + other), 1);
    // With one enter and one exit, the remaining lines must all be stays of the same object: 35
    // lines need 33 stays. A report naming anything else breaks the sum.
    EXPECT_EQ(r.Count("stay " + other), static_cast<int>(lines.size()) - 2);
    EXPECT_GE(r.Count("stay " + other), minStays);
}

// A trigger crossing a static wall (|x| < 1 overlaps: 2/3 s at 3 m/s, about 33 fixed steps),
// whether a kinematic body carries it or code slides a bodiless one.
TEST(Trigger, APassingTriggerEntersStaysAndExitsOnce) {
    struct Case {
        const char* name;
        std::function<void(GameObject&)> makeMover;
    };
    const Case cases[] = {
        {"kinematic body",
         [](GameObject& o) {
             auto& rb = o.AddComponent<Rigidbody2D>();
             rb.BodyType(RigidbodyType2D::Kinematic);
             rb.Velocity({3, 0});
         }},
        {"moved by code", [](GameObject& o) { o.AddComponent<Slider>(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestScene scene;
        // Two unit boxes overlap while their centres are less than 1 apart. Starting at -3 with 3
        // units per second, the mover enters at x = -1 after 2/3 s, leaves at x = 1 after 4/3 s
        // and stands near 3 when the run ends.
        auto& wall = Box(scene, "Wall", {0, 0});
        auto& wallLog = wall.AddComponent<Recorder>();
        auto& mover = Box(scene, "Mover", {-3, 0}, {1, 1}, 0, true);
        auto& moverLog = mover.AddComponent<Recorder>();
        c.makeMover(mover);
        scene.RunFor(2.0f);
        EXPECT_GT(mover.Transform().Position().x, 2.0f);
        ExpectOneVisit(wallLog, "Mover", 30);
        ExpectOneVisit(moverLog, "Wall", 30);
    }
}

TEST(Trigger, TwoTriggersMeet) {
    TestScene scene;
    auto& a = Box(scene, "A", {0, 0}, {1, 1}, 0, true);
    auto& b = Box(scene, "B", {0.5f, 0}, {1, 1}, 0, true);
    auto& la = a.AddComponent<Recorder>();
    auto& lb = b.AddComponent<Recorder>();
    StepFixed(scene, 3);
    EXPECT_EQ(la.Count("enter B"), 1);
    EXPECT_EQ(lb.Count("enter A"), 1);
    EXPECT_EQ(la.Count("stay B"), 3); // every fixed step, the first one too
}

TEST(Trigger, TwoCollidersOnOneObjectEnterTwice) {
    TestScene scene;
    auto& pair = scene.Create("Pair");
    // Both colliders lie over the 2 by 2 zone, one on either side of its centre. Overlaps are
    // tracked per pair of colliders, so one object with two colliders gives two enters to both
    // sides.
    pair.AddComponent<BoxCollider2D>().Offset({-0.3f, 0});
    pair.AddComponent<BoxCollider2D>().Offset({0.3f, 0});
    auto& pairLog = pair.AddComponent<Recorder>();
    auto& zone = Box(scene, "Zone", {0, 0}, {2, 2}, 0, true);
    auto& zoneLog = zone.AddComponent<Recorder>();
    StepFixed(scene);
    EXPECT_EQ(zoneLog.Count("enter Pair"), 2);
    EXPECT_EQ(pairLog.Count("enter Zone"), 2);
    // One collider leaves: one exit; the other stays.
    pair.GetComponents<BoxCollider2D>()[0]->Enabled(false);
    // No step has run since the switch-off: the exit is reported from within Enabled(false).
    EXPECT_EQ(zoneLog.Count("exit Pair"), 1);
    zoneLog.own.clear();
    StepFixed(scene);
    EXPECT_EQ(zoneLog.Lines(), std::vector<std::string>{"stay Pair"});
}

// Every way of ending an overlap reports the exit on the other side at once (destroying: at
// the end of the frame), and nothing follows.
TEST(Trigger, EndingAnOverlapReportsExitAndThenNothing) {
    struct Case {
        const char* name;
        std::function<void(TestScene&, GameObject&)> end;
        // False for destruction, which is carried out at the end of the frame, so its exit can't
        // be checked before a step has run.
        bool exitBeforeNextStep;
    };
    const Case cases[] = {
        {"collider switched off",
         [](TestScene&, GameObject& o) { o.GetComponent<BoxCollider2D>()->Enabled(false); }, true},
        {"object deactivated", [](TestScene&, GameObject& o) { o.SetActive(false); }, true},
        {"object destroyed", [](TestScene& s, GameObject& o) { s.GetEngine().Destroy(o); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestScene scene;
        auto& zone = Box(scene, "Zone", {0, 0}, {2, 2}, 0, true);
        auto& zoneLog = zone.AddComponent<Recorder>();
        auto& visitor = Box(scene, "Visitor", {0.5f, 0});
        StepFixed(scene, 2);
        ASSERT_EQ(zoneLog.Count("enter Visitor"), 1);
        zoneLog.own.clear();
        c.end(scene, visitor);
        if (c.exitBeforeNextStep) {
            EXPECT_EQ(zoneLog.Lines(), std::vector<std::string>{"exit Visitor"});
        }
        StepFixed(scene, 3);
        EXPECT_EQ(zoneLog.Lines(), std::vector<std::string>{"exit Visitor"});
    }
}

TEST(Trigger, SwitchingAColliderBackOnWhileOverlappingEntersAfresh) {
    TestScene scene;
    auto& zone = Box(scene, "Zone", {0, 0}, {2, 2}, 0, true);
    auto& zoneLog = zone.AddComponent<Recorder>();
    auto& visitor = Box(scene, "Visitor", {0.5f, 0});
    StepFixed(scene);
    auto* box = visitor.GetComponent<BoxCollider2D>();
    // The switch-off closes the overlap with an exit at once, so the next step must open a new one
    // with a second enter instead of carrying on with stays.
    box->Enabled(false);
    box->Enabled(true);
    StepFixed(scene);
    EXPECT_EQ(zoneLog.Lines(), (std::vector<std::string>{"enter Visitor", "stay Visitor", "exit Visitor",
                                                         "enter Visitor", "stay Visitor"}));
}

// Destroys whatever enters its trigger.
struct Crusher : Component {
    void OnTriggerEnter2D(Collider2D& other) override {
        // Destruction asked for inside a report is deferred: the object remains for the rest of
        // the report and is gone by the end of the frame.
        GameObject().GetEngine().Destroy(other.GameObject());
    }
};

TEST(Trigger, DestroyingTheOtherInsideEnterEndsItCleanly) {
    // Creation order decides the collider ids and so which side is told first; both orders have to
    // work.
    for (bool victimFirst : {true, false}) {
        SCOPED_TRACE(victimFirst ? "victim created first" : "crusher created first");
        TestScene scene;
        GameObject* victim = victimFirst ? &Box(scene, "Victim", {0, 0}) : nullptr;
        auto& crusher = Box(scene, "Crusher", {0, 0}, {2, 2}, 0, true);
        auto& log = crusher.AddComponent<Recorder>();
        crusher.AddComponent<Crusher>();
        if (!victim) victim = &Box(scene, "Victim", {0, 0});
        std::vector<std::string> victimLines; // outlives the victim
        victim->AddComponent<Recorder>().log = &victimLines;
        // Taken while the victim is alive. The raw pointer dangles once the step has destroyed the
        // object, whereas the Ref then tests false.
        Ref<GameObject> victimRef(victim);
        StepFixed(scene);
        EXPECT_FALSE(victimRef);
        StepFixed(scene, 3);
        // The exit comes while the victim is destroyed, never a stay after the enter.
        EXPECT_EQ(log.Lines(), (std::vector<std::string>{"enter Victim", "exit Victim"}));
        // The victim hears its enter only when its side came before the crusher's.
        EXPECT_EQ(victimLines,
                  victimFirst ? std::vector<std::string>{"enter Crusher"} : std::vector<std::string>{});
    }
}

// Switches its own collider off when something enters.
struct Shy : Component {
    void OnTriggerEnter2D(Collider2D&) override { GetComponent<BoxCollider2D>()->Enabled(false); }
};

TEST(Trigger, SwitchingOffInsideAReportDropsTheRestOfTheStep) {
    TestScene scene;
    // Created first, the visitor has the lower collider id and hears its enter before Shy's
    // handler runs. That handler then ends the overlap, both sides get the exit, and the stay that
    // the first step would have brought is dropped; the two later steps add nothing.
    auto& visitor = Box(scene, "Visitor", {0, 0});
    auto& visitorLog = visitor.AddComponent<Recorder>();
    auto& shy = Box(scene, "Shy", {0, 0}, {2, 2}, 0, true);
    auto& shyLog = shy.AddComponent<Recorder>();
    shy.AddComponent<Shy>();
    StepFixed(scene, 3);
    EXPECT_EQ(visitorLog.Lines(), (std::vector<std::string>{"enter Shy", "exit Shy"}));
    EXPECT_EQ(shyLog.Lines(), (std::vector<std::string>{"enter Visitor", "exit Visitor"}));
}

// In one step: exits, then enters, then stays; by pair (lower collider id first), lower id side first.
TEST(Trigger, ReportsOfAStepComeInTheDocumentedOrder) {
    TestScene scene;
    std::vector<std::string> log;
    // The recorders share one list, and the prefix tells who heard the line, so the interleaving
    // between objects can be compared as well.
    auto record = [&](GameObject& o) {
        auto& r = o.AddComponent<Recorder>();
        r.log = &log;
        r.prefix = o.Name();
    };
    auto& probe = Box(scene, "Probe", {0, 0}, {1, 1}, 0, true);
    auto& first = Box(scene, "First", {0, 0});
    auto& second = Box(scene, "Second", {10, 0});
    // Second and Third are 0.2 apart, so a probe at x = 10 overlaps both. They also overlap each
    // other, but neither is a trigger, so that pair adds no line.
    auto& third = Box(scene, "Third", {10.2f, 0});
    for (GameObject* o : {&probe, &first, &second, &third})
        record(*o);
    StepFixed(scene);
    log.clear();
    // Jumping between steps makes one step see the end of one overlap and the start of two others:
    // 2 exit lines, 4 enters and 4 stays.
    probe.Transform().Position({10, 0});
    StepFixed(scene);
    EXPECT_EQ(log, (std::vector<std::string>{
                       "Probe: exit First",
                       "First: exit Probe", // exits
                       "Probe: enter Second",
                       "Second: enter Probe", // enters, pair by pair
                       "Probe: enter Third",
                       "Third: enter Probe",
                       "Probe: stay Second",
                       "Second: stay Probe", // stays
                       "Probe: stay Third",
                       "Third: stay Probe",
                   }));
}

TEST(Trigger, LayerMatrixAndIgnoredPairsKeepTriggersApart) {
    struct Case {
        const char* name;
        std::function<void(GameObject& zone, GameObject& visitor, bool ignore)> set;
    };
    const Case cases[] = {
        {"layers",
         [](GameObject&, GameObject&, bool ignore) { Physics2D::IgnoreLayerCollision(3, 17, ignore); }},
        {"pair",
         [](GameObject& z, GameObject& v, bool ignore) {
             Physics2D::IgnoreCollision(*z.GetComponent<Collider2D>(), *v.GetComponent<Collider2D>(), ignore);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestScene scene;
        // Layers 3 and 17 differ so that the layer case hits this pair, and so that the query mask
        // with bit 17 set can find the visitor without the zone.
        auto& zone = Box(scene, "Zone", {0, 0}, {2, 2}, 3, true);
        auto& zoneLog = zone.AddComponent<Recorder>();
        auto& visitor = Box(scene, "Visitor", {0.5f, 0}, {1, 1}, 17);
        c.set(zone, visitor, true);
        StepFixed(scene, 2);
        EXPECT_TRUE(zoneLog.Lines().empty());
        // Queries still see it: the matrix is about contacts only.
        EXPECT_EQ(Physics2D::OverlapCircle({0.5f, 0}, 0.1f, 1u << 17), visitor.GetComponent<Collider2D>());
        c.set(zone, visitor, false);
        StepFixed(scene);
        EXPECT_EQ(zoneLog.Count("enter Visitor"), 1);
    }
}

TEST(Trigger, ChangingTheLayerOfAnOverlappingObjectEndsTheOverlap) {
    TestScene scene;
    Physics2D::IgnoreLayerCollision(0, 9);
    auto& zone = Box(scene, "Zone", {0, 0}, {2, 2}, 0, true);
    auto& zoneLog = zone.AddComponent<Recorder>();
    auto& visitor = Box(scene, "Visitor", {0.5f, 0});
    StepFixed(scene);
    // The move to layer 9 is noticed without a change of position: the lines end with the exit and
    // hold no second stay.
    visitor.Layer(9);
    StepFixed(scene);
    EXPECT_EQ(zoneLog.Lines(), (std::vector<std::string>{"enter Visitor", "stay Visitor", "exit Visitor"}));
}

TEST(Trigger, AnExceptionInAReceiverIsLoggedAndOthersStillHear) {
    struct Thrower : Component {
        void OnTriggerEnter2D(Collider2D&) override { throw std::runtime_error("boom"); }
    };
    TestScene scene;
    LogCapture capture;
    auto& zone = Box(scene, "Zone", {0, 0}, {2, 2}, 0, true);
    // Added before the recorder, so that a report passed along in component order meets the
    // throwing receiver first.
    zone.AddComponent<Thrower>();
    auto& log = zone.AddComponent<Recorder>();
    Box(scene, "Visitor", {0, 0});
    StepFixed(scene);
    EXPECT_EQ(log.Count("enter Visitor"), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Exception in OnTriggerEnter2D"));
}

} // namespace

// Hazards, the explosion effect, the flower, moving and dropping platforms, jump pads, the sky
// passage and the spinner, in the hero's small headless level.
#include <gtest/gtest.h>

#include <cmath>

#include "game/play/camera/camera_script.hpp"
#include "game/play/hazards/explosion.hpp"
#include "game/play/platforms/goto_sky.hpp"
#include "game/play/hazards/inaminate_flower.hpp"
#include "game/play/hazards/inaminate_rock.hpp"
#include "game/play/hazards/inaminate_fire.hpp"
#include "game/play/hazards/inaminate_boulder.hpp"
#include "game/play/hazards/inaminate_icicle.hpp"
#include "game/play/platforms/jump_pop.hpp"
#include "game/play/platforms/platform_movement.hpp"
#include "game/play/util/pool_utils.hpp"
#include "game/play/platforms/rotate.hpp"
#include "game/play/foundation/tags.hpp"
#include "host/anim/sprite_animator.hpp"
#include "host/physics/rigidbody2d.hpp"
#include "host/tween/tween.hpp"
#include "support/torvik_fixture.hpp"

namespace HazardsTest {

// The flower's coyote: counts its wake-ups.
struct Coyote : EnemyBase {
    // The flower spawns the coyote itself, so the count is kept on the type, where a test can read
    // it without holding an instance. It outlives a single test and is reset by the fixture.
    static inline int wakes = 0;
    void Movement() override { ++wakes; }
    void Death() override { IsDeath = true; }
};

} // namespace HazardsTest

// Must equal the "type" text in the coyote template that the fixture writes.
HOST_TEST_REGISTER(HazardsTest::Coyote, "HazardsTest::Coyote");

namespace GameTest {
namespace {

class HazardTest : public HeroTest {
protected:
    // The layer the icicle's mask selects; the next number up serves as a layer it must ignore.
    static constexpr int kWatchLayer = 11;
    static constexpr int kPlatformLayer = 9;

    HazardTest() {
        // The 0.5 s set here is the lifetime that the effect's timing test counts on.
        assets_.Write("resources/Explosion.template.json", R"({"objects": [{"id": 1, "name": "Explosion",
            "components": [{"id": 2, "type": "Explosion", "fields": {"timeDestroy": 0.5}}]}]})");
        assets_.Write("resources/enm_coyote.template.json", R"({"objects": [{"id": 1, "name": "enm_coyote",
            "tag": "Enemy", "components": [{"id": 2, "type": "HazardsTest::Coyote"}]}]})");
        // Without this reset, wake-ups from an earlier test in the same process would be counted
        // again.
        HazardsTest::Coyote::wakes = 0;
    }

    // A bare object with nothing but a position, used for the ends of the icicle's line, the
    // flower's spawn point and the marks of the sky passage.
    Host::Transform& Mark(Host::Vector3 at) {
        auto& o = scene_.Create("Mark");
        o.Transform().Position(at);
        return o.Transform();
    }

    // A hazard with a box and a body, as a level places it.
    template <class T> T& Hazard(Host::Vector3 at, Host::RigidbodyType2D type = Host::RigidbodyType2D::Kinematic) {
        engine_.BeginBatch();
        auto& o = scene_.Create("Hazard");
        o.Tag(Tags::Inaminate);
        o.Transform().Position(at);
        o.AddComponent<Host::BoxCollider2D>().Size({0.8f, 0.8f});
        o.AddComponent<Host::Rigidbody2D>().BodyType(type);
        // T goes on last, after the box and the body and within the same batch, so its companions
        // are on the object before the batch ends.
        T& t = o.AddComponent<T>();
        engine_.EndBatch();
        return t;
    }

    // A platform on `kPlatformLayer` moving along `points` (offsets from its start).
    PlatformMovement& Platform(Host::Vector3 at, std::vector<Host::Vector3> points = {}) {
        engine_.BeginBatch();
        auto& o = scene_.Create("Platform");
        o.Layer(kPlatformLayer);
        o.Transform().Position(at);
        // A height of 0.1 puts the top 0.05 above the centre; the tests that stand the hero on a
        // platform build on that.
        o.AddComponent<Host::BoxCollider2D>().Size({2, 0.1f});
        auto& p = o.AddComponent<Host::TweenPath>();
        // Left empty by default, which is the very case in which RunPath has to complain.
        p.points = std::move(points);
        auto& mover = o.AddComponent<PlatformMovement>();
        mover.path = &p;
        engine_.EndBatch();
        return mover;
    }

    // Falls back to 0 when an effect is returned, so it counts effects in use rather than members
    // of the pool.
    int Explosions() { return static_cast<int>(Spawned("Explosion").size()); }

    // The hero with the trigger box a level gives the character (what level triggers meet).
    void MakePlayer() {
        // Must come first: it provides the body_ that the box is attached to.
        MakeHero();
        auto& box = body_.object->AddComponent<Host::BoxCollider2D>();
        box.Size({0.7f, 1.6f});
        box.IsTrigger(true);
    }
};

// Compares x and y and ignores z. Tests of things in motion pass a wider tolerance, since a frame
// more or less shifts the position.
void ExpectNear(Host::Vector3 got, Host::Vector3 want, float tolerance = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
}

// ---------------------------------------------------------------- hazards and the effect

TEST_F(HazardTest, EveryHazardExplodesWhereItStands) {
    const Host::Vector3 at{6, 3, 0};
    // The four kinds are driven through their common base, so one loop covers them. They stand on
    // the same spot, and so must their effects.
    InaminateObjectBase* kinds[] = {&Hazard<InaminateRock>(at), &Hazard<InaminateFire>(at),
                                    &Hazard<InaminateBoulder>(at), &Hazard<InaminateIcicle>(at)};
    for (InaminateObjectBase* hazard : kinds) {
        // The reference is taken before the explosion. The object is merely marked for destruction
        // then and can still be asked within this frame.
        Host::GameObject& o = hazard->GameObject();
        hazard->Explosion();
        EXPECT_TRUE(o.IsDestroying()) << hazard->ClassName();
    }
    const auto effects = Spawned("Explosion");
    // One effect for each hazard. The assertion stops the test here, as the loop below would pass
    // on an empty list.
    ASSERT_EQ(effects.size(), 4u);
    for (Host::GameObject* e : effects) {
        ExpectNear(e->Transform().Position(), at);
        EXPECT_EQ(e->Transform().Rotation(), 0);
    }
}

TEST_F(HazardTest, TheEffectGoesBackToItsPoolAfterItsTimeEachSpawn) {
    Pelmora::PoolUtils::Spawn("Explosion", {1, 1, 0});
    // The lifetime is 0.5 s: at 0.4 s the effect is still out, at 0.6 s it is back.
    RunFor(0.4f);
    EXPECT_EQ(Explosions(), 1);
    RunFor(0.2f);
    EXPECT_EQ(Explosions(), 0);

    // Given back early and spawned again: the first spawn's time does not cut the second short.
    Host::Transform* e = Pelmora::PoolUtils::Spawn("Explosion", {1, 1, 0});
    ASSERT_NE(e, nullptr);
    // The first spawn would end at 0.5 s. Returned and respawned at 0.3 s, the effect now has
    // until 0.8 s, so it must still be out at 0.6 s and gone at 0.9 s.
    RunFor(0.3f);
    Pelmora::PoolUtils::Despawn(*e);
    ASSERT_EQ(Pelmora::PoolUtils::Spawn("Explosion", {2, 1, 0}), e) << "the same member is reused";
    RunFor(0.3f);
    EXPECT_EQ(Explosions(), 1);
    RunFor(0.3f);
    EXPECT_EQ(Explosions(), 0);
}

// ---------------------------------------------------------------- boulder

TEST_F(HazardTest, ABoulderWaitsUntilWokenThenRollsLeftWithoutTurning) {
    // Created as a dynamic body on purpose, to show that the component makes it kinematic itself.
    // At y 1.4 a box 0.8 high has its underside at 1.0.
    InaminateBoulder& boulder = Hazard<InaminateBoulder>({8, 1.4f, 0}, Host::RigidbodyType2D::Dynamic);
    boulder.speed = 3;
    Host::Transform& t = boulder.Transform();
    RunFor(1);
    ExpectNear(t.Position(), {8, 1.4f, 0});
    EXPECT_FALSE(boulder.IsMove);
    EXPECT_TRUE(boulder.rigid->IsKinematic()) << "placed still, whatever the data said";

    // The wake-up call: it sets IsMove, hands the body over to physics and freezes its rotation,
    // without which rolling contact could turn it.
    boulder.Movement();
    EXPECT_TRUE(boulder.IsMove);
    EXPECT_FALSE(boulder.rigid->IsKinematic());
    EXPECT_TRUE(boulder.rigid->FreezeRotation());
    RunFor(1);
    EXPECT_NEAR(t.Position().x, 5, 0.2f) << "speed × time to the left";
    EXPECT_NEAR(t.Position().y, 1.4f, 0.05f) << "resting on the ground, not drifting up or down";
    EXPECT_NEAR(t.Rotation(), 0, 1e-3f);
}

TEST_F(HazardTest, AWokenBoulderFallsUnderGravityAsItRolls) {
    InaminateBoulder& boulder = Hazard<InaminateBoulder>({20, 6, 0}); // beyond the ground's end
    boulder.speed = 1;
    boulder.Movement();
    RunFor(0.5f);
    // Together the two checks show that the sideways speed is applied without cancelling the fall.
    EXPECT_LT(boulder.Transform().Position().y, 5.5f);
    EXPECT_LT(boulder.Transform().Position().x, 20);
}

// ---------------------------------------------------------------- icicle

class IcicleTest : public HazardTest {
protected:
    InaminateIcicle& Icicle() {
        InaminateIcicle& icicle = Hazard<InaminateIcicle>({6, 5, 0});
        // It hangs as a trigger; the fall is expected to make it solid.
        icicle.box2D->IsTrigger(true);
        // The watched line runs from y 4.5 to 1.2. The icicle's own box ends at 5 - 0.4 = 4.6, so
        // the line starts just below it.
        icicle.a = &Mark({6, 4.5f, 0});
        icicle.b = &Mark({6, 1.2f, 0});
        // A mask has one bit for each layer, so layer 11 becomes 1 << 11 = 2048.
        icicle.mask = 1 << kWatchLayer;
        return icicle;
    }
    Host::GameObject& Crosser(int layer) {
        auto& o = scene_.Create("Crosser");
        o.Layer(layer);
        // At y 2 the crosser lies on the line in both tests, so its layer alone decides whether
        // the icicle falls.
        o.Transform().Position({6, 2, 0});
        o.AddComponent<Host::BoxCollider2D>().IsTrigger(true);
        return o;
    }
};

TEST_F(IcicleTest, HangsWhileNothingOnItsLayersCrossesItsLine) {
    InaminateIcicle& icicle = Icicle();
    Crosser(kWatchLayer + 1);
    RunFor(3);
    EXPECT_FALSE(icicle.IsAction);
    EXPECT_FALSE(icicle.GameObject().IsDestroying());
    EXPECT_NEAR(icicle.Transform().Position().y, 5, 1e-3f);
}

TEST_F(IcicleTest, FallsSolidWhenItsLineIsCrossedAndIsGoneTwoSecondsLater) {
    InaminateIcicle& icicle = Icicle();
    Host::GameObject& o = icicle.GameObject();
    Host::GameObject& crosser = Crosser(kWatchLayer);
    // One frame is enough for the line to be checked and the body to be released.
    Step();
    EXPECT_TRUE(icicle.IsAction);
    EXPECT_FALSE(icicle.rigid->IsKinematic());
    EXPECT_EQ(icicle.rigid->GravityScale(), 1);
    EXPECT_FALSE(icicle.box2D->IsTrigger());
    engine_.Destroy(crosser); // what set it off is gone: it falls all the same
    // The icicle has to be there still at 1.8 s and be gone by 2.1 s, which brackets the two
    // seconds from both sides.
    RunFor(1.8f);
    EXPECT_LT(icicle.Transform().Position().y, 5);
    EXPECT_FALSE(o.IsDestroying());
    RunFor(0.3f);
    EXPECT_EQ(engine_.FindObjectOfType<InaminateIcicle>(true), nullptr);
}

// ---------------------------------------------------------------- flower

TEST_F(HazardTest, AFlowerCallsUpItsCoyoteOnceForThePlayer) {
    MakePlayer();
    auto& o = scene_.Create("Flower");
    o.Transform().Position({8, 1.5f, 0});
    o.AddComponent<Host::BoxCollider2D>().IsTrigger(true);
    auto& flower = o.AddComponent<InaminateFlower>();
    flower.SpawnPoint = &Mark({12, 2, 0});
    auto& hero = Touching(Tags::Untagged, "NotThePlayer"); // the hero's own object is no player
    hero.Transform().Position({8, 1.5f, 0});
    Step(2);
    // Checked before the player's first visit, while the flower can still react. Afterwards a
    // missing coyote would prove nothing.
    EXPECT_TRUE(Spawned("enm_coyote").empty());

    // Three visits, each moving into the flower's box at x 8 and out again to x 3. The first sets
    // _isAction, and the other two must find it set.
    for (int pass = 0; pass < 3; ++pass) {
        body_.object->Transform().Position({8, 1.8f, 0});
        Step(2);
        body_.object->Transform().Position({3, 1.8f, 0});
        Step(2);
    }
    EXPECT_TRUE(flower._isAction);
    const auto coyotes = Spawned("enm_coyote");
    ASSERT_EQ(coyotes.size(), 1u);
    ExpectNear(coyotes[0]->Transform().Position(), {12, 2, 0});
    // Spawning alone does not raise this count: the flower must also have called Movement on the
    // coyote, and once only.
    EXPECT_EQ(HazardsTest::Coyote::wakes, 1);
    RunFor(5);
    EXPECT_TRUE(Spawned("enm_coyote").empty()) << "given back 5 s later";
}

// ---------------------------------------------------------------- moving platforms

struct PathCase {
    // Serves both as the printed value and as the test's name, so it must be unique and free of
    // spaces.
    const char* what;
    PlatformPathLoopEnum loop;
    float seconds;        // time since setting off
    Host::Vector3 offset; // where it stands then, from its start
};
// GoogleTest finds this overload through the namespace of PathCase, so the two must stay together.
// Without it a failing case would be shown as raw bytes.
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.what;
}

class PlatformPath : public HazardTest, public testing::WithParamInterface<PathCase> {};

TEST_P(PlatformPath, FollowsItsPathByLoopType) {
    const PathCase c = GetParam();
    // A single point means one leg of 4 units. At one second per leg that is 4 units a second, so
    // Yoyo at 1.75 s is 0.75 s into its way back and stands at 4 - 3 = 1.
    PlatformMovement& mover = Platform({10, 4, 0}, {{4, 0, 0}});
    mover.IsStart = true;
    mover.startTime = 0.5f;
    mover.timeRun = 1;
    mover.loopType = c.loop;
    // Just short of the 0.5 s wait, so the platform may not have moved yet.
    RunFor(0.45f);
    ExpectNear(mover.Transform().Position(), {10, 4, 0});
    RunFor(0.05f + c.seconds);
    // At 4 units a second, one frame of 1/60 s moves it by about 0.07, so the tolerance covers two
    // frames.
    ExpectNear(mover.Transform().Position(), Host::Vector3{10, 4, 0} + c.offset, 0.15f);
}

INSTANTIATE_TEST_SUITE_P(Hazards, PlatformPath,
                         testing::Values(PathCase{"NoneStopsAtTheEnd", PlatformPathLoopEnum::None, 1.5f, {4, 0, 0}},
                                         PathCase{"RestartJumpsBack", PlatformPathLoopEnum::Restart, 1.25f, {1, 0, 0}},
                                         PathCase{"YoyoComesBack", PlatformPathLoopEnum::yoyo, 1.75f, {1, 0, 0}},
                                         PathCase{"HalfWay", PlatformPathLoopEnum::None, 0.5f, {2, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(HazardTest, ADroppingPlatformNeverSetsOffByItself) {
    PlatformMovement& mover = Platform({10, 4, 0}, {{4, 0, 0}});
    // IsStart alone would set the platform off, as the path tests show; IsDrop has to win over it.
    mover.IsStart = true;
    mover.IsDrop = true;
    RunFor(2);
    ExpectNear(mover.Transform().Position(), {10, 4, 0});
}

TEST_F(HazardTest, AStartLeftPendingIsCancelledAndAFreshRunWaitsAgain) {
    PlatformMovement& mover = Platform({10, 4, 0}, {{0, 4, 0}});
    mover.startTime = 1;
    mover.RunPath();
    // Cancelled at 0.6 s of a 1 s wait. The run of one more second then passes the moment at which
    // it would have set off.
    RunFor(0.6f);
    mover.KillStartTime();
    EXPECT_TRUE(mover.IsStopPath);
    RunFor(1);
    ExpectNear(mover.Transform().Position(), {10, 4, 0});

    mover.RunPath();
    // The two waits of 0.6 s add up to 1.2 s, so a timer that resumed where it had stopped would
    // already have started the platform. Only 0.6 s after that is the new full second over.
    RunFor(0.6f);
    mover.KillStartTime();
    mover.RunPath(); // on again: the full wait starts over
    RunFor(0.6f);
    ExpectNear(mover.Transform().Position(), {10, 4, 0});
    RunFor(0.6f);
    EXPECT_GT(mover.Transform().Position().y, 4.1f);
    // Stopping holds the platform where it is, part of the way along; it does not send it back to
    // the start.
    mover.StopPath();
    const Host::Vector3 paused = mover.Transform().Position();
    RunFor(0.5f);
    ExpectNear(mover.Transform().Position(), paused);
}

TEST_F(HazardTest, APlatformWithoutPathPointsSaysSoAndStays) {
    PlatformMovement& mover = Platform({10, 4, 0});
    mover.RunPath();
    RunFor(0.2f);
    // One attempt gives one message, not one for each frame.
    EXPECT_EQ(log_.Count("PlatformMovement: Platform has no path points"), 1);
    ExpectNear(mover.Transform().Position(), {10, 4, 0});
}

TEST_F(HazardTest, ADropPlatformDropsOnceUnderTheHero) {
    MakeHero();
    // The platform's centre is 2 above the ground and its top at 2.05. The hero's centre is 0.8
    // above his feet, hence the 2.85 below.
    PlatformMovement& mover = Platform({kFeet.x, kFeet.y + 2, 0});
    mover.IsDrop = true;
    // The hero detects platforms through this mask; without the layer he would neither ride the
    // platform nor set off its drop.
    hero_->platformMask = 1 << kPlatformLayer;
    body_.object->Transform().Position({kFeet.x, kFeet.y + 2.85f, 0});
    Step(3);
    ASSERT_EQ(body_.object->Transform().Parent(), &mover.Transform()) << "the hero stands on it";
    EXPECT_TRUE(mover._isAction);
    // The platform was built without a body. Dropping adds one so that it can fall, and _isAction
    // keeps later calls from adding another.
    EXPECT_EQ(mover.GameObject().GetComponents<Host::Rigidbody2D>().size(), 1u);
    Host::Rigidbody2D* body = mover.rigid.Get();
    ASSERT_NE(body, nullptr);
    // Every later frame on it calls Drop again: nothing more happens.
    mover.Drop();
    mover.Drop();
    EXPECT_EQ(mover.GameObject().GetComponents<Host::Rigidbody2D>().size(), 1u);
    EXPECT_EQ(mover.rigid.Get(), body);
    RunFor(0.3f);
    EXPECT_LT(mover.Transform().Position().y, kFeet.y + 1.9f) << "it falls";
}

TEST_F(HazardTest, AnOrdinaryPlatformIgnoresDrop) {
    PlatformMovement& mover = Platform({10, 4, 0});
    // IsDrop was not set here, so the call must return without setting the latch or adding a body.
    mover.Drop();
    EXPECT_FALSE(mover._isAction);
    EXPECT_EQ(mover.GameObject().GetComponent<Host::Rigidbody2D>(), nullptr);
}

// ---------------------------------------------------------------- jump pad

TEST_F(HazardTest, AJumpPadBouncesOnceForAWholeRayFanAndReArms) {
    MakeHero();
    engine_.BeginBatch();
    auto& o = scene_.Create("Pad");
    o.Tag(Tags::JumpPop);
    o.Layer(10);
    // With a height of 0.1 the pad's top is level with the ground under the hero, so he is in
    // contact from the start.
    o.Transform().Position({kFeet.x, kFeet.y - 0.05f, 0});
    o.AddComponent<Host::BoxCollider2D>().Size({2, 0.1f});
    o.AddComponent<Host::SpriteAnimator>();
    auto& pad = o.AddComponent<JumpPop>();
    engine_.EndBatch();
    pad.jumpValue = 3;
    // Makes the hero's item rays see the pad's layer.
    hero_->itemMask = 1 << 10;
    const float y = body_.object->Transform().Position().y;
    // The first ray to report the pad sets IsAction, and the others in the same frame must find it
    // locked, or one landing would count as several.
    Step(); // all four rays hit the pad
    EXPECT_TRUE(pad.IsAction);
    RunFor(0.3f);
    EXPECT_GT(body_.object->Transform().Position().y, y + 1) << "bounced";
    // This brings the time since the bounce to about 0.45 s, still inside the lock; the next run
    // takes it to 0.55 s.
    RunFor(0.15f);
    EXPECT_TRUE(pad.IsAction) << "still locked";
    RunFor(0.1f);
    EXPECT_FALSE(pad.IsAction) << "re-armed 0.5 s after";
}

// ---------------------------------------------------------------- sky passage

class SkyTest : public HazardTest {
protected:
    // The lift climbs 6 units in 2 s after its wait. Around its lower end lies the passage's
    // trigger box, from 0.5 to 1.5 above the ground. Call this before touching camera_, lift_ or
    // sky_, which are null until then.
    void MakePassage(float startTime = 0.5f) {
        MakePlayer();
        camera_ = &scene_.Create("PathCamera").AddComponent<CameraPath::CameraScript>();
        lift_ = &Platform({kFeet.x, kFeet.y + 0.5f, 0}, {{0, 6, 0}});
        lift_->startTime = startTime;
        lift_->timeRun = 2;
        engine_.BeginBatch();
        auto& o = scene_.Create("GotoSky");
        o.Transform().Position({kFeet.x, kFeet.y + 1, 0});
        o.AddComponent<Host::BoxCollider2D>().Size({1, 1});
        o.GetComponent<Host::BoxCollider2D>()->IsTrigger(true);
        sky_ = &o.AddComponent<GotoSky>();
        engine_.EndBatch();
        // The passage gets its references after the batch, but before a test runs the first frame.
        sky_->PlatformMovement = lift_;
        sky_->collideSky = &Mark({kFeet.x, 5, 0});
        sky_->pointEnd = &Mark({30, 12, 0});
        sky_->collideGround = &Mark({40, 1.8f, 0});
    }
    Host::Vector3 HeroAt() const { return hero_->Transform().Position(); }

    CameraPath::CameraScript* camera_ = nullptr;
    PlatformMovement* lift_ = nullptr;
    GotoSky* sky_ = nullptr;
};

TEST_F(SkyTest, LeavingTheLiftsAreaBeforeItsTimeLeavesItStill) {
    MakePassage();
    // 1.3 above the ground is inside the trigger box, so the lift starts its wait; moving 4 to the
    // left leaves the box again.
    body_.object->Transform().Position({kFeet.x, kFeet.y + 1.3f, 0});
    RunFor(0.3f);
    EXPECT_FALSE(lift_->IsStopPath);
    body_.object->Transform().Position({kFeet.x - 4, kFeet.y + 1.3f, 0});
    // By now 1.3 s have passed, well beyond the 0.5 s wait, so a start that was not cancelled
    // would show in the position.
    RunFor(1);
    EXPECT_TRUE(lift_->IsStopPath);
    ExpectNear(lift_->Transform().Position(), {kFeet.x, kFeet.y + 0.5f, 0});
}

TEST_F(SkyTest, TheHeroGoesUpToPathOneAndComesBackOnPathZero) {
    MakePassage(0.2f);
    body_.object->Transform().Position({kFeet.x, kFeet.y + 1.35f, 0});
    // After the wait of 0.2 s about 0.3 s of travel remain, roughly 0.9 units at 3 units a second,
    // so asking for 0.1 leaves ample room.
    RunFor(0.5f);
    ASSERT_GT(lift_->Transform().Position().y, kFeet.y + 0.6f) << "the lift set off";
    ASSERT_FALSE(sky_->IsEndSky);
    // The ascent reaches the sky mark (the hero is carried there).
    body_.object->Transform().Position({kFeet.x + 0.5f, 5.2f, 0});
    // 5.2 is above the sky mark at 5, and 0.5 to the side is still within its reach. One frame
    // then moves the hero to pointEnd and switches the camera to path 1.
    Step();
    ASSERT_TRUE(sky_->IsEndSky);
    ExpectNear(body_.object->Transform().Position(), {30, 12, 0});
    EXPECT_EQ(camera_->actualPathIndex, 1);
    const Host::Vector3 liftAt = lift_->Transform().Position();
    RunFor(0.5f);
    ExpectNear(lift_->Transform().Position(), liftAt); // the lift is paused

    // He falls from the upper area (nothing there) down past the ground mark.
    EXPECT_FALSE(sky_->IsEndGround);
    // The loop ends as soon as the hero has landed. The cap of 300 frames, 5 s at 60 a second,
    // turns a fall that never ends into a failed assertion instead of a hang.
    for (int i = 0; i < 300 && !sky_->IsEndGround; ++i) Step();
    ASSERT_TRUE(sky_->IsEndGround);
    ExpectNear(body_.object->Transform().Position(), {40, 1.8f, 0});
    EXPECT_EQ(camera_->actualPathIndex, 0);

    // Once per level: up there again, nothing happens.
    body_.object->Transform().Position({kFeet.x, 8, 0});
    // The hero is above the sky mark again, but IsEndSky is already set, so the camera must stay
    // on path 0.
    Step(2);
    EXPECT_EQ(camera_->actualPathIndex, 0);
}

// Nothing placed by hand: the character stands on the lift, the hero's platform rays make it
// ride, and the lift carries it up to the sky mark.
TEST_F(SkyTest, TheHeroStandingOnTheLiftIsCarriedUpAndArrivesAbove) {
    // The shift binds before the bitwise or: layer 0 and layer 9 give 1 + 512 = 513. Set before
    // MakePassage, which builds the character.
    groundLayers_ = 1 | 1 << kPlatformLayer; // the lift is ground to the character
    MakePassage(0.2f);
    hero_->platformMask = 1 << kPlatformLayer;
    // Feet on the lift's top: its centre is 0.5 above the ground, its top 0.05 higher.
    body_.object->Transform().Position({kFeet.x, kFeet.y + 0.55f + 0.8f, 0});
    Step(3);
    ASSERT_EQ(body_.object->Transform().Parent(), &lift_->Transform()) << "rides the lift";

    bool carried = false;
    for (int i = 0; i < 300 && !sky_->IsEndSky; ++i) {
        Step();
        // Remembered across frames, because on arrival the hero is placed elsewhere and the ride
        // can no longer be seen. Two units up lies well above the 0.55 at which he got on.
        carried = carried || (body_.object->Transform().Parent() == &lift_->Transform() && body_.FeetY() > kFeet.y + 2);
    }
    EXPECT_TRUE(carried) << "still on the lift on the way up";
    ASSERT_TRUE(sky_->IsEndSky);
    ExpectNear(body_.object->Transform().Position(), {30, 12, 0});
    EXPECT_EQ(camera_->actualPathIndex, 1);
}

TEST_F(SkyTest, NoReturnBeforeTheAscentEndedNorAtTheTopOutsideItsReach) {
    MakePassage();
    // With the ground mark at y 50, being below it is true from the first frame, so only the
    // ascent that has not ended can hold the return back.
    sky_->collideGround = &Mark({40, 50, 0}); // the hero is always below it
    // 1.5 to the side is beyond the reach of the sky mark, whereas 0.5 was accepted in the ascent
    // test.
    body_.object->Transform().Position({kFeet.x + 1.5f, 6, 0}); // high enough, too far aside
    Step(2);
    EXPECT_FALSE(sky_->IsEndSky);
    EXPECT_FALSE(sky_->IsEndGround);
    EXPECT_EQ(camera_->actualPathIndex, 0);
}

// ---------------------------------------------------------------- spinner

TEST_F(HazardTest, ASpinnerTurnsBySpeedEveryTickAndStopsWhileDisabled) {
    auto& o = scene_.Create("Spinner");
    o.Transform().LocalRotation(30);
    auto& spin = o.AddComponent<Rotate>();
    spin.speed = 2;
    // 31 frames give about 30 ticks of 2 degrees, hence the 60 below; the tolerance allows for one
    // tick more or less.
    Step(31);
    const float turned = 30 - o.Transform().LocalRotation();
    // Adding 360 before the remainder undoes the wrap. From 30 the spinner turns down to -30,
    // which may read as 330; 30 - 330 = -300 becomes 60 again.
    EXPECT_NEAR(std::fmod(turned + 360, 360), 60, 2.5f) << "about one tick a frame at 60 frames a second";
    spin.Enabled(false);
    const float at = o.Transform().LocalRotation();
    Step(10);
    EXPECT_EQ(o.Transform().LocalRotation(), at);
    spin.Enabled(true);
    // About 10 ticks make 20 degrees. If enabling had started a second spin beside the first, it
    // would be about 40.
    Step(11);
    EXPECT_NEAR(std::fmod(at - o.Transform().LocalRotation() + 360, 360), 20, 2.5f) << "one spin, not two";
}

} // namespace
} // namespace GameTest

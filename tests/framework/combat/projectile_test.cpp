// Projectiles: how a fired shot flies, what its hit box does on an enemy, on scenery and on
// its owner's own hurtable, and when a grenade explodes.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <ostream>

#include "framework/combat/grenade_projectile.hpp"
#include "framework/combat/projectile.hpp"
#include "framework/combat/projectile_hit_box.hpp"
#include "host/core/log.hpp"
#include "host/physics/rigidbody2d.hpp"
#include "support/combat_fixture.hpp"

namespace CombatTest {

// Counts the fixed steps and notes when its object first touched something solid.
struct StepWatch : Host::Component {
    // Runs from the watch's creation, so a test takes the count before and after and uses the
    // difference.
    int fixedSteps = 0;
    // Empty until the first collision, which keeps "never touched" apart from a touch at time 0.
    std::optional<double> collidedAt;
    void OnFixedUpdate() override { ++fixedSteps; }
    void OnCollisionEnter2D(const Host::Collision2D&) override {
        // Later contacts, such as a bounce, must not move the time, since the delay of a grenade
        // is measured from the first.
        if (!collidedAt) collidedAt = GameObject().GetEngine().Time();
    }
};

} // namespace CombatTest

namespace {

using namespace TestSupport;
using Kinetra::DamageType;

template <class P = Kinetra::Projectile> struct Shot {
    // These point at components on engine objects and do not own them. Once the projectile has
    // been destroyed they must not be read, so the tests ask the engine whether a projectile is
    // left.
    P* projectile = nullptr;
    Kinetra::ProjectileHitBox* hitBox = nullptr;
};

// A shot at `at` with a hit box of radius `radius` on a child.
template <class P = Kinetra::Projectile>
Shot<P> MakeShot(Host::Engine& engine, Host::Vector2 at, float radius = 0.2f) {
    Shot<P> s;
    auto& o = engine.CreateObject("Shot");
    o.Transform().Position({at.x, at.y, 0});
    s.projectile = &o.AddComponent<P>();
    // As a child, the hit box travels with the shot without code of its own.
    auto& child = engine.CreateObject("HitBox", &o.Transform());
    child.Layer(kCombatLayer);
    child.AddComponent<Host::CircleCollider2D>().Radius(radius);
    // A trigger reports overlaps without pushing, so the hit box cannot deflect the shot or what
    // it meets.
    child.GetComponent<Host::CircleCollider2D>()->IsTrigger(true);
    s.hitBox = &child.AddComponent<Kinetra::ProjectileHitBox>();
    // Links the two before Fire is called. A hit box whose projectile is never fired stays without
    // a character, as one test below relies on.
    s.projectile->projectileHitBox = s.hitBox;
    return s;
}

// ---- Flight

struct FlightCase {
    const char* name;
    // May have any length, zero included; Fire is expected to normalise it.
    Host::Vector2 direction;
    bool rotate;
    bool paused;
    Host::Vector2 along; // the unit direction it flies
    float rotation;      // degrees
};

void PrintTo(const FlightCase& c, std::ostream* os) {
    *os << c.name;
}

class ProjectileFlight : public ::testing::TestWithParam<FlightCase> {
protected:
    Host::TestScene scene;
};

// Direction and rotation are checked straight after Fire, before any step, and the position after
// a second of flight. At speed 5 the direction (3, 4) becomes (0.6, 0.8), so the shot ends at (3,
// 4): the length of 5 that was passed in must not multiply the speed.
TEST_P(ProjectileFlight, FliesAlongItsUnitDirectionInFrameTime) {
    const FlightCase& c = GetParam();
    Host::Engine& engine = scene.GetEngine();
    Host::LogCapture log; // fired by no one: its hit box says so
    engine.BeginBatch();
    Shot<> shot = MakeShot(engine, {0, 0});
    shot.projectile->speed = 5;
    shot.projectile->rotate = c.rotate;
    engine.EndBatch();
    shot.projectile->Fire(1, DamageType::PHYSICAL, c.direction, nullptr);
    EXPECT_NEAR(shot.projectile->direction.x, c.along.x, 1e-5f);
    EXPECT_NEAR(shot.projectile->direction.y, c.along.y, 1e-5f);
    EXPECT_NEAR(shot.projectile->Transform().Rotation(), c.rotation, 1e-3f);
    // Paused after Fire, so the direction and rotation are set as usual and only the movement is
    // held back.
    if (c.paused) Kinetra::TimeManager::Instance()->Pause(false);
    scene.Step(60); // one second
    if (c.paused) Kinetra::TimeManager::Instance()->UnPause(false);
    const float travelled = c.paused ? 0.0f : 5.0f;
    const Host::Vector3 p = shot.projectile->Transform().Position();
    EXPECT_NEAR(p.x, c.along.x * travelled, 1e-3f);
    EXPECT_NEAR(p.y, c.along.y * travelled, 1e-3f);
}

// The angle is the direction's own: atan2(4, 3) is 53.1301 degrees, and straight left is 180. The
// zero direction has no angle and no unit vector, so it must stay zero without dividing by its
// length, leaving the shot where it is.
INSTANTIATE_TEST_SUITE_P(
    Table, ProjectileFlight,
    ::testing::Values(
        FlightCase{"ThreeFourFliesAlongPointSixPointEight", {3, 4}, true, false, {0.6f, 0.8f}, 53.1301f},
        FlightCase{"LeftTurnsItRound", {-2, 0}, true, false, {-1, 0}, 180},
        FlightCase{"UnrotatedKeepsItsRotation", {3, 4}, false, false, {0.6f, 0.8f}, 0},
        FlightCase{"AZeroDirectionStaysZero", {0, 0}, true, false, {0, 0}, 0},
        FlightCase{"FrozenWhilePaused", {3, 4}, true, true, {0.6f, 0.8f}, 53.1301f}));

// ---- Hits

enum class Target { Enemy, Scenery, OwnersOwn };
// EveryStep is compared with the number of fixed steps that really ran, so the row holds no fixed
// number.
enum class Hits { None, Once, EveryStep };

struct HitCase {
    const char* name;
    Target target;
    bool destroyOnEnemyHit, destroyOnSceneryHit, allowMultiHit;
    float speed;
    Hits hits;
    bool destroyed;
    std::optional<int> destroyedWith; // the amount ProjectileDestroyed carried; none: not raised
};

void PrintTo(const HitCase& c, std::ostream* os) {
    *os << c.name;
}

class ProjectileHit : public ::testing::TestWithParam<HitCase> {
protected:
    Host::TestScene scene;
};

// One shot is fired beside one target, and the row says how often it damages, whether the
// projectile goes and what its event carries. A second character takes the enemy's or the owner's
// part only as the mob behind the recorder; both stand well away from the shot.
TEST_P(ProjectileHit, DamagesAndIsDestroyedAsSet) {
    const HitCase& c = GetParam();
    Host::Engine& engine = scene.GetEngine();
    BuildRows(engine, {std::string(30, '#')});
    TestCharacter owner = MakeCharacter(engine, {15, 1});
    TestCharacter enemy = MakeCharacter(engine, {25, 1});
    engine.BeginBatch();
    // Sits on an object of its own, so it keeps counting even if the shot is destroyed.
    auto& watch = engine.CreateObject("Watch").AddComponent<CombatTest::StepWatch>();
    Shot<> shot = MakeShot(engine, {5, 4});
    shot.projectile->speed = c.speed;
    shot.projectile->destroyOnEnemyHit = c.destroyOnEnemyHit;
    shot.projectile->destroyOnSceneryHit = c.destroyOnSceneryHit;
    // Shorter than the 30 steps run below, which last half a second, so a projectile that is to be
    // destroyed is gone by the time of the checks.
    shot.projectile->destroyDelay = 0.2f;
    shot.hitBox->allowMultiHit = c.allowMultiHit;
    HitRecorder* recorder = nullptr;
    if (c.target == Target::Scenery) {
        auto& wall = engine.CreateObject("Wall");
        // Its left edge is at 5.1 and the shot's hit box reaches 5.2, so they overlap from the
        // start. Rows with speed 0 therefore still make contact.
        wall.Transform().Position({5.3f, 4, 0});
        wall.AddComponent<Host::BoxCollider2D>().Size({0.4f, 0.4f});
    } else {
        auto& box = AddTrigger(engine, "Target", nullptr, {5.3f, 4}, {0.4f, 0.4f});
        recorder = &box.GameObject().AddComponent<HitRecorder>();
        // The recorder stands for a hurtable of the chosen mob, so the enemy and owner rows differ
        // in nothing but whose it is.
        recorder->mob.Reset(c.target == Target::Enemy ? enemy.character : owner.character);
    }
    engine.EndBatch();
    std::optional<int> destroyedWith;
    size_t hitsWhenDestroyed = 0;
    auto sub = shot.projectile->ProjectileDestroyed.Subscribe(
        [&](Host::Object*, const Kinetra::DamageInfoEventArgs& e) {
            destroyedWith = e.DamageInfo.Amount();
            // Read inside the handler because the order is what counts: the number at the end
            // would be 1 whether the event came before or after the damage.
            hitsWhenDestroyed = recorder ? recorder->hits.size() : 0;
        });
    shot.projectile->Fire(3, DamageType::PHYSICAL, {1, 0}, owner.character);
    // Taken after Fire, so steps from before the shot are not counted in the multi-hit comparison.
    const int stepsBefore = watch.fixedSteps;
    scene.Step(30);

    const size_t hits = recorder ? recorder->hits.size() : 0;
    switch (c.hits) {
    case Hits::None:
        EXPECT_EQ(hits, 0u);
        break;
    case Hits::Once:
        EXPECT_EQ(hits, 1u);
        break;
    case Hits::EveryStep:
        EXPECT_EQ(hits, static_cast<size_t>(watch.fixedSteps - stepsBefore));
        break;
    }
    // Scenery has no recorder, and its count is then 0, so this condition also keeps the null
    // pointer from being read.
    if (hits > 0) {
        EXPECT_EQ(recorder->hits.front().Amount(), 3);
        EXPECT_TRUE(recorder->hits.front().DamageCauser == static_cast<Kinetra::IMob*>(owner.character));
    }
    EXPECT_EQ(engine.FindObjectOfType<Kinetra::Projectile>() == nullptr, c.destroyed);
    // An empty optional and 0 are different results: empty means the event was not raised, 0 that
    // it was raised with an empty damage record.
    EXPECT_EQ(destroyedWith, c.destroyedWith);
    if (destroyedWith && c.target == Target::Enemy) {
        EXPECT_EQ(hitsWhenDestroyed, 0u) << "raised before the damage lands";
    }
    if (!c.destroyed && c.speed > 0) {
        // Speed 2 for half a second carries the shot from 5 to about 6. The target ends at 5.5, so
        // beyond 5.9 the hit box of radius 0.2 has passed it completely.
        EXPECT_GT(shot.projectile->Transform().Position().x, 5.9f) << "flew on";
    }
}

// Enemy and scenery flags are tested against each other: scenery met with only the enemy flag set
// leaves the shot flying. A hit on scenery carries amount 0 even though the shot was fired with 3.
// The owner's own hurtable has both flags set against it and still triggers neither.
INSTANTIATE_TEST_SUITE_P(Table, ProjectileHit,
                         ::testing::Values(HitCase{"ASingleHitFliesOn", Target::Enemy, false, false, false, 2,
                                                   Hits::Once, false, std::nullopt},
                                           HitCase{"MultiHitDamagesInEveryStep", Target::Enemy, false, false,
                                                   true, 0, Hits::EveryStep, false, std::nullopt},
                                           HitCase{"AnEnemyHitDestroysItFirst", Target::Enemy, true, false,
                                                   false, 0, Hits::Once, true, 3},
                                           HitCase{"SceneryDestroysItWithAnEmptyRecord", Target::Scenery,
                                                   false, true, false, 0, Hits::None, true, 0},
                                           HitCase{"SceneryLeftAloneWhenNotAsked", Target::Scenery, true,
                                                   false, false, 2, Hits::None, false, std::nullopt},
                                           HitCase{"TheOwnersOwnIsNeitherHitNorScenery", Target::OwnersOwn,
                                                   true, true, false, 0, Hits::None, false, std::nullopt}));

// The target overlaps the hit box from the start, and the enemy flag is set so that a hit let
// through by mistake would also remove the projectile. With no Fire call the hit box must warn and
// leave both untouched.
TEST(ProjectileHitBox, NeverInitialisedItDamagesNothing) {
    Host::TestScene scene;
    Host::Engine& engine = scene.GetEngine();
    BuildRows(engine, {std::string(30, '#')});
    TestCharacter enemy = MakeCharacter(engine, {25, 1});
    Host::LogCapture log;
    engine.BeginBatch();
    Shot<> shot = MakeShot(engine, {5, 4});
    shot.projectile->destroyOnEnemyHit = true;
    auto& box = AddTrigger(engine, "Target", nullptr, {5.1f, 4}, {0.4f, 0.4f});
    auto& recorder = box.GameObject().AddComponent<HitRecorder>();
    recorder.mob.Reset(enemy.character);
    engine.EndBatch();
    scene.Step(5); // overlapping, never fired
    EXPECT_TRUE(recorder.hits.empty());
    EXPECT_NE(engine.FindObjectOfType<Kinetra::Projectile>(), nullptr);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "Tried to DoHit() but no character has been set"));
}

// ---- Grenades

struct GrenadeCase {
    const char* name;
    Kinetra::GrenadeType trigger;
};

void PrintTo(const GrenadeCase& c, std::ostream* os) {
    *os << c.name;
}

class Grenade : public ::testing::TestWithParam<GrenadeCase> {
protected:
    Host::TestScene scene;
};

// The loop steps until ProjectileDestroyed is raised, then compares that time with the moment the
// delay should count from: the fire time for a fuse, the first collision for a contact grenade.
// The event marks the explosion; the object itself stays for destroyDelay longer so that its hit
// box can act.
TEST_P(Grenade, ExplodesItsDelayAfterItsTrigger) {
    const GrenadeCase& c = GetParam();
    Host::Engine& engine = scene.GetEngine();
    BuildRows(engine, {std::string(30, '#')});
    TestCharacter owner = MakeCharacter(engine, {15, 1});
    TestCharacter enemy = MakeCharacter(engine, {25, 1});
    engine.BeginBatch();
    // The hit box has radius 1, far wider than the body of 0.2, so the target beside the landing
    // place is within the blast without being touched by the body.
    Shot<Kinetra::GrenadeProjectile> grenade = MakeShot<Kinetra::GrenadeProjectile>(engine, {5, 2}, 1);
    grenade.hitBox->Enabled(false); // switched on when it explodes
    Host::GameObject& body = grenade.projectile->GameObject();
    // Makes the grenade fall: it is fired with a zero direction, so gravity alone brings it to the
    // ground.
    body.AddComponent<Host::Rigidbody2D>();
    body.AddComponent<Host::CircleCollider2D>().Radius(0.2f);
    // On the grenade's own object, since it has to receive that body's collision callbacks.
    auto& watch = body.AddComponent<CombatTest::StepWatch>();
    grenade.projectile->grenadeTrigger = c.trigger;
    grenade.projectile->triggerDelay = 0.5f;
    grenade.projectile->destroyDelay = 0.3f;
    auto& box = AddTrigger(engine, "Target", nullptr, {5.5f, 1.3f}, {0.4f, 0.4f});
    auto& recorder = box.GameObject().AddComponent<HitRecorder>();
    recorder.mob.Reset(enemy.character);
    engine.EndBatch();
    std::optional<double> explodedAt;
    auto sub = grenade.projectile->ProjectileDestroyed.Subscribe(
        [&](Host::Object*, const Kinetra::DamageInfoEventArgs& e) {
            explodedAt = engine.Time();
            EXPECT_EQ(e.DamageInfo.Amount(), 2);
        });
    const double firedAt = engine.Time();
    grenade.projectile->Fire(2, DamageType::FIRE, {0, 0}, owner.character);
    // The limit of 3 seconds ends the loop if the grenade does not explode, and the assertion
    // after it then reports the failure.
    while (!explodedAt && engine.Time() < firedAt + 3) {
        EXPECT_TRUE(recorder.hits.empty()) << "its hit box is off until it explodes";
        scene.Step();
    }
    ASSERT_TRUE(explodedAt);
    // Without a recorded collision the fallback of -10 lies so far off that the comparison below
    // fails.
    const double from =
        c.trigger == Kinetra::GrenadeType::EXPLODE_ON_HIT ? watch.collidedAt.value_or(-10) : firedAt;
    // Two steps of 1/60 s, about 0.033 s, are allowed, because the timer and the collision are
    // seen at step boundaries and not at the exact instant.
    EXPECT_NEAR(*explodedAt - from, 0.5, 2.0 / 60);
    if (c.trigger == Kinetra::GrenadeType::EXPLODE_ON_HIT) {
        EXPECT_GT(*watch.collidedAt - firedAt, 0.2) << "it fell first";
    }
    // Still within the destroyDelay of 0.3 s: the hit box has had time to act, and exactly one hit
    // shows that it does not repeat while it stays on.
    scene.RunFor(0.1f);
    EXPECT_EQ(recorder.hits.size(), 1u) << "what overlaps it when it explodes";
    // Brings the time since the explosion to 0.4 s, past the delay of 0.3 s, so the grenade must
    // be gone.
    scene.RunFor(0.3f);
    EXPECT_EQ(engine.FindObjectOfType<Kinetra::GrenadeProjectile>(), nullptr);
}

// Both rows use the same 0.5 s delay. The contact grenade must therefore explode later after
// firing than the fused one, by the length of its fall.
INSTANTIATE_TEST_SUITE_P(
    Table, Grenade,
    ::testing::Values(GrenadeCase{"OnItsFirstCollision", Kinetra::GrenadeType::EXPLODE_ON_HIT},
                      GrenadeCase{"AfterItsFuse", Kinetra::GrenadeType::EXPLODE_AFTER_DELAY}));

} // namespace

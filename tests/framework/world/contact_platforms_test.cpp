// Stompable heads, head-butt blocks, spawning blocks, destructible and trigger platforms.
#include <gtest/gtest.h>

#include "framework/combat/enemy.hpp"
#include "framework/items/item.hpp"
#include "framework/items/item_manager.hpp"
#include "framework/world/head_contact_platforms.hpp"
#include "framework/world/trigger_platform.hpp"
#include "host/core/log.hpp"
#include "host/render/sprite_renderer.hpp"
#include "support/world_fixture.hpp"

namespace {

using namespace TestSupport;
using R = Kinetra::RaycastType;

// A contact handed straight to Collide, so a test picks the mob and the kind of ray without any
// physics. The args are given the address of the ray member, so build a Contact in place and keep
// it alive for the calls; the args in a copy would still point at the first one's ray.
struct Contact {
    Kinetra::BasicRaycast ray;
    Kinetra::PlatformCollisionArgs args;
    Contact(Kinetra::IMob* mob, R type) {
        ray.raycastType = type;
        args.Character(mob);
        args.RaycastCollider(&ray);
    }
};

// The hero hangs at y 50, far from the enemy at the origin, so the only contacts are those the
// test passes in. With 2 health, the first stomp hurts and the second kills.
TEST(StompOnHead, LandingBouncesTheCharacterAndDealsOneHeadStomp) {
    Host::TestScene scene;
    auto hero = MakeCharacter(scene.GetEngine(), {0, 50});
    auto& enemyObject = scene.Create("Enemy");
    auto& enemy = enemyObject.AddComponent<Kinetra::Enemy>();
    enemy.health = 2;
    // StompOnHead looks for its Enemy on the direct parent, so the head has to be a child of the
    // enemy object; the parentless "Loose" below shows the other outcome.
    auto& head = scene.Create("Head", &enemyObject.Transform());
    auto& headBox = head.AddComponent<Host::BoxCollider2D>();
    auto& stomp = head.AddComponent<Kinetra::StompOnHead>();
    scene.Step();
    std::vector<Kinetra::DamageInfo> hits;
    // Damaged and Died append to the same list, so its size counts stomps whichever event reports
    // them: one entry after the first, two after the killing one.
    auto d = enemy.Damaged.Subscribe(
        [&](Host::Object*, const Kinetra::DamageInfoEventArgs& e) { hits.push_back(e.DamageInfo); });
    auto k = enemy.Died.Subscribe(
        [&](Host::Object*, const Kinetra::DamageInfoEventArgs& e) { hits.push_back(e.DamageInfo); });

    Contact feet(hero.character, R::FOOT);
    hero.character->Velocity({0, -5});
    EXPECT_FALSE(stomp.Collide(feet.args));
    // The fall of -5 is replaced by an upward 6, although the test sets no bounce speed on the
    // component.
    EXPECT_FLOAT_EQ(hero.character->Velocity().y, 6);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].Amount(), 1);
    EXPECT_EQ(hits[0].DamageType(), Kinetra::DamageType::HEAD_STOMP);
    EXPECT_EQ(hits[0].DamageCauser.Get(), hero.character);
    EXPECT_TRUE(headBox.Enabled());

    Contact side(hero.character, R::SIDE_LEFT);
    stomp.Collide(side.args);
    EXPECT_EQ(hits.size(), 1u);

    // No step and no new downward velocity come between the stomps, so the second counts without
    // either.
    stomp.Collide(feet.args); // the killing stomp: the head stops colliding
    EXPECT_EQ(hits.size(), 2u);
    EXPECT_FALSE(headBox.Enabled());
    EXPECT_FALSE(stomp.Enabled());

    // The capture starts before the component is added and stepped, so it is already listening
    // when the warning is logged.
    Host::LogCapture log;
    scene.Create("Loose").AddComponent<Kinetra::StompOnHead>();
    scene.Step();
    EXPECT_TRUE(log.Contains(
        Host::LogLevel::Warning,
        "Unable to find the Enemy that this StompOnHead is attached to. Make sure your StompOnHead is a "
        "direct child of the enemy."));
}

TEST(DestroyOnHeadbutt, ShortDelayKeepsTheDamageColliderForItsTimeAndGoesAtPointThree) {
    Host::TestScene scene;
    auto hero = MakeCharacter(scene.GetEngine(), {0, 50});
    auto& block = scene.Create("Block");
    auto& own = block.AddComponent<Host::BoxCollider2D>();
    auto& visible = scene.Create("Picture", &block.Transform());
    auto& damage = scene.Create("Damage", &block.Transform()).AddComponent<Host::BoxCollider2D>();
    // The collider starts switched off, so finding it enabled later proves that the head-butt
    // turned it on.
    damage.Enabled(false);
    auto& p = block.AddComponent<Kinetra::DestroyOnHeadbutt>();
    p.destroyDelay = 0.1f;
    p.damageCollider = &damage;
    p.visibleComponent = &visible;
    scene.Step();
    int destroyed = 0;
    // The checks inside the handler run only when the event fires; the counter proves that it did,
    // and did so once.
    auto sub = p.Destroyed.Subscribe([&](Host::Object*, const Kinetra::DamageInfoEventArgs& e) {
        ++destroyed;
        EXPECT_EQ(e.DamageInfo.Amount(), 0);
        EXPECT_EQ(e.DamageInfo.DamageType(), Kinetra::DamageType::PHYSICAL);
        EXPECT_FLOAT_EQ(e.DamageInfo.Direction().y, 1);
        EXPECT_EQ(e.DamageInfo.DamageCauser.Get(), hero.character);
    });
    Contact feet(hero.character, R::FOOT);
    EXPECT_FALSE(p.Collide(feet.args));
    EXPECT_EQ(destroyed, 0);
    Contact head(hero.character, R::HEAD);
    EXPECT_FALSE(p.Collide(head.args));
    p.Collide(head.args); // breaks once
    EXPECT_EQ(destroyed, 1);
    // Collider and picture go at once, but the block stays active until 0.3 s, since the damage
    // collider is its child and still has time to serve.
    EXPECT_FALSE(own.Enabled());
    EXPECT_FALSE(visible.ActiveSelf());
    EXPECT_TRUE(damage.Enabled());
    // frames of 1/60 s: the damage collider goes at 0.15 s, the block at 0.3 s
    scene.Step(8);
    EXPECT_TRUE(damage.Enabled());
    // The checks sit about a frame or more either side of each limit: 8 frames are 0.133 s and 10
    // are 0.167 s, around 0.15; 16 are 0.267 s and 19 are 0.317 s, around 0.3.
    scene.Step(2);
    EXPECT_FALSE(damage.Enabled());
    scene.Step(6);
    EXPECT_TRUE(block.ActiveSelf());
    scene.Step(3);
    EXPECT_FALSE(block.ActiveSelf()); // switched off (destroy not set)
}

TEST(SpawnOnHeadbutt, GivesItsItemOnTheFirstThreeBumpsThenOnlyNudges) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    auto hero = MakeCharacter(e, {0, 50});
    auto& items = hero.object->AddComponent<Kinetra::ItemManager>();
    Kinetra::StackableItemData coins;
    coins.type = "coin";
    // Far above the three coins on offer, so the count stops at 3 because of numberToSpawn and not
    // because the hero's stack is full.
    coins.max = 99;
    items.collectibleItems.push_back(coins);
    auto& coin = scene.Create("Coin").AddComponent<Kinetra::StackableItem>();
    coin.itemClass = Kinetra::ItemClass::STACKABLE;
    coin.type = "coin";
    auto& block = scene.Create("Block");
    block.Transform().Position({0, 5, 0});
    auto& picture = block.AddComponent<Host::SpriteRenderer>();
    auto atlas = std::make_shared<Host::SpriteAtlas>();
    // The sprites are only compared, never drawn, so two indices into an empty atlas are enough to
    // tell them apart.
    const Host::Sprite full(atlas, 0), stopped(atlas, 1);
    picture.sprite = full;
    auto& p = block.AddComponent<Kinetra::SpawnOnHeadbutt>();
    p.itemToAdd = &coin;
    p.numberToSpawn = 3;
    p.spawningStoppedSprite = stopped;
    scene.Step();
    int fired = 0;
    auto f = p.Fired.Subscribe([&](Host::Object*, const Kinetra::CharacterEventArgs&) { ++fired; });
    Contact head(hero.character, R::HEAD);
    for (int bump = 1; bump <= 4; ++bump) {
        p.Collide(head.args);
        p.Collide(head.args); // ignored while the nudge runs
        EXPECT_EQ(fired, bump);
        EXPECT_EQ(items.ItemCount("coin"), std::min(bump, 3)) << bump;
        // The picture changes on the bump that gives the last coin, the third, not on the first
        // one that gives nothing.
        EXPECT_EQ(picture.sprite == stopped, bump >= 3) << bump;
        scene.Step(2);
        EXPECT_GT(block.Transform().Position().y, 5) << "nudged up on bump " << bump;
        // The nudge must be over before the next round, or the next bump would be ignored too and
        // the counts would fall behind.
        scene.RunFor(1);
        EXPECT_FALSE(p.isInNudge);
    }
}

TEST(SpawnOnHeadbutt, WithoutDownwardGravityTheNudgeHasNoSpeed) {
    Host::TestScene scene;
    Host::Physics2D::Gravity({0, 5});
    auto hero = MakeCharacter(scene.GetEngine(), {0, 50});
    auto& p = scene.Create("Block").AddComponent<Kinetra::SpawnOnHeadbutt>();
    scene.Step();
    // An exact comparison, which a NaN speed would fail as well.
    EXPECT_EQ(p.initialVelocity, 0);
    Contact head(hero.character, R::HEAD);
    Host::LogCapture log;
    p.Collide(head.args);
    scene.Step(3);
    EXPECT_FLOAT_EQ(p.Transform().Position().y, 0);
    EXPECT_FALSE(p.isInNudge);
}

struct DestructibleCase {
    bool sendDamageOnDestroy;
    int damagedEvents;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DestructibleCase; failures then show "send" or "quiet" instead of raw bytes.
void PrintTo(const DestructibleCase& c, std::ostream* os) {
    *os << (c.sendDamageOnDestroy ? "send" : "quiet");
}
class Destructible : public testing::TestWithParam<DestructibleCase> {};

TEST_P(Destructible, BreaksOnTheThirdHitAndIgnoresHitsAfter) {
    Host::TestScene scene;
    auto& o = scene.Create("Crate");
    auto& box = o.AddComponent<Host::BoxCollider2D>();
    auto& p = o.AddComponent<Kinetra::DestructiblePlatform>();
    p.health = 3;
    p.destroyDelay = 0.5f;
    p.sendDamageOnDestroy = GetParam().sendDamageOnDestroy;
    scene.Step();
    std::string events;
    auto d = p.Damaged.Subscribe([&](Host::Object*, const Kinetra::DamageInfoEventArgs&) { events += "d"; });
    auto x =
        p.Destroyed.Subscribe([&](Host::Object*, const Kinetra::DamageInfoEventArgs&) { events += "X"; });
    Kinetra::IHurtable& hurtable = p;
    EXPECT_EQ(hurtable.Mob(), nullptr);
    const Kinetra::DamageInfo hit(1, Kinetra::DamageType::PHYSICAL, {1, 0});
    for (int i = 0; i < 3; ++i)
        hurtable.Damage(hit);
    hurtable.Damage(hit); // a second hit in the same frame
    // The flag decides whether the breaking hit also raises Damaged before Destroyed. The fourth
    // hit adds nothing in either case.
    EXPECT_EQ(events, GetParam().sendDamageOnDestroy ? "dddX" : "ddX");
    EXPECT_FALSE(box.Enabled());
    scene.RunFor(0.4f);
    EXPECT_FALSE(o.IsDestroying());
    scene.RunFor(0.2f);
    // By 0.6 s the 0.5 s delay has passed, so the crate is looked up by name; the reference `o`
    // may no longer be used.
    EXPECT_EQ(scene.GetEngine().Find("Crate"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, Destructible,
                         testing::Values(DestructibleCase{false, 2}, DestructibleCase{true, 3}));

TEST(TriggerPlatform, StandingManyFramesEntersOnceAndSteppingOffLeavesTheNextFrame) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    BuildRows(e, {"##############"});
    // The box is centred at 1.25 and 0.5 high, so its top is at 1.5, exactly where the hero's feet
    // start.
    auto& p = MakeBox<Kinetra::TriggerPlatform>(e, {3, 1.25f}, {2, 0.5f}, "Switch");
    p.triggeEnterOnStand = true;
    p.triggeLeaveOnEndStand = true;
    auto& trigger = p.GameObject().AddComponent<Kinetra::TriggerPlatformTrigger>();
    auto hero = MakeCharacter(e, {3, 1.5f});
    // One letter per event keeps both order and count, so a repeated enter would read "EE".
    std::string events;
    const Kinetra::Character* who = nullptr;
    auto en = trigger.TriggerEntered.Subscribe([&](Host::Object*, const Kinetra::TriggerEventArgs& ev) {
        events += "E";
        who = ev.Character;
        EXPECT_EQ(ev.Trigger, &trigger);
    });
    auto ex = trigger.TriggerExited.Subscribe([&](Host::Object*, const Kinetra::TriggerEventArgs& ev) {
        events += "L";
        who = ev.Character;
    });
    scene.RunFor(1);
    EXPECT_EQ(events, "E");
    EXPECT_EQ(who, hero.character);
    // The body's centre is 0.8 above its feet, so y 1.8 puts them at 1; x 10 is well clear of the
    // platform, which spans 2 to 4.
    hero.object->Transform().Position({10, 1.8f, 0}); // off, onto the ground
    scene.Step();
    EXPECT_EQ(events, "EL");
    EXPECT_EQ(who, hero.character);
    scene.RunFor(0.5f);
    EXPECT_EQ(events, "EL");
}

TEST(TriggerPlatform, TwoHeadRaysInOneFrameEnterOnce) {
    Host::TestScene scene;
    auto hero = MakeCharacter(scene.GetEngine(), {0, 50});
    auto& o = scene.Create("Switch");
    auto& p = o.AddComponent<Kinetra::TriggerPlatform>();
    p.triggedOnHeadButt = true;
    auto& trigger = o.AddComponent<Kinetra::TriggerPlatformTrigger>();
    scene.Step();
    int entered = 0;
    auto en =
        trigger.TriggerEntered.Subscribe([&](Host::Object*, const Kinetra::TriggerEventArgs&) { ++entered; });
    hero.character->Velocity({0, 4});
    Contact head(hero.character, R::HEAD);
    p.Collide(head.args);
    p.Collide(head.args);
    EXPECT_EQ(entered, 1);
    // Called by hand to end the platform's frame; a full scene step would also move the hero and
    // could change the velocity set above.
    p.OnLateUpdate();
    p.Collide(head.args); // a new frame
    EXPECT_EQ(entered, 2);
    hero.character->Velocity({0, -4});
    // A new frame is opened first, so the unchanged count comes from the downward velocity and not
    // from the once-a-frame limit.
    p.OnLateUpdate();
    p.Collide(head.args); // falling: no head-butt
    EXPECT_EQ(entered, 2);
}

} // namespace

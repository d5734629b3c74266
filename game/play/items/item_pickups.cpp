/*
 * Carries out the catch of the items that eggs release. Each Catch here first asks Gone, then
 * applies its effect to the hero, the score or the stored progress, and last removes the item
 * through GiveBack or DestroyObject. That last step is what makes Gone true for a later touch, so
 * it must not be skipped. A missing hero or score counter drops only its own part of the effect;
 * the item still leaves.
 */
#include "game/play/items/item_pickups.hpp"

#include "game/play/items/follow.hpp"
#include "game/play/progress/game_shared_pref.hpp"
#include "game/play/progress/life_and_score.hpp"
#include "game/play/util/pool_utils.hpp"
#include "game/play/audio/sound_utils.hpp"
#include "game/play/hero/torvik.hpp"
#include "host/core/engine.hpp"
#include "host/core/registry.hpp"

namespace {

// A second touch in the same step (or of an item already given back) takes nothing.
bool Gone(const Host::Component& item) {
    // Two tests because items leave in two ways: DestroyObject marks the object as being
    // destroyed, while a pooled one lives on inactive.
    const Host::GameObject& o = item.GameObject();
    return o.IsDestroying() || !o.ActiveInHierarchy();
}

void GiveBack(Host::Component& item) { Pelmora::PoolUtils::Despawn(item.Transform()); }
void DestroyObject(Host::Component& item) { item.GameObject().GetEngine().Destroy(item.GameObject()); }

void AddScore(int score, Host::Transform* at) {
    if (LifeAndScore* counter = LifeAndScore::Instance()) counter->UpdateScore(score, at);
}

// Needs a hero to follow, so without one nothing is spawned. SetTarget also starts the follower's
// leaving timer, so a follower spawned without it would not leave by itself.
void SendFollower(const char* name, Host::Component& item) {
    Torvik* hero = Torvik::Instance();
    if (!hero) return;
    if (Follow* follower = Pelmora::PoolUtils::Spawn<Follow>(std::string_view(name), item.Transform().Position()))
        follower->SetTarget(&hero->Transform());
}

} // namespace

void OtherBonusPot::Catch() {
    if (Gone(*this)) return;
    if (Torvik* hero = Torvik::Instance()) hero->BonusPot();
    AddScore(score, trans);
    GiveBack(*this);
}

// Ends in DestroyObject, unlike the bonus pot, so this item is not kept for reuse.
void OtherControlPad::Catch() {
    if (Gone(*this)) return;
    if (Torvik* hero = Torvik::Instance()) hero->ControlPad();
    AddScore(score, trans);
    DestroyObject(*this);
}

void HiddenRubyRing::Catch() {
    if (Gone(*this)) return;
    if (Torvik* hero = Torvik::Instance()) hero->RubyRing();
    // The score goes up even when there was no hero to take the ring; trans tells the counter
    // where the points belong.
    AddScore(score, trans);
    GiveBack(*this);
}

void HiddenFireBall::Catch() {
    if (Gone(*this)) return;
    if (Torvik* hero = Torvik::Instance()) hero->FireBall();
    GiveBack(*this);
}

void HiddenMilk::Catch() {
    if (Gone(*this)) return;
    if (Torvik* hero = Torvik::Instance()) hero->Milk();
    GiveBack(*this);
}

// The key goes to the stored progress, so no hero is looked up and the pickup sound is played from
// here.
void HiddenKey::Catch() {
    if (Gone(*this)) return;
    SoundUtils::TorvikItem();
    GameSharedPref::SetKey();
    GiveBack(*this);
}

// Same steps as the key, with SetBee as the stored mark.
void HiddenHoneyBee::Catch() {
    if (Gone(*this)) return;
    SoundUtils::TorvikItem();
    GameSharedPref::SetBee();
    GiveBack(*this);
}

void HiddenExtraLifeDoll::Catch() {
    if (Gone(*this)) return;
    if (Torvik* hero = Torvik::Instance()) hero->ExtraLifeDoll();
    GiveBack(*this);
}

// The sound plays whether or not a hero exists to take the axe, and the item is destroyed rather
// than pooled.
void StoneAx::Catch() {
    if (Gone(*this)) return;
    SoundUtils::TorvikItem();
    if (Torvik* hero = Torvik::Instance()) hero->StoneAx();
    DestroyObject(*this);
}

void Skateboard::Catch() {
    if (Gone(*this)) return;
    if (Torvik* hero = Torvik::Instance()) hero->Skateboard();
    GiveBack(*this);
}

void Milk::Catch() {
    if (Gone(*this)) return;
    if (Torvik* hero = Torvik::Instance()) hero->Milk();
    GiveBack(*this);
}

void Flower::Catch() {
    if (Gone(*this)) return;
    if (Torvik* hero = Torvik::Instance()) hero->Flower();
    GiveBack(*this);
}

void EggPlant::Catch() {
    if (Gone(*this)) return;
    if (Torvik* hero = Torvik::Instance()) hero->EggPlant();
    // Has to precede GiveBack, as the follower starts from the item's position.
    SendFollower(kFollower, *this);
    GiveBack(*this);
}

void LumifaeFairy::Catch() {
    if (Gone(*this)) return;
    if (Torvik* hero = Torvik::Instance()) hero->LumifaeFairy();
    // Uses the fairy's own follower template; the hero's effect and the follower are started
    // separately and do not wait for each other.
    SendFollower(kFollower, *this);
    GiveBack(*this);
}

HOST_REGISTER(OtherBonusPot, "OtherBonusPot", HOST_FIELD(score));
HOST_REGISTER(OtherControlPad, "OtherControlPad", HOST_FIELD(score));
HOST_REGISTER(HiddenRubyRing, "HiddenRubyRing", HOST_FIELD(score));
HOST_REGISTER(HiddenFireBall, "HiddenFireBall");
HOST_REGISTER(HiddenMilk, "HiddenMilk");
HOST_REGISTER(HiddenKey, "HiddenKey");
HOST_REGISTER(HiddenHoneyBee, "HiddenHoneyBee");
HOST_REGISTER(HiddenExtraLifeDoll, "HiddenExtraLifeDoll");
HOST_REGISTER(ItemOther, "ItemOther");
HOST_REGISTER(StoneAx, "StoneAx");
HOST_REGISTER(Skateboard, "Skateboard");
HOST_REGISTER(Milk, "Milk");
HOST_REGISTER(Flower, "Flower");
HOST_REGISTER(EggPlant, "EggPlant");
HOST_REGISTER(LumifaeFairy, "LumifaeFairy");

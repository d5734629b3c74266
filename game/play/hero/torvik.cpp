/*
 * Turns trigger contacts, item pickups and frame updates into the hero's state, while the
 * framework character does the running and jumping. Contacts are sorted by tag, and the fairy and
 * skateboard flags decide whether an enemy or hazard is destroyed, costs energy or kills. Energy
 * lives in LifeBars: hurting drains it, and an emptied bar can call back into Death. Each living
 * frame tries to fire the held weapon, then casts rays downwards for jump pads and platforms.
 * Weapon choices are also written to GameSharedPref, from which OnStart restores them.
 */
#include "game/play/hero/torvik.hpp"

#include "framework/core/movement/air_movement.hpp"
#include "framework/core/character.hpp"
#include "framework/core/hero_hooks.hpp"
#include "game/play/enemies/boss.hpp"
#include "game/play/camera/camera_script.hpp"
#include "game/play/foundation/constants.hpp"
#include "game/play/enemies/enemy_base.hpp"
#include "game/play/progress/game_shared_pref.hpp"
#include "game/play/hazards/inaminate_rock.hpp"
#include "game/play/hazards/inaminate_fire.hpp"
#include "game/play/hazards/inaminate_boulder.hpp"
#include "game/play/hazards/inaminate_icicle.hpp"
#include "game/play/items/item_base.hpp"
#include "game/play/platforms/jump_pop.hpp"
#include "game/play/level/level_manager.hpp"
#include "game/play/progress/life_and_score.hpp"
#include "game/play/hero/life_bars.hpp"
#include "game/play/util/pelmora_ray_cast.hpp"
#include "game/play/platforms/platform_movement.hpp"
#include "game/play/util/pool_utils.hpp"
#include "game/play/foundation/shell_calls.hpp"
#include "game/play/audio/sound_manager.hpp"
#include "game/play/audio/sound_utils.hpp"
#include "game/play/foundation/tags.hpp"
#include "game/play/hero/torvik_bullet.hpp"
#include "game/play/hero/torvik_controller.hpp"
#include "host/anim/animator.hpp"
#include "host/core/engine.hpp"
#include "host/physics/collider2d.hpp"
#include "host/physics/rigidbody2d.hpp"
#include "host/core/registry.hpp"

namespace {

// What the framework asks of the hero, answered by the live hero and controller.
class TorvikHeroHooks final : public Kinetra::HeroHooks {
public:
    // Set in OnCreate and cleared in OnDestroy; while it is empty the two hero questions below
    // answer false.
    Host::Ref<Torvik> hero;

    bool IsSkateBoard() const override {
        const Torvik* t = hero.Get();
        return t && t->IsSkateBoard();
    }
    bool IsHurt() const override {
        const Torvik* t = hero.Get();
        return t && t->IsHurt();
    }
    // Without a controller in the scene the controls are live, as they are once one starts.
    bool IsController() const override {
        // Existing() rather than Instance(), so that a mere question from the framework never
        // creates a controller.
        const TorvikController* c = TorvikController::Existing();
        return !c || c->IsController();
    }
    void PlayJumpSound() override { SoundUtils::TorvikJump(); }
};

// A function-local static, so the address handed to the framework stays valid while heroes come
// and go; only the reference inside changes.
TorvikHeroHooks& Hooks() {
    static TorvikHeroHooks hooks;
    return hooks;
}

void PlayState(const Host::Ref<Host::Animator>& anim, const char* state) {
    if (Host::Animator* a = anim.Get()) a->Play(state);
}

// The bar's drain interval, with the running drain started again.
void SetDrainInterval(int seconds) {
    // Drain() reads `time` only before a wait, so setting it alone would let the current wait
    // finish at the old length. The restart applies the new interval at once and drops whatever
    // part of the old wait had passed.
    if (LifeBars* bar = LifeBars::Instance()) {
        bar->time = seconds;
        bar->StopBarsTimer();
        bar->RunBarsTimer();
    }
}

void HideFireButton() {
    if (TorvikController* c = TorvikController::Instance()) c->HideFire();
}

void ShowFireButton() {
    if (TorvikController* c = TorvikController::Instance()) c->ShowFire();
}

} // namespace

Kinetra::Character* Torvik::Character() const {
    if (Kinetra::Character* c = character.Get()) return c;
    return GetComponentInParent<Kinetra::Character>(true);
}

void Torvik::OnCreate() {
    SingletonGame<Torvik>::OnCreate();
    GameObject().Tag(kTag);
    if (!box2D) box2D = GetComponent<Host::BoxCollider2D>();
    if (!character) character = GetComponentInParent<Kinetra::Character>(true);
    Hooks().hero = this;
    Kinetra::HeroHooks::Register(&Hooks());
}

void Torvik::OnDestroy() {
    // Only the hero the hooks point at, or one that finds them empty, unregisters. If a newer hero
    // has already taken them over, destroying the older one leaves the newer registration alone.
    if (Hooks().hero.Get() == this || !Hooks().hero) {
        Hooks().hero.Reset();
        Kinetra::HeroHooks::Unregister(&Hooks());
    }
}

void Torvik::OnStart() {
    // The starting position serves as the checkpoint until SetCheckPoint replaces it.
    if (Kinetra::Character* c = Character()) checkPointPos = c->Transform().Position();
    // A stored fireball is tested first, so it wins if both weapons are stored. Restoring goes
    // through the same methods as a pickup, which set the flags and write the stored values again.
    if (GameSharedPref::IsFireBall()) {
        FireBall();
        ShowFireButton();
    } else if (GameSharedPref::IsStoneAxe()) {
        StoneAx();
        ShowFireButton();
    } else {
        Invoke(0.018f, [] { HideFireButton(); });
    }
}

void Torvik::OnUpdate() {
    // A dead hero falls off the level: it neither shoots, bounces, rides nor collects.
    if (isDeath_) return;
    FireLoop();
    JumpPadFan();
    PlatformFan();
}

// ---------------------------------------------------------------- contact rules

void Torvik::OnTriggerEnter2D(Host::Collider2D& other) {
    if (isDeath_) return;
    Host::GameObject& obj = other.GameObject();
    if (obj.IsDestroying()) return; // already removed this frame (a bullet, or a rule before)
    if (obj.CompareTag(Tags::Enemy) || obj.CompareTag(Tags::BulletEnemy)) {
        // The order matters: the fairy is asked first, so a hero with both keeps the skateboard.
        // The board is spent only without the fairy, and with neither the contact is deadly.
        if (isLumifaeFairy_) {
            FairyDestroys(obj);
        } else if (isSkateBoard_) {
            LoseSkateBoard();
            SpawnExplosionAtHero();
            obj.GetEngine().Destroy(obj);
        } else {
            Death();
        }
    } else if (obj.CompareTag(Tags::Egg)) {
        if (IEgg* egg = obj.GetComponent<IEgg>()) egg->Catch(GameObject());
    } else if (obj.CompareTag(Tags::ItemChild)) {
        if (IItem* item = obj.GetComponent<IItem>()) item->Catch();
    } else if (obj.CompareTag(Tags::BossIn)) {
        // This pauses just the timed drain; UpdateBars does not look at the flag, so Hurt still
        // costs segments during the boss fight.
        if (LifeBars* bar = LifeBars::Instance()) bar->_isStop = true;
        // Only a boss the level still has: after its burst the area wakes nothing.
        if (Boss* boss = obj.GetEngine().FindObjectOfType<Boss>()) boss->Movement();
    } else if (obj.CompareTag(Tags::BossMusic)) {
        // nothing
    } else if (obj.CompareTag(Tags::Inaminate)) {
        if (isLumifaeFairy_) FairyDestroys(obj);
        else HitByHazard(obj);
    }
}

void Torvik::FairyDestroys(Host::GameObject& other) {
    SoundUtils::TorvikStone();
    if (LifeAndScore* score = LifeAndScore::Instance()) score->UpdateScore(Constants::ScoreFairy, &Transform());
    SpawnExplosionAtHero();
    // Once destruction is requested, the IsDestroying test in OnTriggerEnter2D turns away further
    // contacts with the same object, so it scores once.
    other.GetEngine().Destroy(other);
}

void Torvik::HitByHazard(Host::GameObject& other) {
    InaminateObjectBase* base = other.GetComponent<InaminateObjectBase>();
    // The skateboard is checked before the kind of hazard, so it also absorbs the ones that would
    // otherwise kill. The hazard explodes and the hero pays with the board and the segments Hurt
    // takes.
    if (isSkateBoard_) {
        LoseSkateBoard();
        if (base) base->Explosion();
        return;
    }
    // A rock is not removed, so it can hurt again on the next contact. A hazard that is none of
    // the four kinds falls through without effect.
    if (other.GetComponent<InaminateRock>()) {
        SoundUtils::TorvikStone();
        Hurt();
        Bounce(kBounceHeight);
    } else if (other.GetComponent<InaminateFire>() || other.GetComponent<InaminateBoulder>() ||
               other.GetComponent<InaminateIcicle>()) {
        Death();
    }
}

void Torvik::SpawnExplosionAtHero() { Pelmora::PoolUtils::Spawn("Explosion", Transform().Position()); }

// ---------------------------------------------------------------- hurt and death

void Torvik::Hurt() {
    // Every hurting contact costs its segments, also while the hurt animation runs.
    if (LifeBars* bar = LifeBars::Instance()) bar->UpdateBars(-kHurtBars);
    // Only the animation and its timer are skipped here. With 5 segments, two rocks hit 0.5 s
    // apart leave 5 - 2 - 2 = 1, but HURT is started once.
    if (isHurt_) return;
    isHurt_ = true;
    PlayState(anim, TorvikAnimationConstants::HURT);
    Invoke(kHurtSeconds, [this] { isHurt_ = false; });
}

void Torvik::LoseSkateBoard() {
    // The board shields from the contact itself, not from its cost: Hurt below takes 2 segments,
    // so a hero with 2 or fewer left empties the bar.
    isSkateBoard_ = false;
    if (Kinetra::Character* c = Character()) c->RemoveAnimationOverride(kSkateBoardOverride);
    Hurt();
    Bounce(kBounceHeight);
    SoundUtils::TorvikEnemyDeath();
    GameSharedPref::SetSkateBoard(0);
}

void Torvik::Death() {
    // Deadly contacts and an emptied bar both lead here. The flag is set before anything else, so
    // a repeated call cannot count a second death or open a second popup.
    if (isDeath_) return;
    isDeath_ = true;
    GameSharedPref::SetTotalDeath();
    if (Pelmora::SoundManager* sm = Pelmora::SoundManager::Instance()) sm->StopAllMusic();
    SoundUtils::TorvikDeath();
    if (Kinetra::Character* c = Character()) {
        // The framework character stops driving the body, and a rigid body, added if there is
        // none, takes over with an upward speed of 6 before the fall.
        c->Enabled(false);
        Host::GameObject& body = c->GameObject();
        Host::Rigidbody2D* rb = body.GetComponent<Host::Rigidbody2D>();
        if (!rb) rb = &body.AddComponent<Host::Rigidbody2D>();
        rb->Velocity({0, 6});
    }
    PlayState(anim, "DEATH");
    if (TorvikController* controller = TorvikController::Instance()) controller->IsController(false);
    if (CameraPath::CameraScript* camera = CameraPath::CameraScript::Main()) camera->StopCamera();
    if (LifeBars* bar = LifeBars::Instance()) bar->_isStop = true;
    // Clearing the stored weapons means the next OnStart finds neither and hides the fire button.
    GameSharedPref::SetStoneAxe(0);
    GameSharedPref::SetFireBall(0);
    GameSharedPref::SetSkateBoard(0);
    HideFireButton();
    Game::ShellCalls::Current().ShowSaveLifePopup();
}

// ---------------------------------------------------------------- movement helpers

void Torvik::Bounce(float height) {
    // The height only takes effect when the default air movement is an AirMovement; with another
    // kind, or without a character, nothing happens.
    if (Kinetra::Character* c = Character())
        if (auto* air = dynamic_cast<Kinetra::AirMovement*>(c->DefaultAirMovement())) air->DoOverridenJump(height, 1);
}

void Torvik::JumpPop(float jump) {
    SoundUtils::TorvikJumpPop();
    Bounce(jump);
}

void Torvik::SetPosition(Host::Vector3 position) {
    // The hero sits on a child object, so moving its own transform would separate it from the
    // character; the parent is moved instead.
    if (Host::Transform* parent = Transform().Parent()) parent->Position(position);
}

void Torvik::GoToCheckPoint() {
    // Puts the character 7.46 units to the left of the checkpoint at the same height, with z set
    // to 0: a checkpoint at x = 20 gives x = 12.54.
    SetPosition({checkPointPos.x - 7.46f, checkPointPos.y, 0});
}

// ---------------------------------------------------------------- items

void Torvik::ExtraLifeDoll() {
    SoundUtils::TorvikItem();
    if (LifeAndScore* score = LifeAndScore::Instance()) score->UpdateLife(1);
}

void Torvik::HoneyBee() {
    SoundUtils::TorvikItem();
    GameSharedPref::SetBee();
}

void Torvik::Key() {
    SoundUtils::TorvikItem();
    GameSharedPref::SetKey();
}

void Torvik::BonusPot() {
    SoundUtils::TorvikItem();
    GameSharedPref::SetBonusPot();
}

void Torvik::ControlPad() {
    SoundUtils::TorvikItem();
    GameSharedPref::SetControlPad();
}

void Torvik::Milk() {
    SoundUtils::TorvikItem();
    // UpdateBars caps the sum at the number of segments, so the refill need not know how full the
    // bar is.
    if (LifeBars* bar = LifeBars::Instance()) bar->UpdateBars(Constants::MaxBars);
}

void Torvik::RubyRing() {
    SoundUtils::TorvikItem();
    // The extra life is passed as a callback, so it is granted when SetRubyRing calls it, not on
    // each pickup by this method itself.
    GameSharedPref::SetRubyRing([] {
        if (LifeAndScore* score = LifeAndScore::Instance()) score->UpdateLife(1);
    });
}

void Torvik::Flower() {
    SoundUtils::TorvikItem();
    isFlower_ = true;
}

void Torvik::Skateboard() {
    // Already riding: a second board makes no sound and does not add the animation override again,
    // so LoseSkateBoard has just one to remove.
    if (isSkateBoard_) return;
    SoundUtils::TorvikItem();
    isSkateBoard_ = true;
    if (Kinetra::Character* c = Character()) c->AddAnimationOverride(std::string(kSkateBoardOverride));
    GameSharedPref::SetSkateBoard(1);
}

void Torvik::LumifaeFairy() {
    SoundUtils::TorvikItem();
    isLumifaeFairy_ = true;
    MusicUtils::MusicSea();
    Invoke(kFairySeconds, [this] {
        isLumifaeFairy_ = false;
        if (LevelManager* level = LevelManager::Instance()) level->PlayAgainMusic();
    });
}

void Torvik::EggPlant() {
    SoundUtils::TorvikItem();
    MusicUtils::MusicSea();
    SetDrainInterval(Constants::TimeBarsEggPlant);
    // The callback captures nothing, because SetDrainInterval looks the bar up again when it runs.
    Invoke(kEggPlantSeconds, [] {
        SetDrainInterval(Constants::TimeBars);
        MusicUtils::MusicSea();
    });
}

// ---------------------------------------------------------------- weapons

void Torvik::StoneAx() {
    // Both flags and both stored values change together here and in FireBall, which keeps at most
    // one weapon held now and after a restore.
    isStoneAx_ = true;
    isFireBall_ = false;
    GameSharedPref::SetStoneAxe(1);
    GameSharedPref::SetFireBall(0);
    ShowFireButton();
}

void Torvik::FireBall() {
    SoundUtils::TorvikItem();
    isStoneAx_ = false;
    isFireBall_ = true;
    GameSharedPref::SetStoneAxe(0);
    GameSharedPref::SetFireBall(1);
    ShowFireButton();
}

void Torvik::FireLoop() {
    const float now = static_cast<float>(GameObject().GetEngine().Time());
    // isFire_ stays set while the button or key is held, so shots repeat. With fireRate 0.4, a
    // shot at 10.0 sets nextTime to 10.4, and the next leaves on the first frame after that.
    if (now > nextTime && (isStoneAx_ || isFireBall_) && isFire_) {
        nextTime = now + fireRate;
        Shoot();
    }
}

void Torvik::Shoot() {
    SoundUtils::TorvikShoot();
    PlayState(anim, TorvikAnimationConstants::ATTACK);
    // FireLoop calls this only with a weapon held; a direct call without one plays the sound and
    // animation but spawns nothing.
    const char* bullet = isStoneAx_ ? "TorvikBulletStone" : isFireBall_ ? "TorvikBulletFireBall" : nullptr;
    if (bullet) {
        Host::Vector3 from = gunTip ? gunTip->Position() : Transform().Position();
        if (TorvikBullet* b = Pelmora::PoolUtils::Spawn<TorvikBullet>(std::string_view(bullet), from)) {
            // The sign of the x scale tells which way the hero faces, and Move uses nothing else
            // of it. The animator's object is preferred, with the hero's own as fallback.
            const float scale = anim ? anim->Transform().LocalScale().x : Transform().LocalScale().x;
            b->Move(scale, Transform().Position());
        }
    }
    // 0.15 s is shorter than the default 0.4 s between shots, so the hero is back in IDLE before
    // the next ATTACK.
    Invoke(0.15f, [this] { PlayState(anim, TorvikAnimationConstants::IDLE); });
}

// ---------------------------------------------------------------- ray fans

void Torvik::JumpPadFan() {
    const Host::BoxCollider2D* box = box2D.Get();
    if (!box) return;
    // A pad under several rays gets Action from each of them, so up to four calls can come in one
    // frame.
    for (int i = 0; i < kFanRays; ++i) {
        Pelmora::PelmoraRayCast::RayCastCollider(
            *box, i, kFanRays, Pelmora::RayDirection::Down, kFanRayLength, static_cast<uint32_t>(itemMask),
            Host::Color{}, [](Host::Collider2D* hit) {
                if (!hit || !hit->GameObject().CompareTag(Tags::JumpPop)) return;
                if (::JumpPop* pad = hit->GetComponent<::JumpPop>()) pad->Action();
            });
    }
}

void Torvik::PlatformFan() {
    const Host::BoxCollider2D* box = box2D.Get();
    Kinetra::Character* c = Character();
    if (!box || !c) return;
    // The character's transform is the one attached, since the hero only hangs below it. As a
    // child of the platform it is carried along without further code.
    Host::Transform& body = c->Transform();
    for (int i = 0; i < kFanRays; ++i) {
        Pelmora::PelmoraRayCast::RayCastCollider(
            *box, i, kFanRays, Pelmora::RayDirection::Down, kFanRayLength, static_cast<uint32_t>(platformMask),
            Host::Color{}, [&body](Host::Collider2D* hit) {
                // Each ray applies its own result, so a miss detaches the body even if an earlier
                // ray attached it; the last ray to report decides.
                if (!hit) {
                    if (body.Parent()) body.SetParent(nullptr);
                    return;
                }
                Host::Transform& platform = hit->Transform();
                // Compared first, so standing on the same platform does not attach the body anew
                // every frame.
                if (body.Parent() != &platform) body.SetParent(&platform);
                if (PlatformMovement* mover = hit->GetComponent<PlatformMovement>(); mover && mover->IsDrop)
                    mover->Drop();
            });
    }
}

// checkPointPos and nextTime are not listed, as they are run-time values: OnStart fills the first
// and FireLoop the second.
HOST_REGISTER(Torvik, "Torvik", HOST_ORDER(100), HOST_FIELD(character), HOST_FIELD(anim), HOST_FIELD(box2D), HOST_FIELD(itemMask),
              HOST_FIELD(platformMask), HOST_FIELD(gunTip), HOST_FIELD(fireRate));

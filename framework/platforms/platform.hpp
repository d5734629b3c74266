#pragma once
#include <vector>

#include "framework/core/character_events.hpp"
#include "host/core/component.hpp"

namespace Kinetra {

class IMob;
class Character;
class Movement;
class BasicRaycast;
class AdditionalCondition;

enum class PlatformActivationType : int32_t { NONE = 0, ACTIVATE_ON_START = 1, ACTIVATE_ON_STAND = 2, ACTIVATE_ON_LEAVE = 4 };
enum class PlatformDeactivationType : int32_t { NONE = 0, DEACTIVATE_ON_EXTENT = 1, DEACTIVATE_ON_STAND = 2, DEACTIVATE_ON_LEAVE = 4 };

// The reused record handed to a platform when a ray touches it.
class PlatformCollisionArgs {
public:
    IMob* Character() const { return character_; }
    void Character(IMob* m) { character_ = m; }
    BasicRaycast* RaycastCollider() const { return ray_; }
    void RaycastCollider(BasicRaycast* r) { ray_ = r; }
    // Distance of the hit beyond the body edge along the ray; negative inside the body.
    float Penetration() const { return penetration_; }
    void Penetration(float p) { penetration_ = p; }

private:
    IMob* character_ = nullptr;
    BasicRaycast* ray_ = nullptr;
    float penetration_ = 0;
};

// Base of everything a character or an enemy stands on, bumps into or is carried by.
class Platform : public Host::Component {
public:
    PlatformActivationType automaticActivation = PlatformActivationType::NONE;
    PlatformDeactivationType automaticDeactivation = PlatformDeactivationType::NONE;
    float friction = -1;
    CharacterEventArgs characterEventArgs;
    std::vector<AdditionalCondition*> conditions; // gathered from this object on start
    EventHandler<CharacterEventArgs> PlatformActivated;
    EventHandler<CharacterEventArgs> PlatformDeactivated;
    EventHandler<CharacterEventArgs> Fired;

    virtual void OnPlatformActivated(IMob* mob);
    virtual void OnPlatformDeactivated(IMob* mob);
    virtual void OnFired(IMob* mob);
    virtual bool Activated() const { return activated_; }
    virtual void Activated(bool a) { activated_ = a; }
    virtual float Friction() const { return friction; }
    virtual void Init();
    virtual void Activate(IMob* mob);
    virtual void Deactivate(IMob* mob);
    virtual bool IgnoreCollision(Character* character, BasicRaycast* ray);
    virtual bool Collide(PlatformCollisionArgs& args);
    virtual void Parent(IMob* mob) { (void)mob; }
    virtual void UnParent(IMob* mob) { (void)mob; }
    virtual bool SkipMovement(Character* character, Movement* movement) {
        (void)character;
        (void)movement;
        return false;
    }
    virtual bool IsMultiplayerReady() const { return false; }
    virtual bool CustomCollide(PlatformCollisionArgs& args) {
        (void)args;
        return false;
    }

    void OnStart() override { Init(); }

protected:
    void Raise(EventHandler<CharacterEventArgs>& event, IMob* mob);
    // Keeps the object's PersistableObject, when it has one, in step with activation.
    virtual void SetPersistentState(bool on);

private:
    bool activated_ = false;
};

} // namespace Kinetra

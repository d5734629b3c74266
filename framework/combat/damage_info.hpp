/*
 * Defines the record that travels with a hit and the event arguments that carry it to listeners. A
 * hitter fills a DamageInfo and passes it to an IHurtable; the receiver's events then copy it into
 * their own arguments. Senders and event owners reuse their objects, so the setters and update
 * methods overwrite in place.
 */
#pragma once
#include <cstdint>
#include <string>

#include "host/core/math.hpp"
#include "host/core/ref.hpp"
#include "framework/core/event_args.hpp"

namespace Kinetra {

class IMob;

// The hurt box treats AUTO_KILL as a kill instead of an amount; immunities are matched by exact
// value.
enum class DamageType : int32_t {
    NONE = 0,
    PHYSICAL = 1,
    FIRE = 2,
    COLD = 3,
    ELECTRICAL = 4,
    POISON = 5,
    MAGIC = 6,
    HOLY = 7,
    DEMONIC = 8,
    HEAD_STOMP = 9,
    PLATFORM_BOBBLE = 10,
    CUSTOM_1 = 11,
    CUSTOM_2 = 12,
    CUSTOM_3 = 13,
    AUTO_KILL = 14,
    TIME_EXPIRED = 15,
    SKIP_ANIMATION = 16,
};

struct DamageTypeExtension {
    static std::string AsString(DamageType type);
};

// One hit: how much, from which direction (hitter minus victim, not normalised), of which
// kind and by which mob.
class DamageInfo {
public:
    DamageInfo() = default;
    DamageInfo(int amount, Kinetra::DamageType type, Host::Vector2 direction, IMob* causer = nullptr);
    virtual ~DamageInfo() = default;
    DamageInfo(const DamageInfo&) = default;
    DamageInfo& operator=(const DamageInfo&) = default;

    virtual int Amount() const { return amount_; }
    virtual void Amount(int v) { amount_ = v; }
    virtual Host::Vector2 Direction() const { return direction_; }
    virtual void Direction(Host::Vector2 v) { direction_ = v; }
    virtual Kinetra::DamageType DamageType() const { return damageType_; }
    virtual void DamageType(Kinetra::DamageType v) { damageType_ = v; }

    std::string ToString() const;

private:
    int amount_ = 0;
    Host::Vector2 direction_;
    Kinetra::DamageType damageType_ = Kinetra::DamageType::NONE;

public:
    Host::Ref<IMob> DamageCauser; // none when nothing caused it
};

// Everything that takes damage. A hitter never damages its own mob.
class IHurtable {
public:
    virtual ~IHurtable() = default;
    // Hit boxes refill the same record for their next hit, so a receiver that needs the data later
    // must copy it.
    virtual void Damage(const DamageInfo& info) = 0;
    virtual IMob* Mob() const = 0;
};

// Event records carrying a damage record; owners refill one object before each raise.
struct DamageInfoEventArgs : EventArgs {
    Kinetra::DamageInfo DamageInfo;
    DamageInfoEventArgs() = default;
    explicit DamageInfoEventArgs(const Kinetra::DamageInfo& info) : DamageInfo(info) {}
    // Copies the base DamageInfo part; anything a derived record adds is not carried over.
    virtual void UpdateDamageInfoEventArgs(const Kinetra::DamageInfo& info) { DamageInfo = info; }
    std::string ToString() const { return DamageInfo.ToString(); }
};

// The inherited constructor leaves AttackName empty. The two-argument update is an overload, not
// an override: the one-argument version called through the base leaves the earlier name in place.
struct ExtraDamageInfoEventArgs : DamageInfoEventArgs {
    std::string AttackName;
    using DamageInfoEventArgs::DamageInfoEventArgs;
    virtual void UpdateDamageInfoEventArgs(const Kinetra::DamageInfo& info, const std::string& attackName) {
        DamageInfo = info;
        AttackName = attackName;
    }
    std::string ToString() const { return DamageInfo.ToString() + " - " + AttackName; }
};

// The meaning of Amount depends on the event: health asked for in Healed, the change in lives in
// GainLives, and 0 in MaxValuesUpdated.
struct HealedEventArgs : EventArgs {
    int Amount = 0;
    HealedEventArgs() = default;
    explicit HealedEventArgs(int amount) : Amount(amount) {}
};

} // namespace Kinetra

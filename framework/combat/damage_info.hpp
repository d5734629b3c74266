#pragma once
#include <cstdint>
#include <string>

#include "host/math.hpp"
#include "host/ref.hpp"

namespace Kinetra {

class IMob;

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

} // namespace Kinetra

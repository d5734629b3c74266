/*
 * Builds damage records and turns them into text: the constructor stores the hit's values and its
 * causer, and ToString joins the amount, the kind's label and the causer's name.
 */
#include "framework/combat/damage_info.hpp"

#include "framework/core/mob.hpp"
#include "host/core/component.hpp"

namespace Kinetra {

std::string DamageTypeExtension::AsString(DamageType type) {
    switch (type) {
    case DamageType::NONE: return "NONE";
    case DamageType::PHYSICAL: return "PHYSICAL";
    case DamageType::FIRE: return "FIRE";
    case DamageType::COLD: return "COLD";
    case DamageType::ELECTRICAL: return "ELECTRICAL";
    case DamageType::POISON: return "POISON";
    case DamageType::MAGIC: return "MAGIC";
    case DamageType::HOLY: return "HOLY";
    case DamageType::DEMONIC: return "DEMONIC";
    case DamageType::HEAD_STOMP: return "HEAD_STOMP";
    case DamageType::PLATFORM_BOBBLE: return "PLATFORM_BOBBLE";
    case DamageType::CUSTOM_1: return "VENGFUL";
    case DamageType::CUSTOM_2: return "MALOVENT";
    case DamageType::CUSTOM_3: return "CUSTOM_3";
    case DamageType::AUTO_KILL: return "AUTO_KILL";
    case DamageType::TIME_EXPIRED: return "TIME_EXPIRED";
    case DamageType::SKIP_ANIMATION: return "SKIP_ANIMATION";
    }
    // A number outside the enum is still printable: 99 gives "99".
    return std::to_string(static_cast<int>(type));
}

DamageInfo::DamageInfo(int amount, Kinetra::DamageType type, Host::Vector2 direction, IMob* causer)
    : amount_(amount), direction_(direction), damageType_(type) {
    DamageCauser.Reset(causer);
}

std::string DamageInfo::ToString() const {
    std::string causer = "none";
    // IMob is not itself known to be a component, so the cast looks for one to take the object's
    // name from. Without a causer, or with one that is no component, the text ends in "by none",
    // as in "DamageInfo - 3 FIRE by none".
    if (auto* c = dynamic_cast<const Host::Component*>(DamageCauser.Get())) causer = c->GameObject().Name();
    return "DamageInfo - " + std::to_string(Amount()) + " " + DamageTypeExtension::AsString(DamageType()) + " by " + causer;
}

} // namespace Kinetra

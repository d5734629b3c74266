/*
 * Builds a comma-separated list of registration entries for the fields of BasicAttackData, so that
 * a derived record can register them as its own. The list macro expands the one-field macro once
 * per member, and each expansion needs two names in scope where it is used: b, the builder, and
 * Self, the record being registered.
 */
#pragma once
// The fields of BasicAttackData, for registering the records that derive from it (a record's
// registration lists its own fields, inherited ones included).
#include "framework/combat/basic_attacks.hpp"

// The cast is needed because &BasicAttackData::member is a pointer to a member of the base, not of
// Self. #member becomes the registered key, so renaming a field changes its key too.
#define KINETRA_INHERITED_FIELD(member)                                                                  \
    b.Field(#member, static_cast<decltype(::Kinetra::BasicAttackData::member) Self::*>(                 \
                         &::Kinetra::BasicAttackData::member))

// The list ends without a comma, so the user writes one before its own fields.
#define KINETRA_BASIC_ATTACK_FIELDS                                                                      \
    KINETRA_INHERITED_FIELD(name), KINETRA_INHERITED_FIELD(attackType), KINETRA_INHERITED_FIELD(attackLocation), \
        KINETRA_INHERITED_FIELD(animation), KINETRA_INHERITED_FIELD(attackTime), KINETRA_INHERITED_FIELD(coolDown), \
        KINETRA_INHERITED_FIELD(projectileDelay), KINETRA_INHERITED_FIELD(attackHitBoxStart),            \
        KINETRA_INHERITED_FIELD(attackHitBoxEnd), KINETRA_INHERITED_FIELD(actionButtonIndex),            \
        KINETRA_INHERITED_FIELD(hitBox), KINETRA_INHERITED_FIELD(damageType), KINETRA_INHERITED_FIELD(damageAmount), \
        KINETRA_INHERITED_FIELD(projectileTemplate), KINETRA_INHERITED_FIELD(ammoType),                  \
        KINETRA_INHERITED_FIELD(blockJump), KINETRA_INHERITED_FIELD(blockWall), KINETRA_INHERITED_FIELD(blockClimb), \
        KINETRA_INHERITED_FIELD(blockSpecial), KINETRA_INHERITED_FIELD(resetVelocityX),                  \
        KINETRA_INHERITED_FIELD(resetVelocityY), KINETRA_INHERITED_FIELD(applyGravity)

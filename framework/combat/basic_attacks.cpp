/*
 * Runs a character's attacks from a list of rows, where currentAttack and currentAttackTimer hold
 * the state that the queries read. PostInit must run first, as it builds the names, override
 * states and cool-down timers that share the rows' indices. WantsAttack then asks whether a row
 * fits, Attack picks it and StartAttack launches a routine that advances the timer frame by frame.
 * The routine finishes through EndAttack, or InterruptAttack cuts it short, and both tell the
 * character. ComboAttacks appends its rows to the same list and puts a one-place queue in front of
 * the start.
 */
#include "framework/combat/basic_attacks.hpp"

#include "framework/animation/animation_state_extensions.hpp"
#include "framework/combat/character_hit_box.hpp"
#include "framework/combat/detail/attack_row_fields.hpp"
#include "framework/combat/projectile.hpp"
#include "framework/combat/projectile_aimer.hpp"
#include "framework/core/character.hpp"
#include "framework/core/time_manager.hpp"
#include "framework/input/input.hpp"
#include "framework/items/item_manager.hpp"
#include "host/core/engine.hpp"
#include "host/core/log.hpp"

namespace Kinetra {

HOST_STRUCT(BasicAttackData, HOST_FIELD(name), HOST_FIELD(attackType), HOST_FIELD(attackLocation),
            HOST_FIELD(animation), HOST_FIELD(attackTime), HOST_FIELD(coolDown), HOST_FIELD(projectileDelay),
            HOST_FIELD(attackHitBoxStart), HOST_FIELD(attackHitBoxEnd), HOST_FIELD(actionButtonIndex),
            HOST_FIELD(hitBox), HOST_FIELD(damageType), HOST_FIELD(damageAmount),
            HOST_FIELD(projectileTemplate), HOST_FIELD(ammoType), HOST_FIELD(blockJump),
            HOST_FIELD(blockWall), HOST_FIELD(blockClimb), HOST_FIELD(blockSpecial),
            HOST_FIELD(resetVelocityX), HOST_FIELD(resetVelocityY), HOST_FIELD(applyGravity));
HOST_REGISTER(BasicAttacks, "Kinetra::BasicAttacks", HOST_FIELD(attacks),
              HOST_FIELD(attackSystemWantsMovementControl),
              HOST_FIELD(attackSystemWantsAnimationStateOverride));

// ---------------------------------------------------------------- start-up

Movement* BasicAttacks::Init(Character* c) {
    Movement::Init(c);
    PostInit();
    return this;
}

// Rebuilds everything derived from the rows, so it has to run again after rows are added, removed
// or renamed. Until then the cached lists can be shorter than the row list, and the queries that
// use them check their sizes.
void BasicAttacks::PostInit() {
    bool anyCoolDown = false;
    names_.clear();
    overrideStates_.clear();
    for (BasicAttackData& row : attacks) {
        if (row.hitBox) row.hitBox->Init(DamageInfo(row.damageAmount, row.damageType, {}, character));
        if (row.attackType == AttackType::PROJECTILE && !row.ammoType.empty()) {
            // If this finds nothing, CheckAmmo refuses the rows that name ammunition, while the
            // others still work.
            itemManager.Reset(character ? character->GetComponentInChildren<ItemManager>() : nullptr);
            if (!itemManager) Host::Log::Warning("Attack requires ammo but item manager could not be found");
        }
        anyCoolDown = anyCoolDown || row.coolDown > 0;
        names_.emplace_back(row.name);
        overrideStates_.emplace_back(AnimationStateExtensions::AsString(row.animation));
    }
    // One row with a cool-down gives every row a timer: cool-downs of 0, 0.5 and 0 make three
    // timers at zero. If all are 0 the list stays empty, which the other methods take as having no
    // cool-downs.
    cooldownTimers.assign(anyCoolDown ? attacks.size() : 0, 0.0f);
    projectileAimer.Reset(GetComponent<ProjectileAimer>());
    currentAttack = -1;
}

// ---------------------------------------------------------------- queries

bool BasicAttacks::ShouldApplyGravity() const {
    // An attack that leaves movement alone leaves gravity alone too; the row's applyGravity counts
    // only when the system controls movement.
    if (!attackSystemWantsMovementControl) return true;
    const BasicAttackData* row = RunningRow();
    return !row || row->applyGravity;
}

Kinetra::AnimationState BasicAttacks::AnimationState() const {
    const BasicAttackData* row = RunningRow();
    // When idle the result is -1 in the enum's type, so a caller has to expect it.
    return row ? row->animation : static_cast<Kinetra::AnimationState>(-1);
}

const std::optional<std::string>& BasicAttacks::OverrideState() const {
    static const std::optional<std::string> none;
    // An override name is offered only when neither system flag is set. RunningRow is tested
    // before the cast, so an index of -1 never reaches the lookup. The returned reference points
    // into the cached list and lasts until PostInit rebuilds it.
    if (SystemFlagSet() || !RunningRow() || static_cast<size_t>(currentAttack) >= overrideStates_.size())
        return none;
    return overrideStates_[static_cast<size_t>(currentAttack)];
}

const std::optional<std::string>& BasicAttacks::ActiveAttackName() const {
    static const std::optional<std::string> none;
    if (!RunningRow() || static_cast<size_t>(currentAttack) >= names_.size()) return none;
    return names_[static_cast<size_t>(currentAttack)];
}

float BasicAttacks::ActiveAttackNormalisedTime() const {
    const BasicAttackData* row = RunningRow();
    if (!row) return -1;
    // The result can pass 1, because the timer grows by whole frames: with an attackTime of 0.5, a
    // timer of 0.45 and a frame of 0.1 give 0.55, which is 1.1. Idle gives -1.
    return row->attackTime > 0 ? currentAttackTimer / row->attackTime
                               : 1.0f; // an attack of no time is at its end
}

AttackLocation BasicAttacks::ActiveAttackLocation() const {
    const BasicAttackData* row = RunningRow();
    return row ? row->attackLocation : AttackLocation::ANY;
}

bool BasicAttacks::ActiveAttackHasHit() const {
    const BasicAttackData* row = RunningRow();
    return row && row->hitBox && row->hitBox->HasHit();
}

float BasicAttacks::GetAttackCoolDown(int index) const {
    const BasicAttackData* row = RowAt(index);
    return row && !cooldownTimers.empty() ? row->coolDown : 0.0f;
}

float BasicAttacks::GetAttackCoolDownRemaining(int index) const {
    if (index < 0 || index >= static_cast<int>(cooldownTimers.size())) return 0;
    const float t = cooldownTimers[static_cast<size_t>(index)];
    // The last subtraction in OnUpdate can take a timer below zero, for example from 0.01 to -0.01
    // with a frame of 0.02, so the result is clamped.
    return t > 0 ? t : 0.0f;
}

// ---------------------------------------------------------------- checks

bool BasicAttacks::CheckInput(const BasicAttackData& attack) {
    Kinetra::Input* in = character ? character->Input() : nullptr;
    return in && in->GetActionButtonState(attack.actionButtonIndex) == ButtonState::DOWN;
}

bool BasicAttacks::CheckAmmo(const BasicAttackData& attack) {
    // Melee rows ignore ammoType even when one is filled in.
    if (attack.attackType == AttackType::MELEE || attack.ammoType.empty()) return true;
    return itemManager && itemManager->ItemCount(attack.ammoType) > 0; // no inventory counts as none
}

bool BasicAttacks::CheckConditions() {
    // Asked by WantsAttack but not again by Attack, so an override can only hold back the wish to
    // attack.
    return CheckAdditionalConditions();
}

bool BasicAttacks::CheckLocation(const BasicAttackData& attack) {
    if (!character) return false;
    Movement* active = character->ActiveMovement();
    // With no active movement the family is OTHER, which satisfies ANY and ANY_BUT_SPECIAL but
    // neither the grounded nor the airborne rows.
    const MovementFamily family = active ? active->Family() : MovementFamily::OTHER;
    const auto running = static_cast<AttackLocation>(character->AttackLocation());
    switch (attack.attackLocation) {
    case AttackLocation::ANY:
        return true;
    case AttackLocation::ANY_BUT_SPECIAL:
        return family != MovementFamily::SPECIAL && family != MovementFamily::WALL;
    case AttackLocation::GROUNDED: {
        // While an attack is the active movement its family says nothing about ground or air, so
        // the running attack's location decides. After a GROUNDED attack a grounded row may follow
        // and an airborne one may not; after an ANY attack both pass this part.
        const bool groundFamily = family == MovementFamily::GROUND ||
                                  (family == MovementFamily::ATTACK && running != AttackLocation::AIRBORNE);
        Kinetra::Input* in = character->Input();
        // A jump pressed in the same frame wins over a grounded attack.
        const bool jumpPressed = in && in->JumpButton() == ButtonState::DOWN;
        return character->Grounded() && !character->OnLadder() && groundFamily && !jumpPressed;
    }
    case AttackLocation::AIRBORNE: {
        const bool airFamily = family == MovementFamily::AIR ||
                               (family == MovementFamily::ATTACK && running != AttackLocation::GROUNDED);
        // Grounded is not asked here; the movement family and the ladder test decide.
        return airFamily && !character->OnLadder();
    }
    }
    return false;
}

// ---------------------------------------------------------------- starting and running

bool BasicAttacks::WantsAttack() {
    // The timer is above zero once a running attack has counted its first frame, so a further
    // start is refused until EndAttack or an interruption resets it.
    if (!Enabled() || currentAttackTimer > 0) return false;
    for (size_t i = 0; i < attacks.size(); ++i) {
        // Rows ahead of the cooling one have already been tested and can still be chosen, so a
        // timer running on row 1 leaves row 0 available.
        if (!cooldownTimers.empty() && cooldownTimers[i] > 0) return false; // blocks the later rows too
        const BasicAttackData& row = attacks[i];
        if (CheckLocation(row) && CheckInput(row) && CheckAmmo(row) && CheckConditions()) return true;
    }
    return false;
}

// Picks the row afresh, because WantsAttack only answers yes or no. It has to be called while the
// input still reads as it did then: a button that has gone from DOWN to HELD no longer matches.
bool BasicAttacks::Attack() {
    for (size_t i = 0; i < attacks.size(); ++i) {
        const BasicAttackData& row = attacks[i];
        if (CheckLocation(row) && CheckInput(row) && CheckAmmo(row)) {
            StartAttack(static_cast<int>(i));
            // False here does not mean failure: the attack runs, but movement stays with the other
            // movements.
            return attackSystemWantsMovementControl;
        }
    }
    Host::Log::Warning("Called Attack() but no suitable attack was found");
    currentAttack = -1;
    currentAttackTimer = 0;
    return false;
}

void BasicAttacks::StartAttack(int index) {
    // Ends a routine that is still running, so two of them never advance the shared timer
    // together. The stopped one does not reach EndAttack.
    StopAllRoutines();
    currentAttack = index;
    currentAttackTimer = 0;
    const BasicAttackData* row = RowAt(index);
    if (!row) return;
    if (row->attackType == AttackType::PROJECTILE)
        StartRoutine(DoProjectileAttack(index));
    else
        StartRoutine(DoAttack(index));
}

Host::Routine BasicAttacks::DoAttack(int index) {
    // The row is looked up again after each wait: the list may change while the attack runs.
    const BasicAttackData* row = RowAt(index);
    if (!row) co_return;
    if (character) {
        if (row->resetVelocityX) character->SetVelocityX(0);
        if (row->resetVelocityY) character->SetVelocityY(0);
    }
    if (!row->hitBox) {
        Host::Log::Warning("Trying to attack but no hit hitbox set");
    } else {
        // The fractions become times: an attackTime of 0.8 with a start of 0.25 and an end of 0.5
        // gives 0.2 and 0.4.
        row->hitBox->Enable(row->attackTime * row->attackHitBoxStart, row->attackTime * row->attackHitBoxEnd);
        // The box got its damage in PostInit; this passes on values changed in the row since then.
        row->hitBox->UpdateDamageInfo(row->damageAmount, row->damageType);
    }
    // The timer advances before the wait, so the starting frame counts towards the attack. An
    // attackTime of 0 skips the loop and ends at once.
    while ((row = RowAt(index)) && currentAttackTimer < row->attackTime) {
        currentAttackTimer += TimeManager::FrameTime();
        co_await Host::NextFrame();
    }
    if (row && row->hitBox) row->hitBox->ForceStop();
    EndAttack();
    // The cool-down begins at the end of the attack, so an attackTime of 0.4 and a coolDown of 1
    // put about 1.4 between two starts. An interrupted attack never gets here and sets no timer.
    // The index parameter is used because EndAttack has already cleared currentAttack.
    if (row && !cooldownTimers.empty()) cooldownTimers[static_cast<size_t>(index)] = row->coolDown;
}

Host::Routine BasicAttacks::DoProjectileAttack(int index) {
    bool fired = false;
    const BasicAttackData* row = nullptr;
    while ((row = RowAt(index)) && currentAttackTimer < row->attackTime) {
        currentAttackTimer += TimeManager::FrameTime();
        // The flag limits the attack to one shot. A delay that the timer does not reach before the
        // loop ends fires nothing, as with an attackTime of 0.4, a delay of 0.6 and frames of 0.1.
        if (!fired && currentAttackTimer >= row->projectileDelay) {
            fired = true;
            InstantiateProjectile(index);
            // Looked up again because creating and firing the shot runs other code, which may
            // change the list.
            if ((row = RowAt(index))) ConsumeAmmo(*row);
        }
        co_await Host::NextFrame();
    }
    EndAttack(); // a projectile attack starts no cool-down
}

void BasicAttacks::EndAttack() {
    const int ended = currentAttack;
    // The cast turns an idle index of -1 into a huge number, which fails the size test. The
    // override is removed while the ended index is still known.
    if (!SystemFlagSet() && character && static_cast<size_t>(ended) < overrideStates_.size())
        character->RemoveAnimationOverride(*overrideStates_[static_cast<size_t>(ended)]);
    // The state is cleared before the character is called, so its queries see no running attack,
    // and an attack started from those calls is not wiped by a later reset.
    currentAttack = -1;
    currentAttackTimer = 0;
    if (character) {
        character->OnChangeAnimationState();
        character->FinishedAttack();
    }
}

void BasicAttacks::InterruptAttack() {
    // The routine is stopped first; otherwise it could carry on and finish an attack that was
    // already cut off.
    StopAllRoutines();
    if (const BasicAttackData* row = RunningRow()) {
        if (!SystemFlagSet() && character && static_cast<size_t>(currentAttack) < overrideStates_.size())
            character->RemoveAnimationOverride(*overrideStates_[static_cast<size_t>(currentAttack)]);
        if (row->hitBox) row->hitBox->ForceStop();
        currentAttack = -1;
        currentAttackTimer = 0;
        if (character) character->OnChangeAnimationState();
    }
    // Reached when idle as well, so the character is told in either case.
    if (character) character->FinishedAttack();
}

void BasicAttacks::ConsumeAmmo(const BasicAttackData& attack) {
    if (attack.attackType == AttackType::PROJECTILE && !attack.ammoType.empty() && itemManager)
        itemManager->ConsumeItem(attack.ammoType, 1);
}

void BasicAttacks::InstantiateProjectile(int index) {
    // The overload without an argument passes -1 and so fires the row that deferredAttackIndex
    // names.
    if (index == -1) index = deferredAttackIndex;
    const BasicAttackData* row = RowAt(index);
    if (!row) {
        Host::Log::Warning("Called InstantiateProjectile() but there is no attack at index " +
                           std::to_string(index));
        return;
    }
    if (!character || !row->projectileTemplate) return;
    Host::GameObject* shot = GameObject().GetEngine().Instantiate(row->projectileTemplate.path);
    if (!shot) return;
    Host::Vector3 at = character->Transform().Position();
    if (projectileAimer) {
        // The aim offset is two-dimensional, so the shot keeps the character's z.
        const Host::Vector2 o = projectileAimer->GetAimOffset(character);
        at += Host::Vector3{o.x, o.y, 0};
    }
    shot->Transform().Position(at);
    if (auto* projectile = shot->GetComponent<Projectile>()) {
        const int facing = character->LastFacedDirection();
        // A facing of 0 would give a shot without direction, so it counts as 1, along positive x.
        // An aimer's direction replaces this value.
        Host::Vector2 direction{facing == 0 ? 1.0f : static_cast<float>(facing), 0};
        if (projectileAimer) direction = projectileAimer->GetAimDirection(character);
        projectile->Fire(row->damageAmount, row->damageType, direction, character);
        projectile->Finish();
    }
}

// ---------------------------------------------------------------- combos

HOST_STRUCT(ComboAttackData, KINETRA_BASIC_ATTACK_FIELDS, HOST_FIELD(comboType), HOST_FIELD(initialAttack),
            HOST_FIELD(minWindowTime), HOST_FIELD(maxWindowTime));
HOST_REGISTER(ComboAttacks, "Kinetra::ComboAttacks", HOST_BASE(BasicAttacks), HOST_FIELD(comboAttacks));

const char* ComboTypeEnumExtensions::GetDescription(ComboType type) {
    switch (type) {
    case ComboType::QUEUED:
        return "The combo attack is triggered by pressing a button during the initial attack and will start "
               "when the inital attack finishes.";
    case ComboType::POST_HIT:
        return "The combo attack is triggered by pressing a button after successfully hitting an enemy and will "
               "start when the inital attack finishes.";
    case ComboType::CANCEL:
        return "The combo attack is triggered by pressing a button and starts straight away cancelling the "
               "existing attack";
    }
    return "No information available.";
}

void ComboAttacks::PostInit() {
    // The combo rows go after the basic rows once, however often the system is set up.
    if (basicRowCount_ < 0) basicRowCount_ = static_cast<int>(attacks.size());
    // Cuts off the combo rows of an earlier run: with 2 basic and 3 combo rows the list goes from
    // 5 back to 2 and then to 5 again. The insert copies just the basic part of each combo row, so
    // later edits to comboAttacks reach the running rows only through another PostInit.
    attacks.resize(static_cast<size_t>(basicRowCount_));
    attacks.insert(attacks.end(), comboAttacks.begin(), comboAttacks.end());
    queuedAttack = -1;
    // Has to come last, so that the timers and cached names cover the combo rows too.
    BasicAttacks::PostInit();
}

bool ComboAttacks::WantsAttack() {
    if (!Enabled()) return false;
    // The only way to a yes: a row is waiting and the character reports no running attack. A press
    // found by the loop below only fills the queue, so it can start at the next call at the
    // earliest.
    if (queuedAttack != -1 && character && !character->AttackName()) return true;
    for (size_t i = 0; i < comboAttacks.size(); ++i) {
        const size_t row = static_cast<size_t>(FirstComboRow()) + i;
        // Timers are counted over the whole list: with 2 basic rows, combo row 1 uses timer 3. A
        // cooling row also hides the combo rows after it.
        if (row < cooldownTimers.size() && cooldownTimers[row] > 0) break;
        const ComboAttackData& combo = comboAttacks[i];
        if (CheckLocation(combo) && CheckInput(combo) && CheckAmmo(combo))
            CheckComboConditions(combo, static_cast<int>(i));
    }
    return false;
}

bool ComboAttacks::CheckComboConditions(const ComboAttackData& row, int index) {
    // The first queued row keeps its place; further presses are ignored until Attack empties the
    // queue.
    if (queuedAttack != -1 || !character) return false;
    // With no attack running the name is an empty optional, which equals no string, so a row with
    // an initialAttack is refused.
    if (!row.initialAttack.empty() && character->AttackName() != row.initialAttack) return false;
    // The window as it stands rejects nothing: no time is both below the minimum and above the
    // maximum. A chain's first row (no initial attack) is therefore queued with no attack running.
    const float t = character->AttackNormalisedTime();
    if (t < row.minWindowTime && t > row.maxWindowTime) return false;
    switch (row.comboType) {
    case ComboType::QUEUED:
        queuedAttack = index;
        break;
    case ComboType::POST_HIT:
        // A press before the hit lands is dropped and not remembered, so the button has to be
        // pressed again afterwards.
        if (character->AttackHasHit()) queuedAttack = index;
        break;
    case ComboType::CANCEL: // no behaviour is attached to it
        break;
    }
    return false;
}

bool ComboAttacks::Attack() {
    if (queuedAttack == -1) return false;
    // Turns the combo index into a list index: with 2 basic rows, queued row 1 starts row 3.
    // Location, input and ammunition were checked when it was queued and are not checked again.
    StartAttack(FirstComboRow() + queuedAttack);
    queuedAttack = -1;
    return attackSystemWantsMovementControl;
}

// ---------------------------------------------------------------- per frame

void BasicAttacks::OnUpdate() {
    if (cooldownTimers.empty()) return;
    // Timers run down during attacks as well, and one at or below zero is left where it is.
    const float dt = TimeManager::FrameTime();
    for (float& t : cooldownTimers)
        if (t > 0) t -= dt;
}

} // namespace Kinetra

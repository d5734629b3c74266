// Every class of this layer that data files can name, in one list: the program and the
// tests call RegisterClasses(), which registers the layer below first. A class that is
// missing here cannot be created by name (the asset-name test finds it).
#include "framework/register_classes.hpp"

#include "framework/animation/animation_bridge_2d_character_system.hpp"
#include "framework/animation/animation_bridge_debug_log.hpp"
#include "framework/animation/animation_pauser.hpp"
#include "framework/animation/dont_rotate_sprite.hpp"
#include "framework/animation/engra_sprite_aim_direction_facer.hpp"
#include "framework/animation/engra_sprite_depth_handler.hpp"
#include "framework/animation/engra_sprite_direction_facer.hpp"
#include "framework/animation/left_right_animator_override_direction_facer.hpp"
#include "framework/animation/legacy_animation_bridge.hpp"
#include "framework/animation/model_rotation_direction_facer.hpp"
#include "framework/animation/rovant_animation_bridge_2d.hpp"
#include "framework/animation/rovant_animation_bridge_2d_with_modifiers.hpp"
#include "framework/animation/rovant_animation_bridge_2d_with_transitions.hpp"
#include "framework/animation/rovant_animation_bridge_3d.hpp"
#include "framework/animation/rovant_root_animation_matcher.hpp"
#include "framework/animation/simple_character.hpp"
#include "framework/combat/attack_variants.hpp"
#include "framework/combat/basic_attacks.hpp"
#include "framework/combat/character_health.hpp"
#include "framework/combat/character_hit_box.hpp"
#include "framework/combat/character_hurt_box.hpp"
#include "framework/combat/enemy.hpp"
#include "framework/combat/grappling_hook_projectile.hpp"
#include "framework/combat/grenade_projectile.hpp"
#include "framework/combat/multi_projectile_attacks.hpp"
#include "framework/combat/projectile.hpp"
#include "framework/combat/projectile_aimer.hpp"
#include "framework/combat/projectile_hit_box.hpp"
#include "framework/combat/special_movement_grappling_hook.hpp"
#include "framework/core/movement/air_movement.hpp"
#include "framework/enemies/enemy_ai.hpp"
#include "framework/enemies/enemy_ai_hide_on_damage.hpp"
#include "framework/enemies/enemy_ai_patrol.hpp"
#include "framework/enemies/enemy_ai_see.hpp"
#include "framework/enemies/enemy_hurt_box.hpp"
#include "framework/enemies/enemy_movement.hpp"
#include "framework/enemies/enemy_movement_distributor.hpp"
#include "framework/enemies/enemy_movement_patrol.hpp"
#include "framework/enemies/enemy_movement_play_animation_only.hpp"
#include "framework/core/base_collisions.hpp"
#include "framework/core/basic_raycast.hpp"
#include "framework/core/character.hpp"
#include "framework/core/character_loader.hpp"
#include "framework/core/character_physics_collider.hpp"
#include "framework/core/character_reference.hpp"
#include "framework/core/movement/climb_movement.hpp"
#include "framework/core/movement/damage_movement.hpp"
#include "framework/core/gravity.hpp"
#include "framework/core/movement/ground_movement.hpp"
#include "framework/core/movement/movement_variable.hpp"
#include "framework/core/movement/special_movement.hpp"
#include "framework/core/time_manager.hpp"
#include "framework/core/movement/wall_movement.hpp"
#include "framework/input/basic_touch_input.hpp"
#include "framework/input/buffered_input.hpp"
#include "framework/input/disabled_input.hpp"
#include "framework/input/engra_input.hpp"
#include "framework/input/input.hpp"
#include "framework/input/multi_input.hpp"
#include "framework/input/multi_platform_enabler.hpp"
#include "framework/input/multi_platform_scaler.hpp"
#include "framework/input/standard_input.hpp"
#include "framework/input/touch_button.hpp"
#include "framework/input/touch_button_exit.hpp"
#include "framework/input/trigger_as_button_input.hpp"
#include "framework/input/two_button_touch_axis.hpp"
#include "framework/input/ui_input_overlay.hpp"
#include "framework/input/ui_show_button.hpp"
#include "framework/items/item.hpp"
#include "framework/items/item_data.hpp"
#include "framework/items/item_manager.hpp"
#include "framework/items/items_to_lives.hpp"
#include "framework/items/random_item_spawner.hpp"
#include "framework/level/level_manager.hpp"
#include "framework/level/respawn_point.hpp"
#include "framework/level/time_manager_with_timer.hpp"
#include "framework/movements/air/air_movement_digital.hpp"
#include "framework/movements/air/air_movement_variable.hpp"
#include "framework/movements/damage/damage_movement_animation_only.hpp"
#include "framework/movements/damage/damage_movement_animation_per_damage_type.hpp"
#include "framework/movements/damage/damage_movement_animation_with_bobble.hpp"
#include "framework/movements/damage/damage_movement_explosive_force.hpp"
#include "framework/movements/damage/damage_movement_random_animation.hpp"
#include "framework/movements/ground/ground_movement_balance_on_edge.hpp"
#include "framework/movements/ground/ground_movement_curve_driven.hpp"
#include "framework/movements/ground/ground_movement_digital.hpp"
#include "framework/movements/ground/ground_movement_digital_double_tap_run.hpp"
#include "framework/movements/ground/ground_movement_digital_in_facing_direction.hpp"
#include "framework/movements/ground/ground_movement_digital_stop_on_up_down.hpp"
#include "framework/movements/ground/ground_movement_digital_with_run.hpp"
#include "framework/movements/ground/ground_movement_digital_with_slide.hpp"
#include "framework/movements/ground/ground_movement_physics.hpp"
#include "framework/movements/ground/ground_movement_physics_with_loop.hpp"
#include "framework/movements/ground/ground_movement_physics_with_run.hpp"
#include "framework/movements/ground/ground_movement_pull.hpp"
#include "framework/movements/ground/ground_movement_roll_on_land.hpp"
#include "framework/movements/ground/ground_movement_stairs.hpp"
#include "framework/movements/ground/ground_movement_rovant_animation_driven.hpp"
#include "framework/persistence/persistable.hpp"
#include "framework/persistence/persistable_object.hpp"
#include "framework/persistence/persistable_object_manager.hpp"
#include "framework/platforms/door.hpp"
#include "framework/platforms/platform.hpp"
#include "framework/movements/special/special_movement_rail.hpp"
#include "framework/world/damage_after_time_platform.hpp"
#include "framework/world/head_contact_platforms.hpp"
#include "framework/world/rail_platform.hpp"
#include "framework/world/springboard_platform.hpp"
#include "framework/world/stairs.hpp"
#include "framework/world/trigger_platform.hpp"
#include "framework/world/tween/color_tweener.hpp"
#include "framework/world/tween/imob_position_tweener.hpp"
#include "framework/world/tween/position_tweener.hpp"
#include "framework/world/tween/rotation_by_speed_tweener.hpp"
#include "framework/world/flippable_gravity.hpp"
#include "framework/world/force_applier.hpp"
#include "framework/world/hazard.hpp"
#include "framework/world/parent_on_stand_platform.hpp"
#include "framework/world/platform_kinds.hpp"
#include "framework/world/rotating_platform.hpp"
#include "framework/world/shuttle_platforms.hpp"
#include "framework/world/trigger.hpp"
#include "framework/world/waypoint_mover_platform.hpp"
#include "framework/world/wind_affector.hpp"
#include "host/core/registry.hpp"
#include "host/register_classes.hpp"

// clang-format off
#define KINETRA_CLASSES_GLOBAL(X) \
    /* framework/movements/air/ */ \
    X(AirMovement_DigitalInFacingDirection) \
    /* framework/movements/ground/ */ \
    X(GroundMovement_DigitalInFacingDirection)
// clang-format on

// clang-format off
#define KINETRA_CLASSES(X) \
    /* framework/animation/ */ \
    X(AnimationMapping) \
    X(AnimationBridge_2DCharacterSystem) \
    X(AnimationBridge_DebugLog) \
    X(AnimationPauser) \
    X(DontRotateSprite) \
    X(EngraSpriteDepthHandler) \
    X(EngraSpriteDirectionFacer) \
    X(EngraSpriteAimDirectionFacer) \
    X(LeftRightAnimatorOverrideDirectionFacer) \
    X(LegacyAnimation) \
    X(LegacyAnimationBridge) \
    X(ModelRotationDirectionFacer) \
    X(AnimatorControllerMapping) \
    X(RovantAnimationBridge_2D) \
    X(AnimationTransitionMapping) \
    X(RovantAnimationBridge_2DWithTransitions) \
    X(RovantAnimationBridge_2DWithModifiers) \
    X(RovantAnimationBridge_3D) \
    X(RovantAnimationBridge_3DExtraParams) \
    X(RovantRootAnimationMatcher) \
    /* framework/combat/ */ \
    X(BasicAttackData) \
    X(BasicAttacks) \
    X(ComboAttackData) \
    X(ComboAttacks) \
    X(MultiProjectileData) \
    X(MultiProjectileAttackData) \
    X(MultiProjectileAttacks) \
    X(BasicAttacksWithAutoFire) \
    X(DashAttack) \
    X(PowerBombAttack) \
    X(DamageImmunity) \
    X(DeathAction) \
    X(CharacterHealth) \
    X(CharacterHitBox) \
    X(CharacterHitBoxWithMultiHit) \
    X(CharacterHurtBox) \
    X(Enemy) \
    X(Projectile) \
    X(GrenadeProjectile) \
    X(ProjectileHitBox) \
    X(GrapplingHookProjectile) \
    X(ProjectileAimer) \
    X(AlternateAxisAimer) \
    X(AutoAimProjectileAimer) \
    X(GrappleAimer) \
    X(SpecialMovement_GrapplingHook) \
    /* framework/enemies/ */ \
    X(EnemyAI) \
    X(EnemyAI_PatrolToAttack) \
    X(EnemyAI_PatrolToChargeToAttack) \
    X(EnemyAI_SeeAndCharge) \
    X(EnemyAI_SeeAndShoot) \
    X(EnemyAI_SeeAndShootWithHide) \
    X(EnemyAI_SenseAndShoot) \
    X(EnemyAI_HideOnDamage) \
    X(EnemyHurtBox) \
    X(EnemyMovement) \
    X(EnemyDeathMovement) \
    X(EnemyStateToMovement) \
    X(EnemyMovement_Distributor) \
    X(EnemyMovement_Patrol) \
    X(EnemyMovement_FlyUpAndDown) \
    X(EnemyStateToAnimation) \
    X(EnemyMovement_PlayAnimationOnly) \
    /* framework/core/ */ \
    X(BaseCollisions) \
    X(BasicRaycast) \
    X(Character) \
    X(CharacterLoader) \
    X(IdToCharacter) \
    X(MultiCharacterLoader) \
    X(CharacterReference) \
    X(CharacterPhysicsCollider) \
    X(Gravity) \
    X(MovementVariable) \
    X(GroundMovement) \
    X(AirMovement) \
    X(ClimbMovement) \
    X(WallMovement) \
    X(SpecialMovement) \
    X(DamageMovement) \
    X(DeathMovement) \
    X(TimeManager) \
    /* framework/input/ */ \
    X(BasicTouchInput) \
    X(BufferedInput) \
    X(DisabledInput) \
    X(EngraInput) \
    X(Input) \
    X(MultiInput) \
    X(MultiPlatformEnablerCondition) \
    X(MultiPlatformEnabler) \
    X(MultiPlatformScaler) \
    X(StandardInput) \
    X(TouchButton) \
    X(TouchButtonExit) \
    X(TriggerAsButtonInput) \
    X(TwoButtonTouchAxis) \
    X(UIInputOverlay) \
    X(UIShowButton) \
    /* framework/items/ */ \
    X(Item) \
    X(StackableItem) \
    X(ItemHealth) \
    X(TimeBoost) \
    X(StackableItemData) \
    X(ItemManager) \
    X(ItemsToLives) \
    X(RandomItemSpawner) \
    /* framework/level/ */ \
    X(LevelManager) \
    X(RespawnPoint) \
    X(TimeManagerWithTimer) \
    /* framework/movements/air/ */ \
    X(AirMovement_Digital) \
    X(AirMovement_Variable) \
    /* framework/movements/damage/ */ \
    X(DamageMovement_AnimationOnly) \
    X(DamageTypeToDamageAnimation) \
    X(DamageMovement_AnimationPerDamageType) \
    X(DamageMovement_AnimationWithBobble) \
    X(DamageMovement_ExplosiveForce) \
    X(DamageMovement_RandomAnimation) \
    /* framework/movements/ground/ */ \
    X(GroundMovement_BalanceOnEdge) \
    X(GroundMovement_CurveDriven) \
    X(GroundMovement_Digital) \
    X(GroundMovement_DigitalDoubleTapRun) \
    X(GroundMovement_DigitalStopOnUpDown) \
    X(GroundMovement_DigitalWithRun) \
    X(GroundMovement_DigitalWithSlide) \
    X(GroundMovement_Physics) \
    X(GroundMovement_PhysicsWithLoop) \
    X(GroundMovement_PhysicsWithRun) \
    X(GroundMovement_Pull) \
    X(GroundMovement_RollOnLand) \
    X(GroundMovement_RovantAnimationDriven) \
    X(GroundMovement_Stairs) \
    /* framework/movements/special/ */ \
    X(SpecialMovement_Rail) \
    /* framework/persistence/ */ \
    X(Persistable) \
    X(PersistableObject) \
    X(PersistableObjectManager) \
    /* framework/platforms/ */ \
    X(Door) \
    X(Platform) \
    /* framework/world/ */ \
    X(ConveyerPlatform) \
    X(DamageAfterTimePlatform) \
    X(DepthPlatform) \
    X(DepthSwitchPlatform) \
    X(DestroyOnHeadbutt) \
    X(DestructiblePlatform) \
    X(FallingPlatform) \
    X(FlippableGravity) \
    X(ForceApplier) \
    X(Hazard) \
    X(HorizontalSpringboardPlatform) \
    X(IgnoreColliderPlatform) \
    X(LoopPlatform) \
    X(ParentOnStandPlatform) \
    X(PlatformLogger) \
    X(RailPlatform) \
    X(RotatingPlatform) \
    X(SpawnOnHeadbutt) \
    X(SpecialMovementPlatform) \
    X(SpringboardPlatform) \
    X(Stairs) \
    X(StompOnHead) \
    X(TrapdoorPlatform) \
    X(Trigger) \
    X(TriggerPlatform) \
    X(TriggerPlatformTrigger) \
    X(UpAndDownPlatform) \
    X(BackAndForthPlatform) \
    X(WaypointMoverPlatform) \
    X(WindAffector)
// clang-format on

// clang-format off
#define KINETRA_CLASSES_KINETRA_CHARACTERSYSTEM2D(X) \
    /* framework/animation/ */ \
    X(SimpleCharacter)
// clang-format on

// clang-format off
#define KINETRA_CLASSES_KINETRA_TWEEN(X) \
    /* framework/world/tween/ */ \
    X(ColorTweener) \
    X(IMobPositionTweener) \
    X(PositionTweener) \
    X(RotationBySpeedTweener)
// clang-format on

KINETRA_CLASSES_GLOBAL(HOST_DECLARE_REGISTRATION)
namespace Kinetra {
KINETRA_CLASSES(HOST_DECLARE_REGISTRATION)
} // namespace Kinetra
namespace Kinetra::CharacterSystem2D {
// SimpleCharacter has a list of its own because it lives in this nested namespace; an entry in the
// main list would be looked up as Kinetra::SimpleCharacter.
KINETRA_CLASSES_KINETRA_CHARACTERSYSTEM2D(HOST_DECLARE_REGISTRATION)
} // namespace Kinetra::CharacterSystem2D
namespace Kinetra::Tween {
// The tweeners are declared in their own namespace for the same reason, so a new class of
// Kinetra::Tween belongs in this list and not in the main one.
KINETRA_CLASSES_KINETRA_TWEEN(HOST_DECLARE_REGISTRATION)
} // namespace Kinetra::Tween

// A list passes only the bare class name, so the namespace has to come from the macro applied to
// it; hence one RUN macro for each list. The leading :: on Type matters because the expansion sits
// in a function of Kinetra, where a class of the same name in Kinetra would otherwise be found
// first. Each macro ends in its own semicolon, as the lists put no separator between entries.
#define RUN_GLOBAL(Type) ::Host::Register<::Type>();
// For example, X(Door) becomes ::Host::Register<Kinetra::Door>(); in the body of RegisterClasses.
#define RUN_KINETRA(Type) ::Host::Register<Kinetra::Type>();
// Here X(SimpleCharacter) becomes ::Host::Register<Kinetra::CharacterSystem2D::SimpleCharacter>();
#define RUN_KINETRA_CHARACTERSYSTEM2D(Type) ::Host::Register<Kinetra::CharacterSystem2D::Type>();
// Must name the same namespace as the block that expands KINETRA_CLASSES_KINETRA_TWEEN with the
// declaration macro; if the classes move, both places change together.
#define RUN_KINETRA_TWEEN(Type) ::Host::Register<Kinetra::Tween::Type>();

// Each registration also adds the class's KINETRA_TAG marks to the TaggedProperties table, so this
// has to run before NamedProperties::Build, which can list only marks already declared. Marks that
// are declared again are recognised there and not added twice.
void Kinetra::RegisterClasses() {
    // The Host:: qualifier is essential: inside this function a plain RegisterClasses() would name
    // the function itself and recurse without end. The host layer goes first because classes here
    // build on its types, as Platform does on Host::Component.
    Host::RegisterClasses();
    // The four lists run in this order, and each list from top to bottom, which also fixes the
    // order of the marks in TaggedProperties::All(). A base class doesn't always come before the
    // classes built on it: Door is registered ahead of Platform, so a registration must not count
    // on its base having run already. No semicolons follow these lines because each entry expands
    // to a complete statement. A whole list expands onto one source line, so a compile error in
    // any entry is reported at the line that expands it.
    KINETRA_CLASSES_GLOBAL(RUN_GLOBAL)
    KINETRA_CLASSES(RUN_KINETRA)
    KINETRA_CLASSES_KINETRA_CHARACTERSYSTEM2D(RUN_KINETRA_CHARACTERSYSTEM2D)
    KINETRA_CLASSES_KINETRA_TWEEN(RUN_KINETRA_TWEEN)
}

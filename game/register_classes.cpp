// Every class of this layer that data files can name, in one list: the program and the
// tests call RegisterClasses(), which registers the layer below first. A class that is
// missing here cannot be created by name (the asset-name test finds it).
#include "game/register_classes.hpp"

#include "framework/register_classes.hpp"
#include "game/play/audio/sound_manager.hpp"
#include "game/play/audio/sound_setting_scene.hpp"
#include "game/play/camera/camera_controller.hpp"
#include "game/play/camera/camera_enemy_and_boulder_action.hpp"
#include "game/play/camera/camera_fruit_action.hpp"
#include "game/play/camera/camera_script.hpp"
#include "game/play/camera/editor_setup.hpp"
#include "game/play/camera/player_movement.hpp"
#include "game/play/camera/scene_info.hpp"
#include "game/play/camera/trigger_change_path.hpp"
#include "game/play/enemies/boss.hpp"
#include "game/play/enemies/bullet_enemy_grenade.hpp"
#include "game/play/enemies/enemy_base.hpp"
#include "game/play/enemies/enemy_brogg.hpp"
#include "game/play/enemies/enemy_bullet.hpp"
#include "game/play/enemies/enemy_level_controller.hpp"
#include "game/play/enemies/enemy_movement.hpp"
#include "game/play/enemies/enemy_path.hpp"
#include "game/play/foundation/fps_display.hpp"
#include "game/play/foundation/pelmora_scripts.hpp"
#include "game/play/foundation/resolution_game.hpp"
#include "game/play/foundation/sprite_forwarder.hpp"
#include "game/play/hazards/explosion.hpp"
#include "game/play/hazards/inaminate_boulder.hpp"
#include "game/play/hazards/inaminate_fire.hpp"
#include "game/play/hazards/inaminate_flower.hpp"
#include "game/play/hazards/inaminate_icicle.hpp"
#include "game/play/hazards/inaminate_rock.hpp"
#include "game/play/hero/keyboard_and_touch_input.hpp"
#include "game/play/hero/life_bars.hpp"
#include "game/play/hero/torvik.hpp"
#include "game/play/hero/torvik_bullet.hpp"
#include "game/play/hero/torvik_controller.hpp"
#include "game/play/items/egg_plant.hpp"
#include "game/play/items/flower.hpp"
#include "game/play/items/follow.hpp"
#include "game/play/items/hidden_extra_life_doll.hpp"
#include "game/play/items/hidden_fire_ball.hpp"
#include "game/play/items/hidden_honey_bee.hpp"
#include "game/play/items/hidden_key.hpp"
#include "game/play/items/hidden_milk.hpp"
#include "game/play/items/hidden_ruby_ring.hpp"
#include "game/play/items/item_egg.hpp"
#include "game/play/items/item_fruit.hpp"
#include "game/play/items/item_other.hpp"
#include "game/play/items/lumifae_fairy.hpp"
#include "game/play/items/milk.hpp"
#include "game/play/items/other_bonus_pot.hpp"
#include "game/play/items/other_control_pad.hpp"
#include "game/play/items/skateboard.hpp"
#include "game/play/items/stone_ax.hpp"
#include "game/play/level/area_death.hpp"
#include "game/play/level/check_point.hpp"
#include "game/play/level/finish.hpp"
#include "game/play/level/game_manager.hpp"
#include "game/play/level/level_manager.hpp"
#include "game/play/platforms/goto_sky.hpp"
#include "game/play/platforms/jump_pop.hpp"
#include "game/play/platforms/platform_movement.hpp"
#include "game/play/platforms/rotate.hpp"
#include "game/play/progress/life_and_score.hpp"
#include "game/play/util/download_texture_custom.hpp"
#include "game/shell/admob_manager.hpp"
#include "game/shell/arcus_ads_manager.hpp"
#include "game/shell/dax_ads_manager.hpp"
#include "game/shell/game_popups.hpp"
#include "game/shell/http_client_main.hpp"
#include "game/shell/main_screens.hpp"
#include "game/shell/more_games.hpp"
#include "game/shell/popup_base.hpp"
#include "game/shell/popup_ui.hpp"
#include "game/shell/settings_popups.hpp"
#include "game/shell/shell_play_calls.hpp"
#include "game/shell/velmo_execute.hpp"
#include "game/social/daily_gift.hpp"
#include "game/social/leader_boards.hpp"
#include "game/social/leader_store.hpp"
#include "game/social/map_top_players.hpp"
#include "game/social/social_popups.hpp"
#include "host/core/registry.hpp"

// clang-format off
#define GAME_CLASSES_GLOBAL(X) \
    /* game/play/camera/ */ \
    X(CameraController) \
    /* game/play/enemies/ */ \
    X(Boss) \
    X(BossHurt) \
    X(BulletEnemyGrenade) \
    X(EnemyAnimation) \
    X(EnemyBrogg) \
    X(EnemyBullet) \
    X(EnemyLevelController) \
    X(EnemyMovement) \
    X(EnemyPath) \
    /* game/play/foundation/ */ \
    X(FPSDisplay) \
    X(ResolutionGame) \
    X(SpriteForwarder) \
    /* game/play/hazards/ */ \
    X(Explosion) \
    X(InaminateFlower) \
    X(InaminateRock) \
    X(InaminateFire) \
    X(InaminateBoulder) \
    X(InaminateIcicle) \
    /* game/play/hero/ */ \
    X(KeyboardAndTouchInput) \
    X(LifeBars) \
    X(Torvik) \
    X(TorvikBulletStone) \
    X(TorvikBulletFireBall) \
    X(TorvikController) \
    /* game/play/items/ */ \
    X(Follow) \
    X(ItemEgg) \
    X(ItemHiddenEgg) \
    X(ItemFruit) \
    X(OtherBonusPot) \
    X(OtherControlPad) \
    X(HiddenRubyRing) \
    X(HiddenFireBall) \
    X(HiddenMilk) \
    X(HiddenKey) \
    X(HiddenHoneyBee) \
    X(HiddenExtraLifeDoll) \
    X(ItemOther) \
    X(StoneAx) \
    X(Skateboard) \
    X(Milk) \
    X(Flower) \
    X(EggPlant) \
    X(LumifaeFairy) \
    /* game/play/level/ */ \
    X(Finish) \
    X(AreaDeath) \
    X(CheckPoint) \
    X(GameManager) \
    X(LevelManager) \
    /* game/play/platforms/ */ \
    X(GotoSky) \
    X(JumpPop) \
    X(PlatformMovement) \
    X(Rotate) \
    /* game/play/progress/ */ \
    X(LifeAndScore) \
    /* game/play/util/ */ \
    X(DownloadTextureCustom) \
    /* game/shell/ */ \
    X(PopupBase) \
    X(PopupUI) \
    X(V_MenuManager) \
    X(V_MapManager) \
    X(B_PanelInfo) \
    X(V_EndGameManager) \
    X(V_IPadResolution) \
    X(HudManager) \
    X(V_PopupPause) \
    X(PopupSaveLife) \
    X(V_PopupWin) \
    X(V_PopupLose) \
    X(V_PopupGameOver) \
    X(V_PopupSetting) \
    X(B_PopupSettings) \
    X(PopupRate) \
    X(RatePanelUI) \
    X(ShellPlayCalls) \
    X(MoreGameItem) \
    X(B_MoreGameItem) \
    X(VelmoMoreGame) \
    X(B_MoreGames) \
    X(V_PopupMoreGame) \
    /* game/social/ */ \
    X(FirebaseManager) \
    X(GameFirebaseConfig) \
    X(B_RankItem) \
    X(V_LeaderItemTime) \
    X(V_LeaderItemScore) \
    X(V_LeaderItemStage) \
    X(V_LeaderSelfItem) \
    X(V_LeaderStageManager) \
    X(V_LeaderTimeManager) \
    X(V_LeaderScoreManager) \
    X(V_LeaderSelfManager) \
    X(V_PopupRank) \
    X(LeaderTabs) \
    X(V_MapTopPlayer) \
    X(V_MapTopBestScore) \
    X(V_MapTopBestTime) \
    X(V_MapTopCountry) \
    X(V_MapTopPlayerManager) \
    X(PopupFacebook) \
    X(V_DailyItem) \
    X(V_PopupDailyGift) \
    X(V_FreeItemHour) \
    X(V_FreeTopPlayer) \
    X(V_FreeTopCountry) \
    X(V_PopupFree)
// clang-format on

// clang-format off
#define GAME_CLASSES_CAMERAPATH(X) \
    /* game/play/camera/ */ \
    X(MovementSetup) \
    X(OrthographicOptions) \
    X(DebugRaycast) \
    X(PathOption) \
    X(CameraScript) \
    X(EditorSetup) \
    X(TriggerChangePath) \
    X(CameraEnemyAndBoulderAction) \
    X(CameraFruitAction) \
    X(PlayerMovement) \
    X(SceneInfo)
// clang-format on

// clang-format off
#define GAME_CLASSES_PELMORA(X) \
    /* game/play/audio/ */ \
    X(SoundManager) \
    X(SoundSettingScene) \
    /* game/play/foundation/ */ \
    X(PelmoraScripts) \
    /* game/shell/ */ \
    X(MoreGameItem) \
    /* game/social/ */ \
    X(PelmoraFacebookManager) \
    X(GPSManager)
// clang-format on

// clang-format off
#define GAME_CLASSES_VELMOGAME(X) \
    /* game/shell/ */ \
    X(VelmoExecute) \
    X(HTTPClientMain) \
    X(DaxAdsManager) \
    X(AdmobManager) \
    X(ArcusAdsManager)
// clang-format on

GAME_CLASSES_GLOBAL(HOST_DECLARE_REGISTRATION)
namespace CameraPath {
// The entries of this list are bare names, so it is expanded inside CameraPath, where
// MovementSetup means CameraPath::MovementSetup. A class from another namespace put in this list
// would be looked up in the wrong place, so an entry belongs in the list of the namespace that
// holds its class.
GAME_CLASSES_CAMERAPATH(HOST_DECLARE_REGISTRATION)
} // namespace CameraPath
namespace Pelmora {
// MoreGameItem stands in this list and in the global one. They are two separate types, and the
// namespace around this expansion keeps their declarations apart; merging the lists or moving this
// line out of the namespace would make both entries mean the global class.
GAME_CLASSES_PELMORA(HOST_DECLARE_REGISTRATION)
} // namespace Pelmora
namespace VelmoGame {
// These declarations sit in the same namespace as the HOST_REGISTER lines of the classes:
// AdmobManager, for one, is registered inside VelmoGame in its own source file, under the name
// "VelmoGame::AdmobManager".
GAME_CLASSES_VELMOGAME(HOST_DECLARE_REGISTRATION)
} // namespace VelmoGame

// Turns one list entry into one registration call: X(Boss) becomes ::Host::Register<::Boss>(). The
// leading :: on the type matters because the call is expanded inside a function of Game, where a
// bare name would be looked up in Game first and could find another class. The semicolon is part
// of the macro, since the entries of a list follow each other with nothing between them.
#define RUN_GLOBAL(Type) ::Host::Register<::Type>();
// The list gives only the bare name, so the namespace is added here: SceneInfo becomes
// CameraPath::SceneInfo. The declaration step needs no such prefix because it is expanded within
// the namespace itself, while these calls are all made from one function outside it.
#define RUN_CAMERAPATH(Type) ::Host::Register<CameraPath::Type>();
// With this prefix MoreGameItem registers as Pelmora::MoreGameItem, while RUN_GLOBAL registers
// ::MoreGameItem, so both types of that name get their own call.
#define RUN_PELMORA(Type) ::Host::Register<Pelmora::Type>();
// A further namespace would need four parts that match: a list, a declaration block inside the
// namespace, a RUN macro with its prefix, and a line in RegisterClasses. Without the last one the
// classes would compile but would not be registered here.
#define RUN_VELMOGAME(Type) ::Host::Register<VelmoGame::Type>();

// Each list is expanded twice, once for the declarations above and once for the calls here, so a
// class added to a list gets both and the two cannot drift apart. An entry also needs the header
// of its class among the includes, or the type is unknown. Inside a list a note must be a block
// comment: the backslash joins the lines before comments are removed, so a // would swallow every
// entry after it.
void Game::RegisterClasses() {
    // This call stays ahead of the game's lists so that the classes of the layer below are already
    // registered when the game's own follow.
    Kinetra::RegisterClasses();
    // No semicolon follows these four lines because each expansion already ends with one. The
    // Pelmora line, for example, becomes six calls in a row, from SoundManager to GPSManager, in
    // the order of the list.
    GAME_CLASSES_GLOBAL(RUN_GLOBAL)
    GAME_CLASSES_CAMERAPATH(RUN_CAMERAPATH)
    GAME_CLASSES_PELMORA(RUN_PELMORA)
    GAME_CLASSES_VELMOGAME(RUN_VELMOGAME)
}

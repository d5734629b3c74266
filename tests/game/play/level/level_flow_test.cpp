// The level flow: which template a stored level plays, its background and fade, and the finish.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "game/game.hpp"
#include "game/play/audio/sound_manager.hpp"
#include "game/play/foundation/tags.hpp"
#include "game/play/level/level_manager.hpp"
#include "game/play/level/finish.hpp"
#include "game/play/level/game_manager.hpp"
#include "game/play/progress/game_shared_pref.hpp"
#include "game/play/hero/life_bars.hpp"
#include "game/play/hero/torvik.hpp"
#include "game/play/hero/torvik_bullet.hpp"
#include "host/audio/audio.hpp"
#include "host/core/log.hpp"
#include "host/core/ref.hpp"
#include "host/input/input.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/ui/ui_rect.hpp"
#include "host/ui/ui_sprite.hpp"
#include "host/ui/ui_system.hpp"
#include "host/physics/collider2d.hpp"
#include "host/storage/player_settings.hpp"
#include "host/core/test_scene.hpp"

namespace {

// Levels 1 to 3 have names of their own, and from 4 on the stage number is the level minus 3, so 4
// gives Stage1 and 33 gives Stage30. A stored 0 or -7 falls back to the first level, while 34 and
// above give an empty name, which the play scene test below meets as the way to the end scene.
TEST(LevelTemplates, StoredLevelPicksTheTemplateWithinBounds) {
    GameManager names; // the names are set at construction
    struct Case { int maxLevel; const char* name; };
    // The first element spells out Case because a braced list cannot deduce its element type from
    // bare braces; the later entries then convert to it.
    for (Case c : {Case{1, "Stage1_1"}, {2, "Stage1_2"}, {3, "Stage1_3"}, {4, "Stage1"}, {5, "Stage2"},
                   {33, "Stage30"}, {0, "Stage1_1"}, {-7, "Stage1_1"}, {34, ""}, {1000, ""}})
        EXPECT_EQ(names.TemplateFor(c.maxLevel), c.name) << c.maxLevel;
}

// Storage stays in memory, while templates and art come from the real assets folder, which loading
// the play scene needs. Tests that build their own objects use a plain TestScene instead.
Host::EngineConfig WithAssets() {
    Host::EngineConfig c = Host::TestScene::InMemory();
    c.assetRoot = TORVIK_ASSETS_DIR;
    return c;
}

// The play scene started with `maxLevel` stored as the highest level, music and sound on.
class PlayScene {
public:
    // The order matters: Setup runs first, then the settings are stored, then the scene loads,
    // because the level is picked from the stored value as the scene starts. The two steps let the
    // scene run before a test looks at it.
    explicit PlayScene(int maxLevel) : scene(WithAssets()), engine(scene.GetEngine()) {
        Game::Setup(engine, Host::AppOptions{});
        auto& store = engine.Service<Host::PlayerSettings>();
        store.SetInt(GameSharedPref::kMaxLevel, maxLevel);
        store.SetInt(Pelmora::SoundManager::kMusicKey, 1);
        store.SetInt(Pelmora::SoundManager::kSoundKey, 1);
        loaded = engine.LoadSceneNow("MainGameScene");
        scene.Step(2);
    }
    // Needs a level with a hero: the lookup is dereferenced unchecked, and a level whose template
    // is missing has no object tagged Player.
    Host::Transform& Character() { return engine.FindWithTag(Tags::Player)->Transform(); }
    Host::Transform& Camera() { return engine.FindWithTag("MainCamera")->Transform(); }
    // Presses (and holds) the level's on-screen button named `name` at its centre.
    void Touch(const char* name, bool down) {
        const Host::UIRect* rect = engine.Find(name)->GetComponent<Host::UIRect>();
        const float scale = engine.Service<Host::UISystem>().Scale();
        // The box is in canvas units and the touch in screen units, so the centre is multiplied by
        // the UI scale: a centre at x 100 with scale 1.5 is touched at 150. The event is queued,
        // so the caller must step the scene before it has an effect. Press and release share
        // finger 0 and have to come in pairs.
        const Host::Vector2 at = rect->Box().Center();
        engine.Service<Host::Input>().QueueTouch(0, down ? Host::TouchAction::Down : Host::TouchAction::Up,
                                                 {at.x * scale, at.y * scale});
    }
    // Clip names of the one-shot sounds playing.
    bool Sounding(std::string_view clip) {
        // The clip is tested before its name is read, since a source may have none. The name is
        // matched as a prefix, and a clip that is the current music is left out so that the level
        // track cannot pass for a sound effect.
        for (auto* source : engine.FindObjectsOfType<Host::AudioSource>())
            if (source->clip && source->clip->Name().starts_with(clip) && source->IsPlaying() &&
                !Pelmora::SoundManager::Instance()->IsMusicPlay(source->clip->Name()))
                return true;
        return false;
    }

    // Declared first, so it is capturing before the scene is built and is destroyed after it;
    // messages logged during loading are therefore counted too.
    Host::LogCapture log;
    Host::TestScene scene;
    // Refers into `scene`, so it must stay declared after it: members are initialised in
    // declaration order.
    Host::Engine& engine;
    bool loaded = false;
};

TEST(PlayScene, LoadsTheStoredLevelOrLeavesForTheEndPastTheLast) {
    // Loading succeeds in both cases, because MainGameScene itself loads even for level 34; within
    // the constructor's two steps that scene has then handed over to EndGameScene.
    for (int maxLevel : {1, 34}) {
        PlayScene play(maxLevel);
        ASSERT_TRUE(play.loaded);
        if (maxLevel == 1) {
            EXPECT_NE(play.engine.Find("Stage1_1"), nullptr);
            EXPECT_EQ(LifeBars::Instance()->bars, 10);
        } else {
            EXPECT_EQ(play.engine.ActiveSceneName(), "EndGameScene");
        }
    }
}

// Every level the flow names is played from its template when the template exists: the level,
// its hero and its settings are there. A level whose template is missing says so and plays
// nothing.
TEST(PlayScene, EachNamedLevelLoadsItsTemplateAndAMissingOneIsReported) {
    GameManager names;
    int found = 0;
    for (int level = 1; level <= GameManager::kLevelCount; ++level) {
        // Levels count from 1 and the array from 0, so level 1 reads entry 0.
        const std::string name = names.levels[static_cast<size_t>(level - 1)];
        SCOPED_TRACE(name);
        // The file on disk decides which branch is expected, so the test holds for a partial set
        // of templates. The minimum checked after the loop keeps it from passing when none are
        // found.
        const bool exists = std::filesystem::is_regular_file(std::filesystem::path(TORVIK_ASSETS_DIR) / "resources" /
                                                             (name + ".template.json"));
        PlayScene play(level);
        ASSERT_TRUE(play.loaded);
        Host::GameObject* root = play.engine.Find(name);
        if (exists) {
            ++found;
            ASSERT_NE(root, nullptr);
            EXPECT_NE(root->GetComponent<LevelManager>(), nullptr);
            EXPECT_NE(play.engine.FindWithTag(Tags::Player), nullptr) << "the hero";
            EXPECT_NE(play.engine.FindObjectOfType<Finish>(), nullptr) << "the flag";
            EXPECT_EQ(play.log.Count("no level template"), 0);
        } else {
            EXPECT_EQ(root, nullptr);
            EXPECT_EQ(play.log.Count("GameManager: no level template '" + name + "'"), 1);
            EXPECT_EQ(play.engine.FindWithTag(Tags::Player), nullptr);
        }
    }
    EXPECT_GE(found, 4) << "world 1 is there";
}

// The level's settings name its background, which the play scene shows behind the level.
TEST(PlayScene, EachWorldOneLevelShowsItsBackground) {
    struct Case {
        int level;
        const char* bg;
        MusicType music;
    };
    // Background and music are separate settings: level 17 shows the Volcano but has the Cave
    // music type.
    for (Case c : {Case{1, "Jungle", MusicType::Jungle}, Case{2, "Sea", MusicType::Sea},
                   Case{3, "NightJungle", MusicType::NightJungle}, Case{4, "Cave", MusicType::Cave},
                   Case{17, "Volcano", MusicType::Cave}}) {
        PlayScene play(c.level);
        SCOPED_TRACE(c.bg);
        LevelManager* settings = play.engine.FindObjectOfType<LevelManager>();
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->Bg, c.bg);
        EXPECT_EQ(settings->MusicType, c.music);
        GameManager* manager = GameManager::Instance();
        ASSERT_EQ(manager->BgList.size(), 5u);
        for (const auto& bg : manager->BgList) {
            ASSERT_TRUE(bg);
            // Compares both ways, so the matching background must be active and each of the other
            // four inactive.
            EXPECT_EQ(bg->ActiveInHierarchy(), bg->Name() == c.bg) << bg->Name();
            const Host::SpriteRenderer* art = bg->GetComponent<Host::SpriteRenderer>();
            ASSERT_NE(art, nullptr) << bg->Name();
            EXPECT_TRUE(static_cast<bool>(art->sprite)) << "drawn: " << bg->Name();
        }
        // The same track is expected for all five levels, whatever their music type says.
        EXPECT_TRUE(Pelmora::SoundManager::Instance()->IsMusicPlay("music_all")) << "the level music";
    }
}

TEST(Backgrounds, ShowBgShowsEveryObjectOfThatNameAndLeavesTheOthers) {
    Host::TestScene scene;
    GameManager manager;
    for (const char* name : {"Sea", "Cave", "Sea"}) {
        Host::GameObject& bg = scene.Create(name);
        // Hidden first, so a 1 in the string below can come only from ShowBg.
        bg.SetActive(false);
        manager.BgList.emplace_back(&bg);
    }
    // One digit per list entry in list order, here Sea, Cave, Sea; showing Sea therefore reads
    // 101.
    auto shown = [&] {
        std::string out;
        for (const auto& bg : manager.BgList) out += bg->ActiveSelf() ? "1" : "0";
        return out;
    };
    manager.ShowBg("Jungle");
    EXPECT_EQ(shown(), "000") << "no such background: none shows";
    manager.ShowBg("Sea");
    EXPECT_EQ(shown(), "101");
    // ShowBg turns objects on and never turns the others off, so Cave joins the two Seas. A scene
    // that wants a single background must have the rest inactive beforehand.
    manager.ShowBg("Cave");
    EXPECT_EQ(shown(), "111") << "the others are left as they are";
}

// The sky passage's flash: the full-screen fade comes up and goes 0.3 s later.
TEST(PlayScene, TheFadeCoversTheScreenForThreeTenthsOfASecond) {
    PlayScene play(2);
    GameManager* manager = GameManager::Instance();
    ASSERT_TRUE(manager->fade);
    Host::GameObject& fade = *manager->fade;
    EXPECT_FALSE(fade.ActiveInHierarchy());
    const Host::UIRect* rect = fade.GetComponent<Host::UIRect>();
    ASSERT_NE(rect, nullptr);
    ASSERT_NE(fade.GetComponent<Host::UISprite>(), nullptr);
    manager->ShowFadeCaamera();
    play.scene.Step();
    EXPECT_TRUE(fade.ActiveInHierarchy());
    const Host::UIBox screen = rect->Box();
    const float canvasW = play.engine.Service<Host::UISystem>().CanvasSize().x;
    // The edges may overshoot the canvas but not fall short of it, so a fade larger than the
    // screen passes.
    EXPECT_LE(screen.x, 0);
    EXPECT_LE(screen.y, 0);
    EXPECT_GE(screen.x + screen.w, canvasW) << "the whole width";
    EXPECT_GE(screen.y + screen.h, 720) << "the whole height";
    // With the single step above this is just over 0.25 s, still inside the 0.3 s; the next 0.1 s
    // brings it to about 0.35 s, past the end.
    play.scene.RunFor(0.25f);
    EXPECT_TRUE(fade.ActiveInHierarchy());
    play.scene.RunFor(0.1f);
    EXPECT_FALSE(fade.ActiveInHierarchy());
}

// At the flag: the level music stops and the finish sound plays, the on-screen controls go dead,
// the camera stops where it is while the hero walks on past the flag, and the hero rides as on
// the skateboard: an enemy met after the flag costs no life.
TEST(PlayScene, AtTheFlagTheMusicControlsAndCameraStopAndAnEnemyCostsNoLife) {
    PlayScene play(1);
    Host::Engine& engine = play.engine;
    Finish* finish = engine.FindObjectOfType<Finish>();
    ASSERT_NE(finish, nullptr);
    Torvik* hero = Torvik::Instance();
    const float ground = play.Character().Position().y;

    play.Touch("TouchJump", true); // the controls are live before the flag
    play.scene.Step(10);
    EXPECT_GT(play.Character().Position().y, ground + 0.5f) << "the on-screen jump jumps";
    play.Touch("TouchJump", false);
    // Time to land again: the ground height is used below to place the hero, so he has to be back
    // on it.
    play.scene.RunFor(1.5f);
    ASSERT_NEAR(play.Character().Position().y, ground, 0.05f);

    const float flagX = finish->Transform().Position().x;
    // Puts the hero two units before the flag, so the test need not play the level, yet he still
    // walks into the flag's trigger by himself.
    play.Character().Position({flagX - 2, ground, 0});
    play.scene.RunFor(2); // the camera catches up
    EXPECT_TRUE(Pelmora::SoundManager::Instance()->IsMusicPlay("music_all"));
    engine.Service<Host::Input>().QueueKey(Host::KeyCode::RightArrow, true);
    // Stops on the first frame the finish has run, so the sound and the camera are looked at right
    // there; 120 frames without a finish fail the assertion below.
    for (int i = 0; i < 120 && !finish->Finished(); ++i) play.scene.Step();
    ASSERT_TRUE(finish->Finished());

    EXPECT_FALSE(Pelmora::SoundManager::Instance()->IsMusicPlay("music_all")) << "the music stops";
    EXPECT_TRUE(play.Sounding("torvik_finish")) << "the finish sound plays";
    // A copy, not a reference, so the exact comparisons after 1.5 s would show even a tiny camera
    // move. The right arrow is still held during that time.
    const Host::Vector3 camera = play.Camera().Position();
    const float heroAtFlag = play.Character().Position().x;
    play.scene.RunFor(1.5f);
    EXPECT_GT(play.Character().Position().x, heroAtFlag + 3) << "the hero walks on";
    EXPECT_EQ(play.Camera().Position().x, camera.x) << "the camera holds";
    EXPECT_EQ(play.Camera().Position().y, camera.y);
    EXPECT_EQ(play.Camera().Position().z, camera.z);

    engine.Service<Host::Input>().QueueKey(Host::KeyCode::RightArrow, false);
    play.scene.RunFor(0.5f);
    // A fresh height taken once the key is released. The same ten-frame press that lifted the hero
    // over 0.5 before the flag must now leave him within 0.05 of it.
    const float standing = play.Character().Position().y;
    play.Touch("TouchJump", true);
    play.scene.Step(10);
    EXPECT_NEAR(play.Character().Position().y, standing, 0.05f) << "the on-screen jump is dead";
    play.Touch("TouchJump", false);

    EXPECT_TRUE(hero->IsSkateBoard());
    Host::GameObject& enemy = play.scene.Create("Enemy");
    enemy.Tag(Tags::Enemy);
    // Placed right on the hero so that the triggers overlap at once.
    enemy.Transform().Position(hero->Transform().Position());
    enemy.AddComponent<Host::BoxCollider2D>().IsTrigger(true);
    // The Ref turns false when the object is destroyed, which the plain reference cannot show;
    // `enemy` must not be used after the steps.
    const Host::Ref<Host::GameObject> met = &enemy;
    play.scene.Step(3);
    EXPECT_FALSE(hero->IsDeath());
    EXPECT_FALSE(met) << "the enemy is knocked out";
    EXPECT_EQ(play.log.Count("ShowSaveLifePopup"), 0);
}

// The camera carries trigger areas over the whole view; a thrown axe stops at untagged
// colliders, so it must not take those areas for level geometry.
TEST(PlayScene, TheHerosAxeFliesOnThroughTheCamerasAreas) {
    PlayScene play(1);
    Host::TestScene& scene = play.scene;
    Host::Engine& engine = play.engine;
    Torvik* hero = Torvik::Instance();
    ASSERT_NE(hero, nullptr);
    hero->StoneAx();
    hero->IsFire(true);
    // Taken before the throw. An axe stopped by an area around the hero would be gone or would not
    // have covered 1.5 units after ten frames.
    const float from = hero->Transform().Position().x;
    scene.Step(10);
    const TorvikBulletStone* axe = engine.FindObjectOfType<TorvikBulletStone>();
    ASSERT_NE(axe, nullptr);
    EXPECT_GT(axe->Transform().Position().x, from + 1.5f);
}

class FinishLine : public ::testing::Test {
protected:
    Host::GameObject& Box(const char* name, const char* tag, bool trigger) {
        Host::GameObject& obj = scene.Create(name);
        obj.Tag(tag);
        obj.AddComponent<Host::BoxCollider2D>().IsTrigger(trigger);
        return obj;
    }
    // Builds a finish from bare objects, all left at the same default position, so the flag's
    // trigger is touched as soon as the scene steps. Two objects carry the Player tag, which gives
    // the finish two contacts to react to. The level is stored and the drain is running before the
    // finish exists.
    void Reach(int storedLevel) {
        scene.GetEngine().Service<Host::PlayerSettings>().SetInt(GameSharedPref::kMaxLevel, storedLevel);
        bar = &scene.Create("LifeBars").AddComponent<LifeBars>();
        bar->barList.emplace_back(&scene.Create("Bar"));
        // One segment is the shortest bar, so a drain that went on would empty it within the time
        // the tests run.
        bar->SetBars(1);
        bar->RunBarsTimer();
        finish = &Box("Finish", "Untagged", true).AddComponent<Finish>();
        Box("Character", "Player", true);
        Box("Second player", "Player", true);
        scene.Step(2);
    }
    Host::LogCapture log;
    Host::TestScene scene;
    LifeBars* bar = nullptr;
    Finish* finish = nullptr;
};

TEST_F(FinishLine, RunsOnceStopsTheDrainAndOpensTheWinPopupAfterThreeSeconds) {
    Reach(1);
    EXPECT_TRUE(finish->Finished());
    // Two contacts but one step up, from 1 to 2; a finish that ran per contact would store 3.
    EXPECT_EQ(GameSharedPref::GetMaxLevel(), 2);
    EXPECT_EQ(log.Count("ShellCalls: ShowInter 'win'"), 1);
    scene.RunFor(2.8f);
    EXPECT_EQ(log.Count("ShellCalls: ShowWinPopup"), 0);
    scene.RunFor(0.3f);
    EXPECT_EQ(log.Count("ShellCalls: ShowWinPopup"), 1);
    scene.RunFor(10); // the one-segment bar would have emptied by now
    EXPECT_EQ(bar->bars, 1);
    EXPECT_EQ(log.Count("ShowSaveLifePopup"), 0);
    EXPECT_EQ(GameSharedPref::GetMaxLevel(), 2);
}

// Level 4 is the last of the first world, so its popup waits 7 s: none after 6.9 s, which also
// rules out the usual one at 3 s, and one after 7.1 s.
TEST_F(FinishLine, CompletingAWorldWaitsSevenSeconds) {
    Reach(4);
    EXPECT_EQ(GameSharedPref::GetMaxLevel(), 5);
    scene.RunFor(6.9f);
    EXPECT_EQ(log.Count("ShellCalls: ShowWinPopup"), 0);
    scene.RunFor(0.2f);
    EXPECT_EQ(log.Count("ShellCalls: ShowWinPopup"), 1);
}

TEST_F(FinishLine, TheWinPopupDoesNotReachTheNextScene) {
    Reach(1);
    // The next scene builds nothing, so a popup logged after the load could come only from the
    // finish left behind. Four seconds is past the 3 s delay of level 1, so a wait that outlived
    // its scene would show.
    scene.GetEngine().RegisterScene("Next", [](Host::Engine&) {});
    scene.GetEngine().LoadSceneNow("Next");
    scene.RunFor(4);
    EXPECT_EQ(log.Count("ShellCalls: ShowWinPopup"), 0);
}

} // namespace

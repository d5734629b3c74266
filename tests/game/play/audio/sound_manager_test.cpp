// Music and one-shot sounds by name under the stored switches.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/play/audio/sound_manager.hpp"
#include "game/play/audio/sound_utils.hpp"
#include "host/core/log.hpp"
#include "host/pools/pools.hpp"
#include "host/storage/player_settings.hpp"
#include "host/core/test_scene.hpp"

namespace {

// Plays music and one-shot sounds through a SoundManager instantiated by name in an in-memory
// scene that reads the game's own assets. The fixture turns both stored switches on, and the tests
// then call the manager directly or through the SoundUtils and MusicUtils helpers. Results are
// read back in two ways: music as the sources kept in musicList, one-shots as the active players
// of the pool "Pool_Sound". Time moves when the scene is stepped, so the end of a clip or a
// delayed callback is reached by running an exact number of frames or seconds.
Host::EngineConfig GameAssets() {
    Host::EngineConfig c = Host::TestScene::InMemory();
    c.assetRoot = TORVIK_ASSETS_DIR;
    return c;
}

class SoundTest : public testing::Test {
protected:
    // The manager may come out null here, because gtest's fatal assertions cannot be used in a
    // constructor. SetUp makes that check and ends the test before its body could use the null
    // pointer.
    SoundTest()
        : scene_(GameAssets()), engine_(scene_.GetEngine()), store_(engine_.Service<Host::PlayerSettings>()) {
        Host::GameObject* obj = engine_.Instantiate("SoundManager");
        manager_ = obj ? obj->GetComponent<Pelmora::SoundManager>() : nullptr;
        // A missing switch reads as off, so without these two writes the manager would refuse to
        // play anything.
        store_.SetInt("music", 1);
        store_.SetInt("sound", 1);
    }
    void SetUp() override { ASSERT_NE(manager_, nullptr); }

    // Names of the music sources that play, in the order they were made.
    std::vector<std::string> Playing() const {
        std::vector<std::string> names;
        for (const auto& source : manager_->musicList)
            if (source && source->IsPlaying()) names.push_back(source->GameObject().Name());
        return names;
    }
    // Gives null for a music that has no source yet. The tests dereference the result directly, so
    // they ask for a name after it has been played.
    Host::AudioSource* Music(const std::string& name) const {
        for (const auto& source : manager_->musicList)
            if (source && source->GameObject().Name() == name) return source.Get();
        return nullptr;
    }
    Host::Pool& SoundPool() { return engine_.Service<Host::Pools>().Get("Pool_Sound"); }
    // Clip names of the one-shot players in use.
    std::vector<std::string> OneShots() {
        // Music sources are AudioSources too, so the pool's ownership test is what keeps them out
        // of this list.
        std::vector<std::string> names;
        for (auto* source : engine_.FindObjectsOfType<Host::AudioSource>())
            if (SoundPool().Owns(source->GameObject()) && source->clip) names.push_back(source->clip->Name());
        return names;
    }

    // The engine and store references are taken from the scene, and members are initialised in
    // declaration order, so the scene must stay first.
    Host::TestScene scene_;
    Host::Engine& engine_;
    Host::PlayerSettings& store_;
    Pelmora::SoundManager* manager_ = nullptr;
};

// Once the second scene exists, Instance() no longer finds the fixture's manager, although that
// object is still alive. The helpers must then do nothing rather than create a manager of their
// own.
TEST_F(SoundTest, TheSceneManagerIsFoundAndNeverMade) {
    EXPECT_EQ(Pelmora::SoundManager::Instance(), manager_);
    Host::TestScene bare; // a scene with no sound manager
    EXPECT_EQ(Pelmora::SoundManager::Instance(), nullptr);
    SoundUtils::Click();
    MusicUtils::MusicSea();
    EXPECT_TRUE(bare.GetEngine().FindObjectsOfType<Pelmora::SoundManager>().empty());
}

// The steps run in order on one manager and each starts from what the one before left, so they
// cannot be reordered or run alone. A stopped music keeps its source, which is why the source
// count climbs from 0 to 3 and does not fall, even after everything is stopped.
TEST_F(SoundTest, PlayMusicStates) {
    struct Step {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> playing;
        size_t sources;
    };
    // Filled in by the "already playing" step and compared after the loop.
    float menuTimeBefore = 0, menuTimeAfter = 0;
    const Step steps[] = {
        {"music off: nothing starts",
         [&] {
             store_.SetInt("music", 0);
             manager_->PlayMusic("music_all");
         },
         {},
         0},
        {"music switched on starts nothing", [&] { manager_->MusicOn(); }, {}, 0},
        {"a music starts on a child named after its clip",
         [&] { manager_->PlayMusic("music_all"); },
         {"music_all"},
         1},
        {"an unknown name changes nothing", [&] { manager_->PlayMusic("no_such_music"); }, {"music_all"}, 1},
        {"switching stops the other", [&] { manager_->PlayMusic("music_menu_all"); }, {"music_menu_all"}, 2},
        {"already playing does not restart",
         [&] {
             // Half a second of play comes first so that a restart would show: one frame after a
             // restart the time would be far below the value noted here, instead of above it.
             scene_.RunFor(0.5f);
             menuTimeBefore = Music("music_menu_all")->Time();
             manager_->PlayMusic("music_menu_all");
             scene_.Step();
             menuTimeAfter = Music("music_menu_all")->Time();
         },
         {"music_menu_all"},
         2},
        {"switching back resumes the first from its start on its own source",
         [&] {
             // The old pointer is kept to show that the same source is used again. The time is
             // read before the scene steps, while it is still exactly 0.
             Host::AudioSource* first = Music("music_all");
             manager_->PlayMusic("music_all", 0.4f);
             EXPECT_EQ(Music("music_all"), first);
             EXPECT_EQ(first->Time(), 0);
         },
         {"music_all"},
         2},
        {"a reload keeps the other playing",
         [&] { manager_->PlayMusic("music_title", 0.8f, true); },
         {"music_all", "music_title"},
         3},
        {"music off stops everything", [&] { manager_->MusicOff(); }, {}, 3},
        {"replay with music off starts nothing", [&] { manager_->ReplayMusic("music_all"); }, {}, 3},
        {"replay with music on and sound off restarts a stopped source",
         [&] {
             // Sound is switched off to show that both music calls depend on the music switch
             // alone.
             manager_->MusicOn();
             manager_->SoundOff();
             manager_->ReplayMusic("music_all");
             manager_->PlayContinue("music_title");
         },
         {"music_all", "music_title"},
         3},
        {"stop one", [&] { manager_->StopMusic("music_all"); }, {"music_title"}, 3},
        {"stop all", [&] { manager_->StopAllMusic(); }, {}, 3},
    };
    // The trace names the step in a failure, since the checks below are shared by them all.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(Playing(), step.playing);
        EXPECT_EQ(manager_->musicList.size(), step.sources);
    }
    EXPECT_GT(menuTimeBefore, 0.4f);
    EXPECT_GT(menuTimeAfter, menuTimeBefore); // kept going
    for (const auto& source : manager_->musicList) {
        EXPECT_EQ(source->Transform().Parent(), &manager_->Transform());
        EXPECT_TRUE(source->loop);
    }
    // A new source starts at the manager's music volume; a known one takes the given volume.
    EXPECT_FLOAT_EQ(Music("music_title")->volume, manager_->volumeMusic);
    // The 0.4 was given when the music was switched back; the later replay passed no volume and
    // left it as it was.
    EXPECT_FLOAT_EQ(Music("music_all")->volume, 0.4f);
    // The test wrote 0 to the music switch and never wrote the sound switch in its steps, so these
    // values show that MusicOn and SoundOff store their change.
    EXPECT_EQ(store_.GetInt("music"), 1);
    EXPECT_EQ(store_.GetInt("sound"), 0);
}

// The same two refused calls are made twice, first with the debug level off and then on, so the
// flag is the one thing that can account for the new lines.
TEST_F(SoundTest, ARefusedPlayIsLoggedOnlyWithTheDebugLevel) {
    store_.SetInt("music", 0);
    store_.DeleteKey("sound"); // missing reads as off
    Host::LogCapture log;
    manager_->PlayMusic("music_all");
    manager_->PlaySound("click");
    EXPECT_TRUE(log.Lines().empty());
    manager_->debugLevel = true;
    manager_->PlayMusic("music_all");
    manager_->PlaySound("click");
    EXPECT_TRUE(log.Contains("[SoundManager.class] - Is Music Off : music_all"));
    EXPECT_TRUE(log.Contains("[SoundManager.class] - Is Sound Off : click"));
    EXPECT_TRUE(OneShots().empty());
}

// The frame counts follow from 60 frames a second: 0.5 s is 30 frames, 0.25 s is 15 and 0.1 s is
// 6. A time of zero or less still waits one frame. With the time scale at 0 a wait of 2 s could
// never end, so the callback has to run inside the call.
TEST_F(SoundTest, PlaySoundCallbackCases) {
    struct Case {
        const char* what;
        const char* name;
        bool soundOn;
        float time;
        float timeScale;
        bool atOnce;        // ran inside the call
        int framesTillCall; // else: ran in this many frames
        size_t oneShots;
    } cases[] = {
        {"missing clip: the callback still runs after its time", "no_such_sound", true, 0.5f, 1, false, 30,
         0},
        {"a played sound calls back after its time", "torvik_jump_c", true, 0.25f, 1, false, 15, 1},
        {"time 0: next frame", "click", true, 0, 1, false, 1, 1},
        {"negative time: next frame", "click", true, -1, 1, false, 1, 1},
        {"time scale 0: at once", "click", true, 2, 0, true, 0, 1},
        {"sound off: nothing plays, the callback runs", "click", false, 0.1f, 1, false, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own scene, so the pool starts without players and a time scale of 0
        // does not reach the next case.
        Host::TestScene scene(GameAssets());
        Host::Engine& engine = scene.GetEngine();
        auto* manager = engine.Instantiate("SoundManager")->GetComponent<Pelmora::SoundManager>();
        engine.Service<Host::PlayerSettings>().SetInt("sound", c.soundOn ? 1 : 0);
        engine.TimeScale(c.timeScale);
        int calls = 0;
        manager->PlaySound(c.name, c.time, [&] { ++calls; });
        auto& pool = engine.Service<Host::Pools>().Get("Pool_Sound");
        EXPECT_EQ(static_cast<size_t>(pool.ActiveCount()), c.oneShots);
        if (c.atOnce) {
            EXPECT_EQ(calls, 1);
            scene.Step(3);
            EXPECT_EQ(calls, 1);
            continue;
        }
        EXPECT_EQ(calls, 0);
        // Stops one frame short: for 0.25 s, 14 frames pass without a call and the 15th brings it.
        // For a count of 1 this steps no frames at all.
        scene.Step(c.framesTillCall - 1);
        EXPECT_EQ(calls, 0);
        scene.Step(1);
        EXPECT_EQ(calls, 1);
        // Another 30 frames show that the callback does not run a second time.
        scene.Step(30);
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(SoundTest, OverlappingOneShotsAreEachGivenBackAfterTheirOwnLength) {
    auto clip = manager_->GetAudioClipByName("torvik_die_c");
    ASSERT_NE(clip, nullptr);
    // The times below rest on this length: the first sound plays from 0 to 0.7 s and the second
    // from 0.3 to 1.0 s. A clip of another length would need new times.
    ASSERT_NEAR(clip->Length(), 0.7f, 0.01f);
    manager_->PlaySound("torvik_die_c", 0.5f);
    scene_.RunFor(0.3f);
    manager_->PlaySound("torvik_die_c");
    EXPECT_EQ(SoundPool().ActiveCount(), 2); // two players overlap
    EXPECT_EQ(OneShots(), (std::vector<std::string>{"torvik_die_c", "torvik_die_c"}));

    scene_.RunFor(0.45f); // 0.75 s: the first is done
    EXPECT_EQ(SoundPool().ActiveCount(), 1);
    // The player given back is reused for the next sound; the second one's give-back is its own.
    manager_->PlaySound("click");
    // Still two players in all, so the click took the returned one instead of adding a third.
    EXPECT_EQ(SoundPool().Count(), 2);
    EXPECT_EQ(SoundPool().ActiveCount(), 2);
    // The click started at 0.75 s and ends at about 0.83 s, while the second long sound goes on to
    // 1.0 s.
    scene_.RunFor(0.1f); // 0.85 s: the click (0.08 s) is done
    EXPECT_EQ(OneShots(), (std::vector<std::string>{"torvik_die_c"}));
    scene_.RunFor(0.2f); // 1.05 s: the second is done too
    EXPECT_EQ(SoundPool().ActiveCount(), 0);
    EXPECT_EQ(SoundPool().Count(), 2);
}

TEST_F(SoundTest, EveryNamedSoundHasAClipAndTheClassicFlagPicksTheRecording) {
    // A row holds a helper and the clip it must play with the classic flag on and off; a null name
    // means that the helper plays nothing.
    struct Case {
        void (*play)();
        const char* classic;
        const char* other;
    } cases[] = {
        {SoundUtils::Click, "click", "click"},
        {SoundUtils::Win, "p_win", "p_win"},
        {SoundUtils::Lose, "p_lose", "p_lose"},
        {SoundUtils::Torvik1Up, "torvik_1up", "torvik_1up"},
        {SoundUtils::TorvikAreaClear, "torvik_area_clear", nullptr},
        {SoundUtils::TorvikDeath, "torvik_die", "torvik_die_c"},
        {SoundUtils::TorvikEnemyDeath, "torvik_enemy_die", "torvik_enemy_die"},
        {SoundUtils::TorvikFinish, "torvik_finish", "torvik_finish_c"},
        {SoundUtils::TorvikFruit, "torvik_fruit", "torvik_fruit_c"},
        {SoundUtils::TorvikGameOver, "torvik_gameover", nullptr},
        {SoundUtils::TorvikItem, "torvik_item", "torvik_item"},
        {SoundUtils::TorvikJump, "torvik_jump", "torvik_jump_c"},
        {SoundUtils::TorvikJumpPop, "torvik_jumppop", nullptr},
        {SoundUtils::TorvikShoot, "torvik_shoot", "torvik_shoot_c"},
        {SoundUtils::TorvikStone, "torvik_stone", "torvik_stone"},
    };
    EXPECT_FALSE(SoundUtils::classicSound); // off at start
    for (bool classic : {false, true}) {
        // The flag is shared by the whole process and not owned by the scene, so it is put back to
        // false after the loop. Otherwise a later test would start with the classic recordings.
        SoundUtils::classicSound = classic;
        for (const Case& c : cases) {
            const char* expected = classic ? c.classic : c.other;
            SCOPED_TRACE(expected ? expected : "(nothing)");
            c.play();
            EXPECT_EQ(OneShots(), expected ? std::vector<std::string>{expected} : std::vector<std::string>{});
            // A player still in use would show up as a second name in the next row's list.
            scene_.RunFor(1.5f); // every player given back
        }
    }
    SoundUtils::classicSound = false;
    // No helper in the table plays this clip, so it is looked up directly.
    EXPECT_NE(manager_->GetAudioClipByName("button_click"), nullptr);
    EXPECT_EQ(MusicUtils::GetMusicMenu(), "music_menu_all");
    MusicUtils::MusicSea();
    EXPECT_EQ(Playing(), (std::vector<std::string>{"music_all"}));
    manager_->PlayMusic(MusicUtils::GetMusicMenu());
    manager_->PlayMusic("music_title");
    EXPECT_EQ(Playing(), (std::vector<std::string>{"music_title"}));
}

} // namespace

// The level flow: which template a stored level plays, and the finish.
#include <gtest/gtest.h>

#include "game/game.hpp"
#include "game/play/level/finish.hpp"
#include "game/play/level/game_manager.hpp"
#include "game/play/progress/game_shared_pref.hpp"
#include "game/play/hero/life_bars.hpp"
#include "game/play/hero/torvik.hpp"
#include "game/play/hero/torvik_bullet.hpp"
#include "host/core/log.hpp"
#include "host/physics/collider2d.hpp"
#include "host/storage/player_settings.hpp"
#include "host/core/test_scene.hpp"

namespace {

TEST(LevelTemplates, StoredLevelPicksTheTemplateWithinBounds) {
    GameManager names; // the names are set at construction
    struct Case { int maxLevel; const char* name; };
    for (Case c : {Case{1, "Stage1_1"}, {2, "Stage1_2"}, {3, "Stage1_3"}, {4, "Stage1"}, {5, "Stage2"},
                   {33, "Stage30"}, {0, "Stage1_1"}, {-7, "Stage1_1"}, {34, ""}, {1000, ""}})
        EXPECT_EQ(names.TemplateFor(c.maxLevel), c.name) << c.maxLevel;
}

Host::EngineConfig WithAssets() {
    Host::EngineConfig c = Host::TestScene::InMemory();
    c.assetRoot = TORVIK_ASSETS_DIR;
    return c;
}

TEST(PlayScene, LoadsTheStoredLevelOrLeavesForTheEndPastTheLast) {
    for (int maxLevel : {1, 34}) {
        Host::TestScene scene(WithAssets());
        Host::Engine& engine = scene.GetEngine();
        Game::Setup(engine, Host::AppOptions{});
        engine.Service<Host::PlayerSettings>().SetInt(GameSharedPref::kMaxLevel, maxLevel);
        ASSERT_TRUE(engine.LoadSceneNow("MainGameScene"));
        scene.Step(2);
        if (maxLevel == 1) {
            EXPECT_NE(engine.Find("Stage1_1"), nullptr);
            EXPECT_EQ(LifeBars::Instance()->bars, 10);
        } else {
            EXPECT_EQ(engine.ActiveSceneName(), "EndGameScene");
        }
    }
}

// The camera carries trigger areas over the whole view; a thrown axe stops at untagged
// colliders, so it must not take those areas for level geometry.
TEST(PlayScene, TheHerosAxeFliesOnThroughTheCamerasAreas) {
    Host::TestScene scene(WithAssets());
    Host::Engine& engine = scene.GetEngine();
    Game::Setup(engine, Host::AppOptions{});
    engine.Service<Host::PlayerSettings>().SetInt(GameSharedPref::kMaxLevel, 1);
    ASSERT_TRUE(engine.LoadSceneNow("MainGameScene"));
    scene.Step(2);
    Torvik* hero = Torvik::Instance();
    ASSERT_NE(hero, nullptr);
    hero->StoneAx();
    hero->IsFire(true);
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
    void Reach(int storedLevel) {
        scene.GetEngine().Service<Host::PlayerSettings>().SetInt(GameSharedPref::kMaxLevel, storedLevel);
        bar = &scene.Create("LifeBars").AddComponent<LifeBars>();
        bar->barList.emplace_back(&scene.Create("Bar"));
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
    scene.GetEngine().RegisterScene("Next", [](Host::Engine&) {});
    scene.GetEngine().LoadSceneNow("Next");
    scene.RunFor(4);
    EXPECT_EQ(log.Count("ShellCalls: ShowWinPopup"), 0);
}

} // namespace

// The menu, the map and the message popup in their scenes.
#include "shell_scenes.hpp"

#include "game/play/audio/sound_manager.hpp"
#include "game/shell/daily_utils.hpp"
#include "game/shell/main_screens.hpp"
#include "game/shell/popup_ui.hpp"

namespace {

using MainScreens = ShellTest::ShellScenes;

TEST_F(MainScreens, TheFirstMenuSetsUpANewPlayerAndASecondStartChangesNothing) {
    Open("MenuScene");
    EXPECT_EQ(Stored(GameSharedPref::kMaxLevel), 1);
    EXPECT_EQ(Stored(GameSharedPref::kLife), 10);
    EXPECT_EQ(Stored(DailyUtils::kIndex), 1);
    EXPECT_EQ(Stored(Pelmora::SoundManager::kMusicKey), 1);
    EXPECT_EQ(Stored(Pelmora::SoundManager::kSoundKey), 1);
    EXPECT_EQ(Stored(GameSharedPref::kFirst), 1);

    // Changed to a value that set-up would not write: if the second start ran it again, the 7
    // would go back to 10.
    Store().SetInt(GameSharedPref::kLife, 7);
    Open("MenuScene");
    EXPECT_EQ(Stored(GameSharedPref::kMaxLevel), 1);
    EXPECT_EQ(Stored(GameSharedPref::kLife), 7);
    EXPECT_EQ(Stored(DailyUtils::kIndex), 1);
}

TEST_F(MainScreens, MenuPlayOpensTheMapAndTheMusicSwitchShowsItsState) {
    Open("MenuScene");
    auto* menu = Find<V_MenuManager>();
    ASSERT_NE(menu, nullptr);
    // A new player starts with music on, shown by btn_7; switching it off shows btn_10 and stores
    // 0.
    EXPECT_EQ(menu->IconMusic->sprite.Name(), "btn_7");
    menu->OnClickMusic();
    EXPECT_EQ(menu->IconMusic->sprite.Name(), "btn_10");
    EXPECT_EQ(Stored(Pelmora::SoundManager::kMusicKey), 0);
    menu->OnClickSound();
    EXPECT_EQ(menu->IconSound->sprite.Name(), "btn_9");
    menu->OnClickPlay();
    Step();
    EXPECT_EQ(SceneName(), "InfoGameScene");
}

// `maxLevel` is the highest level reached, not cleared, so the stage shown is one less: 33 gives
// "Stage 32/33". 34 is one past the last level, and there Play leads to the end screen.
struct RouteCase {
    int maxLevel;
    const char* stage;
    const char* next;
};

void PrintTo(const RouteCase& c, std::ostream* os) { *os << "highest level " << c.maxLevel; }

class MapPlay : public ShellTest::ShellScenes, public ::testing::WithParamInterface<RouteCase> {};

TEST_P(MapPlay, ShowsTheStagesClearedAndGoesOnByTheHighestLevel) {
    Player(GetParam().maxLevel, 4);
    Open("InfoGameScene");
    auto* map = Find<V_MapManager>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->TxtStage->text, GetParam().stage);
    EXPECT_EQ(map->TxtLife->text, "Life 4");
    EXPECT_EQ(Find<B_PanelInfo>()->TxtLife->text, "x4");
    // The handler only asks for the new scene; the step after it carries out the load.
    map->OnClickPlay();
    Step();
    EXPECT_EQ(SceneName(), GetParam().next);
}

INSTANTIATE_TEST_SUITE_P(Levels, MapPlay,
                         ::testing::Values(RouteCase{1, "Stage 0/33", "MainGameScene"},
                                           RouteCase{33, "Stage 32/33", "MainGameScene"},
                                           RouteCase{34, "Stage 33/33", "EndGameScene"}));

TEST_F(MainScreens, TheMessagePopupRunsOnlyTheButtonsOwnCallbackAndThenForgetsBoth) {
    Player(1, 10);
    Open("InfoGameScene");
    auto* popup = Find<PopupUI>();
    ASSERT_NE(popup, nullptr);
    int yes = 0, no = 0;
    popup->Show("Title", "Text", [&] { ++yes; }, [&] { ++no; });
    EXPECT_TRUE(popup->PopupBase->IsOpen());
    EXPECT_EQ(popup->TxtTitle->text, "Title");
    popup->OnClickExit();
    EXPECT_EQ(yes + no, 0);
    // Leaving by Exit runs neither action but must still drop both, or a later popup could run an
    // action left over from this one.
    EXPECT_FALSE(popup->YesCallback || popup->NoCallback);

    popup->Show("Title", "Text", [&] { ++yes; }, [&] { ++no; });
    popup->OnClickNo();
    EXPECT_EQ(no, 1);
    EXPECT_EQ(yes, 0);
    EXPECT_FALSE(popup->YesCallback || popup->NoCallback);

    // An empty action keeps the stored one; a one-button notice hides No.
    popup->Show("A", "B", [&] { ++yes; }, nullptr);
    popup->Show("A", "B", nullptr, nullptr)->HideNo();
    EXPECT_FALSE(popup->ButtonNo->ActiveSelf());
    popup->OnClickYes();
    // One call in all, though three earlier Shows also carried a yes action: those were dropped or
    // replaced without running.
    EXPECT_EQ(yes, 1);
}

TEST_F(MainScreens, APopupReopenedWhileItClosesStaysOpen) {
    Player(1, 10);
    Open("InfoGameScene");
    auto* popup = Find<PopupUI>();
    popup->Show("A", "B", nullptr, nullptr);
    popup->Hide();
    Step(6); // 0.1 s of the 0.3 s close
    EXPECT_TRUE(popup->PopupBase->IsOpen());
    // Showing the popup again has to cancel the close already under way. The 30 frames after it
    // last 0.5 s, longer than the 0.3 s close, so a close still pending would have shut it.
    popup->Show("A", "B", nullptr, nullptr);
    Step(30);
    EXPECT_TRUE(popup->PopupBase->IsOpen());
    // The same wait after a plain Hide does close the popup, which shows that 30 frames were long
    // enough for the check above to mean something.
    popup->Hide();
    Step(30);
    EXPECT_FALSE(popup->PopupBase->IsOpen());
}

TEST_F(MainScreens, TheEndScreenResetsTheProgressOrGoesBackToTheMap) {
    // Level 34 stands for a finished game; the reset must bring back a new player's level 1 and 10
    // lives, not keep the 3.
    Player(34, 3);
    Open("EndGameScene");
    Find<V_EndGameManager>()->OnClickResetGames();
    Step();
    EXPECT_EQ(SceneName(), "InfoGameScene");
    EXPECT_EQ(Stored(GameSharedPref::kMaxLevel), 1);
    EXPECT_EQ(Stored(GameSharedPref::kLife), 10);
}

TEST_F(MainScreens, TheTabletLayoutMovesAndScalesOnlyOnASquarerScreen) {
    Host::GameObject& holder = Engine().CreateObject("Layout");
    auto& layout = holder.AddComponent<V_IPadResolution>();
    Host::GameObject& moved = Engine().CreateObject("Moved");
    Host::GameObject& scaled = Engine().CreateObject("Scaled");
    scaled.Transform().LocalPosition({3, 4, 0});
    // The second entry leaves its position at zero, which means "stay where you are": that object
    // keeps (3, 4, 0) and is only scaled, while the first is moved and scaled.
    layout.ResolutionList = {{&moved.Transform(), {1, 2, 0}, 0.8f}, {&scaled.Transform(), {}, 0.5f}};
    // 1920 by 1080 is a ratio of about 1.78 and must change nothing; 1024 by 768, about 1.33, is
    // square enough for the tablet layout.
    layout.Apply(1920, 1080);
    EXPECT_EQ(moved.Transform().LocalPosition(), (Host::Vector3{0, 0, 0}));
    EXPECT_EQ(scaled.Transform().LocalScale(), (Host::Vector3{1, 1, 1}));
    layout.Apply(1024, 768);
    EXPECT_EQ(moved.Transform().LocalPosition(), (Host::Vector3{1, 2, 0}));
    EXPECT_EQ(moved.Transform().LocalScale(), (Host::Vector3{0.8f, 0.8f, 0.8f}));
    EXPECT_EQ(scaled.Transform().LocalPosition(), (Host::Vector3{3, 4, 0}));
    EXPECT_EQ(scaled.Transform().LocalScale(), (Host::Vector3{0.5f, 0.5f, 0.5f}));
}

} // namespace

// The more-games panels fed by the configuration's list.
#include <gtest/gtest.h>

#include <string>

#include "game/shell/more_games.hpp"
#include "game/shell/velmo_execute.hpp"
#include "host/core/log.hpp"
#include "host/core/test_scene.hpp"
#include "host/ui/ui_rect.hpp"

namespace {

// Each entry after the first brings its own comma, so Entries(3) holds Game 0 to Game 2 and
// Entries(0) a present but empty list. Inters and Videos are there, though empty, because a
// document lacking either is not accepted. The url goes in unescaped, so it must hold no quotes or
// backslashes.
std::string Entries(int n, const std::string& url = "https://store.example.com/app/other") {
    std::string list;
    for (int i = 0; i < n; ++i)
        list += (i ? "," : "") + std::string(R"({"icon": "", "name": "Game )") + std::to_string(i) +
                R"(", "star": 4, "url": ")" + url + R"("})";
    return R"({"Inters": [], "Videos": [], "MoreGames": [)" + list + "]}";
}

class MoreGames : public ::testing::Test {
protected:
    // A failed ASSERT leaves just this helper, not the test that called it. It can succeed once
    // per loaded state, since a second document is refused while one is in use.
    void Publish(const std::string& document) {
        std::string why;
        ASSERT_TRUE(VelmoGame::VelmoExecute::PaserData(document, &why)) << why;
    }
    Host::GameObject& Ui(const std::string& name, Host::Transform* parent = nullptr) {
        Host::GameObject& obj = scene.Create(name, parent);
        obj.AddComponent<Host::UIRect>();
        return obj;
    }
    // Counts the items left active, which is how the page shows that it filled them; surplus items
    // are expected to be inactive.
    int ShownItems(const B_MoreGames& page) {
        int n = 0;
        for (const auto& item : page.ItemList) n += item->GameObject().ActiveSelf() ? 1 : 0;
        return n;
    }
    Host::LogCapture log;
    Host::TestScene scene;
};

TEST_F(MoreGames, ThePageShowsAsManyEntriesAsItHasItems) {
    // Both sides of the limit are covered: five entries on four items show 4, three entries show 3
    // and leave the fourth item hidden.
    for (int entries : {5, 3}) {
        // A configuration stays in force once published, so each count needs a new scene before
        // the next document can be accepted.
        Host::TestScene fresh;
        std::string why;
        ASSERT_TRUE(VelmoGame::VelmoExecute::PaserData(Entries(entries), &why)) << why;
        Host::GameObject& root = fresh.Create("Page");
        auto& page = root.AddComponent<B_MoreGames>();
        page.Panel = &fresh.Create("Panel", &root.Transform());
        page.Loading = &fresh.Create("Loading", &root.Transform());
        for (int i = 0; i < 4; ++i)
            page.ItemList.emplace_back(&fresh.Create("Item", &page.Panel->Transform()).AddComponent<B_MoreGameItem>());
        // One frame is enough here because the list was published before the page was added.
        fresh.Step();
        EXPECT_EQ(ShownItems(page), std::min(entries, 4)) << entries << " entries";
        EXPECT_FALSE(page.Loading->ActiveSelf());
        EXPECT_TRUE(page.Panel->ActiveSelf());
    }
}

TEST_F(MoreGames, WithoutAListThePageKeepsLoadingUntilOneArrives) {
    Host::GameObject& root = scene.Create("Page");
    auto& page = root.AddComponent<B_MoreGames>();
    page.Panel = &scene.Create("Panel", &root.Transform());
    page.Loading = &scene.Create("Loading", &root.Transform());
    page.ItemList.emplace_back(&scene.Create("Item", &page.Panel->Transform()).AddComponent<B_MoreGameItem>());
    // Sixty frames without a list must neither open the panel nor give up waiting, as the same
    // page has to pick up the list published below.
    scene.Step(60);
    EXPECT_TRUE(page.Loading->ActiveSelf());
    EXPECT_FALSE(page.Panel->ActiveSelf());
    Publish(Entries(2));
    // The page gets a number of frames to notice the list, not just one. Two entries meet a single
    // item, so one is shown and the other is dropped.
    scene.Step(40);
    EXPECT_FALSE(page.Loading->ActiveSelf());
    EXPECT_EQ(ShownItems(page), 1);
}

TEST_F(MoreGames, TheToggledPanelClosesOnASecondShowAndFillsItsGridOnce) {
    Publish(Entries(3));
    Host::GameObject& root = Ui("MoreGame");
    auto& panel = root.AddComponent<VelmoMoreGame>();
    panel.Panel = &Ui("Panel", &root.Transform());
    panel.Fade = &Ui("Fade", &root.Transform());
    panel.ButtonMoreGame = &Ui("Button", &root.Transform());
    Host::GameObject& grid = Ui("Grid", &panel.Panel->Transform());
    panel.Grid = &grid.AddComponent<Host::UIGrid>();
    // The prefab sits outside the grid and is switched off, so the grid's child count covers the
    // created entries alone.
    Host::GameObject& pref = Ui("Pref", &root.Transform());
    panel.MoreGamePref = &pref.AddComponent<MoreGameItem>();
    pref.SetActive(false);
    // Show toggles, so the panel has to start hidden for the first call to open it.
    panel.Panel->SetActive(false);
    scene.Step();
    EXPECT_TRUE(panel.ButtonMoreGame->ActiveSelf());
    panel.Show();
    EXPECT_TRUE(panel.Panel->ActiveSelf());
    EXPECT_EQ(grid.Transform().Children().size(), 3u);
    panel.Show();
    EXPECT_FALSE(panel.Panel->ActiveSelf());
    EXPECT_FALSE(panel.Fade->ActiveSelf());
    // The third call opens the panel again. The grid must still hold 3 children; filling it on
    // each opening would give 6.
    panel.Show();
    EXPECT_EQ(grid.Transform().Children().size(), 3u);
}

TEST_F(MoreGames, StarsAreClampedToTheItemsStarsAndOnlyHttpsAddressesOpen) {
    Host::GameObject& obj = scene.Create("Item");
    auto& item = obj.AddComponent<Pelmora::MoreGameItem>();
    // Three stars against a rating of 9 checks that lighting them stops at the end of the list.
    // They start hidden, so each visible star was lit by Config.
    for (int i = 0; i < 3; ++i) {
        Host::GameObject& star = scene.Create("Star", &obj.Transform());
        star.SetActive(false);
        item.StarList.emplace_back(&star);
    }
    item.Config({.icon = "", .name = "Other", .star = 9, .url = "http://store.example.com/x"});
    for (const auto& star : item.StarList) EXPECT_TRUE(star->ActiveSelf());
    item.OnClick();
    EXPECT_TRUE(log.Contains("Open URL refused: only https addresses are opened"));
    // The refusal must replace the opening, so the log may not hold both messages.
    EXPECT_FALSE(log.Contains("Open URL: http://"));

    auto& plain = scene.Create("Plain").AddComponent<MoreGameItem>();
    plain.Config({.icon = "", .name = "Other", .star = 1, .url = "https://store.example.com/app/other"});
    plain.OnClick();
    EXPECT_TRUE(log.Contains("Open URL: https://store.example.com/app/other"));
}

TEST_F(MoreGames, TheMoreGamesButtonsWaitForTheList) {
    Host::GameObject& root = scene.Create("Popup");
    auto& popup = root.AddComponent<V_PopupMoreGame>();
    popup.ButtonMoreGame = &scene.Create("Button", &root.Transform());
    popup.ButtonMoreGame->SetActive(false);
    // The button was hidden by hand, so these frames show that nothing turns it on before a list
    // exists. The popup is then expected to find the list by itself, with no call from the test.
    scene.Step(90);
    EXPECT_FALSE(popup.ButtonMoreGame->ActiveSelf());
    Publish(Entries(1));
    scene.Step(70);
    EXPECT_TRUE(popup.ButtonMoreGame->ActiveSelf());
}

} // namespace

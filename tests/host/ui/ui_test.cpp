/*
 * Exercises the host's on-screen UI through small scenes run frame by frame: rect layout, buttons,
 * grids, tweens, labels, textures and the overlay pass. Tests build widgets through the shared
 * fixture, step the scene, then check boxes, counters, log lines or rendered pixels. Touches are
 * queued first and take effect in a later step, so the order of queueing, changing the scene and
 * stepping is part of what is tested. The positions used assume a 1280x720 canvas, whose centre is
 * at 640, 360.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "host/input/input.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/render/presentation_fixture.hpp"
#include "host/ui/overlay.hpp"
#include "host/ui/ui_button.hpp"
#include "host/ui/ui_grid.hpp"
#include "host/ui/ui_label.hpp"
#include "host/ui/ui_rect.hpp"
#include "host/ui/ui_sprite.hpp"
#include "host/ui/ui_system.hpp"
#include "host/ui/ui_texture.hpp"
#include "host/ui/ui_tween.hpp"

namespace UITest {
// A screen whose buttons call it by handler name.
struct Screen : Host::Component {
    // Three separate counters let a test tell a release that ends in a click from one that does
    // not.
    int presses = 0, releases = 0, clicks = 0;
    void OnPressPlay() { ++presses; }
    void OnReleasePlay() { ++releases; }
    void OnClickPlay() { ++clicks; }
};
// Buttons refer to these handlers by text, so renaming a method means changing this list and the
// strings set on the button as well.
HOST_TEST_REGISTER(Screen, "UITest::Screen", HOST_BUTTON(OnPressPlay), HOST_BUTTON(OnReleasePlay),
              HOST_BUTTON(OnClickPlay));

// Draws one overlay label per frame, and tries to draw one outside the overlay pass.
struct OverlayUser : Host::Component {
    // The rect is x, y, width, height, so this label would cover x 700..1100 and y 600..660, well
    // clear of the one drawn in OnOverlay. A test can therefore check the two areas separately.
    void OnUpdate() override { Host::Overlay::Label({700, 600, 400, 60}, "too early", 40); }
    void OnOverlay() override { Host::Overlay::Label({0, 0, 400, 60}, "Overlay", 40); }
};
} // namespace UITest

namespace {
using PresentationTest::kBackground;

// Base for the tests here: builds widgets, sends touches and counts bright pixels in the rendered
// frame.
class UI : public PresentationTest::Scene {
protected:
    UI() : input_(Engine().Service<Host::Input>()) {}

    // Makes an object with a UIRect. With the default anchors, `at` is the offset of the widget
    // from its parent's centre, or from the canvas centre when it has no parent.
    Host::GameObject& Widget(const std::string& name, Host::Vector2 size, Host::Vector3 at = {},
                             Host::Transform* parent = nullptr) {
        auto& o = scene_.Create(name, parent);
        auto& r = o.AddComponent<Host::UIRect>();
        r.size = size;
        o.Transform().LocalPosition(at);
        return o;
    }
    // Anchors at opposite corners make the rect follow its parent's size. `size` is then added to
    // that span, so {0, 0} fills it exactly.
    Host::GameObject& FullScreen(const std::string& name) {
        auto& o = Widget(name, {0, 0});
        auto* r = o.GetComponent<Host::UIRect>();
        r->anchorMin = {0, 0};
        r->anchorMax = {1, 1};
        return o;
    }
    // Down and Up go into separate frames, so the press is handled before the lift arrives. On
    // return both have been processed, and counters can be checked without another step.
    void Tap(Host::Vector2 at, int finger = 0) {
        input_.QueueTouch(finger, Host::TouchAction::Down, at);
        scene_.Step();
        input_.QueueTouch(finger, Host::TouchAction::Up, at);
        scene_.Step();
    }
    // Counts near-white pixels, with all three channels above 200, as a sign that text was drawn.
    // The x1 and y1 bounds are exclusive.
    int LitPixels(int x0, int y0, int x1, int y1) {
        int lit = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Host::Color32 p = Renderer().PixelAt(x, y);
                if (p.r > 200 && p.g > 200 && p.b > 200) ++lit;
            }
        return lit;
    }

    Host::Input& input_;
};

TEST_F(UI, RectsFollowTheirAnchorsPivotAndScale) {
    auto& root = FullScreen("Root");
    auto& corner = Widget("Corner", {200, 50}, {-10, -10, 0}, &root.Transform());
    auto* c = corner.GetComponent<Host::UIRect>();
    // With anchors and pivot all at the top right, the offset moves the box's own top right corner
    // to 1270, 710. Taking off the 200x50 size gives the expected 1070, 660, with y counted
    // upwards.
    c->anchorMin = c->anchorMax = {1, 1};
    c->pivot = {1, 1};
    auto& band = Widget("Band", {-20, -20}, {}, &root.Transform());
    auto* b = band.GetComponent<Host::UIRect>();
    // The band stretches over the full width and the lower half, and its negative size shrinks it:
    // 1280 - 20 = 1260 by 360 - 20 = 340. The loss is split evenly, which leaves a margin of 10 on
    // every side.
    b->anchorMin = {0, 0};
    b->anchorMax = {1, 0.5f};
    auto& panel = Widget("Panel", {100, 100}, {100, 0, 0}, &root.Transform());
    panel.Transform().LocalScale({2, 2, 1});
    auto& inner = Widget("Inner", {10, 10}, {20, 0, 0}, &panel.Transform());
    auto& ui = Engine().Service<Host::UISystem>();
    // Computes the boxes directly, without running a frame. It has to come after the last change
    // to the rects, as the boxes are read below.
    ui.Layout();
    EXPECT_FLOAT_EQ(ui.CanvasSize().x, 1280);
    const Host::UIBox& cb = c->Box();
    EXPECT_FLOAT_EQ(cb.x, 1070);
    EXPECT_FLOAT_EQ(cb.y, 660);
    const Host::UIBox& bb = b->Box();
    EXPECT_FLOAT_EQ(bb.x, 10);
    EXPECT_FLOAT_EQ(bb.y, 10);
    EXPECT_FLOAT_EQ(bb.w, 1260);
    EXPECT_FLOAT_EQ(bb.h, 340);
    const Host::UIBox& pb = panel.GetComponent<Host::UIRect>()->Box();
    EXPECT_FLOAT_EQ(pb.w, 200);
    EXPECT_FLOAT_EQ(pb.Center().x, 740);
    const Host::UIBox& ib = inner.GetComponent<Host::UIRect>()->Box();
    EXPECT_FLOAT_EQ(ib.w, 20);                // scaled with its parent
    EXPECT_FLOAT_EQ(ib.Center().x, 740 + 40); // and so is its offset
}

// Adds a centred 200x100 button wired to a Screen, and a popup covering the whole canvas that
// starts hidden.
class Buttons : public UI {
protected:
    Buttons() {
        auto& s = scene_.Create("Screen");
        screen_ = &s.AddComponent<UITest::Screen>();
        auto& b = Widget("Play", {200, 100});
        b.AddComponent<Host::UISprite>();
        button_ = &b.AddComponent<Host::UIButton>();
        button_->target = screen_;
        button_->onPress = "OnPressPlay";
        button_->onRelease = "OnReleasePlay";
        button_->onClick = "OnClickPlay";
        auto& label = Widget("Label", {0, 0}, {}, &b.Transform());
        label.AddComponent<Host::UILabel>().text = "Play";
        popup_ = &FullScreen("Popup");
        popup_->AddComponent<Host::UISprite>().color = {0, 0, 0, 0.5f};
        popup_->SetActive(false);
        // Runs a frame with everything in place and the popup hidden, before a test sends its
        // first touch.
        scene_.Step();
    }
    UITest::Screen* screen_;
    Host::UIButton* button_;
    Host::GameObject* popup_;
};

TEST_F(Buttons, ATapPressesReleasesAndClicksByHandlerName) {
    int clickedEvents = 0;
    auto sub = button_->Clicked.Subscribe([&] { ++clickedEvents; });
    Tap({640, 360});
    EXPECT_EQ(screen_->presses, 1);
    EXPECT_EQ(screen_->releases, 1);
    EXPECT_EQ(screen_->clicks, 1);
    EXPECT_EQ(clickedEvents, 1);
    Tap({100, 100}); // beside it
    EXPECT_EQ(screen_->presses, 1);
}

TEST_F(Buttons, AButtonUnderAShownPopupGetsNoClick) {
    popup_->SetActive(true);
    scene_.Step();
    Tap({640, 360});
    EXPECT_EQ(screen_->presses, 0);
    EXPECT_EQ(screen_->clicks, 0);
    popup_->SetActive(false);
    // No extra step is needed after hiding the popup, because Tap runs a frame of its own for the
    // Down touch.
    Tap({640, 360});
    EXPECT_EQ(screen_->clicks, 1);
}

TEST_F(Buttons, ThePopupBlocksFromTheFrameItIsShown) {
    // The touch is already waiting when the popup appears, and a single step handles both.
    // Stepping in between would let the press reach the button and defeat the test.
    input_.QueueTouch(0, Host::TouchAction::Down, {640, 360});
    popup_->SetActive(true); // shown before the touch is read
    scene_.Step();
    EXPECT_EQ(screen_->presses, 0);
}

TEST_F(Buttons, LiftingOffTheButtonOrCancellingReleasesWithoutAClick) {
    input_.QueueTouch(0, Host::TouchAction::Down, {640, 360});
    scene_.Step();
    EXPECT_TRUE(button_->IsPressed());
    // 240 units from the button's centre, while the button reaches only 50 up or down. The press
    // is still held, so the lift out here must give a release but no click.
    input_.QueueTouch(0, Host::TouchAction::Move, {640, 600});
    scene_.Step();
    EXPECT_FALSE(button_->IsOver());
    input_.QueueTouch(0, Host::TouchAction::Up, {640, 600});
    scene_.Step();
    EXPECT_EQ(screen_->releases, 1);
    EXPECT_EQ(screen_->clicks, 0);
    input_.QueueTouch(1, Host::TouchAction::Down, {640, 360});
    scene_.Step();
    // A cancel carries no position. It still has to end the press with a release, bringing the
    // total to 2.
    input_.QueueTouch(1, Host::TouchAction::Cancel);
    scene_.Step();
    EXPECT_EQ(screen_->releases, 2);
    EXPECT_EQ(screen_->clicks, 0);
}

TEST_F(Buttons, ADisabledOrNotInteractableButtonGetsNothing) {
    button_->interactable = false;
    Tap({640, 360});
    button_->interactable = true;
    button_->Enabled(false);
    Tap({640, 360});
    EXPECT_EQ(screen_->presses, 0);
}

TEST_F(UI, AHandlerNameWithNoHandlerIsReportedOnce) {
    auto& s = scene_.Create("Screen");
    s.AddComponent<UITest::Screen>();
    auto& b = Widget("Play", {200, 100}).AddComponent<Host::UIButton>();
    b.target = s.GetComponent<UITest::Screen>();
    b.onClick = "OnClickNope";
    // Capturing starts before the first step, so a report made at start-up and one made by the tap
    // would both be counted. The total must be 1.
    Host::LogCapture log;
    scene_.Step();
    Tap({640, 360});
    EXPECT_EQ(log.Count("Button 'Play': no handler 'OnClickNope' on 'Screen'"), 1);
}

TEST_F(UI, GridsLayOutActiveChildrenOnly) {
    auto& g = Widget("Grid", {0, 0});
    auto& grid = g.AddComponent<Host::UIGrid>();
    grid.cellWidth = 100;
    grid.cellHeight = 50;
    grid.maxPerLine = 2;
    std::vector<Host::GameObject*> items;
    for (int i = 0; i < 3; ++i)
        items.push_back(&Widget("Item" + std::to_string(i), {90, 40}, {}, &g.Transform()));
    scene_.Step(); // lays out on start
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(items[1]->Transform().LocalPosition(), (Host::Vector3{100, 0, 0}));
    EXPECT_EQ(items[2]->Transform().LocalPosition(), (Host::Vector3{0, -50, 0}));
    items[1]->SetActive(false);
    grid.Reposition();
    // The hidden item gives up its cell: the third item moves from the second row to 100, 0, the
    // place the second one had.
    EXPECT_EQ(items[2]->Transform().LocalPosition(), (Host::Vector3{100, 0, 0}));
    // Two items in one row have origins 100 apart, so centring them puts them at -50 and 50.
    grid.pivot = {0.5f, 0.5f};
    grid.Reposition();
    EXPECT_EQ(items[0]->Transform().LocalPosition(), (Host::Vector3{-50, 0, 0}));
    EXPECT_EQ(items[2]->Transform().LocalPosition(), (Host::Vector3{50, 0, 0}));
    // Vertical fills downwards first, so the second active item goes one cell height below the
    // first instead of beside it.
    grid.arrangement = Host::GridArrangement::Vertical;
    grid.pivot = {0, 1};
    grid.Reposition();
    EXPECT_EQ(items[2]->Transform().LocalPosition(), (Host::Vector3{0, -50, 0}));
}

TEST_F(UI, TweensPlayForwardAndBackOnUnscaledTime) {
    auto& panel = Widget("Panel", {100, 100});
    auto& fade = panel.AddComponent<Host::UITweenAlpha>();
    fade.duration = 0.5f;
    auto& slide = panel.AddComponent<Host::UITweenPosition>();
    slide.from = {0, -100, 0};
    slide.to = {0, 0, 0};
    slide.duration = 0.5f;
    int finished = 0;
    auto sub = fade.Finished.Subscribe([&] { ++finished; });
    // Scaled time now stands still, so any movement below must come from unscaled time.
    Engine().TimeScale(0); // a paused game
    scene_.Step();
    fade.PlayForward();
    slide.PlayForward();
    EXPECT_FLOAT_EQ(panel.GetComponent<Host::UIRect>()->alpha, 0); // the start shows at once
    EXPECT_FLOAT_EQ(panel.Transform().LocalPosition().y, -100);
    // Half of the 0.5 s duration, so both tweens should be midway: alpha 0.5 and y -50.
    scene_.RunFor(0.25f);
    EXPECT_NEAR(panel.GetComponent<Host::UIRect>()->alpha, 0.5f, 1e-3);
    EXPECT_NEAR(panel.Transform().LocalPosition().y, -50, 0.1f);
    fade.PlayReverse();
    slide.PlayReverse();
    scene_.RunFor(0.25f);
    EXPECT_NEAR(panel.GetComponent<Host::UIRect>()->alpha, 0, 1e-3);
    EXPECT_NEAR(panel.Transform().LocalPosition().y, -100, 0.1f);
    // The forward run was turned round halfway and never reached its end, so the one event comes
    // from the reverse run arriving back at the start.
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(fade.IsPlaying());
}

TEST_F(UI, LabelsShowTheirTextWhereTheyAreAligned) {
    auto& l = Widget("Title", {600, 80}, {0, 200, 0});
    auto& label = l.AddComponent<Host::UILabel>();
    label.text = "Hello";
    label.fontSize = 48;
    label.alignment = Host::TextAnchor::Left;
    scene_.Step();
    // The rect spans x 340..940 and rows 80..160 from the top.
    EXPECT_GT(LitPixels(340, 80, 500, 160), 200);
    EXPECT_EQ(LitPixels(700, 80, 940, 160), 0);
    EXPECT_EQ(LitPixels(0, 300, 1280, 720), 0);
    EXPECT_GT(label.PrintedSize().x, 50);
    // New text (a clock's, a score's) is drawn in place of the old, at its own width.
    const float helloWidth = label.PrintedSize().x;
    label.text = "Hello, and more";
    scene_.Step();
    EXPECT_GT(label.PrintedSize().x, helloWidth * 2);
    EXPECT_GT(LitPixels(700, 80, 940, 160), 20);
    label.text = "Hi";
    scene_.Step();
    EXPECT_LT(label.PrintedSize().x, helloWidth);
    EXPECT_EQ(LitPixels(500, 80, 940, 160), 0);
    l.GetComponent<Host::UIRect>()->alpha = 0; // faded out
    scene_.Step();
    EXPECT_EQ(LitPixels(340, 80, 940, 160), 0);
}

TEST_F(UI, TexturesTakeEncodedImagesAndDrawStretched) {
    std::ifstream f(std::string(TORVIK_ASSETS_DIR) + "/sample/sprites.png", std::ios::binary);
    // The parentheses around the first iterator matter: without them this line would declare a
    // function instead of a vector.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    auto tex = Host::Texture::Create(4, 4);
    ASSERT_TRUE(tex);
    // Five bytes that are no image must be refused, and the texture must keep its 4x4 size.
    EXPECT_FALSE(tex->LoadImage(std::vector<uint8_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(tex->Width(), 4);
    ASSERT_TRUE(tex->LoadImage(bytes));
    EXPECT_EQ(tex->Width(), 256);
    EXPECT_EQ(tex->Height(), 128);
    EXPECT_EQ(tex->GetPixel(1, 1), PresentationTest::kGreen);
    auto& w = Widget("Flag", {512, 256}); // twice the image's size, centred
    w.AddComponent<Host::UITexture>().MainTexture(tex);
    scene_.Step();
    // The 512x256 widget starts at 640 - 256 = 384 across and 360 - 128 = 232 down. Four pixels
    // inside that corner is two image pixels in, because of the doubling; four pixels outside it
    // is background.
    EXPECT_EQ(Renderer().PixelAt(384 + 4, 232 + 4), PresentationTest::kGreen);
    EXPECT_EQ(Renderer().PixelAt(384 - 4, 232 + 4), kBackground);
}

TEST_F(UI, OverlayLabelsDrawOnlyInTheOverlayPass) {
    scene_.Create("Debug").AddComponent<UITest::OverlayUser>();
    scene_.Step(2);
    EXPECT_GT(LitPixels(0, 0, 400, 60), 100);
    // This is the area of the label asked for in OnUpdate, which must stay empty.
    EXPECT_EQ(LitPixels(700, 600, 1100, 660), 0);
}

} // namespace

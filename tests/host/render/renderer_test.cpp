/*
 * Renders small headless scenes and reads single pixels back to check sprite drawing, sorting,
 * tinting, text, screenshots, atlas loading and particles. Most tests follow one path: add objects
 * to the fixture's scene, step it so that a frame is drawn, then compare the colour at a world
 * point with a known sprite colour or the black background. A change to a renderer shows up in the
 * pixels after the next step, so each change is followed by one before it is checked. The particle
 * tests read the particle system's own counts and positions instead.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "host/core/log.hpp"
#include "host/render/particle_system.hpp"
#include "host/render/presentation_fixture.hpp"
#include "host/render/sprite_renderer.hpp"
#include "host/render/text_mesh.hpp"

namespace {
using PresentationTest::kBackground;
using PresentationTest::kBlue;
using PresentationTest::kGreen;
using PresentationTest::kOrange;

class Drawing : public PresentationTest::Scene {
protected:
    // The sprite name is looked up in the test atlas. The renderer comes back by reference so that
    // a test can go on changing it between steps.
    Host::SpriteRenderer& AddSprite(const std::string& name, const std::string& sprite,
                                    Host::Vector3 at = {}) {
        auto& obj = scene_.Create(name);
        obj.Transform().Position(at);
        auto& r = obj.AddComponent<Host::SpriteRenderer>();
        r.sprite = Host::Sprite::Load("test/atlas/" + sprite);
        return r;
    }
};

TEST_F(Drawing, WithDrawingOffFramesRunButNoPixelChanges) {
    AddSprite("Box", "blue", {2, 1, 0});
    scene_.Step();
    Renderer().Drawing(false);
    scene_.GetEngine().Find("Box")->Transform().Position({-2, 1, 0});
    scene_.Step(3);
    // Four steps have run by now, but the three made with drawing off do not count as drawn
    // frames.
    EXPECT_EQ(Renderer().FramesDrawn(), 1u);
    EXPECT_EQ(PixelAtWorld(2, 1), kBlue); // the last drawn frame stays
    Renderer().Drawing(true);
    scene_.Step();
    EXPECT_EQ(PixelAtWorld(-2, 1), kBlue);
    EXPECT_EQ(PixelAtWorld(2, 1), kBackground);
}

TEST_F(Drawing, DrawsASpriteAtItsPlaceAndSize) {
    AddSprite("Box", "blue", {2, 1, 0});
    scene_.Step();
    EXPECT_EQ(PixelAtWorld(2, 1), kBlue);
    // The sprite is one unit wide and centred on (2, 1), so it covers x 1.5 to 2.5 and y 0.5 to
    // 1.5. The probes lie 0.05 units, or 3.6 pixels, to either side of its edges, which leaves
    // room for rounding to whole pixels.
    EXPECT_EQ(PixelAtWorld(2.45f, 1.45f), kBlue);
    EXPECT_EQ(PixelAtWorld(1.55f, 0.55f), kBlue);
    EXPECT_EQ(PixelAtWorld(2.55f, 1), kBackground);
    EXPECT_EQ(PixelAtWorld(2, 0.45f), kBackground);
    EXPECT_EQ(Renderer().FramesDrawn(), 1u);
}

// Two overlapping sprites and the expected winner. A is created before B, so with all else equal B
// ends up on top.
struct SortCase {
    const char* what;
    std::string layerA;
    int orderA;
    float zA;
    std::string layerB;
    int orderB;
    float zB;
    bool aOnTop;
};
void PrintTo(const SortCase& c, std::ostream* os) {
    *os << c.what;
}

// Drawing already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Sorting : public Drawing, public testing::WithParamInterface<SortCase> {};

TEST_P(Sorting, DecidesWhichSpriteIsOnTop) {
    const SortCase& c = GetParam();
    auto& a = AddSprite("A", "blue", {0, 0, c.zA});
    a.sortingLayerName = c.layerA;
    a.sortingOrder = c.orderA;
    auto& b = AddSprite("B", "orange", {0, 0, c.zB});
    b.sortingLayerName = c.layerB;
    b.sortingOrder = c.orderB;
    scene_.Step();
    EXPECT_EQ(PixelAtWorld(0, 0), c.aOnTop ? kBlue : kOrange) << c.what;
}

// The cases fix the order of the keys: layer first (Background, Default, Foreground), then sorting
// order, then depth, then creation. The camera looks from z -10, so a smaller z is nearer: A at -1
// covers B at 0 although B was created later.
INSTANTIATE_TEST_SUITE_P(
    Rules, Sorting,
    testing::Values(SortCase{"higher order wins", "Default", 1, 0, "Default", 0, 0, true},
                    SortCase{"equal order: the later object", "Default", 0, 0, "Default", 0, 0, false},
                    SortCase{"layer beats order", "Foreground", -5, 0, "Default", 10, 0, true},
                    SortCase{"background layer below", "Background", 10, 0, "Default", -10, 0, false},
                    SortCase{"equal order: the nearer one", "Default", 0, -1, "Default", 0, 0, true},
                    SortCase{"equal order: the farther one below", "Default", 0, 5, "Default", 0, 0, false}),
    [](const testing::TestParamInfo<SortCase>& i) { return PresentationTest::CaseName(i.param.what); });

TEST_F(Drawing, UnknownSortingLayerDrawsInDefaultWithOneWarning) {
    Host::LogCapture log;
    auto& a = AddSprite("A", "blue");
    a.sortingLayerName = "Nowhere";
    auto& b = AddSprite("B", "orange");
    b.sortingLayerName = "Background";
    scene_.Step(3);
    // B is the later object and would win within one layer, so blue on top shows that A was drawn
    // in a layer above Background.
    EXPECT_EQ(PixelAtWorld(0, 0), kBlue);
    // Three frames were drawn with the bad name, but the warning is not repeated for each of them.
    EXPECT_EQ(log.Count("Unknown sorting layer 'Nowhere' on 'A'; drawn in Default"), 1);
}

TEST_F(Drawing, FlipMirrorsAboutThePivot) {
    // "half" is clear on its left quarter and orange on the rest.
    auto& s = AddSprite("Half", "half");
    scene_.Step();
    // The sprite spans x -0.5 to 0.5, so its clear quarter ends at -0.25 and the probe at -0.4
    // falls inside it. After the flip that quarter covers 0.25 to 0.5.
    EXPECT_EQ(PixelAtWorld(-0.4f, 0), kBackground);
    EXPECT_EQ(PixelAtWorld(0.4f, 0), kOrange);
    s.flipX = true;
    scene_.Step();
    EXPECT_EQ(PixelAtWorld(-0.4f, 0), kOrange);
    EXPECT_EQ(PixelAtWorld(0.4f, 0), kBackground);
}

TEST_F(Drawing, RotationAndParentScaleApply) {
    auto& parent = scene_.Create("Parent");
    parent.Transform().LocalScale({2, 2, 1});
    auto& s = AddSprite("Half", "half");
    // With false the local values are kept, so the sprite takes on the parent's scale and becomes
    // 2 by 1 units, clear from x -1 to -0.5.
    s.Transform().SetParent(&parent.Transform(), false);
    scene_.Step();
    EXPECT_EQ(PixelAtWorld(0.9f, 0), kOrange); // twice as wide
    EXPECT_EQ(PixelAtWorld(-0.9f, 0), kBackground);
    s.Transform().LocalRotation(90); // the clear quarter turns to the bottom
    scene_.Step();
    EXPECT_EQ(PixelAtWorld(0, 0.9f), kOrange);
    EXPECT_EQ(PixelAtWorld(0, -0.9f), kBackground);
    s.Transform().LocalRotation(45);
    scene_.Step();
    // At 45 degrees (0.42, 0.42) lies 0.59 along the sprite's long axis, in the orange part, and
    // (-0.57, -0.57) lies at -0.81, in the clear quarter. (-0.42, 0.42) is 0.59 off the axis,
    // beyond the half-height of 0.5, while (0.28, -0.28) is 0.40 off it and still inside.
    EXPECT_EQ(PixelAtWorld(0.42f, 0.42f), kOrange);
    EXPECT_EQ(PixelAtWorld(-0.57f, -0.57f), kBackground); // the clear quarter
    EXPECT_EQ(PixelAtWorld(-0.42f, 0.42f), kBackground);  // beside the turned sprite
    EXPECT_EQ(PixelAtWorld(0.28f, -0.28f), kOrange);
}

TEST_F(Drawing, TintAndAlphaBlendOverWhatIsBelow) {
    auto& s = AddSprite("Box", "blue");
    s.color = {1, 0, 0, 1};
    scene_.Step();
    // The tint multiplies each channel: blue is (30, 136, 229), and a red tint keeps the 30 and
    // zeroes the rest.
    EXPECT_EQ(PixelAtWorld(0, 0), (Host::Color32{30, 0, 0, 255}));
    s.color = {1, 1, 1, 0.5f};
    scene_.Step();
    Host::Color32 p = PixelAtWorld(0, 0);
    // Half alpha over black halves each channel: 136 becomes 68 and 229 about 115. The tolerance
    // of 2 allows for rounding in the blend.
    EXPECT_NEAR(p.r, 15, 2);
    EXPECT_NEAR(p.g, 68, 2);
    EXPECT_NEAR(p.b, 115, 2);
}

TEST_F(Drawing, DisabledAndInactiveRenderersAreNotDrawn) {
    auto& s = AddSprite("Box", "blue");
    s.Enabled(false);
    scene_.Step();
    EXPECT_EQ(PixelAtWorld(0, 0), kBackground);
    // Enabled again before the object is switched off, so that the next check depends on the
    // object's active state alone.
    s.Enabled(true);
    s.GameObject().SetActive(false);
    scene_.Step();
    EXPECT_EQ(PixelAtWorld(0, 0), kBackground);
    s.GameObject().SetActive(true);
    scene_.Step();
    EXPECT_EQ(PixelAtWorld(0, 0), kBlue);
}

TEST_F(Drawing, TiledSpritesRepeatOverTheirSizeAndCutTheLastTile) {
    auto& s = AddSprite("Floor", "blue");
    s.drawMode = Host::SpriteDrawMode::Tiled;
    // Two and a half tiles of one unit, centred on the object: the floor runs from -1.25 to 1.25,
    // so 1.2 is covered and 1.35 is not.
    s.size = {2.5f, 1};
    scene_.Step();
    for (float x : {-1.2f, -0.5f, 0.3f, 1.2f})
        EXPECT_EQ(PixelAtWorld(x, 0), kBlue) << x;
    EXPECT_EQ(PixelAtWorld(1.35f, 0), kBackground);
    EXPECT_EQ(PixelAtWorld(-1.35f, 0), kBackground);
}

TEST_F(Drawing, WithoutAMainCameraOnlyTheBackgroundIsCleared) {
    AddSprite("Box", "blue");
    // Without the tag no camera counts as the main one. The box at the origin would otherwise
    // cover the centre pixel read below.
    camera_->GameObject().Tag("Untagged");
    scene_.Step();
    EXPECT_EQ(Renderer().PixelAt(640, 360), kBackground);
}

TEST_F(Drawing, SpriteNameSwitchesWithinTheAtlas) {
    auto& s = AddSprite("Box", "blue");
    EXPECT_TRUE(s.SpriteName("orange"));
    EXPECT_EQ(s.sprite.Name(), "orange");
    // A name the atlas does not have returns false and leaves the current sprite in place.
    EXPECT_FALSE(s.SpriteName("purple"));
    EXPECT_EQ(s.sprite.Name(), "orange");
    scene_.Step();
    EXPECT_EQ(PixelAtWorld(0, 0), kOrange);
}

TEST_F(Drawing, WorldTextShowsAtItsPosition) {
    auto& obj = scene_.Create("Score");
    obj.Transform().Position({-3, 2, 0});
    auto& t = obj.AddComponent<Host::TextMesh>();
    t.text = "+100";
    t.characterSize = 1;
    scene_.Step();
    // Samples a grid around the text and counts near-white points rather than testing fixed
    // pixels, so the check does not hang on the exact shape of the glyphs.
    int lit = 0;
    for (float x = -4; x <= -2; x += 0.05f)
        for (float y = 1.6f; y <= 2.4f; y += 0.05f) {
            Host::Color32 p = PixelAtWorld(x, y);
            if (p.r > 200 && p.g > 200 && p.b > 200) ++lit;
        }
    EXPECT_GT(lit, 50);
    EXPECT_EQ(PixelAtWorld(3, 2), kBackground);
}

TEST_F(Drawing, ScreenshotWritesTheLastFrameAsPng) {
    AddSprite("Box", "green", {-2, 0, 0});
    scene_.Step();
    std::string file = (root_ / "shot.png").string();
    ASSERT_TRUE(Renderer().SaveScreenshot(file));
    auto shot = Host::Texture::LoadFile(file);
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->Width(), 1280);
    EXPECT_EQ(shot->Height(), 720);
    Host::Vector3 s = camera_->WorldToScreenPoint({-2, 0, 0});
    // The green sprite is 6 image pixels high, which is 27 rows on screen, so row 360 passes
    // through it whichever way rows are counted.
    EXPECT_EQ(shot->GetPixel(static_cast<int>(s.x), 360), kGreen);
}

TEST(Screenshot, NeedsAFrameAndAWritablePlace) {
    Host::TestScene scene;
    Host::LogCapture log;
    auto& r = scene.GetEngine().Service<Host::Renderer>();
    // Tried before any step, so the error names the missing frame. The second attempt comes after
    // a step and aims at a folder that does not exist.
    EXPECT_FALSE(r.SaveScreenshot("/tmp/never.png"));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error,
                             "Screenshot not written to '/tmp/never.png': no frame has been drawn"));
    scene.Step();
    EXPECT_FALSE(r.SaveScreenshot("/nonexistent-dir/shot.png"));
}

TEST_F(Drawing, BadSpriteReferencesGiveNoneAndAnError) {
    Host::LogCapture log;
    // The part after the last slash is the sprite and the rest is the atlas, as the two error
    // messages show. A reference without a slash gives no sprite either.
    EXPECT_FALSE(Host::Sprite::Load("test/atlas/purple"));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "atlas 'test/atlas' has no sprite 'purple'"));
    EXPECT_FALSE(Host::Sprite::Load("missing/atlas/blue"));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Sprite atlas 'missing/atlas' could not be loaded"));
    EXPECT_FALSE(Host::Sprite::Load("../test/atlas/blue"));
    EXPECT_TRUE(log.Contains("must be relative and stay inside the asset folder"));
    EXPECT_FALSE(Host::Sprite::Load("no-slash"));
}

TEST_F(Drawing, AtlasEntriesThatDoNotFitAreSkipped) {
    PresentationTest::WriteFile(root_ / "bad/atlas.atlas.json", R"({
  "image": "atlas.png",
  "sprites": [{"name": "ok", "rect": [0, 0, 4, 4]}, {"name": "outside", "rect": [250, 120, 16, 16]}, {"rect": [0, 0, 1, 1]}],
  "clips": [{"name": "broken", "frames": ["ok", "outside"]}, {"name": "good", "frames": ["ok"], "frameTime": 0.2}]
})");
    // Copied after WriteFile, which has created the folder; copy_file does not create one. The
    // atlas names its image relative to its own folder.
    std::filesystem::copy_file(root_ / "test/atlas.png", root_ / "bad/atlas.png");
    Host::LogCapture log;
    auto atlas = Engine().Service<Host::SpriteLibrary>().Atlas("bad/atlas");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->SpriteCount(), 1);
    // One skipped frame drops the whole clip, while the clip that uses only the good sprite is
    // kept.
    EXPECT_FALSE(atlas->FindClip("broken"));
    ASSERT_TRUE(atlas->FindClip("good"));
    EXPECT_FLOAT_EQ(atlas->FindClip("good")->Length(), 0.2f);
    EXPECT_TRUE(log.Contains("sprite 'outside' lies outside the image; skipped"));
    EXPECT_TRUE(log.Contains("a sprite needs a name"));
}

TEST_F(Drawing, ParticlesRiseFadeAndRunOut) {
    auto& obj = scene_.Create("Sparks");
    obj.Transform().Position({0, -2, 0});
    auto& ps = obj.AddComponent<Host::ParticleSystem>();
    ps.emissionRate = 0;
    ps.burst = 5;
    ps.lifetime = 0.5f;
    ps.startSpeed = 2;
    ps.spread = 0;
    ps.looping = false;
    ps.duration = 0.1f;
    ps.maxParticles = 3;
    scene_.Step();
    EXPECT_EQ(ps.ParticleCount(), 3); // the pool holds three
    scene_.RunFor(0.25f);
    // At speed 2 for 0.25 s the particles rise 0.5, from -2 to -1.5. The tolerance of 0.05 equals
    // 0.025 s of travel.
    for (int i = 0; i < ps.ParticleCount(); ++i)
        EXPECT_NEAR(ps.ParticlePosition(i).y, -2 + 2 * 0.25f, 0.05f);
    // Emission ended after 0.1 s, but the particles live for 0.5 s, so the system is alive without
    // playing. After another 0.3 s they have all expired.
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_TRUE(ps.IsAlive());
    scene_.RunFor(0.3f);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsAlive());
}

TEST_F(Drawing, ParticlesStandStillAtTimeScaleZeroAndEmitByRate) {
    auto& ps = scene_.Create("Sparks").AddComponent<Host::ParticleSystem>();
    ps.emissionRate = 30;
    ps.lifetime = 10;
    ps.startSpeed = 0;
    scene_.Step();
    scene_.RunFor(1);
    // 30 a second for one second; the lifetime of 10 s means that none expire during the test.
    EXPECT_NEAR(ps.ParticleCount(), 30, 1);
    Engine().TimeScale(0);
    int before = ps.ParticleCount();
    scene_.RunFor(1);
    EXPECT_EQ(ps.ParticleCount(), before);
    // Passing true also removes the particles that are still alive.
    ps.Stop(true);
    EXPECT_EQ(ps.ParticleCount(), 0);
}

} // namespace

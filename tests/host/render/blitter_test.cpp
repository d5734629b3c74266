// The software blitter draws what a plain per-pixel blit draws, to the byte: nearest-pixel
// sampling of the pixels whose centres lie inside the target rectangle, tint, and source-over
// blending with rounding to the nearest; whatever the scale, flip, clipping, the runs of the
// image and the bands a draw crosses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "host/render/detail/blitter.hpp"

namespace {
using Host::detail::BlitRect;
using Host::detail::Blitter;
using Host::detail::PixelRows;
using Host::detail::PixelRuns;
using Host::detail::SourceRows;
using Host::detail::Tint;

// Four bytes for each pixel in the order red, green, blue, alpha, with rows packed without
// padding. A new image is all zeros, that is, clear.
struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> bytes;
    Image(int w, int h) : width(w), height(h), bytes(static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {}
    // With a width of 20, the pixel at 3, 2 starts at byte (2 * 20 + 3) * 4 = 172. The coordinates
    // are not checked.
    uint8_t* At(int x, int y) { return bytes.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4; }
    // The rows point into this image's own buffer, so the image must outlive any queued draw that
    // uses them.
    PixelRows Rows() { return {bytes.data(), width, height, width * 4}; }
    SourceRows Source() const { return {bytes.data(), width, height, width * 4}; }
};

// A source of opaque blocks, clear gaps and partly transparent edges, as sprite atlases are.
Image Sprites(int w, int h, uint32_t seed) {
    Image img(w, h);
    // The standard fixes the sequence of mt19937, so a given seed makes the same image on each run
    // and platform.
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.At(x, y);
            // Splits the image into cells 7 wide and 5 high: kind 0 is clear, 1 and 2 are opaque
            // and 3 has random alpha. Clear pixels get random colours too, so drawing one by
            // mistake would show.
            const int cell = (x / 7 + y / 5) % 4;
            p[0] = static_cast<uint8_t>(rng());
            p[1] = static_cast<uint8_t>(rng());
            p[2] = static_cast<uint8_t>(rng());
            p[3] = cell == 0 ? 0 : cell == 3 ? static_cast<uint8_t>(rng()) : 255;
        }
    return img;
}

// A target with something drawn in it already, so that blending shows.
Image Background(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = img.At(x, y);
            p[0] = static_cast<uint8_t>(x * 3);
            p[1] = static_cast<uint8_t>(y * 5);
            p[2] = static_cast<uint8_t>(x + y);
            // Alpha runs from 200 to 255, so the blending of the target's alpha is tested along
            // with its colours.
            p[3] = static_cast<uint8_t>(200 + (x % 56));
        }
    return img;
}

// The plain blit, one pixel at a time.
void ReferenceBlit(Image& to, const Image& from, BlitRect src, BlitRect dst, bool flipX, bool flipY, Tint t) {
    if (t.a == 0 || dst.w <= 0 || dst.h <= 0) return;
    // The source rectangle is cut to the image, and what remains is stretched over the whole
    // target rectangle. For {50, 70, 40, 40} in a 64 by 80 image, 14 by 10 pixels are left.
    const float sx0 = std::clamp(src.x, 0.0f, static_cast<float>(from.width));
    const float sy0 = std::clamp(src.y, 0.0f, static_cast<float>(from.height));
    const float sw = std::min(src.w, static_cast<float>(from.width) - sx0);
    const float sh = std::min(src.h, static_cast<float>(from.height) - sy0);
    if (sw <= 0 || sh <= 0) return;
    const int lastX = static_cast<int>(std::ceil(sx0 + sw)) - 1, lastY = static_cast<int>(std::ceil(sy0 + sh)) - 1;
    // A pixel is drawn when its centre lies inside the rectangle. For x = 5.3 and width 45 the
    // start is ceil(4.8) = 5 and the end is ceil(49.8) = 50, so columns 5 to 49 are drawn.
    const int x0 = std::max(0, static_cast<int>(std::ceil(dst.x - 0.5f)));
    const int x1 = std::min(to.width, static_cast<int>(std::ceil(dst.x + dst.w - 0.5f)));
    const int y0 = std::max(0, static_cast<int>(std::ceil(dst.y - 0.5f)));
    const int y1 = std::min(to.height, static_cast<int>(std::ceil(dst.y + dst.h - 0.5f)));
    for (int y = y0; y < y1; ++y) {
        float v = (static_cast<float>(y) + 0.5f - dst.y) / dst.h;
        if (flipY) v = 1 - v;
        const int sy = std::clamp(static_cast<int>(sy0 + v * sh), static_cast<int>(sy0), lastY);
        for (int x = x0; x < x1; ++x) {
            float u = (static_cast<float>(x) + 0.5f - dst.x) / dst.w;
            if (flipX) u = 1 - u;
            // The clamp matters when a centre falls on the edge. In the mirrored case x = 12 has
            // its centre at 12.5, so u is 0 and flips to 1; that gives 4 + 30 = 34, one past the
            // last source column, 33.
            const int sx = std::clamp(static_cast<int>(sx0 + u * sw), static_cast<int>(sx0), lastX);
            const uint8_t* s = const_cast<Image&>(from).At(sx, sy);
            uint8_t* d = to.At(x, y);
            // Adding 127 before dividing by 255 rounds to the nearest: 200 * 128 gives 25727 / 255
            // = 100, where the exact value is about 100.4.
            uint32_t a = (s[3] * t.a + 127) / 255;
            // Only a short cut: with a at 0 the sums below would give back the target's bytes
            // unchanged.
            if (a == 0) continue;
            const uint32_t r = (s[0] * t.r + 127) / 255, g = (s[1] * t.g + 127) / 255, b = (s[2] * t.b + 127) / 255;
            const uint32_t ia = 255 - a;
            d[0] = static_cast<uint8_t>((r * a + d[0] * ia + 127) / 255);
            d[1] = static_cast<uint8_t>((g * a + d[1] * ia + 127) / 255);
            d[2] = static_cast<uint8_t>((b * a + d[2] * ia + 127) / 255);
            // Cannot pass 255, since the second term is at most 255 - a. With a = 128 over an
            // alpha of 200 the result is 128 + 100 = 228.
            d[3] = static_cast<uint8_t>(a + (d[3] * ia + 127) / 255);
        }
    }
}

struct Draw {
    BlitRect src, dst;
    bool flipX = false, flipY = false;
    Tint tint;
};
struct Case {
    // Describes the case and also becomes its test name.
    std::string what;
    std::vector<Draw> draws;
};
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

constexpr Tint kPlain{};
constexpr Tint kRedHalf{255, 40, 90, 128};

// The rectangles are chosen for a 64 by 80 source and a 160 by 150 target. The case cut by every
// edge runs from -20.4 to 199.6 across and from -30.2 to 219.8 down, so it passes all four sides.
// Draws in one case overlap on purpose, as their order then shows in the result.
const std::vector<Case> kCases = {
    {"same size side by side", {{{0, 0, 64, 48}, {10, 7, 64, 48}, false, false, kPlain}}},
    {"enlarged as the level draws its tiles", {{{3, 2, 20, 30}, {5.3f, 4.6f, 45, 67.5f}, false, false, kPlain}}},
    {"enlarged twice on whole pixels", {{{8, 4, 16, 24}, {20, 30, 32, 48}, false, false, kPlain}}},
    {"shrunk", {{{0, 0, 64, 80}, {3.7f, 1.2f, 21.3f, 30.1f}, false, false, kPlain}}},
    {"mirrored", {{{4, 4, 30, 40}, {12.5f, 3.5f, 67, 90}, true, true, kPlain}}},
    {"mirrored on one axis, same size", {{{0, 0, 40, 40}, {30, 30, 40, 40}, true, false, kPlain}}},
    {"tinted and half transparent", {{{0, 0, 50, 50}, {2, 2, 112.5f, 112.5f}, false, false, kRedHalf}}},
    {"cut by every edge of the target", {{{0, 0, 64, 80}, {-20.4f, -30.2f, 220, 250}, false, false, kPlain}}},
    {"source rectangle past the source", {{{50, 70, 40, 40}, {0, 0, 90, 90}, false, false, kPlain}}},
    {"fully transparent tint draws nothing", {{{0, 0, 64, 80}, {0, 0, 100, 100}, false, false, {255, 255, 255, 0}}}},
    {"overlapping draws across bands keep their order",
     {{{0, 0, 64, 80}, {0, 0, 150, 140}, false, false, kPlain},
      {{10, 10, 20, 20}, {20.5f, 25.5f, 90, 90}, false, false, kRedHalf},
      {{0, 40, 64, 40}, {40, 31, 100, 40}, true, false, kPlain},
      {{5, 5, 30, 60}, {60, 10, 67.5f, 135}, false, true, kPlain}}},
};

class Blit : public testing::TestWithParam<Case> {};

TEST_P(Blit, DrawsWhatThePlainBlitDraws) {
    const Case& c = GetParam();
    const Image source = Sprites(64, 80, 7);
    PixelRuns runs;
    runs.Build(source.Source());
    // The runs only describe the source, so passing them or leaving them out must give the same
    // bytes.
    for (const bool withRuns : {false, true}) {
        Image expected = Background(160, 150), actual = Background(160, 150);
        Blitter blitter;
        for (const Draw& d : c.draws) {
            ReferenceBlit(expected, source, d.src, d.dst, d.flipX, d.flipY, d.tint);
            blitter.Upright(actual.Rows(), source.Source(), d.src, d.dst, d.flipX, d.flipY, d.tint,
                            withRuns ? &runs : nullptr);
        }
        // The reference draws at once while the blitter queues, so a single run after the loop has
        // to keep the order of the draws.
        blitter.Run();
        EXPECT_EQ(actual.bytes, expected.bytes) << (withRuns ? "with runs" : "without runs");
    }
}

// GoogleTest allows only letters, digits and underscores in these names, so other characters
// become underscores. Two descriptions that differ only in such characters would clash.
INSTANTIATE_TEST_SUITE_P(Cases, Blit, testing::ValuesIn(kCases), [](const testing::TestParamInfo<Case>& info) {
    std::string name;
    for (char ch : info.param.what)
        name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

TEST(Blitter, NothingIsDrawnBeforeTheRunAndAFillComesFirst) {
    Image target = Background(40, 40);
    const Image before = target;
    const Image source = Sprites(16, 16, 3);
    Blitter blitter;
    blitter.Fill(target.Rows(), 1, 2, 3, 255);
    blitter.Upright(target.Rows(), source.Source(), {0, 0, 16, 16}, {0, 0, 16, 16}, false, false, kPlain);
    EXPECT_TRUE(blitter.Queued());
    // While the draw is queued, the blitter reports that it still needs the source's memory.
    EXPECT_TRUE(blitter.Reads(source.bytes.data()));
    EXPECT_EQ(target.bytes, before.bytes);
    blitter.Run();
    EXPECT_FALSE(blitter.Queued());
    // This corner lies outside the 16 by 16 draw, so it shows the bare fill colour.
    EXPECT_EQ(target.At(39, 39)[0], 1);
    EXPECT_EQ(target.At(39, 39)[2], 3);
    // Built from the fill colour alone, so any trace of the old background in the target fails the
    // comparison.
    Image expected(40, 40);
    for (size_t i = 0; i < expected.bytes.size(); i += 4) {
        expected.bytes[i] = 1;
        expected.bytes[i + 1] = 2;
        expected.bytes[i + 2] = 3;
        expected.bytes[i + 3] = 255;
    }
    ReferenceBlit(expected, source, {0, 0, 16, 16}, {0, 0, 16, 16}, false, false, kPlain);
    EXPECT_EQ(target.bytes, expected.bytes);
}

TEST(Blitter, EachBandIsCopiedOutWithRedAndBlueSwappedWhenAsked) {
    Image target(20, 70), out(20, 70);
    const Image source = Sprites(20, 70, 5);
    Blitter blitter;
    blitter.Fill(target.Rows(), 10, 20, 30, 255);
    blitter.Upright(target.Rows(), source.Source(), {0, 0, 20, 70}, {0, 0, 20, 70}, false, false, kPlain);
    // Gives the destination, its bytes per row and the request to swap red and blue.
    const Blitter::Copy copy{out.bytes.data(), out.width * 4, true};
    blitter.Run(&copy);
    for (int y = 0; y < target.height; ++y)
        for (int x = 0; x < target.width; ++x) {
            const uint8_t* t = target.At(x, y);
            const uint8_t* o = out.At(x, y);
            // Only the copy is swapped; the target keeps its order, and green and alpha stay in
            // place. The extra parentheses keep the commas in the braces from splitting the
            // macro's arguments, and ASSERT stops at the first wrong pixel of 1400.
            ASSERT_EQ((std::vector<uint8_t>{o[0], o[1], o[2], o[3]}), (std::vector<uint8_t>{t[2], t[1], t[0], t[3]}))
                << x << "," << y;
        }
}

TEST(PixelRuns, OpaqueStretchesStandApartFromBlendedOnes) {
    // One row: 3 clear, 10 opaque, 2 half, 1 clear, 3 opaque (too short to stand alone), 5 clear.
    Image img(24, 1);
    const int alpha[24] = {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 128, 128,
                           0, 255, 255, 255, 0, 0, 0, 0, 0};
    for (int x = 0; x < 24; ++x)
        img.At(x, 0)[3] = static_cast<uint8_t>(alpha[x]);
    PixelRuns runs;
    runs.Build(img.Source());
    // One row has two entries, one more than the number of rows.
    ASSERT_EQ(runs.rowStart.size(), 2u);
    ASSERT_EQ(runs.runs.size(), 2u);
    EXPECT_EQ(runs.runs[0].begin, 3);
    EXPECT_EQ(runs.runs[0].end, 13);
    EXPECT_TRUE(runs.runs[0].opaque);
    // The second run joins the two half pixels, the clear one and the three opaque ones, 13 up to
    // but not including 19. Blending a clear pixel leaves the target as it was, so taking it in
    // does no harm.
    EXPECT_EQ(runs.runs[1].begin, 13);
    EXPECT_EQ(runs.runs[1].end, 19);
    EXPECT_FALSE(runs.runs[1].opaque);
}

} // namespace

#pragma once
// Internal to host/render: the software blitter that draws textured quads into RGBA memory,
// for the off-screen surface and for windows whose renderer has no graphics card behind it.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Host::detail {

// Rows of RGBA pixels (bytes R, G, B, A), `pitch` bytes apart.
struct PixelRows {
    uint8_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
};
struct SourceRows {
    const uint8_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
};

// A colour that multiplies each channel of the source (255 leaves it as it is).
struct Tint {
    uint32_t r = 255, g = 255, b = 255, a = 255;
    bool Plain() const { return r == 255 && g == 255 && b == 255 && a == 255; }
};

struct BlitRect {
    float x = 0, y = 0, w = 0, h = 0;
};
struct BlitPoint {
    float x = 0, y = 0;
};

// The part of a source rectangle inside its source: [sx0, sx0 + sw) x [sy0, sy0 + sh), whose
// last pixels are lastX and lastY.
struct SourceSpan {
    float sx0 = 0, sy0 = 0, sw = 0, sh = 0;
    int lastX = 0, lastY = 0;
    // False when nothing of `src` lies inside `from`.
    bool Clip(const SourceRows& from, const BlitRect& src);
};

// An image's rows as runs of opaque pixels and runs of partly transparent ones; the fully
// transparent pixels lie between the runs. A blit skips what shows nothing and copies what
// hides everything below without blending it.
struct PixelRuns {
    struct Run {
        uint16_t begin = 0, end = 0; // columns [begin, end); sides are at most 8192
        bool opaque = false;
    };
    std::vector<uint32_t> rowStart; // a row's runs are runs[rowStart[y] .. rowStart[y + 1])
    std::vector<Run> runs;

    void Build(const SourceRows& from);
};

// Nearest-pixel copies with colour modulation and source-over blending:
//   out = (src * a + dst * (255 - a) + 127) / 255 per channel, the alpha channel taking 255 as
//   its source, where a is the (tinted) source alpha; a = 0 leaves the target as it is and
//   a = 255 writes the source.
// Draws are queued and drawn by Run, in their order, one band of target rows at a time: a band
// stays in the processor's cache while every draw that touches it is done, where a whole frame
// (3.5 MiB at 1280x720) would go out to memory and back for each of them.
class Blitter {
public:
    static constexpr int kBandRows = 32;

    Blitter();

    // Fills the whole target with one colour.
    void Fill(const PixelRows& to, uint8_t r, uint8_t g, uint8_t b, uint8_t a);
    // `src` in source pixels onto the target rectangle `dst` (mirrored when flipped). A target
    // pixel is covered when its centre lies inside `dst`. With `runs` of the source, only its
    // runs are visited.
    void Upright(const PixelRows& to, const SourceRows& from, const BlitRect& src, const BlitRect& dst,
                 bool flipX, bool flipY, Tint tint, const PixelRuns* runs = nullptr);
    // A turned (or skewed) quad: `corners` are the target pixels of the source's top-left,
    // top-right, bottom-right and bottom-left corners; a target pixel whose centre falls inside
    // the parallelogram of corners 0, 1 and 3 is mapped back to the source.
    void Turned(const PixelRows& to, const SourceRows& from, const BlitRect& src, const BlitPoint (&corners)[4],
                Tint tint);

    // Where finished bands are copied while they are still in the cache: rows of the target's
    // size, `pitch` bytes apart, with red and blue swapped when asked.
    struct Copy {
        uint8_t* pixels = nullptr;
        int pitch = 0;
        bool swapRedBlue = false;
    };
    // Draws what is queued (and copies every band to `copy` when given, drawn or not). The
    // sources (and runs) of queued draws must live until then.
    void Run(const Copy* copy = nullptr);
    bool Queued() const { return !commands_.empty(); }
    // Whether a queued draw reads these source pixels.
    bool Reads(const uint8_t* pixels) const;
    // Forgets what is queued, undrawn.
    void Drop();
    // Makes `to` the target, drawing what is queued for another target first.
    void Retarget(const PixelRows& to);

private:
    struct Command {
        enum class Kind : uint8_t { Fill, Upright, Turned };
        Kind kind = Kind::Fill;
        bool flipX = false, flipY = false, sideBySide = false;
        int x0 = 0, x1 = 0, y0 = 0, y1 = 0; // target pixels that may be touched
        SourceRows from;
        const PixelRuns* runs = nullptr;
        Tint tint;
        uint32_t colour = 0;                  // Fill: the bytes of one pixel
        SourceSpan span;
        float dstY = 0, dstH = 0;             // Upright: the target rectangle's rows
        size_t columnsAt = 0, beforeAt = 0;   // Upright: its tables in columns_ and before_
        int lo = 0, hi = 0;                   // Upright: its leftmost and rightmost source column
        BlitPoint corners[4];                 // Turned
    };
    void Queue(const PixelRows& to, const Command& c);
    void RunBand(int top, int bottom);
    void FillRows(const Command& c, int top, int bottom);
    void UprightRows(const Command& c, int top, int bottom);
    void TurnedRows(const Command& c, int top, int bottom);

    PixelRows target_;
    std::vector<Command> commands_;
    std::vector<int> columns_; // per upright draw: byte offset of each target column's source pixel
    // per upright draw with runs: for each source column from its leftmost, how many of its
    // target columns sample further left
    std::vector<int> before_;
};

// Blends `n` source pixels that lie side by side onto `n` target pixels.
void BlendSpan(uint8_t* to, const uint8_t* from, int n, Tint tint);
// Blends the source pixels at byte offsets `columns[0..n)` of one source row onto `n` target pixels.
void BlendGather(uint8_t* to, const uint8_t* row, const int* columns, int n, Tint tint);

// Copies the source pixels at byte offsets `columns[0..n)` of one source row, as they are.
void CopyGather(uint8_t* to, const uint8_t* row, const int* columns, int n);
// Copies whole rows into memory of the same size, `pitch` bytes a row; with `swapRedBlue` as
// B, G, R, A bytes (the order most windows keep).
void CopyRows(const SourceRows& from, uint8_t* to, int pitch, bool swapRedBlue);

} // namespace Host::detail

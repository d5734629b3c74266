/*
 * Draws solid fills, upright images and turned images into an RGBA byte buffer, with the work
 * recorded first and done later. Fill, Upright and Turned clip a draw and append a command; Run
 * then walks the target in horizontal bands and lets each command paint its rows of the band, in
 * the order they were queued. The span and gather helpers blend or copy the pixels of one row.
 * Commands keep pointers to source pixels and run tables, so both must stay alive and unchanged
 * until Run or Drop has discarded them. Switching targets runs the pending work first.
 */
#include "host/render/detail/blitter.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
// Where this stays undefined, the #if tests below read it as 0 and the scalar loops do all the
// work.
#define TORVIK_BLIT_SSE2 1
#include <emmintrin.h>
#endif

namespace Host::detail {
namespace {
constexpr size_t kColumnReserve = 1 << 16; // the tables of a frame's upright draws
constexpr size_t kCommandReserve = 1024;

// floor(v / 255) for v below 65408, which covers every sum below.
inline uint32_t Div255(uint32_t v) {
    // The largest sum is 255 * 255 + 127 = 65152, and adding 1 + 254 makes 65407, which still fits
    // the 16-bit lanes of the vector version. Callers add 127 first, which turns the floor into
    // rounding to nearest: 100 tinted by 129 is 12900 + 127 = 13027, giving 51.
    return (v + 1 + (v >> 8)) >> 8;
}

// One pixel: the tinted source over the target.
inline void BlendOne(uint8_t* d, const uint8_t* s, const Tint& t) {
    // Source colour is straight, not already multiplied by its alpha; the blend below does that
    // multiplication.
    uint32_t r = s[0], g = s[1], b = s[2], a = s[3];
    if (!t.Plain()) {
        r = Div255(r * t.r + 127);
        g = Div255(g * t.g + 127);
        b = Div255(b * t.b + 127);
        a = Div255(a * t.a + 127);
    }
    // Tested after the tint, because a faint alpha can round away: alpha 1 under a tint alpha of
    // 100 gives (100 + 127) / 255 = 0.
    if (a == 0) return;
    if (a == 255) {
        d[0] = static_cast<uint8_t>(r);
        d[1] = static_cast<uint8_t>(g);
        d[2] = static_cast<uint8_t>(b);
        d[3] = 255;
        return;
    }
    const uint32_t ia = 255 - a;
    d[0] = static_cast<uint8_t>(Div255(r * a + d[0] * ia + 127));
    d[1] = static_cast<uint8_t>(Div255(g * a + d[1] * ia + 127));
    d[2] = static_cast<uint8_t>(Div255(b * a + d[2] * ia + 127));
    // The source counts with full weight 255 here, so coverage adds up: alpha 128 over a target
    // alpha of 128 gives (32640 + 16256 + 127) / 255 = 192.
    d[3] = static_cast<uint8_t>(Div255(255 * a + d[3] * ia + 127));
}

#if TORVIK_BLIT_SSE2
// Four pixels at a time in 16-bit lanes; the same arithmetic as BlendOne, so the same bytes.
struct Lanes {
    __m128i zero = _mm_setzero_si128();
    __m128i c127 = _mm_set1_epi16(127);
    __m128i c255 = _mm_set1_epi16(255);
    __m128i one = _mm_set1_epi16(1);
    // ORed into the widened source, this sets its alpha lanes to 255, so one multiply yields 255 *
    // a + d * (255 - a) there, as the last line of BlendOne does.
    __m128i alpha = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    __m128i tint;
    bool plain;

    explicit Lanes(const Tint& t)
        : tint(_mm_setr_epi16(static_cast<short>(t.r), static_cast<short>(t.g), static_cast<short>(t.b),
                              static_cast<short>(t.a), static_cast<short>(t.r), static_cast<short>(t.g),
                              static_cast<short>(t.b), static_cast<short>(t.a))),
          plain(t.Plain()) {}

    __m128i Div255(__m128i v) const {
        // Lanes hold unsigned values above the signed 16-bit range, so the shifts have to be
        // logical; arithmetic ones would drag the top bit down.
        return _mm_srli_epi16(_mm_add_epi16(v, _mm_add_epi16(one, _mm_srli_epi16(v, 8))), 8);
    }
    // Two pixels of source and target, widened.
    __m128i Half(__m128i s, __m128i d) const {
        if (!plain) s = Div255(_mm_add_epi16(_mm_mullo_epi16(s, tint), c127));
        // The shuffles spread lane 3 of each pixel, its alpha, over that pixel's four lanes. No
        // early exit is needed to match BlendOne: alpha 0 gives (d * 255 + 127) / 255 = d, and
        // alpha 255 gives s.
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
        const __m128i ia = _mm_sub_epi16(c255, a);
        const __m128i v = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_or_si128(s, alpha), a),
                                                      _mm_mullo_epi16(d, ia)),
                                        c127);
        return Div255(v);
    }
    __m128i Blend(__m128i s, __m128i d) const {
        // Unpacking against zero widens bytes to 16 bits. The blended lanes stay within 255, so
        // the saturating pack changes none of them.
        return _mm_packus_epi16(Half(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero)),
                                Half(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero)));
    }
    // Bits 3, 7, 11 and 15 of a byte mask: the alpha bytes of four pixels.
    static constexpr int kAlphaBits = 0x8888;
    static bool AllOpaque(__m128i s) {
        return (_mm_movemask_epi8(_mm_cmpeq_epi8(s, _mm_set1_epi8(-1))) & kAlphaBits) == kAlphaBits;
    }
    bool AllClear(__m128i s) const {
        return (_mm_movemask_epi8(_mm_cmpeq_epi8(s, zero)) & kAlphaBits) == kAlphaBits;
    }
    // Four source pixels over four target pixels, skipping clear ones and copying opaque ones
    // when no tint changes them.
    void Four(uint8_t* d, __m128i s) const {
        // Looking at the alpha before the tint is enough here, since a tint cannot raise 0: (0 * t
        // + 127) / 255 is 0. The opaque test below does need a plain tint, as any other may change
        // the colour or lower the alpha.
        if (AllClear(s)) return;
        auto* dv = reinterpret_cast<__m128i*>(d);
        if (plain && AllOpaque(s)) {
            _mm_storeu_si128(dv, s);
            return;
        }
        _mm_storeu_si128(dv, Blend(s, _mm_loadu_si128(dv)));
    }
};

// Goes through memcpy because the bytes need not be aligned for a 32-bit read.
inline uint32_t Load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
#endif
} // namespace

// Blends n adjacent source pixels over n target pixels. The two ranges must not overlap, because
// opaque stretches go through memcpy. The vector loop handles whole groups of four and leaves up
// to three pixels to the scalar loop at the end, so nothing past n pixels is read or written.
void BlendSpan(uint8_t* to, const uint8_t* from, int n, Tint tint) {
    int i = 0;
#if TORVIK_BLIT_SSE2
    const Lanes lanes(tint);
    while (i + 4 <= n) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i * 4));
        if (lanes.plain && Lanes::AllOpaque(s)) {
            // A run of opaque pixels is copied whole.
            int end = i + 4;
            while (end + 4 <= n && Lanes::AllOpaque(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + end * 4))))
                end += 4;
            std::memcpy(to + i * 4, from + i * 4, static_cast<size_t>(end - i) * 4);
            i = end;
            continue;
        }
        lanes.Four(to + i * 4, s);
        i += 4;
    }
#else
    if (tint.Plain()) {
        while (i < n) {
            // If the pixel at i is not opaque, end stays at i and the pixel is blended alone;
            // either way i moves on, so the loop ends.
            int end = i;
            while (end < n && from[end * 4 + 3] == 255) ++end;
            if (end > i) {
                std::memcpy(to + i * 4, from + i * 4, static_cast<size_t>(end - i) * 4);
                i = end;
                continue;
            }
            BlendOne(to + i * 4, from + i * 4, tint);
            ++i;
        }
        return;
    }
#endif
    for (; i < n; ++i)
        BlendOne(to + i * 4, from + i * 4, tint);
}

// The columns are byte offsets into the row (source x times 4), not pixel indexes. They may repeat
// or run backwards, which is how enlarged and mirrored draws are read.
void BlendGather(uint8_t* to, const uint8_t* row, const int* columns, int n, Tint tint) {
    int i = 0;
#if TORVIK_BLIT_SSE2
    const Lanes lanes(tint);
    for (; i + 4 <= n; i += 4) {
        const __m128i s =
            _mm_setr_epi32(static_cast<int>(Load32(row + columns[i])), static_cast<int>(Load32(row + columns[i + 1])),
                           static_cast<int>(Load32(row + columns[i + 2])),
                           static_cast<int>(Load32(row + columns[i + 3])));
        lanes.Four(to + i * 4, s);
    }
#endif
    for (; i < n; ++i)
        BlendOne(to + i * 4, row + columns[i], tint);
}

// Both pitches are in bytes and may exceed width * 4; the padding at the end of a target row is
// left untouched.
void CopyRows(const SourceRows& from, uint8_t* to, int pitch, bool swapRedBlue) {
    const size_t rowBytes = static_cast<size_t>(from.width) * 4;
    for (int y = 0; y < from.height; ++y) {
        const uint8_t* s = from.pixels + static_cast<size_t>(y) * static_cast<size_t>(from.pitch);
        uint8_t* d = to + static_cast<size_t>(y) * static_cast<size_t>(pitch);
        if (!swapRedBlue) {
            std::memcpy(d, s, rowBytes);
            continue;
        }
        if constexpr (std::endian::native == std::endian::little) {
            int x = 0;
#if TORVIK_BLIT_SSE2
            // Selects bytes 0 and 2 of each little-endian pixel, which then trade places by 16-bit
            // shifts while green and alpha stay. Bytes 11 22 33 44 (hex) load as 0x44332211,
            // become 0x44112233 and are stored as 33 22 11 44.
            const __m128i redBlue = _mm_set1_epi32(0x00FF00FF);
            for (; x + 4 <= from.width; x += 4) {
                const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x * 4));
                const __m128i rb = _mm_and_si128(p, redBlue);
                const __m128i swapped = _mm_or_si128(_mm_slli_epi32(rb, 16), _mm_srli_epi32(rb, 16));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x * 4),
                                 _mm_or_si128(_mm_andnot_si128(redBlue, p), swapped));
            }
#endif
            for (; x < from.width; ++x) {
                uint32_t p;
                std::memcpy(&p, s + x * 4, 4);
                p = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
                std::memcpy(d + x * 4, &p, 4);
            }
        } else {
            for (int x = 0; x < from.width * 4; x += 4) {
                d[x] = s[x + 2];
                d[x + 1] = s[x + 1];
                d[x + 2] = s[x];
                d[x + 3] = s[x + 3];
            }
        }
    }
}

namespace {
// Pixel classes while runs are built.
enum : uint8_t { kClear, kPartial, kOpaque };
// Shorter opaque stretches or transparent gaps inside partly transparent pixels are blended
// with them: a run costs more than blending a few pixels that need no blending.
constexpr int kMinOpaqueRun = 8;
constexpr int kMinClearGap = 4;
} // namespace

// Splits each row into stretches worth drawing and leaves out the clear ones. The runs of row y
// are runs[rowStart[y]] up to runs[rowStart[y + 1]], so rowStart has one entry more than there are
// rows. Within a row the runs are ordered and do not overlap, which the search in UprightRows
// relies on. Run ends are stored in 16 bits, so a row may be at most 65535 pixels wide.
void PixelRuns::Build(const SourceRows& from) {
    rowStart.assign(static_cast<size_t>(std::max(0, from.height)) + 1, 0);
    runs.clear();
    for (int y = 0; y < from.height; ++y) {
        rowStart[static_cast<size_t>(y)] = static_cast<uint32_t>(runs.size());
        const uint8_t* row = from.pixels + static_cast<size_t>(y) * static_cast<size_t>(from.pitch);
        auto kind = [&](int x) -> uint8_t {
            const uint8_t a = row[x * 4 + 3];
            return a == 0 ? kClear : a == 255 ? kOpaque : kPartial;
        };
        int x = 0;
        while (x < from.width) {
            const uint8_t k = kind(x);
            int end = x + 1;
            while (end < from.width && kind(end) == k) ++end;
            if (k != kClear) {
                const bool opaque = k == kOpaque && end - x >= kMinOpaqueRun;
                // Looks back within this row only, so a run never grows out of the row above. With
                // partial pixels 0 to 4, clear ones 5 and 6 and opaque ones 7 to 9, the opaque
                // three are too few and the gap of 2 is too small, so a single blended run [0, 10)
                // results.
                Run* last = runs.size() > rowStart[static_cast<size_t>(y)] ? &runs.back() : nullptr;
                if (last && !opaque && !last->opaque && x - last->end < kMinClearGap)
                    last->end = static_cast<uint16_t>(end); // a partly transparent stretch grows
                else
                    runs.push_back({static_cast<uint16_t>(x), static_cast<uint16_t>(end), opaque});
            }
            x = end;
        }
    }
    rowStart[static_cast<size_t>(std::max(0, from.height))] = static_cast<uint32_t>(runs.size());
}

// Copies without looking at alpha or tint, so it gives the same result as blending only for opaque
// pixels under a plain tint.
void CopyGather(uint8_t* to, const uint8_t* row, const int* columns, int n) {
    int i = 0;
#if TORVIK_BLIT_SSE2
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i * 4),
                         _mm_setr_epi32(static_cast<int>(Load32(row + columns[i])),
                                        static_cast<int>(Load32(row + columns[i + 1])),
                                        static_cast<int>(Load32(row + columns[i + 2])),
                                        static_cast<int>(Load32(row + columns[i + 3]))));
#endif
    for (; i < n; ++i)
        std::memcpy(to + i * 4, row + columns[i], 4);
}

namespace {
// Source positions in 32.32 fixed point: target pixel `first + i` samples source pixel
// floor(srcStart + (first + i + 0.5 - dstStart) * srcLen / dstLen) (mirrored when flipped),
// clamped to [lo, hi]. Where that lands within a hair of a pixel boundary, the single-precision
// arithmetic the blitter always used decides, so that ties fall as they always fell.
struct Stepper {
    static constexpr uint32_t kNear = 1u << 26; // 1/64 of a pixel
    int64_t pos = 0, step = 0;
    int target = 0, lo = 0, hi = 0;
    float dstStart, dstLen, srcStart, srcLen;
    bool flip;

    Stepper(int first, float dStart, float dLen, float sStart, float sLen, bool mirrored, int last)
        : target(first), lo(static_cast<int>(sStart)), hi(last), dstStart(dStart), dstLen(dLen), srcStart(sStart),
          srcLen(sLen), flip(mirrored) {
        constexpr double kOne = 4294967296.0;
        // Source pixels per target pixel. Two source pixels over four target pixels give k = 0.5
        // and positions 0.25, 0.75, 1.25 and 1.75, so columns 0, 0, 1, 1; flipped, the walk starts
        // at 1.75 and steps down.
        const double k = static_cast<double>(srcLen) / static_cast<double>(dstLen);
        double along = (static_cast<double>(first) + 0.5 - static_cast<double>(dstStart)) * k;
        if (flip) along = static_cast<double>(srcLen) - along;
        pos = static_cast<int64_t>(std::floor((static_cast<double>(srcStart) + along) * kOne));
        step = static_cast<int64_t>(std::llround((flip ? -k : k) * kOne));
    }
    int Next() {
        const uint32_t fraction = static_cast<uint32_t>(pos);
        int v = static_cast<int>(pos >> 32);
        // Rounding the step costs at most half a unit of 2^-32 per pixel, which over thousands of
        // pixels stays far below this margin, so outside it the integer part can be relied on.
        // Four source pixels over two land exactly on 1.0 and 3.0 and take this branch.
        if (fraction < kNear || fraction > ~kNear) {
            float u = (static_cast<float>(target) + 0.5f - dstStart) / dstLen;
            if (flip) u = 1 - u;
            v = static_cast<int>(srcStart + u * srcLen);
        }
        pos += step;
        ++target;
        return std::clamp(v, lo, hi);
    }
};

} // namespace

// Drop clears these vectors without giving up their storage, so later frames of similar size need
// no allocation.
Blitter::Blitter() {
    commands_.reserve(kCommandReserve);
    columns_.reserve(kColumnReserve);
    before_.reserve(kColumnReserve);
}

// Cuts the source rectangle to the image and returns false when nothing is left. The target
// rectangle is not adjusted, so Upright spreads what remains of the source over the whole of it.
bool SourceSpan::Clip(const SourceRows& from, const BlitRect& src) {
    if (!from.pixels || from.width <= 0 || from.height <= 0) return false;
    sx0 = std::clamp(src.x, 0.0f, static_cast<float>(from.width));
    sy0 = std::clamp(src.y, 0.0f, static_cast<float>(from.height));
    sw = std::min(src.w, static_cast<float>(from.width) - sx0);
    sh = std::min(src.h, static_cast<float>(from.height) - sy0);
    if (sw <= 0 || sh <= 0) return false;
    // The last column touched even in part: a start of 2 and a width of 3.5 end at 5.5, so column
    // 5 is still allowed; a width of 3 ends at column 4.
    lastX = static_cast<int>(std::ceil(sx0 + sw)) - 1;
    lastY = static_cast<int>(std::ceil(sy0 + sh)) - 1;
    return true;
}

// Queued commands carry no target of their own, so they have to be painted before target_ changes.
// An equal target keeps the queue growing.
void Blitter::Retarget(const PixelRows& to) {
    if (to.pixels == target_.pixels && to.width == target_.width && to.height == target_.height &&
        to.pitch == target_.pitch)
        return;
    Run();
    target_ = to;
}

void Blitter::Queue(const PixelRows& to, const Command& c) {
    Retarget(to);
    commands_.push_back(c);
}

// True while a queued draw still points at these pixels; changing or freeing them before Run would
// alter or break that draw.
bool Blitter::Reads(const uint8_t* pixels) const {
    return std::any_of(commands_.begin(), commands_.end(), [&](const Command& c) { return c.from.pixels == pixels; });
}

// The three are emptied together because commands hold offsets into both tables.
void Blitter::Drop() {
    commands_.clear();
    columns_.clear();
    before_.clear();
}

// Paints and forgets all queued commands. A command writes only rows of the current band, and each
// band keeps the queue order, so the result equals painting the commands one after another. With a
// copy, each band is copied out right after it is complete, while its rows are likely still in the
// cache; this happens even with an empty queue.
void Blitter::Run(const Copy* copy) {
    if (commands_.empty() && !copy) return;
    for (int top = 0; top < target_.height; top += kBandRows) {
        const int bottom = std::min(target_.height, top + kBandRows);
        RunBand(top, bottom);
        if (copy)
            CopyRows({target_.pixels + static_cast<size_t>(top) * static_cast<size_t>(target_.pitch), target_.width,
                      bottom - top, target_.pitch},
                     copy->pixels + static_cast<size_t>(top) * static_cast<size_t>(copy->pitch), copy->pitch,
                     copy->swapRedBlue);
    }
    Drop();
}

void Blitter::RunBand(int top, int bottom) {
    for (const Command& c : commands_) {
        if (c.y1 <= top || c.y0 >= bottom) continue;
        switch (c.kind) {
        case Command::Kind::Fill: FillRows(c, top, bottom); break;
        case Command::Kind::Upright: UprightRows(c, top, bottom); break;
        case Command::Kind::Turned: TurnedRows(c, top, bottom); break;
        }
    }
}

void Blitter::Fill(const PixelRows& to, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    if (!to.pixels || to.width <= 0 || to.height <= 0) return;
    Command c;
    c.kind = Command::Kind::Fill;
    const uint8_t bytes[4] = {r, g, b, a};
    // Kept in memory order, so storing the word writes r, g, b, a on any byte order.
    std::memcpy(&c.colour, bytes, 4);
    c.x1 = to.width;
    c.y1 = to.height;
    Queue(to, c);
}

// Overwrites instead of blending, alpha included, and always covers the full target width.
void Blitter::FillRows(const Command& c, int top, int bottom) {
    for (int y = std::max(c.y0, top); y < std::min(c.y1, bottom); ++y) {
        uint8_t* row = target_.pixels + static_cast<size_t>(y) * static_cast<size_t>(target_.pitch);
        int x = 0;
#if TORVIK_BLIT_SSE2
        const __m128i v = _mm_set1_epi32(static_cast<int>(c.colour));
        for (; x + 4 <= target_.width; x += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x * 4), v);
#endif
        for (; x < target_.width; ++x)
            std::memcpy(row + x * 4, &c.colour, 4);
    }
}

void Blitter::Upright(const PixelRows& to, const SourceRows& from, const BlitRect& src, const BlitRect& dst,
                      bool flipX, bool flipY, Tint tint, const PixelRuns* runs) {
    Command c;
    const SourceSpan& span = c.span;
    if (tint.a == 0 || dst.w <= 0 || dst.h <= 0 || !c.span.Clip(from, src)) return;
    c.kind = Command::Kind::Upright;
    // A pixel is covered when its centre lies in [dst.x, dst.x + dst.w), so rectangles that share
    // an edge neither overlap nor leave a gap. With x = 10.3 and width 4 the bounds are ceil(9.8)
    // = 10 and ceil(13.8) = 14, so pixels 10 to 13.
    c.x0 = std::max(0, static_cast<int>(std::ceil(dst.x - 0.5f)));
    c.x1 = std::min(to.width, static_cast<int>(std::ceil(dst.x + dst.w - 0.5f)));
    c.y0 = std::max(0, static_cast<int>(std::ceil(dst.y - 0.5f)));
    c.y1 = std::min(to.height, static_cast<int>(std::ceil(dst.y + dst.h - 0.5f)));
    if (c.x0 >= c.x1 || c.y0 >= c.y1) return;
    Retarget(to); // the tables below belong to the next run
    c.from = from;
    // A table whose row count does not fit this image is ignored; the draw then blends whole rows
    // with the same result.
    c.runs = runs && runs->rowStart.size() == static_cast<size_t>(from.height) + 1 ? runs : nullptr;
    c.tint = tint;
    c.flipX = flipX;
    c.flipY = flipY;
    c.dstY = dst.y;
    c.dstH = dst.h;

    const int n = c.x1 - c.x0;
    // An offset rather than a pointer, since a later draw may grow the vector and move its
    // storage.
    c.columnsAt = columns_.size();
    columns_.resize(c.columnsAt + static_cast<size_t>(n));
    int* columns = columns_.data() + c.columnsAt;
    Stepper cols(c.x0, dst.x, dst.w, span.sx0, span.sw, flipX, span.lastX);
    // Stays true while each target pixel reads the source pixel right after the previous one, so
    // whole stretches can be handled as one span.
    c.sideBySide = true;
    for (int i = 0; i < n; ++i) {
        columns[i] = cols.Next() * 4;
        if (i > 0 && columns[i] != columns[i - 1] + 4) c.sideBySide = false;
    }
    if (c.runs) {
        // The target columns that sample each source column: those of source column s are
        // [before[s - lo], before[s + 1 - lo]) from the left, mirrored when flipped.
        c.lo = std::min(columns[0], columns[n - 1]) / 4;
        c.hi = std::max(columns[0], columns[n - 1]) / 4;
        c.beforeAt = before_.size();
        before_.resize(c.beforeAt + static_cast<size_t>(c.hi - c.lo + 2), 0);
        // Counts per source column, then running sums. If the target columns sample 3, 3, 4, 6,
        // then lo is 3 and the table becomes 0, 2, 3, 3, 4: column 3 fills targets [0, 2), column
        // 5 fills none, and column 6 fills [3, 4). This works because the sampled columns only
        // rise or only fall.
        int* before = before_.data() + c.beforeAt;
        for (int i = 0; i < n; ++i)
            ++before[columns[i] / 4 - c.lo + 1];
        for (int k = 1; k < c.hi - c.lo + 2; ++k)
            before[k] += before[k - 1];
    }
    Queue(to, c);
}

void Blitter::UprightRows(const Command& c, int top, int bottom) {
    const int y0 = std::max(c.y0, top), y1 = std::min(c.y1, bottom);
    if (y0 >= y1) return;
    const int n = c.x1 - c.x0;
    const int* columns = columns_.data() + c.columnsAt;
    // Positions come from the absolute row y0, so a band can start in the middle of an image
    // without state from the band above.
    Stepper rows(y0, c.dstY, c.dstH, c.span.sy0, c.span.sh, c.flipY, c.span.lastY);
    uint8_t* drow = target_.pixels + static_cast<size_t>(y0) * static_cast<size_t>(target_.pitch) +
                    static_cast<size_t>(c.x0) * 4;
    if (!c.runs) {
        for (int y = y0; y < y1; ++y, drow += target_.pitch) {
            const uint8_t* srow = c.from.pixels + static_cast<size_t>(rows.Next()) * static_cast<size_t>(c.from.pitch);
            if (c.sideBySide)
                BlendSpan(drow, srow + columns[0], n, c.tint);
            else
                BlendGather(drow, srow, columns, n, c.tint);
        }
        return;
    }
    const int* before = before_.data() + c.beforeAt;
    const bool plain = c.tint.Plain();
    int previousY = -1; // the row above belongs to this draw only within the band
    for (int y = y0; y < y1; ++y, drow += target_.pitch) {
        const int sy = rows.Next();
        const uint8_t* srow = c.from.pixels + static_cast<size_t>(sy) * static_cast<size_t>(c.from.pitch);
        const PixelRuns::Run* run = c.runs->runs.data() + c.runs->rowStart[static_cast<size_t>(sy)];
        const PixelRuns::Run* last = c.runs->runs.data() + c.runs->rowStart[static_cast<size_t>(sy) + 1];
        // Skips the runs that end left of the sampled columns by binary search; the loop then
        // stops at the first run beginning right of them.
        run = std::partition_point(run, last, [&](const PixelRuns::Run& r) { return r.end <= c.lo; });
        for (; run != last && run->begin <= c.hi; ++run) {
            const int a = std::max<int>(run->begin, c.lo) - c.lo, b = std::min<int>(run->end, c.hi + 1) - c.lo;
            // Turns the run's source columns into target columns. The range is empty when a
            // shrunken draw samples none of them.
            const int i0 = c.flipX ? n - before[b] : before[a];
            const int i1 = c.flipX ? n - before[a] : before[b];
            if (i0 >= i1) continue;
            uint8_t* d = drow + static_cast<size_t>(i0) * 4;
            const int* cols = columns + i0;
            // With full alpha and a plain tint, blending would just reproduce the source, so it is
            // copied. Reusing the row above is valid only inside the band: above the band's first
            // row, later commands have already painted, which is why previousY starts at -1.
            if (run->opaque && plain) {
                if (c.sideBySide)
                    std::memcpy(d, srow + cols[0], static_cast<size_t>(i1 - i0) * 4);
                else if (sy == previousY) // an enlarged source row: the row above already holds it
                    std::memcpy(d, d - target_.pitch, static_cast<size_t>(i1 - i0) * 4);
                else
                    CopyGather(d, srow, cols, i1 - i0);
            } else if (c.sideBySide) {
                BlendSpan(d, srow + cols[0], i1 - i0, c.tint);
            } else {
                BlendGather(d, srow, cols, i1 - i0, c.tint);
            }
        }
        previousY = sy;
    }
}

void Blitter::Turned(const PixelRows& to, const SourceRows& from, const BlitRect& src, const BlitPoint (&corners)[4],
                     Tint tint) {
    Command c;
    if (tint.a == 0 || !c.span.Clip(from, src)) return;
    const BlitPoint* k = corners;
    const float e1x = k[1].x - k[0].x, e1y = k[1].y - k[0].y;
    const float e2x = k[3].x - k[0].x, e2y = k[3].y - k[0].y;
    // Nearly parallel or zero-length edges enclose no usable area, and TurnedRows divides by this
    // value. The sign does not matter, so mirrored corners are accepted.
    if (std::fabs(e1x * e2y - e1y * e2x) < 1e-6f) return;
    // The shape is taken as the parallelogram spanned by corners 0, 1 and 3; the corner opposite 0
    // is computed as corner 1 plus the second edge, and corners[2] is not read.
    const float minX = std::min({k[0].x, k[1].x, k[3].x, k[1].x + e2x}),
                maxX = std::max({k[0].x, k[1].x, k[3].x, k[1].x + e2x});
    const float minY = std::min({k[0].y, k[1].y, k[3].y, k[1].y + e2y}),
                maxY = std::max({k[0].y, k[1].y, k[3].y, k[1].y + e2y});
    c.kind = Command::Kind::Turned;
    c.x0 = std::max(0, static_cast<int>(std::floor(minX)));
    c.x1 = std::min(to.width, static_cast<int>(std::ceil(maxX)));
    c.y0 = std::max(0, static_cast<int>(std::floor(minY)));
    c.y1 = std::min(to.height, static_cast<int>(std::ceil(maxY)));
    if (c.x0 >= c.x1 || c.y0 >= c.y1) return;
    c.from = from;
    c.tint = tint;
    std::copy(std::begin(corners), std::end(corners), c.corners);
    Queue(to, c);
}

void Blitter::TurnedRows(const Command& c, int top, int bottom) {
    const BlitPoint* k = c.corners;
    const float e1x = k[1].x - k[0].x, e1y = k[1].y - k[0].y; // along the source's x
    const float e2x = k[3].x - k[0].x, e2y = k[3].y - k[0].y; // along the source's y
    const float det = e1x * e2y - e1y * e2x;
    // Change of u and v per pixel to the right, from solving p - k[0] = u * e1 + v * e2.
    const float dux = e2y / det, dvx = -e1y / det;
    // Steps from x0 along a row for which a coordinate starting at `a` and moving `d` per
    // pixel stays in [0, 1); narrows [lo, hi).
    auto narrow = [](float a, float d, float& lo, float& hi) {
        // The coordinate is constant along this row, so the row is kept whole or made empty.
        // Otherwise, a = -0.5 and d = 0.25 give the steps [2, 6), where the coordinate runs from 0
        // to 1.
        if (d == 0) {
            if (a < 0 || a >= 1) hi = lo - 1;
            return;
        }
        float t0 = (0 - a) / d, t1 = (1 - a) / d;
        if (d < 0) std::swap(t0, t1);
        lo = std::max(lo, t0);
        hi = std::min(hi, t1);
    };
    const int loX = static_cast<int>(c.span.sx0), loY = static_cast<int>(c.span.sy0);
    for (int y = std::max(c.y0, top); y < std::min(c.y1, bottom); ++y) {
        const float py = static_cast<float>(y) + 0.5f - k[0].y, px = static_cast<float>(c.x0) + 0.5f - k[0].x;
        const float ua = (px * e2y - py * e2x) / det;
        const float va = (py * e1x - px * e1y) / det;
        float lo = 0, hi = static_cast<float>(c.x1 - c.x0);
        narrow(ua, dux, lo, hi);
        narrow(va, dvx, lo, hi);
        if (hi <= lo) continue;
        // One pixel of slack on each side; the test below decides.
        const int first = std::max(0, static_cast<int>(std::floor(lo)) - 1);
        const int end = std::min(c.x1 - c.x0, static_cast<int>(std::ceil(hi)) + 1);
        float u = ua + dux * static_cast<float>(first), v = va + dvx * static_cast<float>(first);
        uint8_t* drow = target_.pixels + static_cast<size_t>(y) * static_cast<size_t>(target_.pitch) +
                        static_cast<size_t>(c.x0 + first) * 4;
        for (int i = first; i < end; ++i, drow += 4, u += dux, v += dvx) {
            // Adding dux and dvx repeatedly gathers rounding error, so each pixel is tested
            // itself. The loop header advances u, v and drow, so skipped pixels keep them in step.
            if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
            // u stays below 1, but the sum can still round up to the span's end; the clamp keeps
            // the read inside the clipped source.
            const int sx = std::clamp(static_cast<int>(c.span.sx0 + u * c.span.sw), loX, c.span.lastX);
            const int sy = std::clamp(static_cast<int>(c.span.sy0 + v * c.span.sh), loY, c.span.lastY);
            BlendOne(drow,
                     c.from.pixels + static_cast<size_t>(sy) * static_cast<size_t>(c.from.pitch) +
                         static_cast<size_t>(sx) * 4,
                     c.tint);
        }
    }
}

} // namespace Host::detail

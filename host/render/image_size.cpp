/*
 * Reads an image's width and height out of its leading bytes without decoding any pixels.
 * PeekImageSize tries the PNG layout first and, when that yields nothing, the JPEG one;
 * ImageSizeProblem then turns a size over the limit into a message. Malformed or cut-off input
 * gives an empty result.
 */
#include "host/render/image_size.hpp"

namespace Host {
namespace {

// Does no bounds check of its own: callers must first make sure that at + count lies within `b`.
uint32_t BigEndian(std::span<const uint8_t> b, size_t at, size_t count) {
    uint32_t v = 0;
    for (size_t i = 0; i < count; ++i)
        v = v << 8 | b[at + i];
    return v;
}

// The first chunk of a PNG is its header (IHDR), which holds the size.
std::optional<ImageSize> PngSize(std::span<const uint8_t> b) {
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes cover the signature (8), the chunk's length and type (4 + 4), and the width and
    // height (4 + 4), so the reads below stay inside.
    if (b.size() < 24) return std::nullopt;
    for (size_t i = 0; i < sizeof kSignature; ++i)
        if (b[i] != kSignature[i]) return std::nullopt;
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
    uint32_t w = BigEndian(b, 16, 4), h = BigEndian(b, 20, 4);
    // A value above INT32_MAX would turn negative in the casts below.
    if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX) return std::nullopt;
    return ImageSize{static_cast<int>(w), static_cast<int>(h)};
}

// Walks the markers up to the first frame header, which holds the size.
std::optional<ImageSize> JpegSize(std::span<const uint8_t> b) {
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return std::nullopt;
    size_t at = 2;
    while (at + 4 <= b.size()) {
        if (b[at] != 0xFF) return std::nullopt;
        uint8_t marker = b[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // markers without a length
            at += 2;
            continue;
        }
        size_t length = BigEndian(b, at + 2, 2);
        if (length < 2) return std::nullopt;
        // C4, C8 and CC lie in the frame header range but mark other segments.
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size() || length < 7) return std::nullopt;
            int h = static_cast<int>(BigEndian(b, at + 5, 2)), w = static_cast<int>(BigEndian(b, at + 7, 2));
            if (w == 0 || h == 0) return std::nullopt;
            return ImageSize{w, h};
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt; // end, or scan data before any frame
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // puts the next marker at 20.
        at += 2 + length;
    }
    return std::nullopt;
}

} // namespace

std::optional<ImageSize> PeekImageSize(std::span<const uint8_t> bytes) {
    if (auto png = PngSize(bytes)) return png;
    return JpegSize(bytes);
}

std::string ImageSizeProblem(ImageSize size, int maxSide) {
    if (size.width <= maxSide && size.height <= maxSide) return {};
    return "the image is " + std::to_string(size.width) + "x" + std::to_string(size.height) + " pixels, more than " +
           std::to_string(maxSide) + " on a side";
}

} // namespace Host

#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Host {

struct ImageSize {
    int width = 0, height = 0;
};

// Width and height from a PNG or JPEG header, without decoding; none for anything else.
std::optional<ImageSize> PeekImageSize(std::span<const uint8_t> bytes);

// Why an image of `size` is not decoded under a limit of `maxSide` pixels on a side, or ""
// when it may be. Checked on the header's size before decoding, since a decoder allocates
// for the claimed size before it finds out how little data follows.
std::string ImageSizeProblem(ImageSize size, int maxSide);

} // namespace Host

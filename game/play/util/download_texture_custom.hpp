#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "host/core/component.hpp"
#include "host/render/image_size.hpp"
#include "host/render/texture.hpp"
#include "host/core/routine.hpp"

// Downloads an image (an avatar, a game icon) into a texture.
class DownloadTextureCustom : public Host::Component {
public:
    using Callback = std::function<void(std::shared_ptr<Host::Texture>)>;

    static constexpr size_t kMaxBytes = 2u << 20; // larger replies are refused
    static constexpr double kTimeoutSeconds = 20; // of real time
    static constexpr int kMaxSide = 2048;         // pixels; checked before decoding

    // A timed step for the caller to run (StartRoutine). It makes a 4 x 4 placeholder,
    // fetches `url` (http or https only) and calls `callback` when given, in every case: with
    // the downloaded image, or, when anything failed, with the untouched placeholder, and the
    // failure logged as a warning. The callback goes with the caller: it never runs once the
    // caller's component is gone.
    static Host::Routine Download(std::string url, Callback callback);

    using ImageSize = Host::ImageSize;
    // Width and height from a PNG or JPEG header, without decoding (the textures' own check).
    static std::optional<ImageSize> PeekImageSize(std::span<const uint8_t> bytes) { return Host::PeekImageSize(bytes); }
};

#include "game/play/util/download_texture_custom.hpp"

#include <cctype>
#include <string_view>
#include <utility>

#include "host/core/engine.hpp"
#include "host/core/log.hpp"
#include "host/net/http_client.hpp"
#include "host/core/registry.hpp"

HOST_REGISTER(DownloadTextureCustom, "DownloadTextureCustom");

namespace {

uint32_t BigEndian(std::span<const uint8_t> b, size_t at, size_t count) {
    uint32_t v = 0;
    for (size_t i = 0; i < count; ++i)
        v = v << 8 | b[at + i];
    return v;
}

std::optional<DownloadTextureCustom::ImageSize> PngSize(std::span<const uint8_t> b) {
    static constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (b.size() < 24) return std::nullopt;
    for (size_t i = 0; i < sizeof kSignature; ++i)
        if (b[i] != kSignature[i]) return std::nullopt;
    if (b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return std::nullopt;
    uint32_t w = BigEndian(b, 16, 4), h = BigEndian(b, 20, 4);
    if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX) return std::nullopt;
    return DownloadTextureCustom::ImageSize{static_cast<int>(w), static_cast<int>(h)};
}

// Walks the markers up to the first frame header, which holds the size.
std::optional<DownloadTextureCustom::ImageSize> JpegSize(std::span<const uint8_t> b) {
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
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 9 > b.size() || length < 7) return std::nullopt;
            int h = static_cast<int>(BigEndian(b, at + 5, 2)), w = static_cast<int>(BigEndian(b, at + 7, 2));
            if (w == 0 || h == 0) return std::nullopt;
            return DownloadTextureCustom::ImageSize{w, h};
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt; // end, or scan data before any frame
        at += 2 + length;
    }
    return std::nullopt;
}

// The scheme and host of an address, for a log line that must not carry its path, query
// or any user name and password.
std::string Origin(std::string_view url) {
    size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    size_t hostStart = scheme + 3;
    size_t end = url.find_first_of("/?#", hostStart);
    std::string_view authority = url.substr(hostStart, end == std::string_view::npos ? end : end - hostStart);
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    return std::string(url.substr(0, hostStart)) + std::string(authority);
}

bool IsWebAddress(std::string_view url) {
    auto starts = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return starts("http://") || starts("https://");
}

// Empty when `texture` now holds the image; else why not (the texture is then unchanged).
std::string LoadInto(Host::Texture& texture, const Host::HttpResponse& response) {
    if (!response.ok) return response.error.empty() ? std::string("the request failed") : response.error;
    auto bytes = response.Bytes();
    if (bytes.size() > DownloadTextureCustom::kMaxBytes)
        return "the image is larger than " + std::to_string(DownloadTextureCustom::kMaxBytes) + " bytes";
    auto size = DownloadTextureCustom::PeekImageSize(bytes);
    if (!size) return "the reply is not a PNG or JPEG image";
    if (size->width > DownloadTextureCustom::kMaxSide || size->height > DownloadTextureCustom::kMaxSide)
        return "the image is " + std::to_string(size->width) + "x" + std::to_string(size->height) +
               " pixels, more than " + std::to_string(DownloadTextureCustom::kMaxSide) + " on a side";
    if (!texture.LoadImage(bytes)) return "the image could not be decoded";
    return {};
}

} // namespace

std::optional<DownloadTextureCustom::ImageSize>
DownloadTextureCustom::PeekImageSize(std::span<const uint8_t> bytes) {
    if (auto png = PngSize(bytes)) return png;
    return JpegSize(bytes);
}

Host::Routine DownloadTextureCustom::Download(std::string url, Callback callback) {
    std::shared_ptr<Host::Texture> texture = Host::Texture::Create(4, 4);
    std::string failure;
    Host::Engine* engine = Host::Engine::Current();
    if (!engine) {
        failure = "no engine to download with";
    } else if (!IsWebAddress(url)) {
        failure = "only http and https addresses are downloaded";
    } else {
        std::optional<Host::HttpAwaiter> reply =
            engine->Service<Host::HttpClient>().Fetch(Host::HttpRequest::Get(url));
        const double deadline = Host::RoutineRealNow() + kTimeoutSeconds;
        co_await Host::Until([&] { return reply->await_ready() || Host::RoutineRealNow() >= deadline; });
        if (reply->await_ready()) {
            Host::HttpResponse response = co_await *reply;
            failure = LoadInto(*texture, response);
        } else {
            reply.reset(); // drops the request
            failure = "timed out";
        }
    }
    if (!failure.empty()) {
        std::string origin = Origin(url);
        Host::Log::Warning("DownloadTextureCustom: image download" +
                           (origin.empty() ? std::string() : " from " + origin) + " failed: " + failure);
    }
    if (callback) callback(texture);
}

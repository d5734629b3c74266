/*
 * Fetches an image over HTTP in a coroutine and hands a texture to the callback. Download makes
 * the placeholder first, then each stage either goes on or puts a reason into failure, and one
 * shared ending logs the reason and calls back. LoadInto checks a reply before decoding it, and
 * Origin shortens the address for the log.
 */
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

// The scheme and host of an address, for a log line that must not carry its path, query
// or any user name and password.
std::string Origin(std::string_view url) {
    size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    size_t hostStart = scheme + 3;
    size_t end = url.find_first_of("/?#", hostStart);
    std::string_view authority = url.substr(hostStart, end == std::string_view::npos ? end : end - hostStart);
    // The last @ is used because a password may hold one itself: user:p@w@host:81 becomes host:81.
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    return std::string(url.substr(0, hostStart)) + std::string(authority);
}

bool IsWebAddress(std::string_view url) {
    auto starts = [&](std::string_view prefix) {
        if (url.size() < prefix.size()) return false;
        // The cast matters because tolower is undefined for negative char values. Only the address
        // is lowered, so the prefixes passed in must be lower case.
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
    // The checks run from cheap to costly. A reply of few bytes can still declare a huge picture,
    // so the size in its header is checked before LoadImage has to decode it.
    if (bytes.size() > DownloadTextureCustom::kMaxBytes)
        return "the image is larger than " + std::to_string(DownloadTextureCustom::kMaxBytes) + " bytes";
    auto size = Host::PeekImageSize(bytes);
    if (!size) return "the reply is not a PNG or JPEG image";
    if (std::string problem = Host::ImageSizeProblem(*size, DownloadTextureCustom::kMaxSide); !problem.empty())
        return problem;
    if (!texture.LoadImage(bytes)) return "the image could not be decoded";
    return {};
}

} // namespace

// Both parameters are taken by value so that the coroutine owns them across its waits, when the
// caller's own strings may be gone.
Host::Routine DownloadTextureCustom::Download(std::string url, Callback callback) {
    std::shared_ptr<Host::Texture> texture = Host::Texture::Create(4, 4);
    std::string failure;
    Host::Engine* engine = Host::Engine::Current();
    if (!engine) {
        failure = "no engine to download with";
    } else if (!IsWebAddress(url)) {
        failure = "only http and https addresses are downloaded";
    } else {
        // Held in an optional so that the timeout branch can destroy the awaiter before the
        // coroutine ends.
        std::optional<Host::HttpAwaiter> reply =
            engine->Service<Host::HttpClient>().Fetch(Host::HttpRequest::Get(url));
        const double deadline = Host::RoutineRealNow() + kTimeoutSeconds;
        co_await Host::Until([&] { return reply->await_ready() || Host::RoutineRealNow() >= deadline; });
        // The reply is tested before the clock, so one that is ready is used even if the deadline
        // has passed too.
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

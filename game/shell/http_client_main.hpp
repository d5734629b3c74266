#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/play/foundation/singleton_game.hpp"
#include "host/net/http_client.hpp"

namespace VelmoGame {

// The reply handed to every callback: the finished request, and its body as text, which is
// empty when the request failed (no answer, a transport error, a status other than 2xx).
struct HTTPResponseCallback {
    Host::HttpResponse data;
    std::string_view text() const { return data.ok ? data.Text() : std::string_view(); }
};

using HTTPCallback = std::function<void(const HTTPResponseCallback&)>;
// Query or form fields in their order.
using HTTPDictionary = std::vector<std::pair<std::string, std::string>>;

// Asynchronous GET and form POST. Each call returns at once; the callback (may be empty) runs on
// the main thread in the frame after the request finished, success or not, and only while the
// requester lives: a reply for a requester that is gone is dropped.
class HTTPClientMain : public Pelmora::SingletonGame<HTTPClientMain> {
public:
    void GETFullUrl(std::string url, Host::Object& requester, HTTPCallback callback);
    void GETFullUrl(std::string url, const HTTPDictionary& data, Host::Object& requester, HTTPCallback callback);
    // Relative to Utils::BASE_URL.
    void GET(const std::string& path, Host::Object& requester, HTTPCallback callback);
    void GET(const std::string& path, const HTTPDictionary& data, Host::Object& requester, HTTPCallback callback);
    void POST(const std::string& path, const HTTPDictionary& data, Host::Object& requester, HTTPCallback callback);
    void POSTFullUrl(std::string url, const HTTPDictionary& data, Host::Object& requester, HTTPCallback callback);

private:
    static void Send(Host::HttpRequest request, Host::Object& requester, HTTPCallback callback);
    static std::string Relative(const std::string& path);
};

// Query strings from key and value lists.
class HTTPData {
public:
    // Key i -> value i; empty when the lists differ in length or a key repeats.
    static HTTPDictionary CreateData(const std::vector<std::string>& keys, const std::vector<std::string>& values);
    // "?" then key=value pairs joined by "&", in order, each key and value percent-encoded;
    // "?" alone for no entries.
    static std::string GenerateURL(const HTTPDictionary& data);
};

} // namespace VelmoGame

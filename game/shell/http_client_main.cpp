/*
 * Builds GET and form POST requests and hands them to the engine's HTTP service. The public calls
 * differ in how they form the address and fields, and they all end in Send, which wraps the
 * caller's callback to log and pass on the reply. Calls that take a path go through Relative
 * first, and an empty result is still sent, so the caller hears of the failure through the same
 * callback. HTTPData supplies the query text for the GET variants.
 */
#include "game/shell/http_client_main.hpp"

#include <algorithm>

#include "game/play/util/log_utils.hpp"
#include "game/shell/velmo_utils.hpp"
#include "host/core/registry.hpp"

namespace VelmoGame {

HOST_REGISTER(HTTPClientMain, "VelmoGame::HTTPClientMain");

void HTTPClientMain::Send(Host::HttpRequest request, Host::Object& requester, HTTPCallback callback) {
    auto& http = Host::Engine::Get().Service<Host::HttpClient>();
    // Copied before the request is moved away, because the log line in the reply handler still
    // needs it.
    std::string url = request.url;
    http.Send(std::move(request), requester,
              [url = std::move(url), callback = std::move(callback)](const Host::HttpResponse& r) {
                  // With no callback the reply is dropped before the log line, so such requests
                  // leave no trace there.
                  if (!callback) return;
                  // The reply is a local that ends with this handler. Its text() is a view, so a
                  // callback that keeps the text must copy it.
                  HTTPResponseCallback reply{r};
                  LogUtils::d("[" + url + "] : " + std::string(reply.text()));
                  callback(reply);
              });
}

// The maker's server is reached over https only; without such a base the request fails at once.
std::string HTTPClientMain::Relative(const std::string& path) {
    if (Utils::BASE_URL.rfind("https://", 0) != 0) return {};
    return Utils::BASE_URL + path;
}

void HTTPClientMain::GETFullUrl(std::string url, Host::Object& requester, HTTPCallback callback) {
    Send(Host::HttpRequest::Get(std::move(url)), requester, std::move(callback));
}

void HTTPClientMain::GETFullUrl(std::string url, const HTTPDictionary& data, Host::Object& requester,
                                HTTPCallback callback) {
    // Expects a url without a query of its own, since the generated part starts with "?".
    GETFullUrl(std::move(url) + HTTPData::GenerateURL(data), requester, std::move(callback));
}

void HTTPClientMain::GET(const std::string& path, Host::Object& requester, HTTPCallback callback) {
    GETFullUrl(Relative(path), requester, std::move(callback));
}

void HTTPClientMain::GET(const std::string& path, const HTTPDictionary& data, Host::Object& requester,
                         HTTPCallback callback) {
    std::string base = Relative(path);
    // An empty base must stay empty: adding the query would make it "?..." and hide the refusal
    // made in Relative.
    if (!base.empty()) base += HTTPData::GenerateURL(data);
    GETFullUrl(std::move(base), requester, std::move(callback));
}

void HTTPClientMain::POST(const std::string& path, const HTTPDictionary& data, Host::Object& requester,
                          HTTPCallback callback) {
    POSTFullUrl(Relative(path), data, requester, std::move(callback));
}

void HTTPClientMain::POSTFullUrl(std::string url, const HTTPDictionary& data, Host::Object& requester,
                                 HTTPCallback callback) {
    Send(Host::HttpRequest::PostForm(std::move(url), data), requester, std::move(callback));
}

HTTPDictionary HTTPData::CreateData(const std::vector<std::string>& keys, const std::vector<std::string>& values) {
    HTTPDictionary data;
    if (keys.size() != values.size()) return data;
    for (size_t i = 0; i < keys.size(); ++i) {
        const bool repeated =
            std::any_of(data.begin(), data.end(), [&](const auto& entry) { return entry.first == keys[i]; });
        // Drops the pairs gathered so far too: keys a, b, a give an empty result, not a and b.
        if (repeated) return {};
        data.emplace_back(keys[i], values[i]);
    }
    return data;
}

std::string HTTPData::GenerateURL(const HTTPDictionary& data) {
    std::string query = "?";
    for (size_t i = 0; i < data.size(); ++i) {
        if (i) query += '&';
        // Names and values are encoded separately, so a "&" or "=" inside one cannot be read as a
        // separator. The fields a=1 and b=2 give "?a=1&b=2".
        query += Host::HttpClient::EncodePathSegment(data[i].first);
        query += '=';
        query += Host::HttpClient::EncodePathSegment(data[i].second);
    }
    return query;
}

} // namespace VelmoGame

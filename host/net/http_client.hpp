#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/core/engine.hpp"
#include "host/core/routine.hpp"

namespace Host {

struct HttpResponse {
    bool ok = false;   // the transfer finished with a 2xx status
    int status = 0;    // the last HTTP status received; 0 when none arrived
    std::string body;  // as received (also on a non-2xx status)
    std::string error; // why it failed; empty when ok

    std::string_view Text() const { return body; }
    std::span<const uint8_t> Bytes() const {
        return {reinterpret_cast<const uint8_t*>(body.data()), body.size()};
    }
};

struct HttpRequest {
    enum class Method { Get, Post, Put };
    Method method = Method::Get;
    std::string url;
    std::string body;
    std::string contentType;
    // A bearer token for the service, sent as the header "Authorization: Bearer <token>" (never
    // in the address; nothing logs it). Empty: no such header. A token with a control character
    // refuses the request.
    std::string bearerToken;

    static HttpRequest Get(std::string url);
    // application/x-www-form-urlencoded, one field per pair, in order.
    static HttpRequest PostForm(std::string url,
                                const std::vector<std::pair<std::string, std::string>>& fields);
    // The body must be UTF-8; it is sent as application/json; charset=utf-8.
    static HttpRequest PutJson(std::string url, std::string json);
};

struct HttpLimits {
    int connectTimeoutMs = 10'000;
    int totalTimeoutMs = 30'000;
    size_t maxResponseBytes = 8u << 20;
    int maxRedirects = 5;
};

using HttpCallback = std::function<void(const HttpResponse&)>;

struct HttpRequestId {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const HttpRequestId&) const = default;
};

namespace detail {
struct HttpWait {
    bool done = false;
    HttpResponse response;
};
} // namespace detail

// Waits in a timed step for a request started by HttpClient::Fetch:
//     HttpResponse r = co_await http.Fetch(HttpRequest::Get(url));
// When the step ends first (its component destroyed or deactivated), the request is dropped.
class HttpAwaiter {
public:
    explicit HttpAwaiter(std::shared_ptr<detail::HttpWait> wait) : wait_(std::move(wait)) {}

    bool await_ready() const noexcept { return wait_->done; }
    void await_suspend(Routine::Handle h) const {
        detail::HttpWait* w = wait_.get(); // lives in this awaiter, which lives as long as the wait
        h.promise().wake =
            RoutineWake{RoutineWake::Kind::Until, RoutineFrameNow() + 1, 0, [w] { return w->done; }};
    }
    HttpResponse await_resume() const { return std::move(wait_->response); }

private:
    std::shared_ptr<detail::HttpWait> wait_;
};

// HTTP on libcurl's multi interface, polled once per frame (BeginFrame); callbacks run on the
// main thread during that poll. Only http and https addresses are taken, also as redirect
// targets; TLS peers and host names are verified. A non-2xx status is a failure with its
// status. A request whose owner is destroyed is dropped and calls nothing.
class HttpClient final : public Subsystem {
public:
    explicit HttpClient(Engine& engine);
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a request and returns at once; `done` runs in a later frame, success or not.
    HttpRequestId Send(HttpRequest request, Object& owner, HttpCallback done);
    HttpRequestId Get(std::string url, Object& owner, HttpCallback done) {
        return Send(HttpRequest::Get(std::move(url)), owner, std::move(done));
    }
    HttpRequestId PostForm(std::string url, const std::vector<std::pair<std::string, std::string>>& fields,
                           Object& owner, HttpCallback done) {
        return Send(HttpRequest::PostForm(std::move(url), fields), owner, std::move(done));
    }
    HttpRequestId PutJson(std::string url, std::string json, Object& owner, HttpCallback done) {
        return Send(HttpRequest::PutJson(std::move(url), std::move(json)), owner, std::move(done));
    }
    // For timed steps: co_await the result.
    HttpAwaiter Fetch(HttpRequest request);

    // Drops a request; its callback never runs.
    void Cancel(HttpRequestId id);
    int InFlight() const;

    const HttpLimits& Limits() const;
    // Applies to requests started afterwards.
    void Limits(HttpLimits limits);

    // Percent-encodes one path segment (or one query key or value): everything but
    // A-Z a-z 0-9 - . _ ~ becomes %XX, so the value cannot add segments, a query or a fragment.
    static std::string EncodePathSegment(std::string_view segment);

    void BeginFrame() override;
    void Shutdown() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace Host

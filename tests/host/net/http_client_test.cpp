/*
 * Runs the HTTP client against a real server on the loopback address. A request goes out through
 * http_, Route builds the reply on a server thread, and the answer reaches its callback while the
 * scene is stepped, which is why the tests wait with RunUntil and do not simply block. What
 * reached the server is read back from Seen() and Answered(). Callbacks write into locals of the
 * test, so its requests have to be answered, cancelled or dropped before it returns.
 */
#include "host/net/http_client.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "host/net/test_http_server.hpp"
#include "host/core/registry.hpp"
#include "host/core/test_scene.hpp"

namespace {

// Runs on the connection threads, possibly on several at once, so it works only on its argument
// and a local reply. A path without a branch gives 500, which the ServerError case relies on.
TestNet::Reply Route(const TestNet::Request& r) {
    TestNet::Reply reply;
    if (r.path == "/ok")
        reply.body = "hello";
    else if (r.path == "/bytes")
        reply.body = std::string("\x00\xFF\x10", 3);
    else if (r.path == "/missing") {
        reply.status = 404;
        reply.body = "no such page";
    } else if (r.path == "/big")
        reply.body = std::string(1500, 'x');
    else if (r.path == "/big-stream") {
        reply.body = std::string(1500, 'y');
        // Without a Content-Length the client can't know the size up front and has to notice the
        // limit while the bytes come in.
        reply.withLength = false;
    } else if (r.path == "/to-file") {
        reply.status = 302;
        reply.headers = {"Location: file:///etc/hostname"};
    } else if (r.path == "/to-ok") {
        reply.status = 301;
        reply.headers = {"Location: /ok"};
    } else if (r.path == "/hang")
        reply.hang = true;
    else if (r.path == "/slow") {
        reply.delayMs = 150;
        reply.body = "late";
    } else if (r.path == "/echo")
        reply.body = r.method + "|" + r.contentType + "|" + r.body;
    else
        reply.status = 500;
    return reply;
}

class Http : public testing::Test {
protected:
    // http_ and owner_ refer into scene_, so scene_ must be declared before them: members are
    // built in order of declaration, whatever this list says. They go in reverse, so the server is
    // still up while the scene is torn down.
    Http()
        : server_(Route), scene_(Config()), http_(scene_.GetEngine().Service<Host::HttpClient>()),
          owner_(scene_.Create("Net")) {
        Host::HttpLimits limits;
        // Both big bodies have 1500 bytes and exceed this limit, while the other replies stay far
        // below it.
        limits.maxResponseBytes = 1000;
        http_.Limits(limits);
    }
    static Host::EngineConfig Config() {
        Host::EngineConfig c;
        c.dataDir = ":memory:";
        return c;
    }

    // Runs frames until `done` holds (at most a few seconds, then the test fails).
    template <class Done> bool RunUntil(Done done) {
        // 500 rounds with 10 ms of sleep are about 5 s. The sleep gives the network and the server
        // threads real time to work.
        for (int i = 0; i < 500; ++i) {
            scene_.Step();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }

    // Turns the callback into a plain return value by stepping frames until it has run. If no
    // answer comes, the test fails and goes on with a default response.
    Host::HttpResponse Get(const std::string& url) {
        std::optional<Host::HttpResponse> got;
        http_.Get(url, owner_, [&](const Host::HttpResponse& r) { got = r; });
        EXPECT_TRUE(RunUntil([&] { return got.has_value(); })) << url;
        return got.value_or(Host::HttpResponse{});
    }

    TestNet::Server server_;
    Host::TestScene scene_;
    Host::HttpClient& http_;
    Host::GameObject& owner_;
};

TEST_F(Http, AGetCallsBackOnTheMainThreadInALaterFrame) {
    const auto mainThread = std::this_thread::get_id();
    std::optional<Host::HttpResponse> got;
    std::thread::id calledOn;
    http_.Get(server_.Url("/ok"), owner_, [&](const Host::HttpResponse& r) {
        got = r;
        calledOn = std::this_thread::get_id();
    });
    EXPECT_FALSE(got); // never from inside the call
    ASSERT_TRUE(RunUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(got->ok);
    EXPECT_EQ(got->status, 200);
    EXPECT_EQ(got->Text(), "hello");
    EXPECT_TRUE(got->error.empty());
    EXPECT_EQ(calledOn, mainThread);
    EXPECT_EQ(http_.InFlight(), 0);

    Host::HttpResponse bytes = Get(server_.Url("/bytes"));
    // The body starts with a zero byte, so the full length of 3 shows that it is not cut off like
    // C text.
    ASSERT_EQ(bytes.Bytes().size(), 3u);
    EXPECT_EQ(bytes.Bytes()[0], 0x00);
    EXPECT_EQ(bytes.Bytes()[1], 0xFF);
}

TEST_F(Http, FollowsARedirectWithinHttp) {
    Host::HttpResponse r = Get(server_.Url("/to-ok"));
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.Text(), "hello");
}

// The status is that of the last HTTP answer and can look good although the request failed: an
// oversized body keeps its 200, a refused redirect its 302. The error is a part of the expected
// text.
struct Failure {
    const char* name;
    const char* path;
    int status;
    const char* error;
};

void PrintTo(const Failure& f, std::ostream* os) {
    *os << f.name;
}

class HttpFailures : public Http, public testing::WithParamInterface<Failure> {};

TEST_P(HttpFailures, AreReportedWithTheirStatus) {
    Host::HttpResponse r = Get(server_.Url(GetParam().path));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, GetParam().status);
    EXPECT_NE(r.error.find(GetParam().error), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HttpFailures,
    testing::Values(Failure{"NotFound", "/missing", 404, "HTTP 404"},
                    Failure{"ServerError", "/unknown", 500, "HTTP 500"},
                    Failure{"OversizedBody", "/big", 200, "the response is larger than 1000 bytes"},
                    Failure{"OversizedStream", "/big-stream", 200, "the response is larger than 1000 bytes"},
                    Failure{"RedirectToFile", "/to-file", 302,
                            "refused redirect: only http and https are allowed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Http, TheNotFoundBodyIsKeptForTheCaller) {
    EXPECT_EQ(Get(server_.Url("/missing")).Text(), "no such page");
    // Unlike the 404 page, a body over the limit is dropped whole, not cut at 1000 bytes.
    EXPECT_TRUE(Get(server_.Url("/big")).body.empty());
}

TEST_F(Http, AddressesOtherThanHttpAreRefusedWithoutTraffic) {
    struct Case {
        std::string url;
        const char* error;
    } cases[] = {
        {"file:///etc/passwd", "refused address: only http and https are allowed"},
        {"ftp://127.0.0.1:" + std::to_string(server_.Port()) + "/ok", "refused address"},
        {"gopher://127.0.0.1/", "refused address"},
        {"not an address", "not a valid address"},
        {"", "not a valid address"},
    };
    for (const Case& c : cases) {
        Host::HttpResponse r = Get(c.url);
        EXPECT_FALSE(r.ok) << c.url;
        EXPECT_EQ(r.status, 0);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << c.url << ": " << r.error;
    }
    EXPECT_TRUE(server_.Seen().empty());
}

TEST_F(Http, ARequestWithNoAnswerTimesOut) {
    Host::HttpLimits limits = http_.Limits();
    // Changes a copy of the current limits, so the 1000-byte cap stays. The 300 ms must stay well
    // below the 5 s of RunUntil, or the wait would give up before the client does.
    limits.totalTimeoutMs = 300;
    http_.Limits(limits);
    Host::HttpResponse r = Get(server_.Url("/hang"));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
}

TEST_F(Http, FormPostAndJsonPutSendTheirBodies) {
    std::optional<Host::HttpResponse> post, put;
    http_.PostForm(server_.Url("/echo"), {{"name", "Tor Axe"}, {"score", "10"}, {"x", "&="}}, owner_,
                   [&](const Host::HttpResponse& r) { post = r; });
    http_.PutJson(server_.Url("/echo"), R"({"UserName":"Tørvik"})", owner_,
                  [&](const Host::HttpResponse& r) { put = r; });
    ASSERT_TRUE(RunUntil([&] { return post && put; }));
    // The & and = inside the third value become %26 and %3D, so they can't be taken for field
    // separators.
    EXPECT_EQ(post->Text(), "POST|application/x-www-form-urlencoded|name=Tor%20Axe&score=10&x=%26%3D");
    EXPECT_EQ(put->Text(), "PUT|application/json; charset=utf-8|{\"UserName\":\"Tørvik\"}");

    Host::HttpResponse bad;
    bool called = false;
    // The byte FF occurs nowhere in valid UTF-8. The refusal comes through the callback like other
    // failures, so a caller handles errors in one place.
    http_.PutJson(server_.Url("/echo"), "{\"x\":\"\xFF\"}", owner_, [&](const Host::HttpResponse& r) {
        bad = r;
        called = true;
    });
    ASSERT_TRUE(RunUntil([&] { return called; }));
    EXPECT_EQ(bad.error, "the JSON body is not valid UTF-8");
}

TEST_F(Http, ABearerTokenGoesInTheAuthorizationHeaderNeverInTheAddress) {
    for (auto method : {Host::HttpRequest::Method::Get, Host::HttpRequest::Method::Put}) {
        Host::HttpRequest r = method == Host::HttpRequest::Method::Get
                                  ? Host::HttpRequest::Get(server_.Url("/echo"))
                                  : Host::HttpRequest::PutJson(server_.Url("/echo"), "{}");
        r.bearerToken = "secret-token";
        bool called = false;
        http_.Send(std::move(r), owner_, [&](const Host::HttpResponse&) { called = true; });
        // Waits for one request before sending the next, so both are in the server's log when it
        // is read.
        ASSERT_TRUE(RunUntil([&] { return called; }));
    }
    const auto seen = server_.Seen();
    ASSERT_EQ(seen.size(), 2u);
    for (const auto& r : seen) {
        EXPECT_EQ(r.authorization, "Bearer secret-token") << r.method;
        EXPECT_EQ(r.path.find("secret"), std::string::npos);
    }
    // A token that could end the header and start another is refused before any traffic.
    Host::HttpRequest split = Host::HttpRequest::Get(server_.Url("/echo"));
    split.bearerToken = "x\r\nX-Admin: 1";
    std::optional<Host::HttpResponse> refused;
    http_.Send(std::move(split), owner_, [&](const Host::HttpResponse& r) { refused = r; });
    ASSERT_TRUE(RunUntil([&] { return refused.has_value(); }));
    EXPECT_EQ(refused->error, "the bearer token holds a control character");
    // Still the two from the loop: the refused request never reached the server.
    EXPECT_EQ(server_.Seen().size(), 2u);
}

// Sends a request from its per-frame hook and destroys itself in the same frame.
struct ShortLived : Host::Component {
    std::string url;
    // Points outside the component, so the test can read the flag after the component is gone. The
    // callback reaches it through this, so it must not run after the destroy.
    bool* called = nullptr;
    void OnUpdate() override {
        Host::Engine::Get().Service<Host::HttpClient>().Get(
            url, *this, [this](const Host::HttpResponse&) { *called = true; });
        Host::Engine::Get().Destroy(GameObject());
    }
};
HOST_TEST_REGISTER(ShortLived, "ShortLived", HOST_FIELD(url));

TEST_F(Http, ARequestWhoseOwnerIsDestroyedCallsNothing) {
    bool calledEarly = false;
    auto& early = scene_.Create("Early").AddComponent<ShortLived>();
    early.url = server_.Url("/ok");
    early.called = &calledEarly;

    // Destroyed while its answer is on the way.
    bool calledLate = false;
    auto& late = scene_.Create("Late");
    http_.Get(server_.Url("/slow"), late, [&](const Host::HttpResponse&) { calledLate = true; });
    ASSERT_TRUE(RunUntil([&] { return !server_.Seen().empty(); }));
    scene_.GetEngine().Destroy(late);
    ASSERT_TRUE(RunUntil([&] { return server_.Answered() >= 1 && http_.InFlight() == 0; }));
    scene_.Step(5);
    EXPECT_FALSE(calledEarly);
    EXPECT_FALSE(calledLate);
}

TEST_F(Http, ACancelledRequestCallsNothing) {
    bool called = false;
    Host::HttpRequestId id =
        http_.Get(server_.Url("/slow"), owner_, [&](const Host::HttpResponse&) { called = true; });
    // Cancels only once the server has the request, so that the cancel meets one already on its
    // way; the 150 ms delay leaves time for that.
    ASSERT_TRUE(RunUntil([&] { return !server_.Seen().empty(); }));
    http_.Cancel(id);
    // The request leaves the count at once, with no frame in between.
    EXPECT_EQ(http_.InFlight(), 0);
    ASSERT_TRUE(RunUntil([&] { return server_.Answered() >= 1; }));
    scene_.Step(3);
    EXPECT_FALSE(called);
}

// Waits for a request in a timed step.
struct Fetcher : Host::Component {
    std::string url;
    std::optional<Host::HttpResponse> got;
    void OnStart() override { StartRoutine(Fetch()); }
    Host::Routine Fetch() {
        // Suspends the routine until the response is there and takes it as the result. No owner is
        // passed: the request lasts as long as the routine that waits for it.
        got = co_await Host::Engine::Get().Service<Host::HttpClient>().Fetch(Host::HttpRequest::Get(url));
    }
};
HOST_TEST_REGISTER(Fetcher, "Fetcher", HOST_FIELD(url));

TEST_F(Http, ATimedStepCanAwaitARequest) {
    auto& f = scene_.Create("Fetcher").AddComponent<Fetcher>();
    f.url = server_.Url("/ok");
    ASSERT_TRUE(RunUntil([&] { return f.got.has_value(); }));
    EXPECT_TRUE(f.got->ok);
    EXPECT_EQ(f.got->Text(), "hello");

    auto& gone = scene_.Create("Gone").AddComponent<Fetcher>();
    gone.url = server_.Url("/slow");
    scene_.Step(); // starts and suspends
    EXPECT_EQ(http_.InFlight(), 1);
    scene_.GetEngine().Destroy(gone.GameObject());
    // The step's frame goes in the frame after the destroy; the poll after that drops the request.
    scene_.Step(3);
    EXPECT_EQ(http_.InFlight(), 0);
}

// Letters, digits and - . _ ~ pass; the rest becomes one %XX for each UTF-8 byte, so ü, the bytes
// C3 BC, gives two. The slash is escaped, so ../admin stays one segment, and the percent sign too,
// so text in the input can't be read as an escape.
TEST(HttpEncoding, PercentEncodesOnePathSegment) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"Stage1_1-a.b~", "Stage1_1-a.b~"},
        {"a b", "a%20b"},
        {"../admin", "..%2Fadmin"},
        {"x?orderBy=1#top", "x%3ForderBy%3D1%23top"},
        {"\"Level\"", "%22Level%22"},
        {"100%", "100%25"},
        {"ü", "%C3%BC"},
        {"a+b&c", "a%2Bb%26c"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Host::HttpClient::EncodePathSegment(c.in), c.out) << c.in;
}

} // namespace

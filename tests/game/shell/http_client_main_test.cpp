// The game's HTTP client: query strings, what a callback gets on success and failure, and that
// a reply for a requester that is gone is dropped.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>

#include "game/play/util/log_utils.hpp"
#include "game/shell/http_client_main.hpp"
#include "host/core/log.hpp"
#include "host/core/test_scene.hpp"
#include "host/net/test_http_server.hpp"

namespace {

using VelmoGame::HTTPClientMain;
using VelmoGame::HTTPData;
using VelmoGame::HTTPResponseCallback;

// Keys and values are separate lists so that a row can give them different lengths; `query` is the
// whole expected text, with its leading question mark.
struct QueryCase {
    const char* name;
    std::vector<std::string> keys, values;
    const char* query;
};
void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

class Query : public testing::TestWithParam<QueryCase> {};

TEST_P(Query, IsBuiltFromTheKeyAndValueLists) {
    EXPECT_EQ(HTTPData::GenerateURL(HTTPData::CreateData(GetParam().keys, GetParam().values)), GetParam().query);
}

// Lists that cannot be paired, through unequal lengths or a repeated key, give the bare "?" of an
// empty list and not half a query. InOrder puts orderBy before limitToLast, so a container that
// sorts its keys would fail it.
INSTANTIATE_TEST_SUITE_P(
    Table, Query,
    testing::Values(QueryCase{"InOrder", {"orderBy", "limitToLast"}, {"\"Level\"", "15"}, "?orderBy=%22Level%22&limitToLast=15"},
                    QueryCase{"OneEntry", {"a"}, {"1"}, "?a=1"},
                    QueryCase{"NoEntries", {}, {}, "?"},
                    QueryCase{"DifferentLengths", {"a", "b"}, {"1"}, "?"},
                    QueryCase{"RepeatedKey", {"a", "a"}, {"1", "2"}, "?"},
                    QueryCase{"EncodedKeysAndValues", {"a b&c"}, {"x=y/z?#"}, "?a%20b%26c=x%3Dy%2Fz%3F%23"},
                    QueryCase{"EmptyValue", {"k"}, {""}, "?k="}));

class Client : public testing::Test {
protected:
    Client()
        : server_([](const TestNet::Request& r) {
              // The reply echoes method, path and body, so a test can read from the text what was
              // sent. With no body the echo ends in a space, as in "GET /page ". The 404 carries a
              // body on purpose, to show that the client withholds it.
              TestNet::Reply reply;
              if (r.path == "/missing") {
                  reply.status = 404;
                  reply.body = "no such page";
              } else {
                  reply.body = r.method + " " + r.path + " " + r.body;
              }
              return reply;
          }) {}

    // Sends a request and steps the scene until its callback has run. An empty string means the
    // callback came with no text; an empty optional means it never came, so the two fail
    // differently in a comparison.
    std::optional<std::string> Get(const std::string& url) {
        std::optional<std::string> text;
        HTTPClientMain::Instance()->GETFullUrl(url, requester_,
                                               [&](const HTTPResponseCallback& r) { text = std::string(r.text()); });
        Run([&] { return text.has_value(); });
        return text;
    }
    // Replies arrive over a real socket but are handed out by scene steps, so each round does a
    // step and then sleeps 5 ms. The limit of 500 rounds, about 2.5 s of sleep, keeps a lost reply
    // from hanging the test.
    template <class Done> void Run(Done done) {
        for (int i = 0; i < 500 && !done(); ++i) {
            scene_.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    // The order matters: `requester_` is created in `scene_` and so must follow it, and members
    // are destroyed in reverse, so the scene goes before the server.
    TestNet::Server server_;
    Host::TestScene scene_;
    Host::GameObject& requester_ = scene_.Create("Requester");
};

TEST_F(Client, AGetHandsTheBodyToTheCallbackInALaterFrame) {
    bool called = false;
    HTTPClientMain::Instance()->GETFullUrl(server_.Url("/page"), requester_,
                                           [&](const HTTPResponseCallback&) { called = true; });
    EXPECT_FALSE(called);
    EXPECT_EQ(Get(server_.Url("/page")), "GET /page ");
    // A request may be sent with no callback at all; the next Get shows that the client still
    // works afterwards.
    HTTPClientMain::Instance()->GETFullUrl(server_.Url("/board.json"), HTTPData::CreateData({"orderBy"}, {"\"Score\""}),
                                           requester_, nullptr);
    EXPECT_EQ(Get(server_.Url("/q") + HTTPData::GenerateURL({{"limitToLast", "20"}})), "GET /q?limitToLast=20 ");
}

TEST_F(Client, AFormPostSendsOneFieldPerEntry) {
    std::optional<std::string> text;
    HTTPClientMain::Instance()->POSTFullUrl(server_.Url("/save"), {{"name", "Lan Anh"}, {"score", "10"}}, requester_,
                                            [&](const HTTPResponseCallback& r) { text = std::string(r.text()); });
    Run([&] { return text.has_value(); });
    // The space in the value is sent as %20, not as the plus sign that forms often use.
    EXPECT_EQ(text, "POST /save name=Lan%20Anh&score=10");
}

TEST_F(Client, FailuresGiveTheEmptyText) {
    EXPECT_EQ(Get(server_.Url("/missing")), ""); // a body with a 404 is not a reply
    EXPECT_EQ(Get(""), "");                      // no address: failed at once, no traffic
    EXPECT_EQ(Get("ftp://127.0.0.1/x"), "");
    // Nothing is expected to listen on port 1, so the connection is refused, a failure of the
    // network and not of the address.
    EXPECT_EQ(Get("http://127.0.0.1:1/closed"), "");
    // The maker's server forms need an https base, which the game does not ship.
    std::optional<std::string> relative;
    HTTPClientMain::Instance()->GET("/rest/x", requester_,
                                    [&](const HTTPResponseCallback& r) { relative = std::string(r.text()); });
    Run([&] { return relative.has_value(); });
    EXPECT_EQ(relative, "");
    // The server saw /missing alone, so the other four requests failed without reaching it.
    EXPECT_EQ(server_.Seen().size(), 1u); // only the 404
}

TEST_F(Client, AReplyForARequesterThatIsGoneIsDropped) {
    bool called = false;
    Host::GameObject& leaving = scene_.Create("Popup");
    HTTPClientMain::Instance()->GETFullUrl(server_.Url("/page"), leaving,
                                           [&](const HTTPResponseCallback&) { called = true; });
    // Destroyed straight after the request, before any step could have delivered the reply.
    scene_.GetEngine().Destroy(leaving);
    // A second full round trip gives the first reply time to arrive, and three more frames give it
    // the chance to be delivered wrongly.
    EXPECT_EQ(Get(server_.Url("/after")), "GET /after ");
    scene_.Step(3);
    EXPECT_FALSE(called);
}

TEST_F(Client, WritesTheDebugLineOnlyWhileTheDebugLogIsOn) {
    Host::LogCapture log;
    Get(server_.Url("/quiet"));
    LogUtils::ENABLE = true;
    Get(server_.Url("/loud"));
    // The switch is static and outlives this test, so it is put back for the tests that follow.
    LogUtils::ENABLE = false;
    // The debug line is the full address in brackets, then " : " and the text, so this fragment
    // matches that line and not another mention of the address.
    EXPECT_EQ(log.Count("/quiet] : "), 0);
    EXPECT_TRUE(log.Contains("[" + server_.Url("/loud") + "] : GET /loud "));
}

} // namespace

// Events, named messages and scene loads.
#include <gtest/gtest.h>

#include "host/core/event.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/core/test_scene.hpp"

namespace {

TEST(Events, HandlerMayUnsubscribeItselfDuringTheRaise) {
    Host::Event<int> event;
    std::vector<std::string> calls;
    Host::Connection first;
    // The handler needs its own connection, which exists only once Subscribe has returned. So the
    // variable is declared first and captured by reference.
    first = event.Subscribe([&](int v) {
        calls.push_back("first " + std::to_string(v));
        first.Disconnect();
    });
    auto second = event.Subscribe([&](int v) { calls.push_back("second " + std::to_string(v)); });
    event.Raise(1);
    event.Raise(2);
    // Removing the first handler in the middle of raise 1 doesn't make that raise miss the second
    // one.
    EXPECT_EQ(calls, (std::vector<std::string>{"first 1", "second 1", "second 2"}));
    EXPECT_EQ(event.HandlerCount(), 1u);
}

TEST(Events, ConnectionsEndWithTheirScopeOrTheirOwner) {
    Host::TestScene scene;
    Host::Event<> event;
    int scoped = 0, owned = 0;
    {
        // The connection unsubscribes when it leaves this block, so the later raises don't reach
        // this handler.
        auto c = event.Subscribe([&] { ++scoped; });
        event.Raise();
    }
    auto& owner = scene.Create("Owner");
    // Release gives up the connection without unsubscribing, which leaves the owner's life as the
    // one thing that ends the subscription.
    event.Subscribe(&owner, [&] { ++owned; }).Release();
    event.Raise();
    scene.GetEngine().Destroy(owner);
    // Destroy takes effect at the end of a frame, so the owner must be stepped away before the
    // last raise.
    scene.Step();
    event.Raise();
    EXPECT_EQ(scoped, 1);
    EXPECT_EQ(owned, 1);
}

TEST(Events, HandlerAddedDuringARaiseRunsFromTheNextRaise) {
    Host::Event<> event;
    int late = 0;
    // Keeps the inner connection alive; as a temporary it would unsubscribe before the handler
    // returned.
    std::vector<Host::Connection> keep;
    auto c = event.Subscribe([&] { keep.push_back(event.Subscribe([&] { ++late; })); });
    event.Raise();
    EXPECT_EQ(late, 0);
    // From here on just the handler added by the first raise is left, and it runs once.
    c.Disconnect();
    event.Raise();
    EXPECT_EQ(late, 1);
}

struct Receiver : Host::Component {
    int pings = 0;
    int lastValue = 0;
    void Ping() { ++pings; }
    void SetValue(int v) { lastValue = v; }
};
HOST_TEST_REGISTER(Receiver, "Tests::Receiver", HOST_MESSAGE(Ping), HOST_MESSAGE(SetValue));

TEST(Messages, ReachEveryReceiverAndReportAMissingOne) {
    Host::TestScene scene;
    auto& o = scene.Create("Target");
    auto& a = o.AddComponent<Receiver>();
    auto& b = o.AddComponent<Receiver>();
    Host::LogCapture log;

    EXPECT_TRUE(o.SendMessage("Ping"));
    EXPECT_TRUE(o.SendMessage("SetValue", 7));
    EXPECT_EQ(a.pings + b.pings, 2);
    // The second receiver got the value too, so delivery doesn't stop at the first match.
    EXPECT_EQ(b.lastValue, 7);

    // The last argument false silences the error for a missing receiver; the result is still
    // false.
    EXPECT_FALSE(o.SendMessage("Nobody", {}, false));
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_FALSE(o.SendMessage("Nobody"));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "SendMessage Nobody has no receiver!"));

    o.SendMessage("SetValue", std::string("seven"));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "expects an argument of type int"));
    // An argument of the wrong type is logged and the method isn't called, so the 7 from before
    // stays.
    EXPECT_EQ(b.lastValue, 7);
}

TEST(Scenes, LoadRequestedMidFrameHappensAtTheEndAndKeepsSurvivors) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    e.RegisterScene("Next", [](Host::Engine& en) { en.CreateObject("FromNext"); });
    // Static because a local class can't use the automatic variables of the function around it.
    static std::string sceneDuringFrame;
    struct Loader : Host::Component {
        void OnUpdate() override {
            GameObject().GetEngine().LoadScene("Next");
            // Read right after the request in the same hook, to show that the old scene is still
            // active then.
            sceneDuringFrame = GameObject().GetEngine().ActiveSceneName();
        }
    };
    auto& keeper = scene.Create("Keeper");
    auto& child = scene.Create("KeeperChild", &keeper.Transform());
    e.DontDestroyOnLoad(child); // the whole root survives
    auto& loader = scene.Create("Loader").AddComponent<Loader>();
    // The load destroys the loader, so only a Ref can be asked about it afterwards.
    Host::Ref<Host::GameObject> loaderRef(loader.GameObject());
    scene.Step();
    EXPECT_EQ(sceneDuringFrame, "Test");
    EXPECT_FALSE(loaderRef);
    EXPECT_EQ(e.ActiveSceneName(), "Next");
    EXPECT_NE(e.Find("Keeper"), nullptr);
    EXPECT_NE(e.Find("KeeperChild"), nullptr);
    EXPECT_NE(e.Find("FromNext"), nullptr);
}

TEST(Scenes, UnknownSceneIsReportedAndNothingChanges) {
    Host::TestScene scene;
    Host::LogCapture log;
    scene.Create("Stays");
    scene.GetEngine().LoadScene("NoSuchScene");
    scene.Step();
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Scene 'NoSuchScene' couldn't be loaded"));
    // A failed load must leave both the active scene and its objects as they were.
    EXPECT_EQ(scene.GetEngine().ActiveSceneName(), "Test");
    EXPECT_NE(scene.GetEngine().Find("Stays"), nullptr);
}

} // namespace

// Hook order, destroy, handles and execution order of scene objects and components.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/core/test_scene.hpp"

namespace {

// Every hook of a Recorder appends here at the moment it runs, so tests can compare whole
// sequences and not just counts. It is shared by all the tests below; the Lifecycle fixture
// empties it before each of its own.
std::vector<std::string> journal;

struct Recorder : Host::Component {
    // Read when a hook runs, not when the component is added. A hook that runs inside AddComponent
    // therefore journals "?", because the caller can assign a label only after that call returns.
    std::string label = "?";
    void OnCreate() override { journal.push_back("create " + label); }
    void OnEnable() override { journal.push_back("enable " + label); }
    void OnStart() override { journal.push_back("start " + label); }
    void OnUpdate() override { journal.push_back("update " + label); }
    void OnDisable() override { journal.push_back("disable " + label); }
    void OnDestroy() override { journal.push_back("destroy " + label); }
};

// Early and Late add nothing to Recorder; they exist so that one behaviour can be registered with
// different execution orders.
struct Early : Recorder {};
struct Late : Recorder {};

HOST_TEST_REGISTER(Recorder, "Tests::Recorder", HOST_FIELD(label));
// Lower orders run first: -50 puts Early ahead of Recorder, which names no order, and 50 puts Late
// behind it.
HOST_TEST_REGISTER(Early, "Tests::Early", HOST_BASE(Recorder), HOST_ORDER(-50));
HOST_TEST_REGISTER(Late, "Tests::Late", HOST_BASE(Recorder), HOST_ORDER(50));

class Lifecycle : public ::testing::Test {
protected:
    // Runs after the members are constructed, so it drops whatever earlier tests left, including
    // those that use Recorder without this fixture.
    void SetUp() override { journal.clear(); }
    Host::TestScene scene;
    Host::Engine& engine() { return scene.GetEngine(); }
    // The label is set after AddComponent, so it reaches the creation hooks only when the object
    // is inactive and they are put off. On an active object tests should discard the first entries
    // with Take.
    Recorder& Add(Host::GameObject& o, std::string label) {
        auto& r = o.AddComponent<Recorder>();
        r.label = std::move(label);
        return r;
    }
    // Hands out the entries and empties the journal, so each expectation covers just what happened
    // since the previous Take.
    std::vector<std::string> Take() {
        auto j = journal;
        journal.clear();
        return j;
    }
};

TEST_F(Lifecycle, LoadedBatchRunsEveryCreationHookBeforeAnyStart) {
    engine().RegisterScene("Batch", [](Host::Engine& e) {
        // Labels set in here are in place before any hook runs, which is why the journal shows
        // "create a" and not "create ?".
        auto& a = e.CreateObject("A");
        a.AddComponent<Recorder>().label = "a";
        auto& b = e.CreateObject("B", &a.Transform());
        b.AddComponent<Recorder>().label = "b";
        // nothing of the batch may have run yet while it is being built
        EXPECT_TRUE(journal.empty());
    });
    engine().LoadSceneNow("Batch");
    // Creation and enabling run as a pair for each object, parent before child. Starting is left
    // to the first Step.
    EXPECT_EQ(Take(), (std::vector<std::string>{"create a", "enable a", "create b", "enable b"}));
    scene.Step();
    // Both starts come before the first update, so an OnUpdate may rely on the other objects of
    // the batch having started.
    EXPECT_EQ(Take(), (std::vector<std::string>{"start a", "start b", "update a", "update b"}));
}

TEST_F(Lifecycle, ComponentAddedDuringUpdateStartsBeforeItsFirstUpdate) {
    struct Spawner : Host::Component {
        bool done = false;
        void OnUpdate() override {
            if (done) return;
            // Set before adding, so just one Recorder is ever spawned. A second one in the next
            // frame would put its own "create ?" into the last expectation.
            done = true;
            GameObject().AddComponent<Recorder>().label = "late";
        }
    };
    auto& o = scene.Create("O");
    o.AddComponent<Spawner>();
    scene.Step();
    // the creation hook runs at once; start and the first update wait for the next frame
    EXPECT_EQ(Take(), (std::vector<std::string>{"create ?", "enable ?"}));
    scene.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"start late", "update late"}));
}

TEST_F(Lifecycle, InactiveObjectDefersCreationUntilActivated) {
    auto& o = scene.Create("Sleeper");
    // Must come before Add; on an active object the creation hooks would already have run.
    o.SetActive(false);
    Add(o, "s");
    scene.Step();
    EXPECT_TRUE(Take().empty());
    o.SetActive(true);
    // Both hooks run inside SetActive, without a Step, and now see the label "s".
    EXPECT_EQ(Take(), (std::vector<std::string>{"create s", "enable s"}));
    scene.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"start s", "update s"}));
    o.SetActive(false);
    EXPECT_EQ(Take(), (std::vector<std::string>{"disable s"}));
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrame) {
    struct Killer : Host::Component {
        Host::GameObject* victim = nullptr;
        void OnUpdate() override {
            // The pointer is cleared after use because the object is gone once the frame ends;
            // later frames must not touch it.
            if (!victim) return;
            GameObject().GetEngine().Destroy(*victim);
            GameObject().GetEngine().Destroy(*victim); // a second call changes nothing
            victim = nullptr;
        }
    };
    auto& parent = scene.Create("Parent");
    auto& child = scene.Create("Child", &parent.Transform());
    Add(parent, "p");
    Add(child, "c");
    // A Ref turns false when its target is destroyed. The plain references above would dangle and
    // can't be tested.
    Host::Ref<Host::GameObject> parentRef(parent), childRef(child);
    Host::Ref<Recorder> recorderRef(child.GetComponent<Recorder>());
    scene.Step();
    Take();

    // Created last, so with equal orders it updates after "p" and "c".
    auto& k = scene.Create("Killer").AddComponent<Killer>();
    k.victim = &parent;
    scene.Step();
    auto j = Take();
    // the victims still got their per-frame calls this frame, then disabled before destroyed
    std::vector<std::string> expected{"update p", "update c", "disable p", "disable c", "destroy p", "destroy c"};
    // The whole hierarchy is disabled before any of it is destroyed, parent first in both passes,
    // and each hook appears once despite the doubled Destroy.
    EXPECT_EQ(j, expected);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorderRef);
    EXPECT_EQ(engine().Find("Child"), nullptr);
    scene.Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
    auto& o = scene.Create("O");
    auto& r = Add(o, "r");
    scene.Step();
    Take();
    engine().Destroy(r);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr); // gone for lookups at once
    scene.Step();
    // The hooks wait for the Step although lookups already miss the component. There is no "update
    // r" here, since it was destroyed before the frame began.
    EXPECT_EQ(Take(), (std::vector<std::string>{"disable r", "destroy r"}));
    EXPECT_NE(engine().Find("O"), nullptr);
}

TEST_F(Lifecycle, ExecutionOrderRunsByClassThenCreation) {
    auto& a = scene.Create("A");
    // Added first on the first object, so plain creation order would put it at the front and fail
    // the test.
    a.AddComponent<Late>().label = "late-a";
    a.AddComponent<Recorder>().label = "mid-a";
    auto& b = scene.Create("B");
    b.AddComponent<Early>().label = "early-b";
    b.AddComponent<Recorder>().label = "mid-b";
    scene.Step();
    Take();
    scene.Step();
    // The order of the class decides across objects; "mid-a" and "mid-b" tie and fall back to
    // creation order.
    EXPECT_EQ(Take(), (std::vector<std::string>{"update early-b", "update mid-a", "update mid-b", "update late-a"}));
}

TEST_F(Lifecycle, HookThatThrowsIsLoggedAndTheFrameGoesOn) {
    struct Thrower : Host::Component {
        void OnUpdate() override { throw std::runtime_error("boom"); }
    };
    auto& bad = scene.Create("Bad");
    bad.AddComponent<Thrower>();
    // Comes after Bad in creation order, so its updates show that the frame continues past the
    // exception.
    Add(scene.Create("Good"), "good");
    Host::LogCapture log;
    scene.Step(2);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "on 'Bad': boom"));
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "update good"), 2);
}

TEST_F(Lifecycle, DisablingAComponentStopsItsUpdatesButNotItsObject) {
    auto& o = scene.Create("O");
    auto& r = Add(o, "r");
    scene.Step();
    Take();
    r.Enabled(false);
    scene.Step();
    EXPECT_EQ(Take(), (std::vector<std::string>{"disable r"}));
    r.Enabled(true);
    scene.Step();
    // Enabling again brings no second "start r": OnStart runs once in a component's life.
    EXPECT_EQ(Take(), (std::vector<std::string>{"enable r", "update r"}));
}

TEST(Finding, SearchesInCreationOrderAndSkipsInactive) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    auto& a = scene.Create("A");
    a.Tag("Player");
    auto& b = scene.Create("B");
    b.Tag("Player");
    auto& hidden = scene.Create("Hidden");
    hidden.AddComponent<Recorder>();
    // Its Recorder is the oldest in the scene, so a search that failed to skip inactive objects
    // would return it first.
    hidden.SetActive(false);
    auto& root = scene.Create("Root");
    auto& kid = scene.Create("Kid", &root.Transform());
    auto& grandkid = scene.Create("Grandkid", &kid.Transform());
    auto& deep = grandkid.AddComponent<Recorder>();
    auto& sibling = scene.Create("Sibling", &root.Transform());
    auto& near = sibling.AddComponent<Recorder>();

    EXPECT_EQ(e.FindWithTag("Player"), &a);
    EXPECT_EQ(e.FindObjectsWithTag("Player").size(), 2u);
    EXPECT_EQ(e.Find("Hidden"), nullptr);
    EXPECT_EQ(e.Find("Hidden", true), &hidden);
    // Passes over the hidden Recorder; the next in creation order is the one on Grandkid.
    EXPECT_EQ(e.FindObjectOfType<Recorder>(), &deep);
    // With true the inactive one counts as well: Hidden, Grandkid and Sibling make 3.
    EXPECT_EQ(e.FindObjectsOfType<Recorder>(true).size(), 3u);
    // own object first, then children depth first
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(), &deep);
    EXPECT_EQ(grandkid.GetComponentInParent<Recorder>(), &deep);
    EXPECT_EQ(sibling.GetComponentInParent<Recorder>(), &near);
    // The path starts at the children of the transform it is called on, so Root itself isn't
    // named.
    EXPECT_EQ(root.Transform().Find("Kid/Grandkid"), &grandkid.Transform());
}

} // namespace

// The engine's classes come from Host::RegisterClasses(), in a program that links the host
// library as a plain archive: data can create each of them by name.
#include <gtest/gtest.h>

#include <string>

#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/core/test_scene.hpp"
#include "host/register_classes.hpp"

namespace {

TEST(RegisterClasses, EveryEngineClassIsCreatedByNameWithItsOrder) {
    Host::TestScene scene;
    auto& obj = scene.Create("Holder");
    // Counts what the loop really created; without the check after it, an empty registry would let
    // the test pass.
    int created = 0;
    for (const Host::ClassInfo* info : Host::Registry::All()) {
        // Skips classes from other namespaces, such as those that tests register themselves, and
        // classes without a factory, which cannot be created by name.
        if (!info->name.starts_with("Host::") || !info->factory) continue;
        Host::Component* c = obj.AddComponent(info->name);
        // Stops before the null pointer would be used.
        ASSERT_NE(c, nullptr) << info->name;
        EXPECT_EQ(c->ClassName(), info->name);
        EXPECT_EQ(c->ExecutionOrder(), info->executionOrder);
        ++created;
    }
    EXPECT_GE(created, 20);
    for (const char* name : {"Host::SpriteRenderer", "Host::BoxCollider2D", "Host::Rigidbody2D", "Host::Camera",
                             "Host::UIButton", "Host::AudioSource", "Host::TweenPath"})
        EXPECT_NE(Host::Registry::Find(name), nullptr) << name;
    EXPECT_EQ(Host::Registry::Find("Host::TweenRunner")->executionOrder, -500);
    EXPECT_EQ(Host::Registry::Find("Host::Camera")->executionOrder, 1000);
}

TEST(RegisterClasses, RunningTheListAgainChangesNothing) {
    const Host::ClassInfo* collider = Host::Registry::Find("Host::BoxCollider2D");
    ASSERT_NE(collider, nullptr);
    // Counted before the second call, because collider points at the live entry: a second run that
    // appended again would make these lists longer.
    const size_t fields = collider->fields.size(), bases = collider->bases.size();
    const size_t classes = Host::Registry::All().size();
    Host::RegisterClasses();
    EXPECT_EQ(collider->fields.size(), fields);
    EXPECT_EQ(collider->bases.size(), bases);
    EXPECT_EQ(Host::Registry::All().size(), classes);
}

// The two structs differ in their field name, which later shows whose description the registry
// kept.
struct First : Host::Component {
    int a = 0;
};
struct Second : Host::Component {
    int b = 0;
};

TEST(RegisterClasses, ANameHeldByAnotherClassIsRefusedWithAnError) {
    // Has to exist before the registrations, so that it sees the error the second one logs.
    Host::LogCapture log;
    EXPECT_TRUE(Host::RegisterClass<First>("Tests::Twice", [](Host::ClassBuilder<First>& b) { b.Field("a", &First::a); }));
    EXPECT_FALSE(Host::RegisterClass<Second>("Tests::Twice", [](Host::ClassBuilder<Second>& b) { b.Field("b", &Second::b); }));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Registry: class name 'Tests::Twice' registered twice"));

    const Host::ClassInfo* held = Host::Registry::Find("Tests::Twice");
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held->FindField("a", nullptr), nullptr); // the first class keeps the name
    EXPECT_EQ(held->FindField("b", nullptr), nullptr);
    Host::TestScene scene;
    // Creating by name must give the first class as well; the cast yields null for the second
    // class and for a component that was not created.
    EXPECT_NE(dynamic_cast<First*>(scene.Create("Holder").AddComponent("Tests::Twice")), nullptr);
}

} // namespace

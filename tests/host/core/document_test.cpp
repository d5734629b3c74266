// Scene and template documents: objects, fields, references and copies.
#include <gtest/gtest.h>

#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/core/test_scene.hpp"

namespace {

// Element type of Holder's rows, there to show that a list of structs is read field by field.
struct Row {
    std::string name;
    int weight = 0;
};
HOST_TEST_STRUCT(Row, HOST_FIELD(name), HOST_FIELD(weight));

// Component with one field of each kind the documents must handle: plain values, lists, references
// to components and objects, a template path and an optional.
struct Holder : Host::Component {
    std::string label;
    float speed = 1;
    int count = 0;
    std::vector<bool> flags;
    Host::Vector2 offset;
    Host::Ref<Holder> partner;
    Host::Ref<Host::GameObject> partnerObject;
    Host::TemplateRef spawn;
    // Starts with a value so that an explicit null in the document can be told from a field that
    // was never set.
    std::optional<std::string> nickname = "unset";
    std::vector<Row> rows;
    // -1 until the creation hook runs, then 1 if partner was already set and 0 if not. This
    // records the order of linking and creation, which cannot be seen afterwards.
    int createdWithPartner = -1;
    void OnCreate() override { createdWithPartner = partner ? 1 : 0; }
};
// createdWithPartner is left out of the list, because it is the hook's result and not document
// data.
HOST_TEST_REGISTER(Holder, "Tests::Holder", HOST_FIELD(label), HOST_FIELD(speed), HOST_FIELD(count), HOST_FIELD(flags),
              HOST_FIELD(offset), HOST_FIELD(partner), HOST_FIELD(partnerObject), HOST_FIELD(spawn),
              HOST_FIELD(nickname), HOST_FIELD(rows));

Host::EngineConfig TestAssets() {
    Host::EngineConfig c = Host::TestScene::InMemory();
    c.assetRoot = TORVIK_TEST_ASSETS;
    return c;
}

TEST(Documents, SceneFileBuildsObjectsFieldsAndReferences) {
    Host::TestScene scene(TestAssets());
    // Placed before the load, since the unknown class is reported while the scene is being built.
    Host::LogCapture log;
    auto& e = scene.GetEngine();
    ASSERT_TRUE(e.LoadSceneNow("Yard"));

    auto* hero = e.FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->Name(), "Hero");
    EXPECT_EQ(hero->Layer(), 3);
    EXPECT_NEAR(hero->Transform().Rotation(), 45, 1e-4f);
    auto* h = hero->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_FALSE(h->Enabled());
    EXPECT_EQ(h->label, "hero");
    EXPECT_FLOAT_EQ(h->speed, 2.5f);
    EXPECT_EQ(h->count, 3);
    EXPECT_EQ(h->flags, (std::vector<bool>{true, false}));
    EXPECT_EQ(h->offset, Host::Vector2(1, -1));
    EXPECT_EQ(h->spawn.path, "Things/Crate");
    EXPECT_FALSE(h->nickname.has_value()); // null is "none", not the empty string
    ASSERT_EQ(h->rows.size(), 2u);
    EXPECT_EQ(h->rows[1].name, "b");
    EXPECT_EQ(h->rows[1].weight, 2);

    // references are set before any creation hook runs
    auto* crate = e.Find("YardCrate");
    ASSERT_NE(crate, nullptr);
    // The same target reached in two ways: partner holds the crate's component, and partnerObject
    // holds the crate itself.
    EXPECT_EQ(h->partner.Get(), crate->GetComponent<Holder>());
    EXPECT_EQ(h->partnerObject.Get(), crate);
    EXPECT_EQ(h->createdWithPartner, 1);
    EXPECT_EQ(crate->Transform().Position().x, 5);
    // inside the template, the crate's reference points at its own lid
    auto* lid = crate->Transform().Find("Lid");
    ASSERT_NE(lid, nullptr);
    // The template's inner reference must lead to the lid of this very crate, not to something
    // shared between copies.
    EXPECT_EQ(crate->GetComponent<Holder>()->partner.Get(), lid->GameObject().GetComponent<Holder>());

    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Unknown component class 'Tests::NoSuchClass' on 'Broken'"));
    // An unknown class costs the object that one component, not its place in the scene.
    EXPECT_NE(e.Find("Broken"), nullptr);
}

TEST(Documents, TemplatesByPathAndMissingPaths) {
    Host::TestScene scene(TestAssets());
    auto& e = scene.GetEngine();
    // Compared after the failed call, to show that a missing template leaves no half-built object
    // behind.
    size_t before = e.Objects().size();
    EXPECT_EQ(e.Instantiate("Things/NoSuchThing"), nullptr);
    EXPECT_EQ(e.Objects().size(), before);
    auto* a = e.Instantiate("Things/Crate/"); // a trailing slash is ignored
    auto* b = e.Instantiate("Things/Crate");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetComponent<Holder>()->createdWithPartner, 1); // creation hooks ran at once
}

// Copying a tree has to redirect references that point inside it and leave those that point
// outside. The root here has one of each, and the child points outside, so the rule is also
// checked below the top object.
TEST(Documents, CopyOfALiveObjectRemapsInnerReferencesAndKeepsOuterOnes) {
    Host::TestScene scene;
    auto& e = scene.GetEngine();
    auto& outsider = scene.Create("Outsider");
    auto& outerHolder = outsider.AddComponent<Holder>();
    auto& root = scene.Create("Root");
    root.Transform().Position({3, 4, 0});
    auto& child = scene.Create("Child", &root.Transform());
    auto& rootHolder = root.AddComponent<Holder>();
    auto& childHolder = child.AddComponent<Holder>();
    rootHolder.partner = &childHolder;
    rootHolder.partnerObject = &outsider;
    childHolder.partner = &outerHolder;
    rootHolder.label = "original";

    auto* copy = e.Instantiate(root);
    ASSERT_NE(copy, nullptr);
    auto* copyHolder = copy->GetComponent<Holder>();
    auto* copyChild = copy->Transform().Find("Child");
    ASSERT_TRUE(copyHolder && copyChild);
    EXPECT_EQ(copyHolder->label, "original");
    // Pointing at the original child here would tie the copy to the object it was made from.
    EXPECT_EQ(copyHolder->partner.Get(), copyChild->GameObject().GetComponent<Holder>());
    EXPECT_EQ(copyHolder->partnerObject.Get(), &outsider);
    EXPECT_EQ(copyChild->GameObject().GetComponent<Holder>()->partner.Get(), &outerHolder);
    EXPECT_EQ(copy->Transform().Position(), Host::Vector3(3, 4, 0));
}

TEST(Documents, BadValuesKeepDefaultsWithAWarning) {
    Host::TestScene scene;
    Host::LogCapture log;
    // Three different mistakes in one component: text for a number, a field that is not
    // registered, and a reference to an id no object has. Each is to be reported, and the object
    // is built all the same.
    auto parsed = Host::ParseData(R"({"objects":[{"name":"X","components":[{"type":"Tests::Holder",
        "fields":{"speed":"fast","nope":1,"partner":{"ref":99}}}]}]})");
    ASSERT_TRUE(parsed.value);
    auto roots = scene.GetEngine().BuildDocument(*parsed.value, "inline");
    ASSERT_EQ(roots.size(), 1u);
    auto* h = roots[0]->GetComponent<Holder>();
    // The value from the member initialiser, not 0: a value that does not fit is skipped instead
    // of being converted.
    EXPECT_FLOAT_EQ(h->speed, 1);
    EXPECT_FALSE(h->partner);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "Tests::Holder.speed: a string does not fit"));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "Tests::Holder.nope: no such field"));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Warning, "reference 99 does not name a matching object"));

    // Text that breaks off gives no value and a message, not a partial document.
    auto broken = Host::ParseData("{\"objects\": [");
    EXPECT_FALSE(broken.value);
    EXPECT_FALSE(broken.error.empty());
}

TEST(Documents, TextNestedTooDeepIsRefusedBeforeItIsParsed) {
    // Wraps inner in depth pairs of brackets: a depth of 2 around 7 gives [[7]].
    auto nested = [](int depth, const std::string& inner) {
        return std::string(static_cast<size_t>(depth), '[') + inner + std::string(static_cast<size_t>(depth), ']');
    };
    // Unbounded, a few hundred kilobytes of brackets overflow the stack while being read.
    for (int depth : {Host::kMaxDataDepth + 1, 300000}) {
        auto parsed = Host::ParseData(nested(depth, ""));
        EXPECT_FALSE(parsed.value) << depth;
        // The position is the same for both depths, because reading stops at the first bracket too
        // many: the 513th, at byte 512 counted from 0.
        EXPECT_NE(parsed.error.find("nested more than 512 levels deep (at byte 512)"), std::string::npos) << parsed.error;
    }
    // Brackets inside strings do not count, and the limit itself is fine.
    auto atLimit = Host::ParseData(nested(Host::kMaxDataDepth, R"("[[[{\"[")"));
    // The string also holds an escaped quote with a bracket after it. A check that took that quote
    // for the end of the string would count the bracket and refuse the text.
    ASSERT_TRUE(atLimit.value) << atLimit.error;
    const Host::DataValue* v = &*atLimit.value;
    // Goes down one array per level, so the string is found only if all the levels were kept.
    for (int i = 0; i < Host::kMaxDataDepth; ++i) v = &v->AsArray().front();
    EXPECT_EQ(v->AsString(), "[[[{\"[");
}

} // namespace

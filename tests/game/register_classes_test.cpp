// Every name the game's data files use resolves against the classes the program registers:
// component classes, their fields (and the fields of records inside them), templates, the
// button handlers that UI buttons name on their targets and the movement variants that
// movement wrappers name. The per-frame order of the documented table is the registered one.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/core/data_value.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/core/test_scene.hpp"

namespace {

namespace fs = std::filesystem;

// TORVIK_ASSETS_DIR comes from the build and must not end in a separator: DocumentedOrders uses
// its parent_path() to reach docs/, and the parent of "x/assets/" is "x/assets", not "x".
const fs::path kAssets = TORVIK_ASSETS_DIR;

// Owns the parsed tree. ComponentEntry and the id map point into data, so the vector of documents
// has to stay alive and unchanged while they are in use.
struct Document {
    std::string source; // "scene NAME" or "template PATH", as the loader names it
    fs::path file;
    Host::DataValue data;
};

// Reads each scene and template file once. A file that cannot be read or parsed adds a test
// failure and is left out, so the remaining documents are still checked.
std::vector<Document> AllDocuments() {
    std::vector<Document> out;
    auto add = [&](const fs::path& file, std::string source) {
        auto text = Host::ReadTextFile(file.string());
        Host::DataParseResult parsed = text ? Host::ParseData(*text) : Host::DataParseResult{};
        EXPECT_TRUE(parsed.value) << file << ": " << parsed.error;
        if (parsed.value) out.push_back({std::move(source), file, std::move(*parsed.value)});
    };
    for (const auto& e : fs::directory_iterator(kAssets / "scenes"))
        if (e.path().string().ends_with(".scene.json")) add(e.path(), "scene " + e.path().filename().string());
    for (const auto& e : fs::recursive_directory_iterator(kAssets / "resources")) {
        const std::string name = e.path().string();
        if (!name.ends_with(".template.json")) continue;
        // The path below resources/ without its suffix is the name a template is instantiated by.
        // ui/Button.template.json has 23 characters; without the 14 of ".template.json" it becomes
        // ui/Button. generic_string() gives forward slashes whatever the platform.
        std::string path = fs::relative(e.path(), kAssets / "resources").generic_string();
        path.resize(path.size() - std::string(".template.json").size());
        add(e.path(), "template " + path);
    }
    // Directory iteration has no defined order, so sorting by path keeps failures in the same
    // order from run to run.
    std::sort(out.begin(), out.end(), [](const Document& a, const Document& b) { return a.file < b.file; });
    return out;
}

// One component entry of a document, with the object and document it sits in.
struct ComponentEntry {
    const Document* doc;
    std::string object;
    const Host::DataValue* node;
};

// Walks an object depth first: its own components, then its children by recursion. Objects and
// components share the one ids map, because a button's target reference may name either. If an id
// occurs twice, the later node replaces the earlier one.
void CollectComponents(const Document& doc, const Host::DataValue& obj, std::vector<ComponentEntry>& out,
                       std::map<int64_t, const Host::DataValue*>& ids) {
    if (!obj.IsObject()) return;
    const auto* name = obj.Find("name");
    const std::string objectName = name && name->IsString() ? name->AsString() : "?";
    if (const auto* id = obj.Find("id"); id && id->IsNumber()) ids[static_cast<int64_t>(id->AsNumber())] = &obj;
    if (const auto* comps = obj.Find("components"); comps && comps->IsArray())
        for (const auto& c : comps->AsArray()) {
            out.push_back({&doc, objectName, &c});
            if (const auto* id = c.Find("id"); id && id->IsNumber()) ids[static_cast<int64_t>(id->AsNumber())] = &c;
        }
    if (const auto* children = obj.Find("children"); children && children->IsArray())
        for (const auto& ch : children->AsArray()) CollectComponents(doc, ch, out, ids);
}

// A missing "fields", a missing field and a value that is not a string all give an empty string,
// which the callers read as "not set".
std::string StringField(const Host::DataValue& component, const char* field) {
    const auto* fields = component.Find("fields");
    const auto* v = fields ? fields->Find(field) : nullptr;
    return v && v->IsString() ? v->AsString() : std::string();
}

TEST(AssetNames, EveryClassAndFieldOfEveryDocumentResolves) {
    const auto docs = AllDocuments();
    // A walk that found hardly any files would pass with almost nothing checked, so at least 21
    // documents are demanded.
    ASSERT_GT(docs.size(), 20u);
    // Gathered rather than asserted on the spot, so that one bad entry does not hide the next.
    std::vector<std::string> faults;
    for (const auto& doc : docs) {
        const auto* objs = doc.data.Find("objects");
        ASSERT_TRUE(objs && objs->IsArray()) << doc.file << ": no \"objects\" list";
        std::vector<ComponentEntry> comps;
        // Ids are kept per document, and the map is filled for the whole document before its
        // components are checked, so a button may refer to an object listed after it.
        std::map<int64_t, const Host::DataValue*> ids;
        for (const auto& o : objs->AsArray()) CollectComponents(doc, o, comps, ids);
        for (const auto& c : comps) {
            const std::string where = doc.source + ", object '" + c.object + "'";
            const auto* type = c.node->Find("type");
            const Host::ClassInfo* info = type && type->IsString() ? Host::Registry::Find(type->AsString()) : nullptr;
            // Being registered is not enough: without a factory the class cannot be created from
            // data. The checks further down need info, so such an entry goes no further.
            if (!info || !info->factory) {
                faults.push_back(where + ": no creatable class '" + (type && type->IsString() ? type->AsString() : "") + "'");
                continue;
            }
            if (const auto* fields = c.node->Find("fields"); fields && fields->IsObject())
                for (const auto& [key, value] : fields->AsObject())
                    if (!info->FindField(key, nullptr)) faults.push_back(where + ": " + info->name + " has no field '" + key + "'");

            // A button names a handler of its target component, or of a component on its target object.
            if (info->IsA(*Host::Registry::Find("Host::UIButton"))) {
                const auto* fields = c.node->Find("fields");
                const auto* target = fields ? fields->Find("target") : nullptr;
                const auto* ref = target ? target->Find("ref") : nullptr;
                // For an unknown id, operator[] adds a null entry. A dangling reference therefore
                // leaves t null and candidates empty, and a handler named by the button is
                // reported as not found.
                const Host::DataValue* t = ref && ref->IsNumber() ? ids[static_cast<int64_t>(ref->AsNumber())] : nullptr;
                std::vector<const Host::ClassInfo*> candidates;
                // A target with a "type" is itself a component, and only its class counts.
                // Otherwise it is an object, and the handler may sit on any of its components.
                if (t && t->Find("type")) candidates.push_back(Host::Registry::Find(t->Find("type")->AsString()));
                else if (t && t->Find("components"))
                    for (const auto& tc : t->Find("components")->AsArray())
                        candidates.push_back(Host::Registry::Find(tc.Find("type")->AsString()));
                for (const char* handlerField : {"onPress", "onRelease"}) {
                    const std::string handler = StringField(*c.node, handlerField);
                    if (handler.empty()) continue;
                    const bool found = std::any_of(candidates.begin(), candidates.end(), [&](const Host::ClassInfo* ci) {
                        return ci && ci->FindButton(handler);
                    });
                    if (!found) faults.push_back(where + ": no button handler '" + handler + "' on the button's target");
                }
            }
            // A movement wrapper names its variant; it must be a registered movement of the wrapper's family.
            if (const std::string variant = StringField(*c.node, "movementType"); !variant.empty()) {
                // The variant is tried under Kinetra:: first and then as written: "Foo" means
                // Kinetra::Foo if that is registered, and plain Foo if not.
                const Host::ClassInfo* v = Host::Registry::Find("Kinetra::" + variant);
                if (!v) v = Host::Registry::Find(variant);
                if (!v || !v->factory) faults.push_back(where + ": no movement variant '" + variant + "'");
                else if (!v->IsA(*info)) faults.push_back(where + ": '" + variant + "' is not a " + info->name);
            }
        }
    }
    for (const auto& f : faults) ADD_FAILURE() << f;
}

// Building each document reports what a static walk cannot see: fields of records inside
// fields, values that do not fit their field, references and templates that do not resolve.
TEST(AssetNames, EveryDocumentBuildsWithoutALoadWarning) {
    Host::EngineConfig config = Host::TestScene::InMemory();
    config.assetRoot = kAssets.string();
    for (const auto& doc : AllDocuments()) {
        // A new scene for each document keeps the objects of one build out of the next. The
        // capture is made after the scene, so it covers the build and not the scene's own start.
        Host::TestScene scene(config);
        Host::Engine& engine = scene.GetEngine();
        Host::LogCapture log;
        // "template ui/Button" without its nine-character prefix is the name to instantiate, so
        // templates also go through the engine's lookup by name. Scenes are built from the data
        // already parsed.
        if (doc.source.starts_with("template ")) engine.Instantiate(doc.source.substr(std::string("template ").size()));
        else engine.BuildDocument(doc.data, doc.source);
        for (const auto& line : log.Lines()) {
            // Load faults are told from other log lines only by how they begin. The match is
            // case-sensitive, which is why "template " and "Template " both stand here. If the
            // loader's wording changes, this list has to follow, or its warnings pass unseen.
            const bool loadFault = line.text.starts_with("scene ") || line.text.starts_with("template ") ||
                                   line.text.starts_with("Template ") || line.text.starts_with("Unknown component class");
            if (loadFault) ADD_FAILURE() << doc.file.filename() << ": " << line.text;
        }
    }
}

// The per-frame order table of docs/architecture.md: rows "| `Class` | order |".
std::map<std::string, int> DocumentedOrders() {
    // A file that cannot be opened yields no rows, which the test below turns into a failure.
    std::ifstream in(kAssets.parent_path() / "docs" / "architecture.md");
    std::stringstream text;
    text << in.rdbuf();
    std::map<std::string, int> rows;
    // A row for Host::Foo with order -50 captures "Host::Foo" and "-50". Names may hold only
    // letters, underscores and colons; lines of another shape, such as the table's heading, are
    // passed over.
    const std::regex row(R"(^\| `([A-Za-z_:]+)` \| (-?[0-9]+) \|)");
    std::string line;
    while (std::getline(text, line)) {
        std::smatch m;
        // If a class has two rows, the last one counts.
        if (std::regex_search(line, m, row)) rows[m[1]] = std::stoi(m[2]);
    }
    return rows;
}

// Checks both directions: each row must name a registered class with that order, and each
// registered class with an order other than 0 must have a row. A class at 0 may be listed or left
// out.
TEST(ExecutionOrder, TheDocumentedTableNamesRegisteredClassesWithTheirOrders) {
    const auto documented = DocumentedOrders();
    ASSERT_FALSE(documented.empty()) << "docs/architecture.md has no order table";
    for (const auto& [name, order] : documented) {
        const Host::ClassInfo* info = Host::Registry::Find(name);
        if (!info) {
            ADD_FAILURE() << "the order table names '" << name << "', which is not a registered class";
            continue;
        }
        EXPECT_EQ(info->executionOrder, order) << name;
    }
    for (const Host::ClassInfo* info : Host::Registry::All())
        if (info->executionOrder != 0 && !documented.count(info->name))
            ADD_FAILURE() << info->name << " runs at " << info->executionOrder << " but the order table leaves it out";
}

} // namespace

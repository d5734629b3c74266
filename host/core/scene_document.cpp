// Building objects from scene and template documents, and copying live objects.
#include <algorithm>
#include <filesystem>

#include "host/core/engine.hpp"
#include "host/core/layers.hpp"
#include "host/core/log.hpp"
#include "host/core/registry.hpp"
#include "host/core/resource_path.hpp"

namespace Host {
namespace {

// Falls back on a missing entry as well as on one of another type, so callers can pass the result
// of Find unchecked.
float NumberOr(const DataValue* v, float fallback) { return v && v->IsNumber() ? static_cast<float>(v->AsNumber()) : fallback; }

// Applies just the entries present in the node, so a node that places a template keeps the
// template's own name, layer or pose wherever it says nothing. For plain objects BuildNode runs
// this before their components are added.
void ApplyObjectSettings(GameObject& obj, const DataValue& node, LoadContext& ctx) {
    if (const auto* v = node.Find("name"); v && v->IsString()) obj.Name(v->AsString());
    if (const auto* v = node.Find("tag"); v && v->IsString()) obj.Tag(v->AsString());
    if (const auto* v = node.Find("layer")) {
        if (v->IsNumber()) obj.Layer(static_cast<int>(v->AsNumber()));
        else if (v->IsString()) {
            int l = Layers::NameToLayer(v->AsString());
            if (l < 0) ctx.Warn("object '" + obj.Name() + "': unknown layer '" + v->AsString() + "'");
            else obj.Layer(l);
        }
    }
    Transform& t = obj.Transform();
    Vector3 p = t.LocalPosition(), s = t.LocalScale();
    if (const auto* v = node.Find("position")) {
        if (!FieldCodec<Vector3>::Read(*v, p, ctx)) ctx.Warn("object '" + obj.Name() + "': bad position");
        t.LocalPosition(p);
    }
    if (const auto* v = node.Find("rotation")) t.LocalRotation(NumberOr(v, 0));
    if (const auto* v = node.Find("scale")) {
        // A single number scales x and y alike and sets z to 1, so 2 becomes (2, 2, 1).
        if (v->IsNumber()) s = Vector3{static_cast<float>(v->AsNumber()), static_cast<float>(v->AsNumber()), 1};
        else if (!FieldCodec<Vector3>::Read(*v, s, ctx)) ctx.Warn("object '" + obj.Name() + "': bad scale");
        t.LocalScale(s);
    }
    if (const auto* v = node.Find("active"); v && v->IsBool()) obj.SetActive(v->AsBool());
}

// An unknown name or a value that does not fit costs a warning and the loop goes on, so one bad
// entry does not lose the others.
void ReadComponentFields(Component& c, const DataValue& fields, LoadContext& ctx) {
    if (!fields.IsObject()) return;
    const ClassInfo& info = c.Class();
    for (const auto& [key, value] : fields.AsObject()) {
        // FindField also reports the class that declares the field, which may be a base of the
        // component's class; its toSelf turns the Component pointer into the pointer this field's
        // read expects.
        const ClassInfo* owner = nullptr;
        const FieldInfo* f = info.FindField(key, &owner);
        ctx.where = "'" + c.GameObject().Name() + "' " + info.name + "." + key;
        if (!f) {
            ctx.Warn(ctx.where + ": no such field");
            continue;
        }
        if (!f->read(owner->toSelf(&c), value, ctx)) ctx.Warn(ctx.where + ": a " + value.TypeName() + " does not fit; kept the default");
    }
}

// Visits the bases before the class itself, so inherited fields come first. Each field is paired
// with its declaring class because WriteNode needs that class's toSelf. The results point into the
// ClassInfo tables, which must outlive them.
void CollectFields(const ClassInfo& info, std::vector<std::pair<const ClassInfo*, const FieldInfo*>>& out) {
    for (const ClassInfo* b : info.bases) CollectFields(*b, out);
    for (const auto& f : info.fields) out.emplace_back(&info, &f);
}

// Writes the layout that BuildNode reads, children included. BindIds must have numbered the
// subtree first, because the result of IdOf is dereferenced on the spot.
DataValue WriteNode(const GameObject& obj, SaveContext& ctx) {
    DataValue node = DataValue::MakeObject();
    node.Set("id", DataValue(static_cast<double>(*ctx.IdOf(&obj))));
    node.Set("name", obj.Name());
    node.Set("tag", obj.Tag());
    node.Set("layer", obj.Layer());
    node.Set("active", obj.ActiveSelf());
    const Transform& t = obj.Transform();
    node.Set("position", FieldCodec<Vector3>::Write(t.LocalPosition(), ctx));
    node.Set("rotation", t.LocalRotation());
    node.Set("scale", FieldCodec<Vector3>::Write(t.LocalScale(), ctx));
    DataValue comps = DataValue::MakeArray();
    for (const auto& c : obj.Components()) {
        // BindIds gives an id even to parts being destroyed; they are left out here, and the gap
        // in the numbers does no harm.
        if (c->IsDestroying()) continue;
        DataValue cd = DataValue::MakeObject();
        cd.Set("id", DataValue(static_cast<double>(*ctx.IdOf(c.get()))));
        cd.Set("type", c->ClassName());
        cd.Set("enabled", c->Enabled());
        DataValue fields = DataValue::MakeObject();
        std::vector<std::pair<const ClassInfo*, const FieldInfo*>> all;
        CollectFields(c->Class(), all);
        for (auto& [owner, f] : all) fields.Set(f->name, f->write(owner->toSelf(c.get()), ctx));
        cd.Set("fields", std::move(fields));
        comps.Push(std::move(cd));
    }
    node.Set("components", std::move(comps));
    DataValue children = DataValue::MakeArray();
    for (auto* ch : t.Children())
        if (!ch->GameObject().IsDestroying()) children.Push(WriteNode(ch->GameObject(), ctx));
    node.Set("children", std::move(children));
    return node;
}

// Numbers the whole subtree before WriteNode starts, so a field written early can refer to an
// object further down. An object with two components and one child gets 1, its components 2 and 3,
// and the child 4; passing next by reference keeps numbers from repeating.
void BindIds(const GameObject& obj, SaveContext& ctx, int64_t& next) {
    ctx.Bind(&obj, next++);
    // The transform shares its object's id, so looking up either gives the same number.
    ctx.Bind(&obj.Transform(), *ctx.IdOf(&obj));
    for (const auto& c : obj.Components()) ctx.Bind(c.get(), next++);
    for (auto* ch : obj.Transform().Children()) BindIds(ch->GameObject(), ctx, next);
}

} // namespace

namespace {
std::string ChainText(const std::vector<std::string>& chain, const std::string& last) {
    std::string text;
    for (const std::string& path : chain) text += path + " -> ";
    return text + last;
}

// Keeps a template on the chain while it is built, also when building throws.
class ChainLink {
public:
    // Holds the chain by reference, so the chain must outlive the link. Links must end in reverse
    // order of creation, as nested scopes do, since the destructor drops whatever stands last.
    ChainLink(std::vector<std::string>& chain, const std::string& path) : chain_(chain) { chain_.push_back(path); }
    ~ChainLink() { chain_.pop_back(); }
    ChainLink(const ChainLink&) = delete;
    ChainLink& operator=(const ChainLink&) = delete;

private:
    std::vector<std::string>& chain_;
};
} // namespace

// Builds the first object of a template, or logs an error and returns null. With a placing b and b
// placing a, the chain is a, b when a comes up again: the inner a is skipped and the outer one is
// still built without it.
GameObject* Engine::BuildTemplateRoot(const Template& tpl, Transform* parent) {
    // A template that is already being built around this one would copy itself without end.
    if (std::find(templateChain_.begin(), templateChain_.end(), tpl.path) != templateChain_.end()) {
        Log::Error("Template cycle: " + ChainText(templateChain_, tpl.path) + "; the inner '" + tpl.path +
                   "' is skipped");
        return nullptr;
    }
    // Bounds the recursion for long chains without a repeat, which the cycle test lets through.
    if (templateChain_.size() >= static_cast<size_t>(kMaxTemplateDepth)) {
        Log::Error("Templates nest more than " + std::to_string(kMaxTemplateDepth) +
                   " deep: " + ChainText(templateChain_, tpl.path) + "; the inner '" + tpl.path + "' is skipped");
        return nullptr;
    }
    const DataValue* objs = tpl.document.Find("objects");
    if (!objs || !objs->IsArray() || objs->AsArray().empty()) {
        Log::Error("Template '" + tpl.path + "' holds no object");
        return nullptr;
    }
    if (objs->AsArray().size() > 1) Log::Warning("Template '" + tpl.path + "' holds several objects; only the first is used");
    ChainLink link(templateChain_, tpl.path);
    // Each template build has its own context, so its ids stay apart from those of the document
    // that places it, and one template can be placed many times.
    LoadContext ctx("template " + tpl.path);
    GameObject* root = BuildNode(objs->AsArray().front(), parent, ctx);
    // Runs last because a field may refer to an id that is bound later in the walk.
    ctx.RunFixups();
    return root;
}

// Builds one node (and its children) of a document.
GameObject* Engine::BuildNode(const DataValue& node, Transform* parent, LoadContext& ctx) {
    if (!node.IsObject()) {
        ctx.Warn("an object entry must be an object");
        return nullptr;
    }
    GameObject* obj = nullptr;
    // A template entry supplies the components and children; the node's own lists of these are not
    // read in this case, just its settings and id.
    if (const auto* tp = node.Find("template")) {
        if (!tp->IsString()) {
            ctx.Warn("a template entry needs a path");
            return nullptr;
        }
        auto tpl = LoadTemplate(tp->AsString());
        if (!tpl) {
            ctx.Warn("no template at '" + tp->AsString() + "'");
            return nullptr;
        }
        // Calls BuildTemplateRoot and not Instantiate, so nested templates stay inside the batch
        // that the outermost call opened.
        obj = BuildTemplateRoot(*tpl, parent);
        if (!obj) return nullptr;
        ApplyObjectSettings(*obj, node, ctx);
    } else {
        const auto* nm = node.Find("name");
        obj = &CreateObject(nm && nm->IsString() ? nm->AsString() : std::string("GameObject"), parent);
        ApplyObjectSettings(*obj, node, ctx);
        if (const auto* comps = node.Find("components"); comps && comps->IsArray()) {
            for (const auto& cd : comps->AsArray()) {
                const auto* type = cd.Find("type");
                if (!type || !type->IsString()) {
                    ctx.Warn("object '" + obj->Name() + "': a component needs a type");
                    continue;
                }
                Component* c = obj->AddComponent(type->AsString());
                if (!c) continue;
                if (const auto* en = cd.Find("enabled"); en && en->IsBool()) c->Enabled(en->AsBool());
                if (const auto* fields = cd.Find("fields")) ReadComponentFields(*c, *fields, ctx);
                if (const auto* id = cd.Find("id"); id && id->IsNumber()) ctx.Bind(static_cast<int64_t>(id->AsNumber()), c);
            }
        }
        if (const auto* children = node.Find("children"); children && children->IsArray())
            for (const auto& ch : children->AsArray()) BuildNode(ch, &obj->Transform(), ctx);
    }
    if (const auto* id = node.Find("id"); id && id->IsNumber()) ctx.Bind(static_cast<int64_t>(id->AsNumber()), obj);
    return obj;
}

std::vector<GameObject*> Engine::BuildDocument(const DataValue& document, const std::string& source, Transform* parent) {
    std::vector<GameObject*> roots;
    const DataValue* objs = document.Find("objects");
    if (!objs || !objs->IsArray()) {
        Log::Error(source + ": a document needs an \"objects\" list");
        return roots;
    }
    // One context spans all roots, so objects can refer to each other across them. The fixups run
    // before the batch is closed.
    LoadContext ctx(source);
    BeginBatch();
    for (const auto& node : objs->AsArray())
        if (GameObject* o = BuildNode(node, parent, ctx)) roots.push_back(o);
    ctx.RunFixups();
    EndBatch();
    return roots;
}

// Answers from templates_ when it can. Unreadable files and parse errors are stored as null too,
// so they are not tried again, and a later change of the file on disk has no effect on a cached
// key.
std::shared_ptr<const Template> Engine::LoadTemplate(std::string_view path) {
    // Without the trailing slashes, "enemy/" and "enemy" share one cache entry.
    std::string key(path);
    while (!key.empty() && key.back() == '/') key.pop_back();
    if (key.empty()) return nullptr;
    if (auto it = templates_.find(key); it != templates_.end()) return it->second;
    if (!AcceptResourcePath("Template", key)) {
        templates_[key] = nullptr; // refused once, not at every use
        return nullptr;
    }
    std::shared_ptr<const Template> result;
    std::string file = AssetPath("resources/" + key + ".template.json");
    if (auto text = ReadTextFile(file)) {
        auto parsed = ParseData(*text);
        if (parsed.value) {
            auto t = std::make_shared<Template>();
            t->path = key;
            t->document = std::move(*parsed.value);
            result = t;
        } else {
            Log::Error("Template '" + key + "' (" + file + "): " + parsed.error);
        }
    }
    templates_[key] = result;
    return result;
}

GameObject* Engine::Instantiate(std::string_view path, Transform* parent) {
    auto tpl = LoadTemplate(path);
    return tpl ? Instantiate(*tpl, parent) : nullptr;
}

GameObject* Engine::Instantiate(const Template& tpl, Transform* parent) {
    BeginBatch();
    GameObject* root = BuildTemplateRoot(tpl, parent);
    EndBatch();
    return root;
}

// Copies a live object by writing it out as a one-object template and building that. With a parent
// the local pose is kept: ignoring rotation and scale, an original at local (2, 0) under a parent
// at (5, 0) lands at (3, 0) under a new parent at (1, 0), but at (7, 0) without one.
GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
    SaveContext save;
    int64_t next = 1;
    BindIds(original, save, next);
    Template tpl;
    tpl.path = "copy of " + original.Name();
    DataValue root = WriteNode(original, save);
    if (!parent) {
        // A copy without a parent stands where the original stands in the world.
        const Transform& t = original.Transform();
        root.Set("position", FieldCodec<Vector3>::Write(t.Position(), save));
        root.Set("rotation", t.Rotation());
        root.Set("scale", FieldCodec<Vector3>::Write(t.LossyScale(), save));
    }
    tpl.document.Set("objects", DataValue::Array{std::move(root)});
    return Instantiate(tpl, parent);
}

std::optional<std::string> Engine::LoadTextResource(std::string_view path) const {
    if (!AcceptResourcePath("Text resource", path)) return std::nullopt;
    // The order decides when several files match: "notes" takes notes.txt before notes.json. The
    // bare path comes last and serves names that already carry their extension.
    for (const char* ext : {".txt", ".json", ""}) {
        std::string file = AssetPath("resources/" + std::string(path) + ext);
        if (std::filesystem::is_regular_file(file))
            if (auto text = ReadTextFile(file)) return text;
    }
    return std::nullopt;
}

} // namespace Host

/*
 * Holds the process-wide table of classes by name and the shared, non-template part of turning
 * field values into data and back. Registration fills a ClassInfo and passes it to Registry::Add;
 * member lookups then walk that class and its bases. While loading, the field codecs read plain
 * values at once but queue references by id in the LoadContext, and RunFixups resolves them after
 * the objects are bound.
 */
#include "host/core/registry.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <map>

#include "host/core/log.hpp"

namespace Host {
namespace {
// Built on first use, so a registration run by another file's static initialiser finds it ready;
// std::less<> lets Find take a string_view without building a string.
std::map<std::string, ClassInfo*, std::less<>>& Classes() {
    static std::map<std::string, ClassInfo*, std::less<>> classes;
    return classes;
}
} // namespace

// Queued fixups write to fields by address, so call this after the last Bind and while the loaded
// objects are still in place.
void LoadContext::RunFixups() {
    for (size_t i = 0; i < fixups_.size(); ++i) fixups_[i]();
    fixups_.clear();
}

void LoadContext::Warn(const std::string& text) const { Log::Warning(source_ + ": " + text); }

std::optional<int64_t> SaveContext::IdOf(const Object* obj) const {
    auto it = ids_.find(obj);
    if (it == ids_.end()) return std::nullopt;
    return it->second;
}

// The length must match exactly and is checked before any write, so a caller can try one count
// after another.
bool ReadFloats(const DataValue& v, float* out, int count) {
    if (!v.IsArray() || static_cast<int>(v.AsArray().size()) != count) return false;
    for (int i = 0; i < count; ++i) {
        const auto& e = v.AsArray()[static_cast<size_t>(i)];
        if (!e.IsNumber()) return false;
        out[i] = static_cast<float>(e.AsNumber());
    }
    return true;
}

bool FieldCodec<Color>::Read(const DataValue& v, Color& out, LoadContext&) {
    if (ReadFloats(v, &out.r, 4)) return true;
    // Three numbers leave alpha out, so it becomes 1: [1, 0, 0] reads as 1, 0, 0, 1.
    if (ReadFloats(v, &out.r, 3)) {
        out.a = 1;
        return true;
    }
    return false;
}

bool FieldCodec<TemplateRef>::Read(const DataValue& v, TemplateRef& out, LoadContext&) {
    if (v.IsNull()) {
        out.path.clear();
        return true;
    }
    if (v.IsString()) {
        out.path = v.AsString();
        return true;
    }
    if (const DataValue* p = v.Find("template"); p && p->IsString()) {
        out.path = p->AsString();
        return true;
    }
    return false;
}

DataValue FieldCodec<TemplateRef>::Write(const TemplateRef& v, SaveContext&) {
    if (v.path.empty()) return {};
    DataValue d = DataValue::MakeObject();
    d.Set("template", v.path);
    return d;
}

bool ReadStructFields(const StructInfo& info, void* self, const DataValue& v, LoadContext& ctx) {
    if (!info.registered) {
        ctx.Warn(ctx.where + ": the record type has no registered fields");
        return false;
    }
    if (!v.IsObject()) return false;
    std::string outer = ctx.where;
    for (const auto& [key, value] : v.AsObject()) {
        const FieldInfo* f = nullptr;
        for (const auto& fi : info.fields)
            if (fi.name == key) f = &fi;
        if (!f) {
            ctx.Warn(outer + ": unknown field '" + key + "' of " + info.name);
            continue;
        }
        // Built from the saved outer path because nested records change ctx.where: under "Lamp",
        // field "light" gives "Lamp.light", and the next field starts from "Lamp" again.
        ctx.where = outer + "." + key;
        if (!f->read(self, value, ctx)) ctx.Warn(ctx.where + ": a " + value.TypeName() + " does not fit; kept the default");
    }
    ctx.where = outer;
    return true;
}

DataValue WriteStructFields(const StructInfo& info, const void* self, SaveContext& ctx) {
    DataValue d = DataValue::MakeObject();
    for (const auto& f : info.fields) d.Set(f.name, f.write(self, ctx));
    return d;
}

// The class's own fields win over those of its bases, which are searched depth first in
// registration order. The owner matters because a field's read and write cast self to the class
// that registered it.
const FieldInfo* ClassInfo::FindField(std::string_view field, const ClassInfo** owner) const {
    for (const auto& f : fields)
        if (f.name == field) {
            if (owner) *owner = this;
            return &f;
        }
    for (const ClassInfo* b : bases)
        if (const FieldInfo* f = b->FindField(field, owner)) return f;
    return nullptr;
}

const MessageHandler* ClassInfo::FindMessage(std::string_view message) const {
    for (const auto& [n, h] : messages)
        if (n == message) return &h;
    for (const ClassInfo* b : bases)
        if (const MessageHandler* h = b->FindMessage(message)) return h;
    return nullptr;
}

const MessageHandler* ClassInfo::FindButton(std::string_view button) const {
    for (const auto& [n, h] : buttons)
        if (n == button) return &h;
    for (const ClassInfo* b : bases)
        if (const MessageHandler* h = b->FindButton(button)) return h;
    return nullptr;
}

bool ClassInfo::IsA(const ClassInfo& other) const {
    if (this == &other) return true;
    for (const ClassInfo* b : bases)
        if (b->IsA(other)) return true;
    return false;
}

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && d ? d : type.name();
    std::free(d);
    return out;
}

bool Registry::Add(ClassInfo& info) {
    // Keeps a pointer, so info must outlive the table; emplace leaves an existing entry untouched.
    auto [it, inserted] = Classes().emplace(info.name, &info);
    if (!inserted && it->second != &info) {
        Log::Error("Registry: class name '" + info.name + "' registered twice");
        return false;
    }
    return true;
}

const ClassInfo* Registry::Find(std::string_view name) {
    auto it = Classes().find(name);
    return it == Classes().end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> Registry::All() {
    std::vector<const ClassInfo*> out;
    for (auto& [n, c] : Classes()) out.push_back(c);
    return out;
}

// Reached when std::any_cast finds another type; it needs an exact match, so an int sent to a
// float method is reported and the method is not called.
void ReportBadMessageArgument(Component* c, const std::type_info& expected) {
    Log::Error("Message to " + c->ClassName() + " on '" + c->GameObject().Name() + "' expects an argument of type " +
               DemangledName(expected));
}

} // namespace Host

#pragma once
#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "host/core/class_info.hpp"
#include "host/core/component.hpp"
#include "host/core/data_value.hpp"
#include "host/core/math.hpp"
#include "host/core/game_object.hpp"
#include "host/core/ref.hpp"
#include "host/core/transform.hpp"

namespace Host {

class Component;
class GameObject;
class Transform;
class Engine;
struct ClassInfo;

// A reference to a template resource set in data ({"template": "path"}); `Engine::Instantiate` copies it.
struct TemplateRef {
    std::string path;
    bool operator==(const TemplateRef&) const = default;
    explicit operator bool() const { return !path.empty(); }
};

// State of one document being turned into objects: ids of objects and components in the
// document, and references to fix up once everything exists.
class LoadContext {
public:
    explicit LoadContext(std::string source) : source_(std::move(source)) {}
    void Bind(int64_t id, Object* obj) { ids_[id] = obj; }
    Object* Resolve(int64_t id) const {
        auto it = ids_.find(id);
        return it == ids_.end() ? nullptr : it->second;
    }
    void Defer(std::function<void()> fixup) { fixups_.push_back(std::move(fixup)); }
    void RunFixups();
    void Warn(const std::string& text) const;
    const std::string& Source() const { return source_; }
    std::string where; // object and field being read, for messages

private:
    std::string source_;
    std::unordered_map<int64_t, Object*> ids_;
    std::vector<std::function<void()>> fixups_;
};

// State of one hierarchy being written to data: ids of what lies inside it.
class SaveContext {
public:
    void Bind(const Object* obj, int64_t id) { ids_[obj] = id; }
    std::optional<int64_t> IdOf(const Object* obj) const;

private:
    std::unordered_map<const Object*, int64_t> ids_;
};

// Turns any referenced object into the handle type T (object, transform, component or
// interface) the way an editor reference does: an object stands for its first matching component.
template <class T>
T* CastReference(Object* o);

bool ReadStructFields(const StructInfo& info, void* self, const DataValue& v, LoadContext& ctx);
DataValue WriteStructFields(const StructInfo& info, const void* self, SaveContext& ctx);

// Reads and writes one field type. The primary form serves plain records registered with
// HOST_STRUCT; the specialisations below serve numbers, text, vectors, lists and references.
template <class T, class Enable = void>
struct FieldCodec {
    static bool Read(const DataValue& v, T& out, LoadContext& ctx) {
        return ReadStructFields(StructInfoFor<T>(), &out, v, ctx);
    }
    static DataValue Write(const T& v, SaveContext& ctx) { return WriteStructFields(StructInfoFor<T>(), &v, ctx); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_same_v<T, bool>>> {
    static bool Read(const DataValue& v, T& out, LoadContext&) {
        if (v.IsBool()) { out = v.AsBool(); return true; }
        if (v.IsNumber()) { out = v.AsNumber() != 0; return true; }
        return false;
    }
    static DataValue Write(const T& v, SaveContext&) { return DataValue(v); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static bool Read(const DataValue& v, T& out, LoadContext&) {
        if (v.IsNumber()) { out = static_cast<T>(v.AsNumber()); return true; }
        if (v.IsBool()) { out = static_cast<T>(v.AsBool() ? 1 : 0); return true; }
        return false;
    }
    static DataValue Write(const T& v, SaveContext&) { return DataValue(static_cast<double>(v)); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool Read(const DataValue& v, T& out, LoadContext&) {
        if (!v.IsNumber()) return false;
        out = static_cast<T>(static_cast<std::underlying_type_t<T>>(v.AsNumber()));
        return true;
    }
    static DataValue Write(const T& v, SaveContext&) { return DataValue(static_cast<double>(static_cast<std::underlying_type_t<T>>(v))); }
};

template <>
struct FieldCodec<std::string> {
    static bool Read(const DataValue& v, std::string& out, LoadContext&) {
        if (!v.IsString()) return false;
        out = v.AsString();
        return true;
    }
    static DataValue Write(const std::string& v, SaveContext&) { return DataValue(v); }
};

template <class T>
struct FieldCodec<std::optional<T>> {
    static bool Read(const DataValue& v, std::optional<T>& out, LoadContext& ctx) {
        if (v.IsNull()) { out.reset(); return true; }
        T value{};
        if (!FieldCodec<T>::Read(v, value, ctx)) return false;
        out = std::move(value);
        return true;
    }
    static DataValue Write(const std::optional<T>& v, SaveContext& ctx) {
        return v ? FieldCodec<T>::Write(*v, ctx) : DataValue();
    }
};

bool ReadFloats(const DataValue& v, float* out, int count);

template <>
struct FieldCodec<Vector2> {
    static bool Read(const DataValue& v, Vector2& out, LoadContext&) { return ReadFloats(v, &out.x, 2); }
    static DataValue Write(const Vector2& v, SaveContext&) { return DataValue::Array{v.x, v.y}; }
};
template <>
struct FieldCodec<Vector3> {
    static bool Read(const DataValue& v, Vector3& out, LoadContext&) {
        out.z = 0;
        return ReadFloats(v, &out.x, 3) || ReadFloats(v, &out.x, 2);
    }
    static DataValue Write(const Vector3& v, SaveContext&) { return DataValue::Array{v.x, v.y, v.z}; }
};
template <>
struct FieldCodec<Color> {
    static bool Read(const DataValue& v, Color& out, LoadContext&);
    static DataValue Write(const Color& v, SaveContext&) { return DataValue::Array{v.r, v.g, v.b, v.a}; }
};
template <>
struct FieldCodec<TemplateRef> {
    static bool Read(const DataValue& v, TemplateRef& out, LoadContext&);
    static DataValue Write(const TemplateRef& v, SaveContext&);
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool Read(const DataValue& v, std::vector<T>& out, LoadContext& ctx) {
        if (!v.IsArray()) return false;
        const auto& a = v.AsArray();
        out.clear();
        out.resize(a.size());
        bool ok = true;
        for (size_t i = 0; i < a.size(); ++i) {
            if constexpr (std::is_same_v<T, bool>) {
                bool b = false;
                ok = FieldCodec<bool>::Read(a[i], b, ctx) && ok;
                out[i] = b;
            } else {
                ok = FieldCodec<T>::Read(a[i], out[i], ctx) && ok;
            }
        }
        return ok;
    }
    static DataValue Write(const std::vector<T>& v, SaveContext& ctx) {
        DataValue::Array a;
        a.reserve(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            if constexpr (std::is_same_v<T, bool>) a.emplace_back(static_cast<bool>(v[i]));
            else a.push_back(FieldCodec<T>::Write(v[i], ctx));
        }
        return DataValue(std::move(a));
    }
};

template <class T>
struct FieldCodec<Ref<T>> {
    static bool Read(const DataValue& v, Ref<T>& out, LoadContext& ctx) {
        if (v.IsNull()) { out.Reset(); return true; }
        if (v.IsHandle()) { out.Reset(CastReference<T>(v.AsHandle().target)); return true; }
        const DataValue* id = v.Find("ref");
        if (!id || !id->IsNumber()) return false;
        int64_t key = static_cast<int64_t>(id->AsNumber());
        std::string where = ctx.where;
        ctx.Defer([&out, key, &ctx, where] {
            Object* o = ctx.Resolve(key);
            T* t = o ? CastReference<T>(o) : nullptr;
            if (!t) ctx.Warn(where + ": reference " + std::to_string(key) + " does not name a matching object");
            out.Reset(t);
        });
        return true;
    }
    static DataValue Write(const Ref<T>& v, SaveContext& ctx);
};

template <class Owner, class M>
FieldInfo MakeField(std::string name, M Owner::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.read = [member](void* self, const DataValue& v, LoadContext& ctx) {
        return FieldCodec<M>::Read(v, static_cast<Owner*>(self)->*member, ctx);
    };
    f.write = [member](const void* self, SaveContext& ctx) {
        return FieldCodec<M>::Write(static_cast<const Owner*>(self)->*member, ctx);
    };
    return f;
}

template <class T>
class ClassBuilder {
public:
    explicit ClassBuilder(ClassInfo& info) : info_(info) {}
    template <class M, class Owner>
    ClassBuilder& Field(std::string name, M Owner::*member) {
        static_assert(std::is_base_of_v<Owner, T>);
        auto f = MakeField<Owner, M>(std::move(name), member);
        auto inner = f.read;
        f.read = [inner](void* self, const DataValue& v, LoadContext& ctx) {
            return inner(static_cast<Owner*>(static_cast<T*>(self)), v, ctx);
        };
        auto innerWrite = f.write;
        f.write = [innerWrite](const void* self, SaveContext& ctx) {
            return innerWrite(static_cast<const Owner*>(static_cast<const T*>(self)), ctx);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }
    template <class Method>
    ClassBuilder& Message(std::string name, Method method) {
        info_.messages.emplace_back(std::move(name), MakeHandler(method));
        return *this;
    }
    template <class Method>
    ClassBuilder& Button(std::string name, Method method) {
        info_.buttons.emplace_back(std::move(name), MakeHandler(method));
        return *this;
    }
    template <class B>
    ClassBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.bases.push_back(&ClassInfoFor<B>());
        return *this;
    }
    // The class's place in the per-frame order: lower runs first; 0 unless set.
    ClassBuilder& Order(int order) {
        info_.executionOrder = order;
        return *this;
    }

private:
    template <class Owner>
    static MessageHandler MakeHandler(void (Owner::*method)()) {
        return [method](Component* c, const std::any&) { (static_cast<T*>(c)->*method)(); };
    }
    template <class Owner, class Arg>
    static MessageHandler MakeHandler(void (Owner::*method)(Arg)) {
        using A = std::remove_cvref_t<Arg>;
        return [method](Component* c, const std::any& arg) {
            if (const A* a = std::any_cast<A>(&arg)) (static_cast<T*>(c)->*method)(*a);
            else ReportBadMessageArgument(c, typeid(A));
        };
    }
    ClassInfo& info_;
};

// Registers T under `name` once: a second call for the same class changes nothing. A name
// that another class already holds is refused with an error, and the first class keeps it.
template <class T>
bool RegisterClass(std::string name, void (*build)(ClassBuilder<T>&)) {
    ClassInfo& info = ClassInfoFor<T>();
    if (info.registered) return true;
    info.name = std::move(name);
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info.factory = [] { return std::unique_ptr<Component>(new T()); };
    info.fields.clear(); // a refused earlier attempt leaves nothing behind
    info.messages.clear();
    info.buttons.clear();
    info.bases.clear();
    ClassBuilder<T> b(info);
    build(b);
    if (!Registry::Add(info)) return false;
    info.registered = true;
    return true;
}

template <class T>
class StructBuilder {
public:
    explicit StructBuilder(StructInfo& info) : info_(info) {}
    template <class M>
    StructBuilder& Field(std::string name, M T::*member) {
        info_.fields.push_back(MakeField<T, M>(std::move(name), member));
        return *this;
    }

private:
    StructInfo& info_;
};

template <class T>
bool RegisterStruct(std::string name, void (*build)(StructBuilder<T>&)) {
    StructInfo& info = StructInfoFor<T>();
    if (info.registered) return true;
    info.name = std::move(name);
    StructBuilder<T> b(info);
    build(b);
    info.registered = true;
    return true;
}

// Names a class for the registration that HOST_REGISTER or HOST_STRUCT writes beside it.
template <class T>
struct ClassTag {};

// Runs the registration written beside T; it is found in T's own namespace.
template <class T>
void Register() {
    HostRegisterClass(ClassTag<T>{});
}


} // namespace Host

#define HOST_CAT_INNER(a, b) a##b
#define HOST_CAT(a, b) HOST_CAT_INNER(a, b)

// The body of a registration's build step: `Self` names the class, and the listed fields,
// messages, buttons, bases and order are added through the builder `b`.
#define HOST_BUILD_BODY(Type, ...)                                                                         \
    using Self [[maybe_unused]] = Type;                                                                    \
    (void)b;                                                                                               \
    __VA_OPT__(__VA_ARGS__;)

// Registers a component class by its full name, with its editor fields, messages, buttons and
// per-frame order. Write it in the class's own namespace, beside the class's definitions:
//   HOST_REGISTER(Blinker, "Blinker", HOST_FIELD(blinkTime), HOST_MESSAGE(Hit), HOST_ORDER(100));
// It defines the registration; the layer's class list (its RegisterClasses) runs it, so no
// static initialiser and no whole-archive link is needed.
#define HOST_REGISTER(Type, Name, ...)                                                                     \
    void HostRegisterClass(::Host::ClassTag<Type>) {                                                       \
        ::Host::RegisterClass<Type>(Name, [](::Host::ClassBuilder<Type>& b) {                              \
            HOST_BUILD_BODY(Type __VA_OPT__(, __VA_ARGS__))                                                \
        });                                                                                                \
    }                                                                                                      \
    void HostRegisterClass(::Host::ClassTag<Type>)
#define HOST_FIELD(member) b.Field(#member, &Self::member)
#define HOST_MESSAGE(method) b.Message(#method, &Self::method)
#define HOST_BUTTON(method) b.Button(#method, &Self::method)
#define HOST_BASE(BaseType) b.Base<BaseType>()
#define HOST_ORDER(n) b.Order(n)

// Registers the fields of a plain record used inside component fields; listed and run like a class.
#define HOST_STRUCT(Type, ...)                                                                             \
    void HostRegisterClass(::Host::ClassTag<Type>) {                                                       \
        ::Host::RegisterStruct<Type>(#Type, [](::Host::StructBuilder<Type>& b) {                           \
            HOST_BUILD_BODY(Type __VA_OPT__(, __VA_ARGS__))                                                \
        });                                                                                                \
    }                                                                                                      \
    void HostRegisterClass(::Host::ClassTag<Type>)

// A layer's class list: declare each registration in the class's namespace, then run them.
//   #define MY_CLASSES(X) X(Blinker) X(Spinner)
//   MY_CLASSES(HOST_DECLARE_REGISTRATION)          // in the classes' namespace
//   void RegisterClasses() { MY_CLASSES(HOST_RUN_REGISTRATION) }
#define HOST_DECLARE_REGISTRATION(Type) void HostRegisterClass(::Host::ClassTag<Type>);
#define HOST_RUN_REGISTRATION(Type) ::Host::Register<Type>();

// For classes defined inside a test or tool program (never in a library): registers at start-up.
#define HOST_TEST_REGISTER(Type, Name, ...)                                                                \
    [[maybe_unused]] static const bool HOST_CAT(hostRegistered_, __COUNTER__) =                            \
        ::Host::RegisterClass<Type>(Name, [](::Host::ClassBuilder<Type>& b) {                              \
            HOST_BUILD_BODY(Type __VA_OPT__(, __VA_ARGS__))                                                \
        })
#define HOST_TEST_STRUCT(Type, ...)                                                                        \
    [[maybe_unused]] static const bool HOST_CAT(hostStruct_, __COUNTER__) =                                \
        ::Host::RegisterStruct<Type>(#Type, [](::Host::StructBuilder<Type>& b) {                           \
            HOST_BUILD_BODY(Type __VA_OPT__(, __VA_ARGS__))                                                \
        })

// Definitions that need the full object, component and transform types.
namespace Host {
template <class T>
T* CastReference(Object* o) {
    if (!o) return nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        if (auto* g = dynamic_cast<GameObject*>(o)) return g;
        if (auto* c = dynamic_cast<Component*>(o)) return &c->GameObject();
        if (auto* t = dynamic_cast<Transform*>(o)) return &t->GameObject();
        return nullptr;
    } else if constexpr (std::is_same_v<T, Transform>) {
        if (auto* t = dynamic_cast<Transform*>(o)) return t;
        if (auto* g = dynamic_cast<GameObject*>(o)) return &g->Transform();
        if (auto* c = dynamic_cast<Component*>(o)) return &c->Transform();
        return nullptr;
    } else {
        if (auto* t = dynamic_cast<T*>(o)) return t;
        GameObject* g = dynamic_cast<GameObject*>(o);
        if (!g)
            if (auto* tr = dynamic_cast<Transform*>(o)) g = &tr->GameObject();
        return g ? g->GetComponent<T>() : nullptr;
    }
}

template <class T>
DataValue FieldCodec<Ref<T>, void>::Write(const Ref<T>& v, SaveContext& ctx) {
    T* t = v.Get();
    if (!t) return {};
    const Object* o = nullptr;
    if constexpr (std::is_base_of_v<Object, T>) o = t;
    else o = dynamic_cast<const Object*>(t);
    if (!o) return {};
    if (auto id = ctx.IdOf(o)) {
        DataValue r = DataValue::MakeObject();
        r.Set("ref", DataValue(static_cast<double>(*id)));
        return r;
    }
    return DataValue(DataValue::Handle{const_cast<Object*>(o)});
}

} // namespace Host

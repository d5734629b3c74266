/*
 * Finds the type a reference field wants from whichever part of a game object it was given, and
 * writes reference fields as data. A GameObject or Transform can stand in for a component it
 * carries, and a component for its GameObject or Transform.
 */
#pragma once
// Template definitions of the registry that need the full object and component types.
#include "host/core/game_object.hpp"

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
        // An exact match wins, so a field keeps the very component it points at. Otherwise a
        // GameObject or Transform is searched, while a component of another type gives null, not
        // its sibling.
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
    // The context has no id for this target, so the data keeps the live pointer.
    return DataValue(DataValue::Handle{const_cast<Object*>(o)});
}

} // namespace Host

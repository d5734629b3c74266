#pragma once
// What the registry knows of a class: its name, factory, fields, messages, buttons, bases and
// per-frame order. Kept apart from the field codecs so that objects can name their classes
// without pulling in the whole registry.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "host/core/data_value.hpp"

namespace Host {

class Component;
class LoadContext;
class SaveContext;

struct FieldInfo {
    std::string name;
    std::function<bool(void* self, const DataValue&, LoadContext&)> read;
    std::function<DataValue(const void* self, SaveContext&)> write;
};

// Fields of a plain data record (a row of a table set in the editor).
struct StructInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    bool registered = false;
};

template <class T>
StructInfo& StructInfoFor() {
    static StructInfo info;
    return info;
}

using MessageHandler = std::function<void(Component*, const std::any&)>;
void ReportBadMessageArgument(Component* c, const std::type_info& expected);

struct ClassInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> factory;
    std::vector<FieldInfo> fields;
    std::vector<std::pair<std::string, MessageHandler>> messages;
    std::vector<std::pair<std::string, MessageHandler>> buttons;
    std::vector<const ClassInfo*> bases;
    void* (*toSelf)(Component*) = nullptr;
    int executionOrder = 0;
    bool registered = false;

    // Searches this class, then its registered bases.
    const FieldInfo* FindField(std::string_view field, const ClassInfo** owner) const;
    const MessageHandler* FindMessage(std::string_view message) const;
    const MessageHandler* FindButton(std::string_view button) const;
    bool IsA(const ClassInfo& other) const;
};

std::string DemangledName(const std::type_info& type);

template <class T>
ClassInfo& ClassInfoFor() {
    static ClassInfo info = [] {
        ClassInfo i;
        i.name = DemangledName(typeid(T));
        i.toSelf = [](Component* c) -> void* { return static_cast<T*>(c); };
        return i;
    }();
    return info;
}

// The class registry: one entry per component class, by its full name.
class Registry {
public:
    // False (and an error in the log) when another class holds the name already.
    static bool Add(ClassInfo& info);
    static const ClassInfo* Find(std::string_view name);
    static std::vector<const ClassInfo*> All();
};

} // namespace Host

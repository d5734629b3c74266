/*
 * Converts typed structs to and from a DataValue tree, choosing the conversion for each type at
 * compile time. The macros at the end generate HostRecordFields and HostEnumNames, which
 * argument-dependent lookup finds in the type's own namespace; Write and Read then branch on the
 * type and recurse into fields, items and values. One Context travels through the whole recursion
 * with the format, the path and the first error. Read returns false and stops at the first
 * failure. Write carries on and still returns a tree, so its caller has to test Context::Failed()
 * before using the result.
 */
#pragma once
// Typed records shared by the XML and JSON record formats.
//
// A record is a plain struct whose fields are listed once, inside the struct's namespace:
//
//     struct LevelLockData { std::string levelKey; bool isUnlocked = false; };
//     HOST_RECORD(LevelLockData, levelKey, isUnlocked);
//
// Field types: bool, int, float, double, std::string, enums, std::optional<T> (none is a
// value of its own, distinct from the empty string), std::vector<T>, std::array<T, N>,
// other records, and keyed lists: std::map<std::string, T> (sorted by key) or
// std::vector<std::pair<std::string, T>> (kept in document order).
//
// Enums are written by name when their names are listed (HOST_RECORD_ENUM), else as numbers.
#include <array>
#include <cstddef>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/core/data_value.hpp"

namespace Host {

// What a read or write gives back: the value, or a text saying what was wrong and where.
template <class T> struct RecordResult {
    // Empty means failure, so a default-constructed result converts to false until a value is set.
    std::optional<T> value;
    std::string error;

    explicit operator bool() const { return value.has_value(); }
    static RecordResult Failure(std::string why) {
        RecordResult r;
        r.error = std::move(why);
        return r;
    }
};

template <class E> struct EnumName {
    E value;
    const char* name;
};

// The span does not own its table, so the array behind it must outlive every use. HOST_RECORD_ENUM
// meets this with a static array; a hand-written HostEnumNames has to do the same.
template <class E> struct EnumNames {
    const char* typeName;
    std::span<const EnumName<E>> names;
};

// Holding a pointer to member rather than a value lets one entry serve both directions: Write
// reads v.*member and Read fills out.*member.
template <class Owner, class M> struct RecordField {
    const char* name;
    M Owner::*member;
};

// A tuple is needed because every field has its own RecordField type; std::apply unpacks it so
// that each field is handled with its static type.
template <class... F> struct RecordFields {
    const char* typeName;
    std::tuple<F...> fields;
};

// Owner and M are deduced from the pointer to member, so the macro can pass just a name and
// &Self::field without spelling the field's type.
template <class Owner, class M>
constexpr RecordField<Owner, M> MakeRecordField(const char* name, M Owner::*member) {
    return {name, member};
}

template <class... F> constexpr RecordFields<F...> MakeRecordFields(const char* typeName, F... fields) {
    return {typeName, std::tuple<F...>(fields...)};
}

namespace detail {

// The two differ in shape: JSON has arrays and numbers of its own, while an XML list is a run of
// equally named members. List, keyed-list and enum code therefore branches on this.
enum class Format { Xml, Json };

// Path of the value being read or written, and the first error met. The path only costs
// anything while a record is being read or written, never in a frame.
class Context {
public:
    explicit Context(Format format, std::string root) : format_(format), path_(std::move(root)) {}

    Format Which() const { return format_; }
    // There is no separate failure flag: a non-empty error text is what marks the failure.
    bool Failed() const { return !error_.empty(); }
    const std::string& Error() const { return error_; }
    // Records `what` at the current path (the first error wins); returns false.
    bool Fail(std::string_view what);

    // Each push needs one Pop on every way out, failures included. Call Fail before the Pop, or
    // the error loses the step that says where it happened.
    void PushField(const char* name);
    void PushIndex(size_t index);
    void PushKey(std::string_view key);
    void Pop();

private:
    Format format_;
    std::string path_;
    std::vector<size_t> marks_;
    std::string error_;
};

// Scalars, in the cpp so that formats and parsing stay locale-independent and in one place.
DataValue WriteBool(bool v, Context& c);
DataValue WriteInt(long long v, Context& c);
DataValue WriteFloat(float v, Context& c);
DataValue WriteDouble(double v, Context& c);
DataValue WriteString(const std::string& v, Context& c);
bool ReadBool(const DataValue& d, bool& out, Context& c);
// The caller passes the bounds, so int and both kinds of enum share this reader; the calls below
// pass the 32-bit signed range.
bool ReadInt(const DataValue& d, long long min, long long max, long long& out, Context& c);
bool ReadDouble(const DataValue& d, double& out, Context& c);
bool ReadString(const DataValue& d, std::string& out, Context& c);
// An XML element with no content reads as text; as a list or record it means "empty".
bool IsBlank(const DataValue& d);
std::string Describe(const DataValue& d);
std::string ArrayName(std::string_view itemName);
std::string KeyedListName(std::string_view itemName);
std::string_view LastSegment(std::string_view qualified);

// Depends on T so that the static_assert fires only when an unsupported type really reaches that
// branch; a plain false could be rejected before any T is chosen.
template <class T> inline constexpr bool kAlwaysFalse = false;

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};

// Also matches a vector of string pairs, which is a keyed list. Code that tells them apart must
// test IsKeyed before IsVector, as ItemName, Write and Read do.
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T> struct IsStdArray : std::false_type {};
template <class T, size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {};

// Only std::string keys qualify. Value names the mapped type, so the map and the vector of pairs
// can go through the same code.
template <class T> struct IsKeyed : std::false_type {};
template <class V, class C, class A> struct IsKeyed<std::map<std::string, V, C, A>> : std::true_type {
    using Value = V;
};
template <class V, class A> struct IsKeyed<std::vector<std::pair<std::string, V>, A>> : std::true_type {
    using Value = V;
};

// True once HostRecordFields can be found for the type. The pointer serves only to select the
// overload and is passed as null elsewhere, so it must not be dereferenced. Declare the record
// before anything tests its type, since the answer must not change later.
template <class T>
concept Record = requires(const T* p) {
    HostRecordFields(p);
};

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires(const T* p) {
    HostEnumNames(p);
};

// Gives the element name of a list item in XML. Writing and reading both call it, so a change here
// changes which documents are accepted. The order of tests matters: a named enum comes before a
// plain one, a keyed list before a vector. An optional takes the name of what it holds, so
// std::optional<int> and int both give "int".
template <class T> std::string ItemName() {
    if constexpr (std::is_same_v<T, bool>)
        return "boolean";
    else if constexpr (std::is_same_v<T, int>)
        return "int";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_same_v<T, double>)
        return "double";
    else if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (NamedEnum<T>)
        return std::string(LastSegment(HostEnumNames(static_cast<const T*>(nullptr)).typeName));
    else if constexpr (std::is_enum_v<T>)
        return "int";
    else if constexpr (IsOptional<T>::value)
        return ItemName<typename T::value_type>();
    else if constexpr (IsKeyed<T>::value)
        return KeyedListName(ItemName<typename IsKeyed<T>::Value>());
    else if constexpr (IsVector<T>::value || IsStdArray<T>::value)
        return ArrayName(ItemName<typename T::value_type>());
    else if constexpr (Record<T>)
        return std::string(LastSegment(HostRecordFields(static_cast<const T*>(nullptr)).typeName));
    else
        static_assert(kAlwaysFalse<T>,
                      "not a record field type: use bool, int, float, double, std::string, an enum, "
                      "std::optional, std::vector, std::array, a keyed list or a HOST_RECORD type");
}

// Declared ahead because the list and keyed-list helpers call these for their items, while the
// definitions further down call those helpers in turn.
template <class T> DataValue Write(const T& v, Context& c);
template <class T> bool Read(const DataValue& d, T& out, Context& c);

// JSON gets an array. XML gets members that all carry the item's name, so {4, 5} as
// std::vector<int> becomes two members called "int", kept in order. An empty list becomes an empty
// object in XML.
template <class List> DataValue WriteList(const List& list, Context& c) {
    using Item = typename List::value_type;
    if (c.Which() == Format::Json) {
        DataValue::Array a;
        a.reserve(list.size());
        size_t i = 0;
        for (const auto& item : list) {
            c.PushIndex(i++);
            // The cast gives Write a real Item even where the container hands out a proxy, as
            // std::vector<bool> can.
            a.push_back(Write<Item>(static_cast<const Item&>(item), c));
            c.Pop();
        }
        return DataValue(std::move(a));
    }
    const std::string name = ItemName<Item>();
    DataValue::Members m;
    m.reserve(list.size());
    size_t i = 0;
    for (const auto& item : list) {
        c.PushIndex(i++);
        m.emplace_back(name, Write<Item>(static_cast<const Item&>(item), c));
        c.Pop();
    }
    return DataValue(std::move(m));
}

// Calls `each(index, itemValue)` for the items of a list; false (with the error) when the
// value is not a list of the expected items.
template <class Item, class F> bool ForEachItem(const DataValue& d, Context& c, F&& each) {
    if (c.Which() == Format::Json) {
        // JSON items carry no names, so the position is all that identifies them; the name check
        // further down is for XML alone.
        if (!d.IsArray()) return c.Fail("expected a list, found " + Describe(d));
        const auto& a = d.AsArray();
        // A false from the callback ends the walk without another Fail here, since the callback
        // has already recorded its error at the item's own path.
        for (size_t i = 0; i < a.size(); ++i)
            if (!each(i, a[i])) return false;
        return true;
    }
    // An empty XML list comes back as a blank text rather than an object, so it counts as zero
    // items instead of a wrong type.
    if (IsBlank(d)) return true;
    if (!d.IsObject()) return c.Fail("expected a list, found " + Describe(d));
    const std::string name = ItemName<Item>();
    const auto& m = d.AsObject();
    for (size_t i = 0; i < m.size(); ++i) {
        // The index is pushed here because the callback, which pushes its own, is not reached for
        // an item with the wrong name.
        if (m[i].first != name) {
            c.PushIndex(i);
            c.Fail("expected a <" + name + "> item, found <" + m[i].first + ">");
            c.Pop();
            return false;
        }
        if (!each(i, m[i].second)) return false;
    }
    return true;
}

// Anything that is not a list counts as 0, and so does a blank XML element. A zero therefore does
// not prove an empty list; the callers check the type separately.
inline size_t ItemCount(const DataValue& d, Format f) {
    if (f == Format::Json) return d.IsArray() ? d.AsArray().size() : 0;
    return d.IsObject() ? d.AsObject().size() : 0;
}

// JSON uses the key as the member name. XML element names cannot hold arbitrary text, so there
// each entry is an "item" with a "key" and a "value" member: a key such as "a b" is stored as text
// and never becomes a name.
template <class Keyed> DataValue WriteKeyed(const Keyed& keyed, Context& c) {
    using V = typename IsKeyed<Keyed>::Value;
    DataValue::Members m;
    m.reserve(keyed.size());
    for (const auto& [key, value] : keyed) {
        c.PushKey(key);
        if (c.Which() == Format::Json) {
            // WriteString is called here only to test the key. Its result is dropped, and an entry
            // whose key does not come back as a string is left out.
            if (WriteString(key, c).IsString()) m.emplace_back(key, Write<V>(value, c));
        } else {
            DataValue::Members entry;
            entry.emplace_back("key", WriteString(key, c));
            entry.emplace_back("value", Write<V>(value, c));
            m.emplace_back("item", DataValue(std::move(entry)));
        }
        c.Pop();
    }
    return DataValue(std::move(m));
}

// Both formats end in the same add step, which refuses a repeated key, reads the value and stores
// it. The output is cleared first, so old entries do not survive; after a failure it holds the
// entries read before the bad one.
template <class Keyed> bool ReadKeyed(const DataValue& d, Keyed& out, Context& c) {
    using V = typename IsKeyed<Keyed>::Value;
    out.clear();
    if (c.Which() == Format::Xml && IsBlank(d)) return true;
    if (!d.IsObject()) return c.Fail("expected a keyed list, found " + Describe(d));
    auto add = [&](const std::string& key, const DataValue& value) {
        bool present = false;
        if constexpr (IsVector<Keyed>::value) {
            // A vector has no lookup by key, so each new entry is compared with all earlier ones;
            // the cost grows with the square of the list's length.
            for (const auto& e : out)
                present = present || e.first == key;
        } else {
            present = out.count(key) != 0;
        }
        c.PushKey(key);
        if (present) {
            c.Fail("the key appears twice");
            c.Pop();
            return false;
        }
        // Value-initialised, so numbers start at zero and a record starts from its own defaults.
        // It is moved into the list only after the read succeeds.
        V v{};
        if (!Read<V>(value, v, c)) {
            c.Pop();
            return false;
        }
        c.Pop();
        if constexpr (IsVector<Keyed>::value)
            out.emplace_back(key, std::move(v));
        else
            out.emplace(key, std::move(v));
        return true;
    };
    const auto& m = d.AsObject();
    for (size_t i = 0; i < m.size(); ++i) {
        if (c.Which() == Format::Json) {
            if (!add(m[i].first, m[i].second)) return false;
            continue;
        }
        // The key is not known yet, so errors in the entry's shape are reported by index. The
        // index is popped before add, which pushes the key as the path step instead.
        c.PushIndex(i);
        const DataValue* key = m[i].second.Find("key");
        const DataValue* value = m[i].second.Find("value");
        // Both parts must be present; other members beside them are not looked at.
        if (m[i].first != "item" || !key || !value) {
            c.Fail("expected an <item> with a <key> and a <value>");
            c.Pop();
            return false;
        }
        std::string k;
        if (!ReadString(*key, k, c)) {
            c.Pop();
            return false;
        }
        c.Pop();
        if (!add(k, *value)) return false;
    }
    return true;
}

// The type tests are exact, so a type such as long or unsigned matches no branch and stops the
// build. A failure is recorded in the Context rather than in the returned value.
template <class T> DataValue Write(const T& v, Context& c) {
    if constexpr (std::is_same_v<T, bool>)
        return WriteBool(v, c);
    else if constexpr (std::is_same_v<T, int>)
        return WriteInt(v, c);
    else if constexpr (std::is_same_v<T, float>)
        return WriteFloat(v, c);
    else if constexpr (std::is_same_v<T, double>)
        return WriteDouble(v, c);
    else if constexpr (std::is_same_v<T, std::string>)
        return WriteString(v, c);
    else if constexpr (NamedEnum<T>) {
        // The first match wins. If two listed names share a value, the one listed first is
        // written, while reading accepts either.
        for (const auto& e : HostEnumNames(static_cast<const T*>(nullptr)).names)
            if (e.value == v) return WriteString(e.name, c);
        // An unlisted value is an error rather than a number: with only 0 and 1 listed, a 7 fails
        // here. Enums with no names at all take the next branch and are written as integers.
        c.Fail("the value " + std::to_string(static_cast<long long>(v)) + " has no name in " + ItemName<T>());
        return {};
    } else if constexpr (std::is_enum_v<T>)
        return WriteInt(static_cast<long long>(v), c);
    else if constexpr (IsOptional<T>::value)
        return v ? Write<typename T::value_type>(*v, c) : DataValue();
    else if constexpr (IsKeyed<T>::value)
        return WriteKeyed(v, c);
    else if constexpr (IsVector<T>::value || IsStdArray<T>::value)
        return WriteList(v, c);
    else if constexpr (Record<T>) {
        // The null pointer only picks the overload for T.
        const auto info = HostRecordFields(static_cast<const T*>(nullptr));
        DataValue::Members m;
        m.reserve(std::tuple_size_v<decltype(info.fields)>);
        // The comma fold runs left to right, so members come out in the order listed and each push
        // is matched by its pop before the next field. An empty optional is still written, as a
        // null member, and not skipped.
        std::apply(
            [&](const auto&... f) {
                ((c.PushField(f.name), m.emplace_back(f.name, Write(v.*(f.member), c)), c.Pop()), ...);
            },
            info.fields);
        return DataValue(std::move(m));
    } else {
        static_assert(kAlwaysFalse<T>, "not a record field type");
    }
}

template <class T> bool Read(const DataValue& d, T& out, Context& c) {
    // Null is dealt with once here, so the branches below need no test of their own; std::optional
    // alone lets it through.
    if (d.IsNull() && !IsOptional<T>::value) return c.Fail("is none, which this field cannot hold");
    if constexpr (std::is_same_v<T, bool>)
        return ReadBool(d, out, c);
    else if constexpr (std::is_same_v<T, int>) {
        long long v = 0;
        if (!ReadInt(d, -2147483648LL, 2147483647LL, v, c)) return false;
        out = static_cast<int>(v);
        return true;
    } else if constexpr (std::is_same_v<T, float>) {
        // A float has no reader of its own: it is read as a double and then narrowed.
        double v = 0;
        if (!ReadDouble(d, v, c)) return false;
        out = static_cast<float>(v);
        return true;
    } else if constexpr (std::is_same_v<T, double>)
        return ReadDouble(d, out, c);
    else if constexpr (std::is_same_v<T, std::string>)
        return ReadString(d, out, c);
    else if constexpr (NamedEnum<T>) {
        // By name; a number is taken too, so a value that lost its name still reads.
        const bool number = c.Which() == Format::Json ? d.IsNumber() : false;
        std::string name;
        if (!number) {
            if (!ReadString(d, name, c)) return false;
            for (const auto& e : HostEnumNames(static_cast<const T*>(nullptr)).names)
                if (name == e.name) {
                    out = e.value;
                    return true;
                }
        }
        long long v = 0;
        // A throwaway Context absorbs ReadInt's own error. In a Context the first error wins, so
        // using c here would hide the clearer message about the name.
        Context quiet(c.Which(), {});
        if (!ReadInt(d, -2147483648LL, 2147483647LL, v, quiet))
            return c.Fail("'" + name + "' is not a name of " + ItemName<T>());
        // The number is not compared with the listed values, so the result may be one that has no
        // name.
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        long long v = 0;
        if (!ReadInt(d, -2147483648LL, 2147483647LL, v, c)) return false;
        out = static_cast<T>(v);
        return true;
    } else if constexpr (IsOptional<T>::value) {
        // None and empty stay apart: null resets the optional, while an empty text read into
        // std::optional<std::string> gives an engaged, empty string.
        if (d.IsNull()) {
            out.reset();
            return true;
        }
        // Read into a temporary, so a failed read leaves the previous optional untouched.
        typename T::value_type v{};
        if (!Read(d, v, c)) return false;
        out = std::move(v);
        return true;
    } else if constexpr (IsKeyed<T>::value)
        return ReadKeyed(d, out, c);
    else if constexpr (IsVector<T>::value) {
        using Item = typename T::value_type;
        // Cleared first so that the document's list replaces a default list instead of being
        // appended to it.
        out.clear();
        out.reserve(ItemCount(d, c.Which()));
        return ForEachItem<Item>(d, c, [&](size_t i, const DataValue& item) {
            c.PushIndex(i);
            // A fresh item per element means nothing carries over between items. It also suits
            // std::vector<bool>, whose elements cannot be bound to a bool reference.
            Item v{};
            bool ok = Read(item, v, c);
            c.Pop();
            if (ok) out.push_back(std::move(v));
            return ok;
        });
    } else if constexpr (IsStdArray<T>::value) {
        using Item = typename T::value_type;
        const size_t n = std::tuple_size_v<T>;
        // The type is tested before the count, because ItemCount gives 0 for a wrong type and the
        // error would then speak of missing items.
        const bool list = c.Which() == Format::Json ? d.IsArray() : (d.IsObject() || IsBlank(d));
        if (!list) return c.Fail("expected a list, found " + Describe(d));
        // The count must match exactly. A blank XML element counts as 0, so it fits std::array<T,
        // 0> but fails for three items with "expected 3 items, found 0".
        if (ItemCount(d, c.Which()) != n)
            return c.Fail("expected " + std::to_string(n) + " items, found " +
                          std::to_string(ItemCount(d, c.Which())));
        // Items are read in place, unlike those of a vector, so a record item with missing fields
        // keeps what the array already held at that position.
        return ForEachItem<Item>(d, c, [&](size_t i, const DataValue& item) {
            c.PushIndex(i);
            bool ok = Read(item, out[i], c);
            c.Pop();
            return ok;
        });
    } else if constexpr (Record<T>) {
        // An XML record with no content is accepted and leaves every field at its default.
        if (c.Which() == Format::Xml && IsBlank(d)) return true;
        if (!d.IsObject()) return c.Fail("expected a record, found " + Describe(d));
        const auto info = HostRecordFields(static_cast<const T*>(nullptr));
        // Shared by all the fields. The fold cannot break off, so once this is false each later
        // field returns at once. Fields read before the failure keep their new values.
        bool ok = true;
        // A missing field keeps its default; an unknown one is ignored.
        std::apply(
            [&](const auto&... f) {
                auto one = [&](const auto& field) {
                    if (!ok) return;
                    // Fields are found by name, so their order in the document does not matter.
                    if (const DataValue* member = d.Find(field.name)) {
                        c.PushField(field.name);
                        ok = Read(*member, out.*(field.member), c);
                        c.Pop();
                    }
                };
                (one(f), ...);
            },
            info.fields);
        return ok;
    } else {
        static_assert(kAlwaysFalse<T>, "not a record field type");
    }
}

} // namespace detail
} // namespace Host

// ---- Declaring records and enum names (use inside the type's own namespace)

// clang-format off
#define HOST_RECORD_PARENS ()
// Enough rescans for a list of about 340 names.
#define HOST_RECORD_EXPAND(...) HOST_RECORD_EXPAND4(HOST_RECORD_EXPAND4(HOST_RECORD_EXPAND4(HOST_RECORD_EXPAND4(__VA_ARGS__))))
// Each level rescans its text four times through the level below. That makes 1 + 4 + 16 + 64 + 256
// = 341 rescans in all, and each can handle one more name, which is where the limit of about 340
// comes from.
#define HOST_RECORD_EXPAND4(...) HOST_RECORD_EXPAND3(HOST_RECORD_EXPAND3(HOST_RECORD_EXPAND3(HOST_RECORD_EXPAND3(__VA_ARGS__))))
#define HOST_RECORD_EXPAND3(...) HOST_RECORD_EXPAND2(HOST_RECORD_EXPAND2(HOST_RECORD_EXPAND2(HOST_RECORD_EXPAND2(__VA_ARGS__))))
#define HOST_RECORD_EXPAND2(...) HOST_RECORD_EXPAND1(HOST_RECORD_EXPAND1(HOST_RECORD_EXPAND1(HOST_RECORD_EXPAND1(__VA_ARGS__))))
#define HOST_RECORD_EXPAND1(...) __VA_ARGS__
// __VA_OPT__ makes an empty list expand to nothing, so a record without fields still compiles.
#define HOST_RECORD_FOR_EACH(macro, ...)                                                                     \
    __VA_OPT__(HOST_RECORD_EXPAND(HOST_RECORD_FOR_EACH_STEP(macro, __VA_ARGS__)))
// Emits one macro(first) and leaves the rest for a later rescan, because a macro cannot expand
// inside itself. HOST_RECORD_PARENS stands between AGAIN and its parentheses to delay the call.
// For M with a, b the first scan gives M(a) and a pending AGAIN () (M, b); the next turns that
// into a new step, which gives M(b).
#define HOST_RECORD_FOR_EACH_STEP(macro, first, ...)                                                         \
    macro(first) __VA_OPT__(, HOST_RECORD_FOR_EACH_AGAIN HOST_RECORD_PARENS(macro, __VA_ARGS__))
// Yields only the step macro's name, which picks up the argument list that follows it on the next
// rescan.
#define HOST_RECORD_FOR_EACH_AGAIN() HOST_RECORD_FOR_EACH_STEP

// Self is the alias set up by the enclosing macro, since a per-field macro gets just the one
// argument. The member's spelling becomes its name in the document, so renaming a member changes
// the stored format.
#define HOST_RECORD_MEMBER(field) ::Host::MakeRecordField(#field, &Self::field)
// Qualifying with Self works for scoped and unscoped enums alike. The spelling is again what gets
// stored.
#define HOST_RECORD_ENUMERATOR(value) ::Host::EnumName<Self>{Self::value, #value}
// clang-format on

// Lists the fields of a record, in the order they are written:
//   HOST_RECORD(AudioManagerData, sfxVolume, musicVolume, muted);
#define HOST_RECORD(Type, ...)                                                                               \
    inline auto HostRecordFields(const Type*) {                                                              \
        using Self = Type;                                                                                   \
        static_cast<void>(sizeof(Self));                                                                     \
        return ::Host::MakeRecordFields(                                                                     \
            #Type __VA_OPT__(, HOST_RECORD_FOR_EACH(HOST_RECORD_MEMBER, __VA_ARGS__)));                      \
    }

// Lists the names of an enum's values, so records write them by name:
//   HOST_RECORD_ENUM(KeyType, UP, DOWN, LEFT, RIGHT);
// (An enum with more values than the macro takes, about 340, can define HostEnumNames by hand.)
#define HOST_RECORD_ENUM(Type, ...)                                                                          \
    inline ::Host::EnumNames<Type> HostEnumNames(const Type*) {                                              \
        using Self = Type;                                                                                   \
        static constexpr ::Host::EnumName<Type> names[] = {                                                  \
            HOST_RECORD_FOR_EACH(HOST_RECORD_ENUMERATOR, __VA_ARGS__)};                                      \
        return {#Type, names};                                                                               \
    }

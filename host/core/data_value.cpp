/*
 * Converts between JSON text and DataValue trees, and reads whole files as text. ParseData
 * measures the nesting first, then lets the JSON library parse, then copies the result into
 * DataValues by recursion; WriteData goes the other way. Problems found while parsing come back as
 * text in the result's error. Objects keep their members in order in both directions.
 */
#include "host/core/data_value.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Host {

// A linear search in member order. A value that is not an object gives nullptr, just like a
// missing key.
const DataValue* DataValue::Find(std::string_view key) const {
    if (!IsObject()) return nullptr;
    for (const auto& [k, v] : AsObject())
        if (k == key) return &v;
    return nullptr;
}

DataValue& DataValue::Set(std::string_view key, DataValue value) {
    // A null value becomes an object on its first Set, so a tree can be grown from an empty
    // DataValue. A key that exists keeps its place and gets the new value. Use the returned
    // reference before adding another member, which may move them.
    if (IsNull()) v_ = Members{};
    auto& members = AsObject();
    for (auto& [k, v] : members)
        if (k == key) return v = std::move(value);
    members.emplace_back(std::string(key), std::move(value));
    return members.back().second;
}

void DataValue::Push(DataValue value) {
    if (IsNull()) v_ = Array{};
    AsArray().push_back(std::move(value));
}

std::string DataValue::TypeName() const {
    if (IsNull()) return "null";
    if (IsBool()) return "bool";
    if (IsNumber()) return "number";
    if (IsString()) return "string";
    if (IsArray()) return "array";
    if (IsObject()) return "object";
    return "handle";
}

namespace {
using ojson = nlohmann::ordered_json;

DataValue FromJson(const ojson& j) {
    switch (j.type()) {
    case ojson::value_t::null: return {};
    case ojson::value_t::boolean: return DataValue(j.get<bool>());
    case ojson::value_t::number_integer:
    case ojson::value_t::number_unsigned:
    // All numbers are held as double, so whole numbers beyond 2^53 may be rounded.
    case ojson::value_t::number_float: return DataValue(j.get<double>());
    case ojson::value_t::string: return DataValue(j.get<std::string>());
    case ojson::value_t::array: {
        DataValue::Array a;
        a.reserve(j.size());
        for (const auto& e : j) a.push_back(FromJson(e));
        return DataValue(std::move(a));
    }
    case ojson::value_t::object: {
        DataValue::Members m;
        m.reserve(j.size());
        for (auto it = j.begin(); it != j.end(); ++it) m.emplace_back(it.key(), FromJson(it.value()));
        return DataValue(std::move(m));
    }
    default: return {};
    }
}

ojson ToJson(const DataValue& v) {
    if (v.IsBool()) return v.AsBool();
    if (v.IsNumber()) {
        double d = v.AsNumber();
        if (d == static_cast<double>(static_cast<int64_t>(d)) && d > -9e15 && d < 9e15) return static_cast<int64_t>(d);
        return d;
    }
    if (v.IsString()) return v.AsString();
    if (v.IsArray()) {
        ojson a = ojson::array();
        for (const auto& e : v.AsArray()) a.push_back(ToJson(e));
        return a;
    }
    if (v.IsObject()) {
        ojson o = ojson::object();
        for (const auto& [k, e] : v.AsObject()) o[k] = ToJson(e);
        return o;
    }
    return nullptr; // null and handles (handles never leave the process)
}

// Where the text first nests deeper than kMaxDataDepth, if it does. Turning the parsed text
// into data and freeing it take one call per level, so a few hundred kilobytes of brackets
// would overflow the stack; no document of ours comes near the limit.
std::optional<size_t> TooDeepAt(std::string_view text) {
    // Brackets inside strings must not count: {"a":"[["} reaches depth 1. After a backslash one
    // character is skipped, so an escaped quote does not end the string.
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxDataDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::nullopt;
}
} // namespace

DataParseResult ParseData(std::string_view text) {
    DataParseResult r;
    if (auto at = TooDeepAt(text)) {
        r.error = "the data is nested more than " + std::to_string(kMaxDataDepth) + " levels deep (at byte " +
                  std::to_string(*at) + ")";
        return r;
    }
    try {
        r.value = FromJson(ojson::parse(text.begin(), text.end()));
    } catch (const nlohmann::json::parse_error& e) {
        // The value keeps its default here, so callers tell failure by the error text.
        r.error = e.what();
    }
    return r;
}

// An indent of -1 makes dump write everything on one line. It throws on strings that are not valid
// UTF-8.
std::string WriteData(const DataValue& value, bool pretty) { return ToJson(value).dump(pretty ? 2 : -1); }

std::optional<std::string> ReadTextFile(const std::string& path) {
    // Binary mode keeps line endings as they are, so byte positions in parse errors match the
    // file. A file that cannot be opened gives nullopt, an empty one an empty string.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

} // namespace Host

#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Host {

class Object;

// A parsed data tree (scene files, templates, copies of live objects). Object keys keep
// their document order. `Handle` only appears in copies of live objects: it points at an
// object outside the copied hierarchy, which the copy keeps referring to.
class DataValue {
public:
    using Array = std::vector<DataValue>;
    using Members = std::vector<std::pair<std::string, DataValue>>;
    struct Handle {
        Object* target = nullptr;
    };

    DataValue() = default;
    DataValue(std::nullptr_t) {}
    DataValue(bool b) : v_(b) {}
    DataValue(int i) : v_(static_cast<double>(i)) {}
    DataValue(int64_t i) : v_(static_cast<double>(i)) {}
    DataValue(double d) : v_(d) {}
    DataValue(float f) : v_(static_cast<double>(f)) {}
    DataValue(const char* s) : v_(std::string(s)) {}
    DataValue(std::string s) : v_(std::move(s)) {}
    DataValue(Array a) : v_(std::move(a)) {}
    DataValue(Members m) : v_(std::move(m)) {}
    DataValue(Handle h) : v_(h) {}

    static DataValue MakeObject() { return DataValue(Members{}); }
    static DataValue MakeArray() { return DataValue(Array{}); }

    bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool IsBool() const { return std::holds_alternative<bool>(v_); }
    bool IsNumber() const { return std::holds_alternative<double>(v_); }
    bool IsString() const { return std::holds_alternative<std::string>(v_); }
    bool IsArray() const { return std::holds_alternative<Array>(v_); }
    bool IsObject() const { return std::holds_alternative<Members>(v_); }
    bool IsHandle() const { return std::holds_alternative<Handle>(v_); }

    bool AsBool() const { return std::get<bool>(v_); }
    double AsNumber() const { return std::get<double>(v_); }
    const std::string& AsString() const { return std::get<std::string>(v_); }
    const Array& AsArray() const { return std::get<Array>(v_); }
    Array& AsArray() { return std::get<Array>(v_); }
    const Members& AsObject() const { return std::get<Members>(v_); }
    Members& AsObject() { return std::get<Members>(v_); }
    Handle AsHandle() const { return std::get<Handle>(v_); }

    // Object member lookup; nullptr when absent or when this is not an object.
    const DataValue* Find(std::string_view key) const;
    // Sets (or appends) an object member; turns a null value into an object first.
    DataValue& Set(std::string_view key, DataValue value);
    void Push(DataValue value);

    std::string TypeName() const;

private:
    std::variant<std::monostate, bool, double, std::string, Array, Members, Handle> v_;
};

struct DataParseResult {
    std::optional<DataValue> value;
    std::string error;
};

// JSON text to data tree and back; errors name the line and column. Text nested more than
// kMaxDataDepth arrays and objects deep is refused before it is parsed.
inline constexpr int kMaxDataDepth = 512;
DataParseResult ParseData(std::string_view text);
std::string WriteData(const DataValue& value, bool pretty = true);

std::optional<std::string> ReadTextFile(const std::string& path);

} // namespace Host

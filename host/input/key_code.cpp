/*
 * One key list is expanded into two name tables, and the lookups and the record codec convert
 * between codes and exact, case-sensitive names through them.
 */
#include "host/input/key_code.hpp"

#include <array>

namespace Host {
namespace {
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kNames = {
#define HOST_KEY_NAME(name) #name,
    HOST_KEY_CODES(HOST_KEY_NAME)
#undef HOST_KEY_NAME
};
constexpr EnumName<KeyCode> kRecordNames[] = {
#define HOST_KEY_RECORD_NAME(name) {KeyCode::name, #name},
    HOST_KEY_CODES(HOST_KEY_RECORD_NAME)
#undef HOST_KEY_RECORD_NAME
};
} // namespace

EnumNames<KeyCode> HostEnumNames(const KeyCode*) {
    return {"KeyCode", kRecordNames};
}

std::string_view KeyCodeName(KeyCode key) {
    auto i = static_cast<size_t>(key);
    // A negative code casts to a huge index, so it fails this test too and reads as "None".
    return i < kNames.size() ? kNames[i] : std::string_view("None");
}

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<KeyCode>(i);
    return std::nullopt;
}

bool FieldCodec<KeyCode>::Read(const DataValue& v, KeyCode& out, LoadContext&) {
    if (v.IsNumber()) {
        double n = v.AsNumber();
        // The upper bound excludes Count itself. A fraction is truncated below, so 2.7 becomes 2,
        // which is B, while -0.5 is rejected here.
        if (n < 0 || n >= static_cast<double>(KeyCode::Count)) return false;
        out = static_cast<KeyCode>(static_cast<int>(n));
        return true;
    }
    if (!v.IsString()) return false;
    auto k = KeyCodeFromName(v.AsString());
    // An unknown name fails the read and leaves out as it was.
    if (!k) return false;
    out = *k;
    return true;
}

} // namespace Host

/*
 * Saves and loads whole records by walking their field list at compile time and giving each field
 * a settings key of its own. SetObject and GetObject expand the list, FieldKey builds the key, and
 * SetField and GetField choose the store call from the exact type of the member. Simple types go
 * straight to the store, the others through PlayerPrefsX. Both directions have to build the same
 * key and support the same types, or a saved field will not come back.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "game/play/foundation/prefs.hpp"
#include "game/play/progress/player_prefs_x.hpp"
#include "host/core/log.hpp"
#include "host/records/record.hpp"

namespace Pelmora {

// A record PlayerPrefsX2 can store: a HOST_RECORD that names its stored type with a fixed
// "Namespace.Class" text, e.g. `static constexpr std::string_view kPrefsTypeName = "Pelmora.Progress";`.
template <class T>
concept PrefsRecord = Host::detail::Record<T> && requires {
    { T::kPrefsTypeName } -> std::convertible_to<std::string_view>;
};

// Stores and loads every listed field of a record under "{name}-{type}-Field-{field}".
// Fields of a type it does not know are logged ("Un known type.") and skipped.
class PlayerPrefsX2 {
public:
    // For the name "Save", the type "Pelmora.Progress" and the field "score" this gives
    // "Save-Pelmora.Progress-Field-score". Changing any of the three parts leaves values stored
    // earlier under a key that is no longer read.
    static std::string FieldKey(std::string_view name, std::string_view typeName, std::string_view field) {
        return std::string(name) + "-" + std::string(typeName) + "-Field-" + std::string(field);
    }

    // Fields are written one by one in list order. After a failure the remaining ones are skipped,
    // but those already written stay stored, so false can mean a partly updated record.
    template <PrefsRecord T> static bool SetObject(const std::string& name, const T& value) {
        bool ok = true;
        // The null pointer passed to HostRecordFields carries only the type T, which picks the
        // field list; it points to no record.
        std::apply(
            [&](const auto&... f) {
                auto one = [&](const auto& field) {
                    // The fold below still visits every field, so this test is what stops the
                    // writing and keeps the first false from being overwritten.
                    if (ok) ok = SetField(FieldKey(name, T::kPrefsTypeName, field.name), value.*(field.member));
                };
                (one(f), ...);
            },
            HostRecordFields(static_cast<const T*>(nullptr)).fields);
        return ok;
    }

    // Does not test whether the record was ever saved: each field is read by itself, and an absent
    // one takes the fallback of its own reader.
    template <PrefsRecord T> static T GetObject(const std::string& key, const T& defaultValue = T{}) {
        (void)defaultValue; // a record can always be made
        // Fields of an unsupported type keep the value they are given here.
        T value{};
        std::apply(
            [&](const auto&... f) {
                auto one = [&](const auto& field) { GetField(FieldKey(key, T::kPrefsTypeName, field.name), value.*(field.member)); };
                (one(f), ...);
            },
            HostRecordFields(static_cast<const T*>(nullptr)).fields);
        return value;
    }

private:
    // The branch is chosen at compile time by exact type, with no conversions, so a bool or double
    // member falls through to the last branch. Branches not taken are discarded, which lets each
    // call fit just its own type.
    template <class M> static bool SetField(const std::string& key, const M& v) {
        if constexpr (std::is_same_v<M, int>) {
            Prefs().SetInt(key, v);
            return true;
        } else if constexpr (std::is_same_v<M, float>) {
            Prefs().SetFloat(key, v);
            return true;
        } else if constexpr (std::is_same_v<M, std::string>) {
            Prefs().SetString(key, v);
            return true;
        } else if constexpr (std::is_same_v<M, int64_t>) {
            // Adds the suffixes of SetLong to the field key, so this field takes two entries in
            // the store.
            return PlayerPrefsX::SetLong(key, v);
        } else if constexpr (std::is_same_v<M, Host::Vector2>) {
            return PlayerPrefsX::SetVector2(key, v);
        } else if constexpr (std::is_same_v<M, Host::Vector3>) {
            return PlayerPrefsX::SetVector3(key, v);
        } else if constexpr (std::is_same_v<M, Quaternion>) {
            return PlayerPrefsX::SetQuaternion(key, v);
        } else if constexpr (std::is_same_v<M, Host::Color>) {
            return PlayerPrefsX::SetColor(key, v);
        } else if constexpr (std::is_same_v<M, std::vector<int>>) {
            return PlayerPrefsX::SetIntArray(key, v);
        } else if constexpr (std::is_same_v<M, std::vector<float>>) {
            return PlayerPrefsX::SetFloatArray(key, v);
        } else if constexpr (std::is_same_v<M, std::vector<std::string>>) {
            // Can return false for text that is too long or malformed, which makes SetObject stop
            // there.
            return PlayerPrefsX::SetStringArray(key, v);
        } else if constexpr (std::is_same_v<M, std::vector<Quaternion>>) {
            return PlayerPrefsX::SetQuaternionArray(key, v);
        } else if constexpr (std::is_same_v<M, std::vector<Host::Color>>) {
            return PlayerPrefsX::SetColorArray(key, v);
        } else {
            Host::Log::Error("Un known type.");
            // Counts as success so that SetObject carries on with the fields that follow.
            return true;
        }
    }

    // Mirrors the type list of SetField; a type added to one has to be added to the other.
    template <class M> static void GetField(const std::string& key, M& out) {
        if constexpr (std::is_same_v<M, int>) {
            out = Prefs().GetInt(key);
            Host::Log::Info(key + " = " + std::to_string(out));
        } else if constexpr (std::is_same_v<M, float>) {
            out = Prefs().GetFloat(key);
        } else if constexpr (std::is_same_v<M, std::string>) {
            out = Prefs().GetString(key);
        } else if constexpr (std::is_same_v<M, int64_t>) {
            out = PlayerPrefsX::GetLong(key);
        } else if constexpr (std::is_same_v<M, Host::Vector2>) {
            out = PlayerPrefsX::GetVector2(key);
        } else if constexpr (std::is_same_v<M, Host::Vector3>) {
            out = PlayerPrefsX::GetVector3(key);
        } else if constexpr (std::is_same_v<M, Quaternion>) {
            out = PlayerPrefsX::GetQuaternion(key);
        } else if constexpr (std::is_same_v<M, Host::Color>) {
            out = PlayerPrefsX::GetColor(key);
        } else if constexpr (std::is_same_v<M, std::vector<int>>) {
            out = PlayerPrefsX::GetIntArray(key);
        } else if constexpr (std::is_same_v<M, std::vector<float>>) {
            out = PlayerPrefsX::GetFloatArray(key);
        } else if constexpr (std::is_same_v<M, std::vector<std::string>>) {
            out = PlayerPrefsX::GetStringArray(key);
        } else if constexpr (std::is_same_v<M, std::vector<Quaternion>>) {
            out = PlayerPrefsX::GetQuaternionArray(key);
        } else if constexpr (std::is_same_v<M, std::vector<Host::Color>>) {
            out = PlayerPrefsX::GetColorArray(key);
        } else {
            // `out` is left untouched.
            Host::Log::Error("Un known type.");
        }
    }
};

} // namespace Pelmora

/*
 * Declares a static, stateless interface for keeping bools, 64-bit integers, vectors, colours and
 * lists in the settings store, along with the quaternion type it needs. Each setter has a getter
 * that reads back the same layout under the same key. Getters come in pairs: the plain form gives
 * a fixed fallback or an empty list, and the form with a default uses that default only when the
 * key is absent, not when the value is damaged.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/core/math.hpp"

namespace Pelmora {

// Starts out as the identity rotation, since w defaults to 1. Equality compares the four parts
// exactly, so q and -q differ although they describe the same rotation.
struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;
    bool operator==(const Quaternion&) const = default;
    static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
};

// Typed values on top of the stored-settings store. Numbers and vectors are packed into a
// byte block (a one-byte type tag, then little-endian 4-byte values) stored as Base64; a
// 64-bit integer is split over key + "_lowBits" and key + "_highBits". Writers return false
// on failure and store nothing; readers log what is wrong and return an empty result.
class PlayerPrefsX {
public:
    // These numbers are written as the first byte of stored blocks, so renumbering them would make
    // existing data read as another type. Color has to stay the highest, because ShowArrayType
    // uses it as the upper limit.
    enum class ArrayType : uint8_t { Float = 0, Int32 = 1, Bool = 2, String = 3, Vector2 = 4, Vector3 = 5, Quaternion = 6, Color = 7 };

    static bool SetBool(const std::string& name, bool value);
    // False for an absent key.
    static bool GetBool(const std::string& name);
    static bool GetBool(const std::string& name, bool defaultValue);

    // Takes up two int entries and none under `key` itself, so clearing or looking for a stored
    // long has to go by the suffixed keys.
    static bool SetLong(const std::string& key, int64_t value);
    static int64_t GetLong(const std::string& key);
    static int64_t GetLong(const std::string& key, int64_t defaultValue);
    // lowBits receives bits 0 to 31 and highBits bits 32 to 63, both as raw patterns, so lowBits
    // may be negative for a positive value.
    static void SplitLong(int64_t value, int& lowBits, int& highBits);

    // A single vector, quaternion or colour is kept as a list of floats, so its key cannot be read
    // with the matching array getter, which expects another tag.
    static bool SetVector2(const std::string& key, Host::Vector2 v);
    static Host::Vector2 GetVector2(const std::string& key);
    static Host::Vector2 GetVector2(const std::string& key, Host::Vector2 defaultValue);
    static bool SetVector3(const std::string& key, Host::Vector3 v);
    static Host::Vector3 GetVector3(const std::string& key);
    static Host::Vector3 GetVector3(const std::string& key, Host::Vector3 defaultValue);
    static bool SetQuaternion(const std::string& key, Quaternion q);
    static Quaternion GetQuaternion(const std::string& key);
    static Quaternion GetQuaternion(const std::string& key, Quaternion defaultValue);
    static bool SetColor(const std::string& key, Host::Color c);
    static Host::Color GetColor(const std::string& key);
    static Host::Color GetColor(const std::string& key, Host::Color defaultValue);

    static bool SetIntArray(const std::string& key, const std::vector<int>& values);
    static bool SetFloatArray(const std::string& key, const std::vector<float>& values);
    static bool SetVector2Array(const std::string& key, const std::vector<Host::Vector2>& values);
    static bool SetVector3Array(const std::string& key, const std::vector<Host::Vector3>& values);
    static bool SetQuaternionArray(const std::string& key, const std::vector<Quaternion>& values);
    static bool SetColorArray(const std::string& key, const std::vector<Host::Color>& values);
    static bool SetBoolArray(const std::string& key, const std::vector<bool>& values);
    // Each string at most 255 UTF-16 units.
    static bool SetStringArray(const std::string& key, const std::vector<std::string>& values);

    static std::vector<int> GetIntArray(const std::string& key);
    // Gives `defaultSize` copies of `defaultValue` when the key is absent, and an empty list when
    // the size is 0 or less. The other list getters with a default do the same.
    static std::vector<int> GetIntArray(const std::string& key, int defaultValue, int defaultSize);
    static std::vector<float> GetFloatArray(const std::string& key);
    static std::vector<float> GetFloatArray(const std::string& key, float defaultValue, int defaultSize);
    static std::vector<Host::Vector2> GetVector2Array(const std::string& key);
    static std::vector<Host::Vector2> GetVector2Array(const std::string& key, Host::Vector2 defaultValue, int defaultSize);
    static std::vector<Host::Vector3> GetVector3Array(const std::string& key);
    static std::vector<Host::Vector3> GetVector3Array(const std::string& key, Host::Vector3 defaultValue, int defaultSize);
    static std::vector<Quaternion> GetQuaternionArray(const std::string& key);
    static std::vector<Quaternion> GetQuaternionArray(const std::string& key, Quaternion defaultValue, int defaultSize);
    static std::vector<Host::Color> GetColorArray(const std::string& key);
    static std::vector<Host::Color> GetColorArray(const std::string& key, Host::Color defaultValue, int defaultSize);
    static std::vector<bool> GetBoolArray(const std::string& key);
    static std::vector<bool> GetBoolArray(const std::string& key, bool defaultValue, int defaultSize);
    static std::vector<std::string> GetStringArray(const std::string& key);
    static std::vector<std::string> GetStringArray(const std::string& key, const std::string& defaultValue, int defaultSize);

    // Logs key + " is a " + tag name + " array".
    static void ShowArrayType(const std::string& key);
    // Gives "unknown" for a number outside the enum.
    static const char* TypeName(ArrayType type);
};

} // namespace Pelmora

/*
 * Packs typed values and lists into the text and ints that the settings store can hold, and
 * unpacks them again. A list of numbers or vectors goes through SetArray, which splits each
 * element into 32-bit words, and StoreBlock, which adds the tag and encodes the block; LoadBlock
 * and GetArray run that path backwards and check the block first. Single vectors, quaternions and
 * colours travel as float lists, while bools, strings and 64-bit integers have layouts of their
 * own. The stored text is the only link between a writer and its reader, so both must agree on
 * tag, word count and word order.
 */
#include "game/play/progress/player_prefs_x.hpp"

#include <bit>
#include <exception>
#include <optional>

#include "game/play/foundation/prefs.hpp"
#include "game/play/progress/detail/base64.hpp"
#include "host/core/log.hpp"

namespace Pelmora {

namespace {

using ArrayType = PlayerPrefsX::ArrayType;

// Only logs: the stored value stays as it is, and the caller still has to return its own empty
// result.
void Corrupt(const std::string& key) { Host::Log::Error("Corrupt preference file for " + key); }

// The caller must make sure that four bytes exist from `at` on. Each byte is widened to uint32_t
// before its shift, so a high byte of 0x80 or more never lands in the sign bit of an int. Bytes 01
// 02 00 00 give 1 + 2 * 256 = 513.
uint32_t ReadWord(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
           static_cast<uint32_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// The inverse of ReadWord, lowest byte first: 513 is pushed as 01 02 00 00. Shifting the value
// instead of copying its memory keeps the stored form the same on a machine of any byte order.
void PushWord(std::vector<uint8_t>& bytes, uint32_t w) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(w >> (8 * i) & 0xFF));
}

// Keeps the exact bit pattern of the float, so a value comes back unchanged without any rounding
// through text: 1.0f becomes the word 0x3F800000.
uint32_t Word(float f) { return std::bit_cast<uint32_t>(f); }
// Negative numbers wrap to the upper half of the range, -1 to 0xFFFFFFFF, and GetIntArray's cast
// back to int32_t undoes that.
uint32_t Word(int i) { return static_cast<uint32_t>(i); }
float AsFloat(uint32_t w) { return std::bit_cast<float>(w); }

// Any failure inside a writer is reported as false.
template <class F> bool Guarded(F&& write) {
    try {
        // A false from the writer itself, as when SetStringArray refuses a string, passes straight
        // through; the handler below deals with exceptions.
        return write();
    } catch (const std::exception& e) {
        Host::Log::Error(e.what());
        return false;
    }
}

// Tag and words become one block of 1 + 4 * n bytes, so three words take 13. An empty list still
// stores its tag byte, which lets a reader tell a stored empty list from an absent key.
bool StoreBlock(const std::string& key, ArrayType tag, const std::vector<uint32_t>& words) {
    return Guarded([&] {
        std::vector<uint8_t> bytes;
        bytes.reserve(1 + 4 * words.size());
        bytes.push_back(static_cast<uint8_t>(tag));
        for (uint32_t w : words) PushWord(bytes, w);
        // The whole block is built before the store is touched, so a failure while packing leaves
        // the earlier value of the key in place.
        Prefs().SetString(key, detail::Base64Encode(bytes));
        return true;
    });
}

// The words of a stored block of `tag` whose elements have `k` words each; none (logged, or
// silently for an absent key) when there is no such block.
std::optional<std::vector<uint32_t>> LoadBlock(const std::string& key, ArrayType tag, size_t k) {
    if (!Prefs().HasKey(key)) return std::nullopt;
    auto bytes = detail::Base64Decode(Prefs().GetString(key));
    // The emptiness test has to come before the subtraction, because size() - 1 on an empty block
    // would wrap to a huge number. The rest after the tag must be whole elements: with k = 3, 25
    // bytes leave 24 and hold two elements, while 17 bytes leave 16, which 12 does not divide.
    if (!bytes || bytes->empty() || (bytes->size() - 1) % (4 * k) != 0) {
        Corrupt(key);
        return std::nullopt;
    }
    // Length is tested before the tag, so a block of another type may be reported as corrupt when
    // its size does not fit `k`, and as the wrong type when it does.
    if ((*bytes)[0] != static_cast<uint8_t>(tag)) {
        Host::Log::Error(key + " is not a " + PlayerPrefsX::TypeName(tag) + " array");
        return std::nullopt;
    }
    std::vector<uint32_t> words;
    words.reserve((bytes->size() - 1) / 4);
    // Starts at 1 to step over the tag. The length check above ensures that each step of 4 has a
    // full word to read.
    for (size_t at = 1; at < bytes->size(); at += 4) words.push_back(ReadWord(*bytes, at));
    return words;
}

// `split` appends the words of one element to the list. It must append as many words as the `k`
// its reader passes to GetArray, in the order that the reader's `join` takes them.
template <class T, class Split> bool SetArray(const std::string& key, ArrayType tag, const std::vector<T>& values, Split split) {
    std::vector<uint32_t> words;
    for (const T& v : values) split(v, words);
    return StoreBlock(key, tag, words);
}

// `join` gets a pointer to the first of `k` words and may read no further than those. An absent
// key, a damaged block and a stored empty list all come out as an empty vector here.
template <class T, class Join> std::vector<T> GetArray(const std::string& key, ArrayType tag, size_t k, Join join) {
    std::vector<T> out;
    auto words = LoadBlock(key, tag, k);
    if (!words) return out;
    for (size_t i = 0; i + k <= words->size(); i += k) out.push_back(join(words->data() + i));
    return out;
}

// The default is used only when the key is absent. A key that exists but cannot be read gives the
// empty result of `get`, not the default.
template <class T, class Get> std::vector<T> OrDefault(const std::string& key, T defaultValue, int defaultSize, Get get) {
    if (Prefs().HasKey(key)) return get(key);
    // A negative size counts as 0; cast straight to size_t it would ask for a gigantic vector. The
    // parentheses choose the constructor that takes a count and a value, so size 3 and default 7
    // give 7, 7, 7.
    return std::vector<T>(static_cast<size_t>(defaultSize > 0 ? defaultSize : 0), defaultValue);
}

// Length in UTF-16 units of valid UTF-8 text; none when the text is not valid UTF-8.
std::optional<size_t> Utf16Length(const std::string& s) {
    size_t units = 0;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how long the character is: 0xC3 >> 5 is 6, so two bytes, and 0xF0 >>
        // 3 is 0x1E, so four. A byte that cannot start a character, such as 0x80, gives 0.
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        // Rejecting n == 0 also keeps the loop from standing still, and the size test keeps the
        // next loop inside the text.
        if (n == 0 || i + n > s.size()) return std::nullopt;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return std::nullopt;
        // A four-byte character lies above U+FFFF and needs a surrogate pair in UTF-16, so it
        // counts as two units; shorter ones count as one.
        units += n == 4 ? 2 : 1;
        i += n;
    }
    return units;
}

// Bytes of `text` from `at` that hold exactly `units` UTF-16 units; none when the text ends
// first or the count would end inside a character.
std::optional<size_t> BytesForUnits(std::string_view text, size_t at, size_t units) {
    size_t i = at;
    // Zero units end the loop at once and give 0 bytes, so an empty string can be read even when
    // `at` is already the end of the text.
    while (units > 0) {
        if (i >= text.size()) return std::nullopt;
        const auto c = static_cast<unsigned char>(text[i]);
        size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        const size_t u = n == 4 ? 2 : 1;
        // With one unit left, a four-byte character would need two, so the count does not match
        // the text. This test must come before the subtraction, which would otherwise wrap below
        // zero.
        if (n == 0 || i + n > text.size() || u > units) return std::nullopt;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return std::nullopt;
        units -= u;
        i += n;
    }
    return i - at;
}

} // namespace

// The names go into log messages only; the stored blocks carry the number of the type.
const char* PlayerPrefsX::TypeName(ArrayType type) {
    switch (type) {
    case ArrayType::Float: return "Float";
    case ArrayType::Int32: return "Int32";
    case ArrayType::Bool: return "Bool";
    case ArrayType::String: return "String";
    case ArrayType::Vector2: return "Vector2";
    case ArrayType::Vector3: return "Vector3";
    case ArrayType::Quaternion: return "Quaternion";
    case ArrayType::Color: return "Color";
    }
    return "unknown";
}

bool PlayerPrefsX::SetBool(const std::string& name, bool value) {
    return Guarded([&] {
        Prefs().SetInt(name, value ? 1 : 0);
        return true;
    });
}

// Just the value 1 reads as true; an absent key falls back to 0 and so reads as false, as does any
// other number.
bool PlayerPrefsX::GetBool(const std::string& name) { return Prefs().GetInt(name, 0) == 1; }

bool PlayerPrefsX::GetBool(const std::string& name, bool defaultValue) {
    return Prefs().HasKey(name) ? GetBool(name) : defaultValue;
}

// Cuts the 64 bits into two 32-bit halves without changing any of them. 5000000000 is 1 * 2^32 +
// 705032704, so highBits is 1 and lowBits 705032704; -1 gives -1 in both.
void PlayerPrefsX::SplitLong(int64_t value, int& lowBits, int& highBits) {
    const auto bits = static_cast<uint64_t>(value);
    lowBits = static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(bits & 0xFFFFFFFFu)));
    highBits = static_cast<int>(static_cast<int32_t>(static_cast<uint32_t>(bits >> 32)));
}

bool PlayerPrefsX::SetLong(const std::string& key, int64_t value) {
    return Guarded([&] {
        int low = 0, high = 0;
        SplitLong(value, low, high);
        // GetLong looks for these two suffixes, so they must change together. Nothing is stored
        // under the bare key, and asking the store for that key does not tell whether a long is
        // there.
        Prefs().SetInt(key + "_lowBits", low);
        Prefs().SetInt(key + "_highBits", high);
        return true;
    });
}

int64_t PlayerPrefsX::GetLong(const std::string& key) { return GetLong(key, 0); }

int64_t PlayerPrefsX::GetLong(const std::string& key, int64_t defaultValue) {
    int lowDefault = 0, highDefault = 0;
    // The default is split the same way, so that each half has its own fallback; with both halves
    // absent they join to the default again.
    SplitLong(defaultValue, lowDefault, highDefault);
    const int low = Prefs().GetInt(key + "_lowBits", lowDefault);
    const int high = Prefs().GetInt(key + "_highBits", highDefault);
    // The low half goes through uint32_t first. Widened as a signed int, a negative low half would
    // fill the upper 32 bits with ones and wipe out the high half.
    return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(high)) << 32 | static_cast<uint32_t>(low));
}

// Stored with the Float tag as a list of two, not with the Vector2 tag, so GetFloatArray can read
// it but GetVector2Array reports a wrong type. The three setters below work the same way with 3, 4
// and 4 floats.
bool PlayerPrefsX::SetVector2(const std::string& key, Host::Vector2 v) { return SetFloatArray(key, {v.x, v.y}); }
bool PlayerPrefsX::SetVector3(const std::string& key, Host::Vector3 v) { return SetFloatArray(key, {v.x, v.y, v.z}); }
bool PlayerPrefsX::SetQuaternion(const std::string& key, Quaternion q) { return SetFloatArray(key, {q.x, q.y, q.z, q.w}); }
bool PlayerPrefsX::SetColor(const std::string& key, Host::Color c) { return SetFloatArray(key, {c.r, c.g, c.b, c.a}); }

Host::Vector2 PlayerPrefsX::GetVector2(const std::string& key) {
    auto f = GetFloatArray(key);
    // The size test covers absent, damaged and too short lists alike, since GetFloatArray returns
    // an empty list for the first two. Floats beyond the ones needed are ignored.
    return f.size() < 2 ? Host::Vector2{} : Host::Vector2{f[0], f[1]};
}
Host::Vector2 PlayerPrefsX::GetVector2(const std::string& key, Host::Vector2 defaultValue) {
    // The default stands in for an absent key only; a damaged value still ends in the fallback of
    // the one-argument form. The other getters with a default follow this rule.
    return Prefs().HasKey(key) ? GetVector2(key) : defaultValue;
}
Host::Vector3 PlayerPrefsX::GetVector3(const std::string& key) {
    auto f = GetFloatArray(key);
    return f.size() < 3 ? Host::Vector3{} : Host::Vector3{f[0], f[1], f[2]};
}
Host::Vector3 PlayerPrefsX::GetVector3(const std::string& key, Host::Vector3 defaultValue) {
    return Prefs().HasKey(key) ? GetVector3(key) : defaultValue;
}
Quaternion PlayerPrefsX::GetQuaternion(const std::string& key) {
    auto f = GetFloatArray(key);
    // Falls back to the identity, because four zeros would not be a rotation.
    return f.size() < 4 ? Quaternion::Identity() : Quaternion{f[0], f[1], f[2], f[3]};
}
Quaternion PlayerPrefsX::GetQuaternion(const std::string& key, Quaternion defaultValue) {
    return Prefs().HasKey(key) ? GetQuaternion(key) : defaultValue;
}
Host::Color PlayerPrefsX::GetColor(const std::string& key) {
    auto f = GetFloatArray(key);
    // The fallback has alpha 0 as well, so an unreadable colour is fully transparent black.
    return f.size() < 4 ? Host::Color{0, 0, 0, 0} : Host::Color{f[0], f[1], f[2], f[3]};
}
Host::Color PlayerPrefsX::GetColor(const std::string& key, Host::Color defaultValue) {
    return Prefs().HasKey(key) ? GetColor(key) : defaultValue;
}

bool PlayerPrefsX::SetIntArray(const std::string& key, const std::vector<int>& values) {
    return SetArray(key, ArrayType::Int32, values, [](int v, auto& w) { w.push_back(Word(v)); });
}
bool PlayerPrefsX::SetFloatArray(const std::string& key, const std::vector<float>& values) {
    return SetArray(key, ArrayType::Float, values, [](float v, auto& w) { w.push_back(Word(v)); });
}
bool PlayerPrefsX::SetVector2Array(const std::string& key, const std::vector<Host::Vector2>& values) {
    // x goes before y because GetVector2Array takes word 0 as x and word 1 as y. Changing the
    // order on one side would swap the parts of stored values.
    return SetArray(key, ArrayType::Vector2, values, [](Host::Vector2 v, auto& w) { w.insert(w.end(), {Word(v.x), Word(v.y)}); });
}
bool PlayerPrefsX::SetVector3Array(const std::string& key, const std::vector<Host::Vector3>& values) {
    return SetArray(key, ArrayType::Vector3, values,
                    [](Host::Vector3 v, auto& w) { w.insert(w.end(), {Word(v.x), Word(v.y), Word(v.z)}); });
}
bool PlayerPrefsX::SetQuaternionArray(const std::string& key, const std::vector<Quaternion>& values) {
    return SetArray(key, ArrayType::Quaternion, values,
                    [](Quaternion v, auto& w) { w.insert(w.end(), {Word(v.x), Word(v.y), Word(v.z), Word(v.w)}); });
}
bool PlayerPrefsX::SetColorArray(const std::string& key, const std::vector<Host::Color>& values) {
    return SetArray(key, ArrayType::Color, values,
                    [](Host::Color v, auto& w) { w.insert(w.end(), {Word(v.r), Word(v.g), Word(v.b), Word(v.a)}); });
}

std::vector<int> PlayerPrefsX::GetIntArray(const std::string& key) {
    // The 1 is the number of words per element and has to match what the setter pushes: 1 for int
    // and float, 2 and 3 for the vectors, 4 for quaternion and colour.
    return GetArray<int>(key, ArrayType::Int32, 1, [](const uint32_t* w) { return static_cast<int>(static_cast<int32_t>(w[0])); });
}
std::vector<float> PlayerPrefsX::GetFloatArray(const std::string& key) {
    return GetArray<float>(key, ArrayType::Float, 1, [](const uint32_t* w) { return AsFloat(w[0]); });
}
std::vector<Host::Vector2> PlayerPrefsX::GetVector2Array(const std::string& key) {
    return GetArray<Host::Vector2>(key, ArrayType::Vector2, 2,
                                   [](const uint32_t* w) { return Host::Vector2{AsFloat(w[0]), AsFloat(w[1])}; });
}
std::vector<Host::Vector3> PlayerPrefsX::GetVector3Array(const std::string& key) {
    return GetArray<Host::Vector3>(key, ArrayType::Vector3, 3, [](const uint32_t* w) {
        return Host::Vector3{AsFloat(w[0]), AsFloat(w[1]), AsFloat(w[2])};
    });
}
std::vector<Quaternion> PlayerPrefsX::GetQuaternionArray(const std::string& key) {
    return GetArray<Quaternion>(key, ArrayType::Quaternion, 4, [](const uint32_t* w) {
        return Quaternion{AsFloat(w[0]), AsFloat(w[1]), AsFloat(w[2]), AsFloat(w[3])};
    });
}
std::vector<Host::Color> PlayerPrefsX::GetColorArray(const std::string& key) {
    return GetArray<Host::Color>(key, ArrayType::Color, 4, [](const uint32_t* w) {
        return Host::Color{AsFloat(w[0]), AsFloat(w[1]), AsFloat(w[2]), AsFloat(w[3])};
    });
}

// `d` is the default element and `n` how many copies of it to return. The lambda calls the
// one-argument overload, so the default is not consulted a second time.
std::vector<int> PlayerPrefsX::GetIntArray(const std::string& key, int d, int n) {
    return OrDefault(key, d, n, [](const std::string& k) { return GetIntArray(k); });
}
std::vector<float> PlayerPrefsX::GetFloatArray(const std::string& key, float d, int n) {
    return OrDefault(key, d, n, [](const std::string& k) { return GetFloatArray(k); });
}
std::vector<Host::Vector2> PlayerPrefsX::GetVector2Array(const std::string& key, Host::Vector2 d, int n) {
    return OrDefault(key, d, n, [](const std::string& k) { return GetVector2Array(k); });
}
std::vector<Host::Vector3> PlayerPrefsX::GetVector3Array(const std::string& key, Host::Vector3 d, int n) {
    return OrDefault(key, d, n, [](const std::string& k) { return GetVector3Array(k); });
}
std::vector<Quaternion> PlayerPrefsX::GetQuaternionArray(const std::string& key, Quaternion d, int n) {
    return OrDefault(key, d, n, [](const std::string& k) { return GetQuaternionArray(k); });
}
std::vector<Host::Color> PlayerPrefsX::GetColorArray(const std::string& key, Host::Color d, int n) {
    return OrDefault(key, d, n, [](const std::string& k) { return GetColorArray(k); });
}
std::vector<bool> PlayerPrefsX::GetBoolArray(const std::string& key, bool d, int n) {
    return OrDefault(key, d, n, [](const std::string& k) { return GetBoolArray(k); });
}
std::vector<std::string> PlayerPrefsX::GetStringArray(const std::string& key, const std::string& d, int n) {
    return OrDefault(key, d, n, [](const std::string& k) { return GetStringArray(k); });
}

bool PlayerPrefsX::SetBoolArray(const std::string& key, const std::vector<bool>& values) {
    return Guarded([&] {
        // One tag byte, four count bytes, then one bit per value rounded up to whole bytes: 10
        // values need 5 + 17 / 8 = 7 bytes. Starting from zeros means that only true values have
        // to be written.
        std::vector<uint8_t> bytes(5 + (values.size() + 7) / 8, 0);
        bytes[0] = static_cast<uint8_t>(ArrayType::Bool);
        const auto count = static_cast<uint32_t>(values.size());
        // The count is stored because the bits alone cannot show where the list ends: 10 and 16
        // values both fill two bytes. Lowest byte first, as ReadWord expects.
        for (int i = 0; i < 4; ++i) bytes[1 + static_cast<size_t>(i)] = static_cast<uint8_t>(count >> (8 * i) & 0xFF);
        for (size_t i = 0; i < values.size(); ++i)
            if (values[i]) bytes[5 + i / 8] |= static_cast<uint8_t>(1u << (i % 8));
        Prefs().SetString(key, detail::Base64Encode(bytes));
        return true;
    });
}

std::vector<bool> PlayerPrefsX::GetBoolArray(const std::string& key) {
    std::vector<bool> out;
    if (!Prefs().HasKey(key)) return out;
    auto bytes = detail::Base64Decode(Prefs().GetString(key));
    // Five bytes are the tag and the count, the least that even an empty list has; ReadWord below
    // depends on them being there.
    if (!bytes || bytes->size() < 5) {
        Corrupt(key);
        return out;
    }
    if ((*bytes)[0] != static_cast<uint8_t>(ArrayType::Bool)) {
        Host::Log::Error(key + " is not a boolean array");
        return out;
    }
    const auto count = static_cast<int32_t>(ReadWord(*bytes, 1));
    // A negative count is refused before it is cast to size_t, and the bytes must cover the bits
    // it promises, so the loop cannot read past the block.
    if (count < 0 || bytes->size() < 5 + (static_cast<size_t>(count) + 7) / 8) {
        Corrupt(key);
        return out;
    }
    out.reserve(static_cast<size_t>(count));
    // Bit i % 8 of byte 5 + i / 8, lowest bit first as in SetBoolArray: value 9 is bit 1 of byte
    // 6.
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) out.push_back(((*bytes)[5 + i / 8] >> (i % 8) & 1) != 0);
    return out;
}

// Stores the tag and one length byte per string as Base64, then a bar, then all strings joined as
// plain text. {"Hi", "é"} gives the bytes 3, 2, 1 and the text "Hié". One unsuitable string
// refuses the whole list before anything is stored.
bool PlayerPrefsX::SetStringArray(const std::string& key, const std::vector<std::string>& values) {
    return Guarded([&] {
        std::vector<uint8_t> bytes;
        bytes.reserve(values.size() + 1);
        bytes.push_back(static_cast<uint8_t>(ArrayType::String));
        std::string text;
        for (const std::string& s : values) {
            std::optional<size_t> units = Utf16Length(s);
            if (!units) {
                Host::Log::Error("Strings must be valid UTF-8 text when setting " + key);
                return false;
            }
            // The length has to fit in one byte. It counts UTF-16 units rather than bytes, so 255
            // two-byte characters still pass.
            if (*units >= 256) {
                Host::Log::Error("Strings cannot be longer than 255 characters when setting " + key);
                return false;
            }
            bytes.push_back(static_cast<uint8_t>(*units));
            text += s;
        }
        Prefs().SetString(key, detail::Base64Encode(bytes) + "|" + text);
        return true;
    });
}

std::vector<std::string> PlayerPrefsX::GetStringArray(const std::string& key) {
    std::vector<std::string> out;
    if (!Prefs().HasKey(key)) return out;
    const std::string stored = Prefs().GetString(key);
    // The Base64 alphabet has no bar, so the first one is the separator even when the strings
    // themselves contain bars.
    const size_t bar = stored.find('|');
    // Padded Base64 of even a single byte is four characters long, so a bar at index 3 or earlier
    // cannot follow a complete block.
    if (bar == std::string::npos || bar <= 3) {
        Corrupt(key);
        return out;
    }
    auto bytes = detail::Base64Decode(std::string_view(stored).substr(0, bar));
    if (!bytes || bytes->empty()) {
        Corrupt(key);
        return out;
    }
    if ((*bytes)[0] != static_cast<uint8_t>(ArrayType::String)) {
        Host::Log::Error(key + " is not a string array");
        return out;
    }
    const std::string_view text = std::string_view(stored).substr(bar + 1);
    size_t at = 0;
    for (size_t i = 1; i < bytes->size(); ++i) {
        // Turns the stored count of units into bytes from `at`. For the lengths 2, 1 and the text
        // "Hié", the first string takes 2 bytes and the second starts at 2 and takes 2 more.
        std::optional<size_t> n = BytesForUnits(text, at, (*bytes)[i]);
        if (!n) {
            Corrupt(key);
            // Strings already read are dropped too, so the caller gets the full list or none of
            // it.
            return {};
        }
        out.emplace_back(text.substr(at, *n));
        at += *n;
    }
    return out;
}

void PlayerPrefsX::ShowArrayType(const std::string& key) {
    const std::string stored = Prefs().GetString(key);
    const size_t bar = stored.find('|');
    // A string array has plain text after the bar, which must be cut off before decoding; the
    // other arrays are Base64 throughout.
    auto bytes = detail::Base64Decode(bar == std::string::npos ? stored : stored.substr(0, bar));
    // The range test makes the later cast to ArrayType valid. It relies on Color being the last
    // and highest type.
    if (!bytes || bytes->empty() || (*bytes)[0] > static_cast<uint8_t>(ArrayType::Color)) {
        Corrupt(key);
        return;
    }
    Host::Log::Info(key + " is a " + TypeName(static_cast<ArrayType>((*bytes)[0])) + " array");
}

} // namespace Pelmora

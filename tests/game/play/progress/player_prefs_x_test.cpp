// Typed values in the stored settings: packed blocks, split longs, and records by field.
#include <gtest/gtest.h>

#include "game/play/foundation/prefs.hpp"
#include "game/play/progress/detail/base64.hpp"
#include "game/play/progress/player_prefs_x.hpp"
#include "game/play/progress/player_prefs_x2.hpp"
#include "host/core/log.hpp"
#include "host/core/test_scene.hpp"

namespace prefs_records {

// Checks how typed values are packed into the plain stored settings. The tests write through
// PlayerPrefsX or PlayerPrefsX2, look at the raw keys through Prefs(), then read back with the
// matching getter, so both the stored layout and the round trip are fixed. Another table goes the
// other way: it plants broken text under a key and expects an empty result with a logged error. A
// TestScene is created before the settings are touched in each test, and Profile is the record
// used for storing an object field by field.
struct Profile {
    static constexpr std::string_view kPrefsTypeName = "Pelmora.Profile";
    int level = 0;
    float speed = 0;
    std::string name;
    int64_t coins = 0;
    Host::Vector3 spawn;
    std::vector<int> stars;
    std::vector<std::string> tags;
    bool unknown = false; // a type the object store does not know
};
// The names listed here become part of the stored keys, as in "hero-Pelmora.Profile-Field-level",
// so renaming a field or the type name changes where its value is looked up.
HOST_RECORD(Profile, level, speed, name, coins, spawn, stars, tags, unknown);

} // namespace prefs_records

namespace {

using Pelmora::PlayerPrefsX;
using Pelmora::Prefs;

// Text that does not decode gives the single byte 0xEE, which matches no expected block, so a test
// fails on the comparison instead of on an empty optional.
std::vector<uint8_t> StoredBytes(const std::string& key) {
    return Pelmora::detail::Base64Decode(Prefs().GetString(key)).value_or(std::vector<uint8_t>{0xEE});
}

TEST(PlayerPrefsX, FloatArrayBlockIsTagThenLittleEndian) {
    Host::TestScene scene;
    ASSERT_TRUE(PlayerPrefsX::SetFloatArray("f", {1.0f}));
    // 1.0f has the bits 0x3F800000; after the tag 0 its lowest byte comes first, giving 00 00 80
    // 3F.
    EXPECT_EQ(StoredBytes("f"), (std::vector<uint8_t>{0x00, 0x00, 0x00, 0x80, 0x3F}));
    EXPECT_EQ(PlayerPrefsX::GetFloatArray("f"), std::vector<float>{1.0f});
    Host::LogCapture log;
    // The tag guards the type: the block has the right length for one integer, yet it is refused
    // because it was written as floats.
    EXPECT_TRUE(PlayerPrefsX::GetIntArray("f").empty());
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "f is not a Int32 array"));
}

TEST(PlayerPrefsX, TenBoolsTakeSevenBytes) {
    Host::TestScene scene;
    const std::vector<bool> values = {true, false, true, true, false, false, false, true, false, true};
    ASSERT_TRUE(PlayerPrefsX::SetBoolArray("b", values));
    const auto bytes = StoredBytes("b");
    // One tag byte, four bytes for the count and two bytes for ten bits make 7. The check must
    // stop the test here, as the lines below index up to byte 6.
    ASSERT_EQ(bytes.size(), 7u);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[1], 10);
    // Bits fill from the lowest up: true at 0, 2, 3 and 7 gives 1 + 4 + 8 + 128. Value 9 is bit 1
    // of the next byte.
    EXPECT_EQ(bytes[5], 0b10001101);
    EXPECT_EQ(bytes[6], 0b00000010);
    EXPECT_EQ(PlayerPrefsX::GetBoolArray("b"), values);
}

struct LongCase {
    int64_t value;
    int low, high;
};

TEST(PlayerPrefsX, LongsSplitIntoTwoStoredIntegers) {
    Host::TestScene scene;
    // The last case has the top bit of its low half set and a high half of 0. If the low half were
    // sign-extended when the two are joined, the value would come back negative.
    for (const LongCase c : {LongCase{(int64_t{1} << 32) + 2, 2, 1}, LongCase{-1, -1, -1},
                             LongCase{0x80000000LL, static_cast<int>(INT32_MIN), 0}}) {
        ASSERT_TRUE(PlayerPrefsX::SetLong("n", c.value));
        EXPECT_EQ(Prefs().GetInt("n_lowBits"), c.low) << c.value;
        EXPECT_EQ(Prefs().GetInt("n_highBits"), c.high) << c.value;
        EXPECT_EQ(PlayerPrefsX::GetLong("n"), c.value);
    }
    // The default needs more than 32 bits, so it would be damaged if it passed through a single
    // int.
    EXPECT_EQ(PlayerPrefsX::GetLong("absent", (int64_t{5} << 32) + 9), (int64_t{5} << 32) + 9);
}

TEST(PlayerPrefsX, BoolsVectorsAndDefaults) {
    Host::TestScene scene;
    PlayerPrefsX::SetBool("on", true);
    EXPECT_EQ(Prefs().GetInt("on"), 1);
    // A stored 2 reads as false: being nonzero is not enough.
    Prefs().SetInt("two", 2);
    EXPECT_FALSE(PlayerPrefsX::GetBool("two"));
    EXPECT_TRUE(PlayerPrefsX::GetBool("absent", true));
    PlayerPrefsX::SetVector3("v", {1, 2, 3});
    EXPECT_EQ(PlayerPrefsX::GetVector3("v").z, 3);
    EXPECT_EQ(PlayerPrefsX::GetQuaternion("v"), Pelmora::Quaternion::Identity()); // fewer than 4 stored
    EXPECT_EQ(PlayerPrefsX::GetColor("absent", Host::Color::Red()), Host::Color::Red());
    // The second argument is the default element and the third how many of them to return when the
    // key is missing.
    EXPECT_EQ(PlayerPrefsX::GetIntArray("absent", 7, 3), (std::vector<int>{7, 7, 7}));
}

TEST(PlayerPrefsX, StringArraysCountUtf16Units) {
    Host::TestScene scene;
    const std::vector<std::string> values = {"ab", "", "\xC3\xA9t\xC3\xA9", "\xF0\x9F\x99\x82"}; // été, one emoji
    ASSERT_TRUE(PlayerPrefsX::SetStringArray("s", values));
    const std::string stored = Prefs().GetString("s");
    const auto bar = stored.find('|');
    // The header is the tag 3 and one length byte per string. The accented word has 5 bytes in
    // UTF-8 but 3 units, and the emoji has 4 bytes but 2 units, a surrogate pair.
    EXPECT_EQ(Pelmora::detail::Base64Decode(stored.substr(0, bar)).value(), (std::vector<uint8_t>{3, 2, 0, 3, 2}));
    EXPECT_EQ(PlayerPrefsX::GetStringArray("s"), values);
}

struct CorruptCase {
    // Also used as the name of the generated test, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::string stored;
    enum Reader { Ints, Bools, Strings } reader;
    const char* message;
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of CorruptCase.
void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }

class PlayerPrefsXCorrupt : public ::testing::TestWithParam<CorruptCase> {};

// A bad stored value gives an empty result and one error naming the key; nothing crashes.
TEST_P(PlayerPrefsXCorrupt, GivesEmptyAndSaysWhy) {
    const CorruptCase c = GetParam();
    Host::TestScene scene;
    Prefs().SetString("k", c.stored);
    Host::LogCapture log;
    // Starts at a value no case expects, so the 0 below can only come from a getter.
    size_t size = 99;
    switch (c.reader) {
    case CorruptCase::Ints: size = PlayerPrefsX::GetIntArray("k").size(); break;
    case CorruptCase::Bools: size = PlayerPrefsX::GetBoolArray("k").size(); break;
    case CorruptCase::Strings: size = PlayerPrefsX::GetStringArray("k").size(); break;
    }
    EXPECT_EQ(size, 0u);
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, c.message));
}

using B = std::vector<uint8_t>;
std::string B64(const B& b) { return Pelmora::detail::Base64Encode(b); }

// Each row breaks one rule of the layout. Three bytes after the tag cannot hold whole integers; a
// count of 9 needs two bytes of bits but has one; four 0xFF bytes are a count of -1. A string
// length of 5 runs past the three characters after the bar, and a length of 1 would split the
// emoji's surrogate pair.
INSTANTIATE_TEST_SUITE_P(
    Table, PlayerPrefsXCorrupt,
    ::testing::Values(
        CorruptCase{"wrong_tag", B64({0, 0, 0, 0, 0}), CorruptCase::Ints, "k is not a Int32 array"},
        CorruptCase{"bad_length", B64({1, 1, 0, 0}), CorruptCase::Ints, "Corrupt preference file for k"},
        CorruptCase{"bad_base64", "AQ*=", CorruptCase::Ints, "Corrupt preference file for k"},
        CorruptCase{"bool_wrong_tag", B64({1, 0, 0, 0, 0}), CorruptCase::Bools, "k is not a boolean array"},
        CorruptCase{"bool_short", B64({2, 1}), CorruptCase::Bools, "Corrupt preference file for k"},
        CorruptCase{"bool_negative_count", B64({2, 0xFF, 0xFF, 0xFF, 0xFF}), CorruptCase::Bools, "Corrupt preference file for k"},
        CorruptCase{"bool_count_beyond_block", B64({2, 9, 0, 0, 0, 0xFF}), CorruptCase::Bools, "Corrupt preference file for k"},
        CorruptCase{"string_bar_early", "AAA|abc", CorruptCase::Strings, "Corrupt preference file for k"},
        CorruptCase{"string_wrong_tag", B64({1, 3}) + "|abc", CorruptCase::Strings, "k is not a string array"},
        CorruptCase{"string_truncated", B64({3, 5}) + "|abc", CorruptCase::Strings, "Corrupt preference file for k"},
        CorruptCase{"string_cut_inside_a_character", B64({3, 1}) + "|\xF0\x9F\x99\x82", CorruptCase::Strings,
                    "Corrupt preference file for k"},
        CorruptCase{"string_bad_base64", "A*A=|abc", CorruptCase::Strings, "Corrupt preference file for k"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayerPrefsX, TooLongStringIsRefusedAndTheKeyKept) {
    Host::TestScene scene;
    Prefs().SetString("s", "before");
    Host::LogCapture log;
    // One string over the limit refuses the whole array, including the valid "ok", and nothing is
    // written. A length is stored in one byte, so 255 is the largest that fits.
    EXPECT_FALSE(PlayerPrefsX::SetStringArray("s", {"ok", std::string(256, 'x')}));
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Strings cannot be longer than 255 characters when setting s"));
    EXPECT_EQ(Prefs().GetString("s"), "before");
    EXPECT_TRUE(PlayerPrefsX::SetStringArray("s", {std::string(255, 'x')}));
}

TEST(PlayerPrefsX2, StoresEveryKnownFieldUnderItsKey) {
    Host::TestScene scene;
    prefs_records::Profile p;
    p.level = 4;
    p.speed = 1.5f;
    p.name = "Rin";
    p.coins = (int64_t{1} << 32) + 2;
    p.spawn = {1, 2, 3};
    p.stars = {3, 1};
    p.tags = {"fast"};
    Host::LogCapture log;
    ASSERT_TRUE(Pelmora::PlayerPrefsX2::SetObject("hero", p));
    EXPECT_EQ(Prefs().GetInt("hero-Pelmora.Profile-Field-level"), 4);
    EXPECT_EQ(Prefs().GetString("hero-Pelmora.Profile-Field-name"), "Rin");
    EXPECT_EQ(Prefs().GetInt("hero-Pelmora.Profile-Field-coins_highBits"), 1);
    EXPECT_FALSE(Prefs().HasKey("hero-Pelmora.Profile-Field-unknown"));
    // The unsupported field is logged and skipped, while SetObject still returns true and stores
    // the other fields.
    EXPECT_TRUE(log.Contains(Host::LogLevel::Error, "Un known type."));

    auto back = Pelmora::PlayerPrefsX2::GetObject<prefs_records::Profile>("hero");
    EXPECT_EQ(back.level, 4);
    EXPECT_FLOAT_EQ(back.speed, 1.5f);
    EXPECT_EQ(back.name, "Rin");
    EXPECT_EQ(back.coins, p.coins);
    EXPECT_EQ(back.spawn.y, 2);
    EXPECT_EQ(back.stars, p.stars);
    EXPECT_EQ(back.tags, p.tags);
}

} // namespace

/*
 * These tests pin down how the XML and JSON record readers and writers turn C++ structs into text
 * and back. Two sample records, one crowded with edge values and one mostly empty, go through
 * Write and then Read, and the result must equal the start. Other tests fix the exact text
 * written, show that absent fields keep their defaults and unknown ones are skipped, and feed in
 * bad input whose error must contain a given phrase. Both formats share the same record types and
 * the same case struct, so a field added to the main record is exercised in both, and the exact
 * XML layout changes with it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "host/records/json_records.hpp"
#include "host/records/xml_records.hpp"

namespace saves {

enum class Weapon { None, StoneAxe, FireBall };
// Listing the names is what lets the value travel as text: FireBall is stored as the word, and a
// word outside the list, such as Laser, is an error.
HOST_RECORD_ENUM(Weapon, None, StoneAxe, FireBall);

// This enum has no name list, so it travels as its number: A is written as 3, and reading 7 gives
// B. The values skip 0 and 1, so a position in the enum cannot pass for the value.
enum class Unnamed { A = 3, B = 7 };

struct LevelLock {
    std::string levelKey;
    bool isUnlocked = false;
    bool operator==(const LevelLock&) const = default;
};
HOST_RECORD(LevelLock, levelKey, isUnlocked);

// Holds one field for each kind of value the records support, so a round trip of this struct
// covers them together. Several defaults are not zero or empty, which lets a test tell a field
// that kept its default from one that was reset.
struct Progress {
    std::optional<std::string> activeRespawnPoint;
    std::vector<std::string> enabledRespawnPoints;
    std::vector<LevelLock> levelLocks;
    // The size is part of the type, so input with another number of items is refused, not cut or
    // padded.
    std::array<int, 2> livesAndHealth{};
    // A default other than zero: a reader that cleared missing fields would turn 0.33 into 0 and
    // fail the comparison.
    float volume = 0.33f;
    double ratio = 0;
    int score = 0;
    Weapon weapon = Weapon::None;
    Unnamed unnamed = Unnamed::A;
    // The map sorts its keys, so the order in the document is lost here, and a key that appears
    // twice in XML is an error.
    std::map<std::string, int> counts;
    // Also keyed, but a vector of pairs, so the entries keep the order of the document.
    std::vector<std::pair<std::string, LevelLock>> byKey;
    std::vector<std::optional<std::string>> maybe;
    // Elements of vector<bool> are proxy objects, not real bool references, so this field needs
    // code that does not bind a bool& to an item.
    std::vector<bool> flags;
    std::optional<LevelLock> bonus;
    // Compares field by field. A NaN never equals itself and -0.0 equals 0.0, so records holding
    // NaN need their own checks and the sign of a zero goes unnoticed.
    bool operator==(const Progress&) const = default;
};
// The order of this list is the order in which fields are written, and the layout test compares
// that text exactly.
HOST_RECORD(Progress, activeRespawnPoint, enabledRespawnPoints, levelLocks, livesAndHealth, volume, ratio,
            score, weapon, unnamed, counts, byKey, maybe, flags, bonus);

} // namespace saves

namespace {
using saves::LevelLock;
using saves::Progress;

// Builds the record with the awkward values: limits of int, empty and blank texts, markup
// characters, empty keys and unsorted keys.
Progress Filled() {
    Progress p;
    // Present but empty, which must not come back as none.
    p.activeRespawnPoint = "";
    // Blank text must not be trimmed away, and markup characters need escaping. XML's line-end
    // rule turns a literal CR LF into LF, so equality after reading shows that the carriage return
    // was not lost.
    p.enabledRespawnPoints = {"Start", "", "  ", "<&>\"'", "line\r\nbreak\ttab", "Ünïcødé ✓"};
    p.levelLocks = {{"Stage1", true}, {"", false}};
    // The smallest int is spelled as a subtraction because 2147483648 does not fit in an int, and
    // the minus sign would be applied only after that literal.
    p.livesAndHealth = {3, -2147483647 - 1};
    p.volume = 0.1f;
    // Far below the range of float, so a double passed through a float anywhere on the way would
    // come back as 0.
    p.ratio = 1e-300;
    p.score = 2147483647;
    p.weapon = saves::Weapon::FireBall;
    p.unnamed = saves::Unnamed::B;
    p.counts = {{"egg", 2}, {"", 0}, {"ruby ring", -1}};
    // Deliberately not in alphabetical order: sorting the entries on the way would break the
    // equality.
    p.byKey = {{"zeta", {"z", true}}, {"alpha", {"a", false}}};
    p.maybe = {std::nullopt, "", "x"};
    p.flags = {true, false, true};
    p.bonus = LevelLock{"Bonus", true};
    return p;
}

// Builds the counterpart of the crowded record: none values, negative numbers and lists left
// empty.
Progress Sparse() {
    Progress p;
    p.activeRespawnPoint = std::nullopt;
    // Equality treats -0 and 0 alike, so this shows only that a negative zero can be written and
    // read, not that its sign survives.
    p.volume = -0.0f;
    p.ratio = -1.5e10;
    p.score = -7;
    p.weapon = saves::Weapon::None;
    // A list with one none item has size 1 and must not come back as an empty list.
    p.maybe = {std::nullopt};
    return p;
}

TEST(XmlRecords, RoundTrips) {
    for (const Progress& p : {Progress{}, Filled(), Sparse()}) {
        auto text = Host::XmlRecords::Write(p);
        // ASSERT ends the test here on failure, since the next step dereferences the value.
        ASSERT_TRUE(text) << text.error;
        auto back = Host::XmlRecords::Read<Progress>(*text.value);
        ASSERT_TRUE(back) << back.error << "\n" << *text.value;
        EXPECT_EQ(*back.value, p) << *text.value;
    }
}

TEST(XmlRecords, TopLevelListsAndValuesRoundTrip) {
    std::array<int, 2> livesAndHealth{4, 100};
    auto text = Host::XmlRecords::Write(livesAndHealth);
    ASSERT_TRUE(text);
    // The root of a list is named after its item type. The closing bracket is left out of the
    // search because a root element may carry attributes.
    EXPECT_NE(text.value->find("<ArrayOfInt"), std::string::npos);
    using Pair = std::array<int, 2>;
    EXPECT_EQ(*Host::XmlRecords::Read<Pair>(*text.value).value, livesAndHealth);

    std::vector<LevelLock> locks{{"a", true}, {"b", false}};
    auto listText = Host::XmlRecords::Write(locks);
    ASSERT_TRUE(listText);
    EXPECT_EQ(*Host::XmlRecords::Read<std::vector<LevelLock>>(*listText.value).value, locks);
}

// The two fields are checked one by one because a record with NaN is not equal to itself. The
// reader refuses the word "inf", so the writer has to spell infinity in another way that the
// reader accepts.
TEST(XmlRecords, NonFiniteNumbersRoundTrip) {
    Progress p;
    p.volume = std::numeric_limits<float>::infinity();
    p.ratio = std::numeric_limits<double>::quiet_NaN();
    auto text = Host::XmlRecords::Write(p);
    ASSERT_TRUE(text);
    auto back = Host::XmlRecords::Read<Progress>(*text.value);
    ASSERT_TRUE(back) << back.error;
    EXPECT_TRUE(std::isinf(back.value->volume));
    EXPECT_TRUE(std::isnan(back.value->ratio));
}

// Compares the whole text, so indentation, field order and the three kinds of emptiness are all
// fixed: none is xsi:nil, an empty list is a self-closed element, and an empty text is an open and
// close pair.
TEST(XmlRecords, WritesOneStableLayout) {
    Progress p;
    p.activeRespawnPoint = std::nullopt;
    p.enabledRespawnPoints = {"Start", ""};
    p.levelLocks = {{"Stage2", true}};
    p.livesAndHealth = {3, 10};
    // A quarter is exact in binary, so its text is short and beyond doubt.
    p.volume = 0.25f;
    p.counts = {{"egg", 2}};
    p.maybe = {std::nullopt};
    auto text = Host::XmlRecords::Write(p);
    ASSERT_TRUE(text);
    // The raw string starts right after the parenthesis, so the XML declaration is the first thing
    // in it, and it ends with a line break after the closing root tag. Whitespace inside it
    // counts.
    EXPECT_EQ(*text.value, R"(<?xml version="1.0" encoding="utf-8"?>
<Progress xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
  <activeRespawnPoint xsi:nil="true" />
  <enabledRespawnPoints>
    <string>Start</string>
    <string></string>
  </enabledRespawnPoints>
  <levelLocks>
    <LevelLock>
      <levelKey>Stage2</levelKey>
      <isUnlocked>true</isUnlocked>
    </LevelLock>
  </levelLocks>
  <livesAndHealth>
    <int>3</int>
    <int>10</int>
  </livesAndHealth>
  <volume>0.25</volume>
  <ratio>0</ratio>
  <score>0</score>
  <weapon>None</weapon>
  <unnamed>3</unnamed>
  <counts>
    <item>
      <key>egg</key>
      <value>2</value>
    </item>
  </counts>
  <byKey />
  <maybe>
    <string xsi:nil="true" />
  </maybe>
  <flags />
  <bonus xsi:nil="true" />
</Progress>
)");
}

TEST(XmlRecords, MissingFieldsKeepDefaultsAndUnknownElementsAreSkipped) {
    // Spaces around a number are accepted, so " 12 " reads as 12. The unknown element has a child
    // of its own, so skipping must pass over the whole subtree to reach the weapon behind it.
    auto r = Host::XmlRecords::Read<Progress>(
        "<Progress><score> 12 </score><addedLater><x>1</x></addedLater><weapon>StoneAxe</weapon></Progress>");
    ASSERT_TRUE(r) << r.error;
    // Starting from a default record checks at once that each field absent from the text kept its
    // default.
    Progress expected;
    expected.score = 12;
    expected.weapon = saves::Weapon::StoneAxe;
    EXPECT_EQ(*r.value, expected);
}

TEST(XmlRecords, EntitiesAreNeverExpanded) {
    const char* withEntity = R"(<?xml version="1.0"?>
<!DOCTYPE LevelLock [<!ENTITY boom "boomboomboomboom">]>
<LevelLock><levelKey>&boom;</levelKey></LevelLock>)";
    auto r = Host::XmlRecords::Read<LevelLock>(withEntity);
    EXPECT_FALSE(r);
    // The error names the declaration itself, so the document is refused before its entity
    // matters.
    EXPECT_NE(r.error.find("document type declaration is not allowed"), std::string::npos) << r.error;

    // Without a declaration an unknown entity stays the text it was; the five built-in ones
    // and character references are decoded.
    auto plain =
        Host::XmlRecords::Read<LevelLock>("<LevelLock><levelKey>&boom;&amp;&#65;</levelKey></LevelLock>");
    ASSERT_TRUE(plain) << plain.error;
    // Of the three references, &boom; stays as six characters, &amp; becomes & and &#65; becomes
    // A, the character with code 65.
    EXPECT_EQ(plain.value->levelKey, "&boom;&A");
}

// One bad input for a reader. The pointers are borrowed, so a text built at run time must be kept
// alive elsewhere until the tests have run.
struct ReadCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique within its suite.
    const char* name;
    const char* text;
    const char* error; // expected part of the error
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.name;
}

class XmlReadErrors : public testing::TestWithParam<ReadCase> {};

TEST_P(XmlReadErrors, AreReturnedToTheCaller) {
    // Each case is read as a Progress, whatever its text holds, so a LevelLock root is itself an
    // error case.
    auto r = Host::XmlRecords::Read<Progress>(GetParam().text);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error.find(GetParam().error), std::string::npos) << r.error;
}

// Nests <d> elements inside a known list: two levels give <d><d></d></d> between the levelLocks
// tags. <d> is also the wrong item name there, so the expected depth message shows that depth is
// reported ahead of it.
std::string DeepXml(int levels) {
    std::string s;
    for (int i = 0; i < levels; ++i)
        s += "<d>";
    for (int i = 0; i < levels; ++i)
        s += "</d>";
    return "<Progress><levelLocks>" + s + "</levelLocks></Progress>";
}
// Kept at namespace scope because the case below stores only its c_str() pointer. 200 levels are
// well past the limit of 64.
const std::string kDeep = DeepXml(200);

// Errors inside a record start with the path to the value: fields joined by dots, list items by
// index from 0, map entries by quoted key, as in Progress.flags[0] or Progress.counts["egg"].
// Malformed text and a wrong root have no such path. Changing the wording of a message or the form
// of a path breaks these cases, though only the given part has to appear.
INSTANTIATE_TEST_SUITE_P(
    Cases, XmlReadErrors,
    testing::Values(
        ReadCase{"Empty", "", "not a valid XML record"},
        ReadCase{"Unclosed", "<Progress><score>1</score>",
                 "not a valid XML record: Start-end tags mismatch at line 1"},
        ReadCase{"NotXml", "{\"score\": 1}", "not a valid XML record"},
        ReadCase{"OtherRoot", "<LevelLock/>", "not a Progress record: the root element is <LevelLock>"},
        ReadCase{"TwoRoots", "<Progress/><Progress/>", "expected one root element, found 2"},
        ReadCase{"BadInteger", "<Progress><score>12x</score></Progress>",
                 "Progress.score: '12x' is not a whole number"},
        ReadCase{"HugeInteger", "<Progress><score>99999999999</score></Progress>",
                 "Progress.score: '99999999999' is out of range"},
        ReadCase{"BadFloat", "<Progress><volume>loud</volume></Progress>",
                 "Progress.volume: 'loud' is not a number"},
        ReadCase{"FloatWord", "<Progress><volume>inf</volume></Progress>", "'inf' is not a number"},
        ReadCase{"BadFlag", "<Progress><flags><boolean>yes</boolean></flags></Progress>",
                 "Progress.flags[0]: 'yes' is not true or false"},
        ReadCase{"UnknownEnumName", "<Progress><weapon>Laser</weapon></Progress>",
                 "Progress.weapon: 'Laser' is not a name of Weapon"},
        ReadCase{"WrongItem",
                 "<Progress><enabledRespawnPoints><int>1</int></enabledRespawnPoints></Progress>",
                 "Progress.enabledRespawnPoints[0]: expected a <string> item, found <int>"},
        ReadCase{"ArraySize",
                 "<Progress><livesAndHealth><int>1</int><int>2</int><int>3</int></livesAndHealth></Progress>",
                 "Progress.livesAndHealth: expected 2 items, found 3"},
        ReadCase{"NilWhereNoneIsNotAllowed",
                 "<Progress "
                 "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><levelLocks><LevelLock><levelKey "
                 "xsi:nil=\"true\"/></LevelLock></levelLocks></Progress>",
                 "Progress.levelLocks[0].levelKey: is none"},
        ReadCase{"RecordWhereTextBelongs",
                 "<Progress><enabledRespawnPoints><string><a/></string></enabledRespawnPoints></Progress>",
                 "Progress.enabledRespawnPoints[0]: expected a text, found a record"},
        ReadCase{"DuplicateKey",
                 "<Progress><counts><item><key>egg</key><value>1</value></item><item><key>egg</key><value>2</"
                 "value></item></counts></Progress>",
                 "Progress.counts[\"egg\"]: the key appears twice"},
        ReadCase{"KeyedItemWithoutKey", "<Progress><counts><item><value>1</value></item></counts></Progress>",
                 "Progress.counts[0]: expected an <item> with a <key> and a <value>"},
        ReadCase{"TooDeep", kDeep.c_str(), "nested more than 64 levels deep"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(XmlRecords, WritingTextThatXmlCannotCarryFails) {
    struct Case {
        // A std::string, not a pointer, because the first case holds a zero byte: the explicit
        // length 3 keeps the b that follows it.
        std::string text;
        const char* error;
    } cases[] = {
        {std::string("a\0b", 3), "Progress.enabledRespawnPoints[0]: the text holds a control character"},
        {"bell\x07", "control character that XML cannot carry"},
        {"\xC3\x28", "Progress.enabledRespawnPoints[0]: the text is not valid UTF-8"},
        {"\xED\xA0\x80", "not valid UTF-8"}, // an encoded surrogate
    };
    // The bad texts fail for different reasons: a control character, C3 followed by 28, which is
    // not a continuation byte, and ED A0 80, which would decode to the surrogate U+D800. Tab, CR
    // and LF are also control characters, yet the round trip shows that they are allowed.
    for (const Case& c : cases) {
        Progress p;
        p.enabledRespawnPoints = {c.text};
        auto r = Host::XmlRecords::Write(p);
        ASSERT_FALSE(r);
        EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
}

// ---------------------------------------------------------------- JSON

struct LeaderConfig {
    std::string FbId;
    std::string UserName;
    int Level = 0;
    float TotalTime = 0;
    std::string CountryCode;
    int Score = 0;
    bool operator==(const LeaderConfig&) const = default;
};
HOST_RECORD(LeaderConfig, FbId, UserName, Level, TotalTime, CountryCode, Score);

TEST(JsonRecords, RoundTrips) {
    // The same three records as for XML, so both formats must carry the same values, including the
    // difference between none and an empty text.
    for (const Progress& p : {Progress{}, Filled(), Sparse()}) {
        auto text = Host::JsonRecords::Write(p);
        ASSERT_TRUE(text) << text.error;
        auto back = Host::JsonRecords::Read<Progress>(*text.value);
        ASSERT_TRUE(back) << back.error << "\n" << *text.value;
        EXPECT_EQ(*back.value, p) << *text.value;
    }
}

TEST(JsonRecords, WritesFieldsInDeclarationOrder) {
    // The quotes in the name must come out escaped, and 95.5 is exact in binary, so the whole text
    // can be compared.
    LeaderConfig c{"1001", "Tor \"Axe\"", 12, 95.5f, "NO", 4200};
    auto text = Host::JsonRecords::Write(c);
    ASSERT_TRUE(text);
    EXPECT_EQ(
        *text.value,
        R"({"FbId":"1001","UserName":"Tor \"Axe\"","Level":12,"TotalTime":95.5,"CountryCode":"NO","Score":4200})");
    Progress p;
    p.activeRespawnPoint = std::nullopt;
    p.volume = 0.1f;
    p.maybe = {std::nullopt, ""};
    auto progress = Host::JsonRecords::Write(p);
    ASSERT_TRUE(progress);
    // None is written as null, not left out: a reader would otherwise give the field its default.
    EXPECT_NE(progress.value->find(R"("activeRespawnPoint":null)"), std::string::npos) << *progress.value;
    // The float must be written with its own shortest digits; widened to double first, it would
    // appear as 0.10000000149011612. The comma in the pattern makes sure that the digits stop
    // after 0.1.
    EXPECT_NE(progress.value->find(R"("volume":0.1,)"), std::string::npos) << *progress.value;
    EXPECT_NE(progress.value->find(R"("maybe":[null,""])"), std::string::npos) << *progress.value;
}

TEST(JsonRecords, MissingKeysKeepDefaultsUnknownKeysAreIgnoredAndKeyedListsKeepDocumentOrder) {
    auto r = Host::JsonRecords::Read<Progress>(R"({
        "score": 5, "somethingNew": {"deep": [1, 2, {"x": null}]},
        "byKey": {"zeta": {"levelKey": "z"}, "alpha": {"isUnlocked": true}},
        "counts": {"b": 2, "a": 1}, "weapon": "StoneAxe", "unnamed": 7
    })");
    ASSERT_TRUE(r) << r.error;
    Progress expected;
    expected.score = 5;
    // Each entry gives only one of its two fields, and the other keeps its default. Comparing
    // vectors also compares order, so zeta must stay ahead of alpha.
    expected.byKey = {{"zeta", {"z", false}}, {"alpha", {"", true}}};
    expected.counts = {{"a", 1}, {"b", 2}};
    expected.weapon = saves::Weapon::StoneAxe;
    expected.unnamed = saves::Unnamed::B;
    EXPECT_EQ(*r.value, expected);
}

// A keyed list can be the top-level value too. The key 77 comes before 12, which neither numeric
// nor text sorting would give, and Score stands before Level, so fields are matched by name and
// not by position.
TEST(JsonRecords, ReadsAKeyedObjectOfRecords) {
    using Board = std::vector<std::pair<std::string, LeaderConfig>>;
    auto r = Host::JsonRecords::Read<Board>(
        R"({"77": {"FbId": "77", "Score": 10, "Level": 3}, "12": {"FbId": "12", "Score": 30}})");
    ASSERT_TRUE(r) << r.error;
    // Stops here if the size is wrong, because the checks below index the vector.
    ASSERT_EQ(r.value->size(), 2u);
    EXPECT_EQ((*r.value)[0].first, "77");
    EXPECT_EQ((*r.value)[0].second.Level, 3);
    EXPECT_EQ((*r.value)[1].second.Score, 30);
}

// A fixture of its own lets the JSON cases reuse ReadCase without running against the XML reader.
class JsonReadErrors : public testing::TestWithParam<ReadCase> {};

TEST_P(JsonReadErrors, AreReturnedToTheCaller) {
    auto r = Host::JsonRecords::Read<Progress>(GetParam().text);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error.find(GetParam().error), std::string::npos) << r.error;
}

// Puts the nested lists under a key that the record does not know; two levels give {"x":[[]]}. The
// depth limit therefore holds for values that are skipped as well.
std::string DeepJson(int levels) {
    std::string s = "{\"x\":";
    for (int i = 0; i < levels; ++i)
        s += "[";
    for (int i = 0; i < levels; ++i)
        s += "]";
    return s + "}";
}
const std::string kDeepJson = DeepJson(200);

// JSON values have kinds, and the reader does not convert between them: the text "5" is not a
// number, 2.5 is not rounded, and 1 is not true. The limit is that of the field's type, so
// 3000000000 fails for an int, whose largest value is 2147483647. Bad UTF-8 is refused as
// malformed JSON, without a path to the field.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonReadErrors,
    testing::Values(ReadCase{"Empty", "", "not valid JSON"},
                    ReadCase{"Truncated", "{\"score\": ", "not valid JSON"},
                    ReadCase{"TrailingText", "{} x", "not valid JSON"},
                    ReadCase{"NotAnObject", "[1, 2]", "Progress: expected a record, found a list"},
                    ReadCase{"TextForNumber", R"({"score": "5"})",
                             "Progress.score: expected a whole number, found the text '5'"},
                    ReadCase{"FractionForInteger", R"({"score": 2.5})",
                             "Progress.score: expected a whole number, found 2.5"},
                    ReadCase{"IntegerOutOfRange", R"({"score": 3000000000})",
                             "Progress.score: 3000000000 is out of range"},
                    ReadCase{"NumberForFlag", R"({"flags": [true, 1]})",
                             "Progress.flags[1]: expected true or false, found a number"},
                    ReadCase{"NumberForText", R"({"enabledRespawnPoints": ["a", 5]})",
                             "Progress.enabledRespawnPoints[1]: expected a text, found a number"},
                    ReadCase{"NullForText", R"({"levelLocks": [{"levelKey": null}]})",
                             "Progress.levelLocks[0].levelKey: is none"},
                    ReadCase{"ObjectForList", R"({"levelLocks": {"a": 1}})",
                             "Progress.levelLocks: expected a list, found a record"},
                    ReadCase{"ArraySize", R"({"livesAndHealth": [1]})",
                             "Progress.livesAndHealth: expected 2 items, found 1"},
                    ReadCase{"UnknownEnumName", R"({"weapon": "Laser"})",
                             "Progress.weapon: 'Laser' is not a name of Weapon"},
                    ReadCase{"WrongTypeInKeyedList", R"({"counts": {"egg": "two"}})",
                             "Progress.counts[\"egg\"]: expected a whole number"},
                    ReadCase{"BadUtf8", "{\"enabledRespawnPoints\": [\"\xC3\x28\"]}", "not valid JSON"},
                    ReadCase{"TooDeep", kDeepJson.c_str(), "nested more than 64 levels deep"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JsonRecords, WritingValuesThatJsonCannotCarryFails) {
    Progress nan;
    // JSON has no spelling for NaN, so writing fails where the XML writer succeeds, and the error
    // names the field.
    nan.ratio = std::numeric_limits<double>::quiet_NaN();
    auto r = Host::JsonRecords::Write(nan);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error.find("Progress.ratio: JSON cannot hold a number that is not finite"), std::string::npos)
        << r.error;

    LeaderConfig bad;
    // The byte FF occurs nowhere in valid UTF-8. The error path starts with the record's own type
    // name, here LeaderConfig.
    bad.UserName = "\xFF";
    auto u = Host::JsonRecords::Write(bad);
    ASSERT_FALSE(u);
    EXPECT_NE(u.error.find("LeaderConfig.UserName: the text is not valid UTF-8"), std::string::npos)
        << u.error;
}

} // namespace

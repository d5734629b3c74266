/*
 * Turns single values into DataValue leaves and back, and keeps the path that error texts name.
 * Where the formats differ the code asks the Context: XML leaves are text, while JSON leaves keep
 * their own kind. Callers push a field, index or key before going into a value and pop it
 * afterwards. Failures are noted in the Context; readers also return false, but writers return an
 * empty value, so after writing the Context must be asked.
 */
#include "host/records/record.hpp"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "host/records/text_checks.hpp"

namespace Host::detail {
namespace {

std::string_view Trim(std::string_view s) {
    const char* ws = " \t\r\n";
    size_t b = s.find_first_not_of(ws);
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_not_of(ws);
    return s.substr(b, e - b + 1);
}

std::string Quote(std::string_view s) {
    constexpr size_t kShown = 40;
    std::string out = "'";
    // Long texts are cut to 40 bytes to keep error messages short.
    out.append(s.substr(0, kShown));
    if (s.size() > kShown) out += "...";
    out += "'";
    return out;
}

} // namespace

// Keeps the first error only, with the path as it stands at that moment; later ones are mostly
// consequences. It returns false so that readers can fail and return in one statement.
bool Context::Fail(std::string_view what) {
    if (error_.empty()) {
        error_ = path_;
        error_ += ": ";
        error_ += what;
    }
    return false;
}

void Context::PushField(const char* name) {
    // Remembers the length before the addition, so Pop only has to cut back. From "Order", pushing
    // the field items and index 2 gives "Order.items[2]" with marks 5 and 11; one Pop restores
    // "Order.items".
    marks_.push_back(path_.size());
    path_ += '.';
    path_ += name;
}

void Context::PushIndex(size_t index) {
    marks_.push_back(path_.size());
    path_ += '[';
    path_ += std::to_string(index);
    path_ += ']';
}

void Context::PushKey(std::string_view key) {
    marks_.push_back(path_.size());
    path_ += "[\"";
    // Shortening the key does not disturb Pop, which relies on the stored length and not on the
    // key.
    path_.append(key.substr(0, 40));
    path_ += "\"]";
}

void Context::Pop() {
    if (marks_.empty()) return;
    path_.resize(marks_.back());
    marks_.pop_back();
}

std::string Describe(const DataValue& d) {
    if (d.IsNull()) return "none";
    if (d.IsBool()) return d.AsBool() ? "true" : "false";
    if (d.IsNumber()) return "a number";
    if (d.IsString()) return "the text " + Quote(d.AsString());
    if (d.IsArray()) return "a list";
    if (d.IsObject()) return "a record";
    return "a reference";
}

bool IsBlank(const DataValue& d) {
    return d.IsString() && Trim(d.AsString()).empty();
}

std::string ArrayName(std::string_view itemName) {
    std::string out = "ArrayOf";
    out += itemName;
    // Index 7 is the first letter after "ArrayOf", so the item name "int" gives "ArrayOfInt". The
    // size check covers an empty item name.
    if (out.size() > 7 && out[7] >= 'a' && out[7] <= 'z') out[7] = static_cast<char>(out[7] - 'a' + 'A');
    return out;
}

std::string KeyedListName(std::string_view itemName) {
    std::string out = "KeyedListOf";
    out += itemName;
    // The same with the 11 letters of "KeyedListOf": "string" gives "KeyedListOfString".
    if (out.size() > 11 && out[11] >= 'a' && out[11] <= 'z') out[11] = static_cast<char>(out[11] - 'a' + 'A');
    return out;
}

// "Host::Item" gives "Item", and a name without a colon comes back whole. The result points into
// the caller's characters, so these must outlive it.
std::string_view LastSegment(std::string_view qualified) {
    size_t p = qualified.rfind(':');
    return p == std::string_view::npos ? qualified : qualified.substr(p + 1);
}

// ---- writing

DataValue WriteBool(bool v, Context& c) {
    if (c.Which() == Format::Xml) return DataValue(v ? "true" : "false");
    return DataValue(v);
}

DataValue WriteInt(long long v, Context& c) {
    if (c.Which() == Format::Xml) return DataValue(std::to_string(v));
    return DataValue(static_cast<double>(v));
}

namespace {
template <class F> std::string Shortest(F v) {
    char buf[64];
    // Without a format, to_chars writes the shortest text that reads back as the same F. The type
    // therefore matters: 0.1f gives "0.1", but widened to double first it would give
    // 0.10000000149011612. That text fits well within the buffer.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string NumberText(double x) {
    // Prints whole numbers in full for error messages, 30000000000 and not 3e+10. The limit also
    // keeps the cast in range.
    if (x == std::floor(x) && std::fabs(x) < 9.0e15) return std::to_string(static_cast<long long>(x));
    return Shortest(x);
}

DataValue WriteReal(double v, std::string shortest, Context& c) {
    if (c.Which() == Format::Xml) {
        if (std::isnan(v)) return DataValue("NaN");
        if (std::isinf(v)) return DataValue(v > 0 ? "INF" : "-INF");
        return DataValue(std::move(shortest));
    }
    if (!std::isfinite(v)) {
        // The empty value returned next is only a placeholder; the failure itself lives in the
        // Context.
        c.Fail("JSON cannot hold a number that is not finite");
        return {};
    }
    // The shortest decimal text of the value, read back as a double: a float is then written
    // as 0.1 and not as 0.10000000149011612.
    double d = 0;
    std::from_chars(shortest.data(), shortest.data() + shortest.size(), d);
    return DataValue(d);
}
} // namespace

DataValue WriteFloat(float v, Context& c) {
    // The empty text for a value that is not finite is never used, since WriteReal returns before
    // reaching it in both formats.
    return WriteReal(v, std::isfinite(v) ? Shortest(v) : std::string(), c);
}
DataValue WriteDouble(double v, Context& c) {
    return WriteReal(v, std::isfinite(v) ? Shortest(v) : std::string(), c);
}

DataValue WriteString(const std::string& v, Context& c) {
    // Checked for both formats; the XML test after it only adds that format's own limits.
    if (!IsValidUtf8(v)) {
        c.Fail("the text is not valid UTF-8");
        return {};
    }
    if (c.Which() == Format::Xml && !IsXmlText(v)) {
        c.Fail("the text holds a control character that XML cannot carry");
        return {};
    }
    return DataValue(v);
}

// ---- reading

bool ReadBool(const DataValue& d, bool& out, Context& c) {
    // JSON has a real boolean, so 1 or "true" is refused there. XML text may be either word or
    // digit, with blanks around it.
    if (c.Which() == Format::Json) {
        if (!d.IsBool()) return c.Fail("expected true or false, found " + Describe(d));
        out = d.AsBool();
        return true;
    }
    if (!d.IsString()) return c.Fail("expected true or false, found " + Describe(d));
    std::string_view t = Trim(d.AsString());
    if (t == "true" || t == "1")
        out = true;
    else if (t == "false" || t == "0")
        out = false;
    else
        return c.Fail(Quote(d.AsString()) + " is not true or false");
    return true;
}

bool ReadInt(const DataValue& d, long long min, long long max, long long& out, Context& c) {
    long long v = 0;
    if (c.Which() == Format::Json) {
        if (!d.IsNumber()) return c.Fail("expected a whole number, found " + Describe(d));
        double x = d.AsNumber();
        // NaN is refused here too, as it is not equal to itself.
        if (x != std::floor(x)) return c.Fail("expected a whole number, found " + NumberText(x));
        if (x < static_cast<double>(min) || x > static_cast<double>(max))
            return c.Fail(NumberText(x) + " is out of range");
        v = static_cast<long long>(x);
    } else {
        if (!d.IsString()) return c.Fail("expected a whole number, found " + Describe(d));
        std::string_view t = Trim(d.AsString());
        // from_chars does not accept a leading plus sign, so "+7" is read as "7".
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        if (r.ec == std::errc::result_out_of_range) return c.Fail(Quote(d.AsString()) + " is out of range");
        // The whole text must be used up: "12abc" stops after 12 and "3.0" after 3, so both are
        // refused.
        if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
            return c.Fail(Quote(d.AsString()) + " is not a whole number");
        // The text fitted a long long, but the field may be narrower: 300 is refused when max is
        // 255.
        if (v < min || v > max) return c.Fail(Quote(d.AsString()) + " is out of range");
    }
    out = v;
    return true;
}

bool ReadDouble(const DataValue& d, double& out, Context& c) {
    if (c.Which() == Format::Json) {
        if (!d.IsNumber()) return c.Fail("expected a number, found " + Describe(d));
        out = d.AsNumber();
        return true;
    }
    if (!d.IsString()) return c.Fail("expected a number, found " + Describe(d));
    std::string_view t = Trim(d.AsString());
    if (t == "NaN")
        out = std::numeric_limits<double>::quiet_NaN();
    else if (t == "INF")
        out = std::numeric_limits<double>::infinity();
    else if (t == "-INF")
        out = -std::numeric_limits<double>::infinity();
    else {
        if (!t.empty() && t.front() == '+') t.remove_prefix(1);
        double v = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::general);
        // Words such as "inf" and "nan" are from_chars's, not the format's.
        bool word = t.find_first_of("iInN") != std::string_view::npos;
        // As with whole numbers, all of the text must be used, so "0x10" stops at the x and is
        // refused. A value too large for a double, such as 1e999, also ends here through r.ec.
        if (t.empty() || word || r.ec != std::errc() || r.ptr != t.data() + t.size())
            return c.Fail(Quote(d.AsString()) + " is not a number");
        out = v;
    }
    return true;
}

bool ReadString(const DataValue& d, std::string& out, Context& c) {
    // The text is taken as it stands, without the trimming done for XML numbers and booleans,
    // since blanks may be part of it.
    if (!d.IsString()) return c.Fail("expected a text, found " + Describe(d));
    out = d.AsString();
    return true;
}

} // namespace Host::detail

/*
 * Converts between DataValue trees and JSON text, with the library's ordered document as the step
 * in between. Writing builds that document recursively and then prints it; reading parses the text
 * and then copies the document into a tree. Both directions stop at the first error and pass its
 * text back to the caller.
 */
#include "host/records/json_records.hpp"

#include <cmath>
#include <nlohmann/json.hpp>

namespace Host {
namespace {

using Json = nlohmann::ordered_json;
constexpr int kMaxDepth = 64;

bool ToJson(const DataValue& v, Json& out, std::string& error) {
    if (v.IsNull())
        out = nullptr;
    else if (v.IsBool())
        out = v.AsBool();
    else if (v.IsNumber()) {
        double d = v.AsNumber();
        // Whole numbers are written without a fraction, 3 and not 3.0. The limit lies below 2^53,
        // up to which a double holds whole numbers exactly; larger values stay doubles.
        if (d == std::floor(d) && std::fabs(d) < 9.0e15)
            out = static_cast<int64_t>(d);
        else
            out = d;
    } else if (v.IsString())
        out = v.AsString();
    else if (v.IsArray()) {
        out = Json::array();
        for (const auto& e : v.AsArray()) {
            Json j;
            if (!ToJson(e, j, error)) return false;
            out.push_back(std::move(j));
        }
    } else if (v.IsObject()) {
        out = Json::object();
        for (const auto& [k, e] : v.AsObject()) {
            Json j;
            if (!ToJson(e, j, error)) return false;
            // A key that occurs twice keeps its first place and takes the last value.
            out[k] = std::move(j);
        }
    } else {
        error = "a reference has no JSON form";
        return false;
    }
    return true;
}

bool FromJson(const Json& j, int depth, DataValue& out, std::string& error) {
    // The root has depth 0, so a value 64 levels below it is still read and one at 65 is refused.
    // This bounds the recursion.
    if (depth > kMaxDepth) {
        error = "the JSON text is nested more than " + std::to_string(kMaxDepth) + " levels deep";
        return false;
    }
    switch (j.type()) {
    case Json::value_t::null:
        out = DataValue();
        return true;
    case Json::value_t::boolean:
        out = DataValue(j.get<bool>());
        return true;
    case Json::value_t::number_integer:
        out = DataValue(static_cast<double>(j.get<int64_t>()));
        return true;
    // The parser reports whole numbers without a minus sign as unsigned. They become doubles like
    // the rest, so beyond 2^53 they can round: 9007199254740993 reads as 9007199254740992.
    case Json::value_t::number_unsigned:
        out = DataValue(static_cast<double>(j.get<uint64_t>()));
        return true;
    case Json::value_t::number_float:
        out = DataValue(j.get<double>());
        return true;
    case Json::value_t::string:
        out = DataValue(j.get<std::string>());
        return true;
    case Json::value_t::array: {
        DataValue::Array a;
        a.reserve(j.size());
        for (const auto& e : j) {
            // The element is read straight into its slot in the local array. `out` is assigned
            // only once all elements are read, so a failure leaves it as it was.
            a.emplace_back();
            if (!FromJson(e, depth + 1, a.back(), error)) return false;
        }
        out = DataValue(std::move(a));
        return true;
    }
    case Json::value_t::object: {
        DataValue::Members m;
        m.reserve(j.size());
        for (auto it = j.begin(); it != j.end(); ++it) {
            m.emplace_back(it.key(), DataValue());
            if (!FromJson(it.value(), depth + 1, m.back().second, error)) return false;
        }
        out = DataValue(std::move(m));
        return true;
    }
    default:
        error = "the JSON text holds a value of an unknown kind";
        return false;
    }
}

} // namespace

RecordResult<std::string> JsonRecords::WriteTree(const DataValue& tree, bool pretty) {
    Json j;
    std::string error;
    if (!ToJson(tree, j, error)) return RecordResult<std::string>::Failure(error);
    try {
        RecordResult<std::string> r;
        // An indent of -1 puts everything on one line. dump throws on text that is not valid
        // UTF-8, which becomes a failure below.
        r.value = j.dump(pretty ? 2 : -1);
        return r;
    } catch (const Json::exception& e) {
        return RecordResult<std::string>::Failure(std::string("cannot write JSON: ") + e.what());
    }
}

bool JsonRecords::ParseTree(std::string_view text, DataValue& tree, std::string& error) {
    Json j;
    try {
        j = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        error = std::string("not valid JSON: ") + e.what();
        return false;
    }
    return FromJson(j, 0, tree, error);
}

} // namespace Host

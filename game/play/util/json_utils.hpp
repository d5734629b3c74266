#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "host/records/json_records.hpp"

// JSON text of plain records (declared with HOST_RECORD; field names are the keys). Nothing
// throws and nothing is logged: a failure carries its reason and the caller decides.
class JsonUtils {
public:
    template <class T> static Host::RecordResult<T> ParserDataFromJsonString(std::string_view json) {
        return Host::JsonRecords::Read<T>(json);
    }

    // A record from the text resource at `path` (assets/resources/<path>.txt or .json).
    template <class T> static Host::RecordResult<T> ParserDataFromTxtFile(std::string_view path) {
        std::optional<std::string> text = ParserContentDataToText(path);
        if (!text) return Host::RecordResult<T>::Failure("no text resource '" + std::string(path) + "'");
        return Host::JsonRecords::Read<T>(*text);
    }

    template <class T> static Host::RecordResult<std::string> ExportDataString(const T& value) {
        return Host::JsonRecords::Write(value);
    }

    // The text resource at `path`; none when it is missing or `path` leaves the resources.
    static std::optional<std::string> ParserContentDataToText(std::string_view path);
};

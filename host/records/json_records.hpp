#pragma once
// JSON text of typed records (see record.hpp). A record is an object whose keys are the
// field names, written in declaration order; a list is an array; a keyed list is an object
// (std::vector of pairs keeps the document's order); none is null. Reading keeps a missing
// key at its default and ignores an unknown key; a value of the wrong type, a number out of
// range, a duplicate key of a keyed list or malformed text is an error with its path.
#include <string>
#include <string_view>

#include "host/records/record.hpp"

namespace Host {

class JsonRecords {
public:
    template <class T> static RecordResult<std::string> Write(const T& value, bool pretty = false) {
        detail::Context c(detail::Format::Json, detail::ItemName<T>());
        DataValue tree = detail::Write<T>(value, c);
        if (c.Failed()) return RecordResult<std::string>::Failure(c.Error());
        return WriteTree(tree, pretty);
    }

    template <class T> static RecordResult<T> Read(std::string_view text) {
        DataValue tree;
        std::string error;
        if (!ParseTree(text, tree, error)) return RecordResult<T>::Failure(std::move(error));
        detail::Context c(detail::Format::Json, detail::ItemName<T>());
        T value{};
        if (!detail::Read<T>(tree, value, c)) return RecordResult<T>::Failure(c.Error());
        RecordResult<T> r;
        r.value = std::move(value);
        return r;
    }

    // Document order is kept both ways.
    static RecordResult<std::string> WriteTree(const DataValue& tree, bool pretty);
    static bool ParseTree(std::string_view text, DataValue& tree, std::string& error);
};

} // namespace Host

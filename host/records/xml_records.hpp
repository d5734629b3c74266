#pragma once
// XML text of typed records (see record.hpp), in one stable layout:
//
//   <?xml version="1.0" encoding="utf-8"?>
//   <LevelManagerData xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
//     <activeRespawnPoint xsi:nil="true" />        a std::optional that is none
//     <enabledRespawnPoints>                        a list: one element per item, named
//       <string>Start</string>                      after the item type
//       <string></string>                           an empty text, not none
//     </enabledRespawnPoints>
//     <levelLockData>
//       <LevelLockData>
//         <levelKey>Stage2</levelKey>
//         <isUnlocked>true</isUnlocked>
//       </LevelLockData>
//     </levelLockData>
//   </LevelManagerData>
//
// A keyed list is a list of <item><key>k</key><value>...</value></item>. The root is the
// record's type name; a top-level list is "ArrayOf" plus its item name ("ArrayOfInt").
// Numbers are written in invariant notation (the shortest text that reads back exactly),
// flags as "true" and "false". Reading never expands entities (a document type declaration
// is refused), keeps a missing field at its default and skips an unknown element.
#include <string>
#include <string_view>

#include "host/records/record.hpp"

namespace Host {

class XmlRecords {
public:
    template <class T> static RecordResult<std::string> Write(const T& value) {
        const std::string root = detail::ItemName<T>();
        detail::Context c(detail::Format::Xml, root);
        DataValue content = detail::Write<T>(value, c);
        if (c.Failed()) return RecordResult<std::string>::Failure(c.Error());
        return WriteTree(root, content);
    }

    template <class T> static RecordResult<T> Read(std::string_view text) {
        const std::string root = detail::ItemName<T>();
        std::string error;
        DataValue content;
        if (!ParseTree(text, root, content, error)) return RecordResult<T>::Failure(std::move(error));
        detail::Context c(detail::Format::Xml, root);
        T value{};
        if (!detail::Read<T>(content, value, c)) return RecordResult<T>::Failure(c.Error());
        RecordResult<T> r;
        r.value = std::move(value);
        return r;
    }

    // The tree form that the typed layer above produces and reads: elements with children
    // are members (in document order), an element marked nil is null, any other element is
    // its text.
    static RecordResult<std::string> WriteTree(const std::string& root, const DataValue& content);
    static bool ParseTree(std::string_view text, std::string_view expectedRoot, DataValue& content,
                          std::string& error);
};

} // namespace Host

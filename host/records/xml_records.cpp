/*
 * Turns a DataValue tree into XML text and back by way of a pugixml document. Writing builds the
 * document recursively and then serialises it; parsing loads it, checks the top level and converts
 * the root recursively. Both directions share one mapping: null is an xsi:nil attribute, a string
 * is text and an object is a run of child elements. XML keeps no types, so an element without
 * child elements comes back as a string, and it is left to the typed reader to make a number or an
 * empty list of it.
 */
#include "host/records/xml_records.hpp"

#include <pugixml.hpp>
#include <sstream>

namespace Host {
namespace {

constexpr const char* kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";
// Bounds the recursion in ToValue. The root is depth 0, so elements 64 levels below it still pass
// and the 65th is refused.
constexpr int kMaxDepth = 64;

// Handles null, strings and objects only; numbers, booleans and arrays must have become one of
// these before they get here. On false the node is left partly filled, and the caller drops the
// whole document.
bool Fill(pugi::xml_node node, const DataValue& v) {
    if (v.IsNull()) {
        node.append_attribute("xsi:nil").set_value("true");
        return true;
    }
    if (v.IsString()) {
        const std::string& s = v.AsString();
        if (!s.empty())
            node.text().set(s.c_str(), s.size());
        else
            node.append_child(pugi::node_pcdata); // <x></x>: an empty text, unlike an empty list
        return true;
    }
    if (v.IsObject()) {
        // Names may repeat, as they do for list items, and each gets its own element in order. An
        // object with no members adds nothing, so it reads back as an empty text.
        for (const auto& [name, child] : v.AsObject())
            if (!Fill(node.append_child(name.c_str()), child)) return false;
        return true;
    }
    return false;
}

bool IsNil(const pugi::xml_node& node) {
    // The attribute is matched by its literal name, prefix included; the namespace bound to that
    // prefix is not looked up.
    pugi::xml_attribute a = node.attribute("xsi:nil");
    if (!a) return false;
    std::string_view v = a.value();
    return v == "true" || v == "1";
}

bool ToValue(const pugi::xml_node& node, int depth, DataValue& out, std::string& error) {
    if (depth > kMaxDepth) {
        error = "the record is nested more than " + std::to_string(kMaxDepth) + " levels deep";
        return false;
    }
    // Tested before the content, so whatever a nil element contains is ignored.
    if (IsNil(node)) {
        out = DataValue();
        return true;
    }
    // One child element is enough to make this node an object, so the choice has to be made before
    // any text is collected.
    bool hasElements = false;
    for (pugi::xml_node ch = node.first_child(); ch; ch = ch.next_sibling())
        hasElements = hasElements || ch.type() == pugi::node_element;
    if (!hasElements) {
        std::string text;
        // Text may arrive in pieces: a followed by a CDATA section holding b gives "ab". Comments
        // add nothing.
        for (pugi::xml_node ch = node.first_child(); ch; ch = ch.next_sibling())
            if (ch.type() == pugi::node_pcdata || ch.type() == pugi::node_cdata) text += ch.value();
        out = DataValue(std::move(text));
        return true;
    }
    DataValue::Members members;
    for (pugi::xml_node ch = node.first_child(); ch; ch = ch.next_sibling()) {
        // Skips the whitespace that indentation puts between elements, along with any other text
        // mixed in among them.
        if (ch.type() != pugi::node_element) continue;
        DataValue v;
        if (!ToValue(ch, depth + 1, v, error)) return false;
        members.emplace_back(ch.name(), std::move(v));
    }
    out = DataValue(std::move(members));
    return true;
}

std::string Position(std::string_view text, ptrdiff_t offset) {
    int line = 1, column = 1;
    for (ptrdiff_t i = 0; i < offset && i < static_cast<ptrdiff_t>(text.size()); ++i) {
        if (text[static_cast<size_t>(i)] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

} // namespace

RecordResult<std::string> XmlRecords::WriteTree(const std::string& root, const DataValue& content) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version").set_value("1.0");
    decl.append_attribute("encoding").set_value("utf-8");
    pugi::xml_node r = doc.append_child(root.c_str());
    r.append_attribute("xmlns:xsi").set_value(kXsiNamespace);
    if (!Fill(r, content)) return RecordResult<std::string>::Failure(root + ": the value has no XML form");
    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    // A carriage return goes out as a character reference, so that readers which normalise
    // line ends still read the text back as it was. Markup itself never holds one.
    std::string text = out.str();
    std::string escaped;
    escaped.reserve(text.size());
    for (char ch : text) {
        if (ch == '\r')
            escaped += "&#13;";
        else
            escaped += ch;
    }
    RecordResult<std::string> result;
    result.value = std::move(escaped);
    return result;
}

bool XmlRecords::ParseTree(std::string_view text, std::string_view expectedRoot, DataValue& content,
                           std::string& error) {
    pugi::xml_document doc;
    // Whitespace-only texts are values ("  " is a text of two spaces), line ends are kept as
    // written, and the document type is parsed only so that it can be refused.
    const unsigned options =
        (pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_doctype) & ~pugi::parse_eol;
    // load_buffer works on its own copy, so the caller's text stays unchanged and needs no
    // terminating zero.
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!parsed) {
        error = "not a valid XML record: " + std::string(parsed.description()) + " at " +
                Position(text, parsed.offset);
        return false;
    }
    pugi::xml_node root;
    int roots = 0;
    // Looks at the top level only. A document type is refused wherever it stands there, before any
    // content is converted.
    for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
        if (n.type() == pugi::node_doctype) {
            error = "not a valid XML record: a document type declaration is not allowed";
            return false;
        }
        if (n.type() == pugi::node_element) {
            ++roots;
            root = n;
        }
    }
    // pugixml itself loads a text with several top-level elements, so the single-root rule has to
    // be enforced here.
    if (roots != 1) {
        error = "not a valid XML record: expected one root element, found " + std::to_string(roots);
        return false;
    }
    if (expectedRoot != root.name()) {
        error = "not a " + std::string(expectedRoot) + " record: the root element is <" + root.name() + ">";
        return false;
    }
    return ToValue(root, 0, content, error);
}

} // namespace Host

/*
 * Converts key configurations to and from XML text and moves that text through resources and
 * files. Both loaders pass their text to ReadOptional, so a nil root gives an empty result while
 * malformed text throws; FromXml reads a bare record and has no empty result. Saving goes through
 * ToXml. An empty path or an absent resource is logged and ends the call quietly, whereas failed
 * parsing, reading or writing throws.
 */
#include "framework/input/standard_input_data.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "host/core/engine.hpp"
#include "host/core/log.hpp"
#include "host/records/xml_records.hpp"

namespace Kinetra {

namespace {
// A nil root element reads as no configuration at all.
std::optional<StandardInputData> ReadOptional(const std::string& text) {
    auto read = Host::XmlRecords::Read<std::optional<StandardInputData>>(text);
    if (!read) throw std::runtime_error(read.error);
    // Two levels are at work: `read` tells whether the parse succeeded, and the value inside it is
    // itself optional, so a successful parse can still return nothing.
    return *read.value;
}
} // namespace

std::string StandardInputData::ToXml(const StandardInputData& data) {
    auto written = Host::XmlRecords::Write(data);
    if (!written) throw std::runtime_error(written.error);
    return std::move(*written.value);
}

StandardInputData StandardInputData::FromXml(const std::string& text) {
    auto read = Host::XmlRecords::Read<StandardInputData>(text);
    if (!read) throw std::runtime_error(read.error);
    return std::move(*read.value);
}

std::optional<StandardInputData> StandardInputData::LoadFromResource(const std::string& resourceName) {
    Host::Engine* engine = Host::Engine::Current();
    // Without a current engine the lookup counts as a missing resource: it is logged and nothing
    // is returned.
    std::optional<std::string> text = engine ? engine->LoadTextResource(resourceName) : std::nullopt;
    if (!text) {
        Host::Log::Error("Tried to load an input file but the resource named " + resourceName +
                         " was not found:");
        return std::nullopt;
    }
    return ReadOptional(*text);
}

std::optional<StandardInputData> StandardInputData::LoadFromFile(const std::string& fullPath) {
    if (fullPath.empty()) {
        Host::Log::Error("Tried to load an input file but the file path was empty");
        return std::nullopt;
    }
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) throw std::runtime_error("cannot open the input file " + fullPath);
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw std::runtime_error("cannot read the input file " + fullPath);
    return ReadOptional(text.str());
}

void StandardInputData::SaveToFile(const std::string& fullPath, const StandardInputData& data) {
    if (fullPath.empty()) {
        Host::Log::Error("Tried to save an input file but no input path was specified.");
        return;
    }
    // The text is built before the file is opened, because opening truncates: if ToXml throws, an
    // existing file keeps its contents.
    const std::string text = ToXml(data);
    std::ofstream out(fullPath, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushing pushes the buffered text out now, so a late write failure shows in the stream state
    // tested next.
    out.flush();
    if (!out) throw std::runtime_error("cannot write the input file " + fullPath);
}

} // namespace Kinetra

/*
 * Answers the game's HTTP calls from one in-memory list of rows, guarded by a mutex that both the
 * test's calls and the request handler take. A request enters Handle, which decodes the path and
 * tries pictures, country names, the board query and single rows in that order; Board then filters
 * and orders a copy of the rows. A test seeds rows with Put and registers a token before the game
 * uploads with it, since PUT checks the token table. Afterwards it reads the result back with Row
 * or the traffic with Seen.
 */
#pragma once
// A stand-in of the leaderboard service for tests, on 127.0.0.1 with a free port: the REST
// subset the game uses, over a table held in memory (docs/leaderboard.md):
//   GET  /<table>.json?orderBy="<field>"&limitToLast=<n>  the n records with the highest field,
//                                                          an object keyed by id; "null" when empty
//   GET  /<table>/<id>.json                                one record or "null"
//   PUT  /<table>/<id>.json                                replaces the record; only with
//        "Authorization: Bearer <token>" of a token whose user id is <id>, else 401
// It also serves profile pictures (GET /pictures/<id>/picture: an 80 x 80 PNG in a colour of the
// id) for the social stand-in's picture address, and country names (GET /rest/v2/alpha/<code>:
// {"name": "Country <code>"}).
#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/core/data_value.hpp"
#include "host/net/test_http_server.hpp"

namespace LeaderboardTest {

// An uncompressed PNG of one colour (deflate "stored" blocks), enough for the image decoder.
inline std::string SolidPng(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    // Bitwise CRC-32 as PNG uses it. The term 0u - (c & 1u) is all ones when the low bit is set
    // and zero otherwise, so the polynomial is applied just for set bits without a branch.
    auto crc = [](const std::string& data) {
        uint32_t c = 0xffffffffu;
        for (unsigned char byte : data) {
            c ^= byte;
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
        }
        return c ^ 0xffffffffu;
    };
    // PNG integers and the zlib checksum are big-endian whatever the host is: 80 becomes 00 00 00
    // 50.
    auto be32 = [](uint32_t v) {
        return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                           static_cast<char>(v)};
    };
    // The length counts the data alone, while the CRC covers the type and the data. Mixing these
    // up makes decoders reject the chunk.
    auto chunk = [&](const std::string& type, const std::string& data) {
        return be32(static_cast<uint32_t>(data.size())) + type + data + be32(crc(type + data));
    };
    // The scanlines before compression, h * (1 + 3 * w) bytes: 80 x 80 gives 80 * 241 = 19280.
    std::string raw;
    for (int y = 0; y < h; ++y) {
        // Each PNG scanline starts with its filter type; 0 means the bytes are stored as they are.
        raw += '\0';
        for (int x = 0; x < w; ++x) {
            // A lighter ring makes the picture recognisable as an avatar.
            const int dx = 2 * x - w + 1, dy = 2 * y - h + 1;
            // dx and dy are doubled distances from the centre, which keeps them whole for even
            // sizes. At w = 80 the limit is 6400 / 3 = 2133, so the lighter part is a filled disc
            // of about 23 pixels radius.
            const bool ring = dx * dx + dy * dy < (w * w) / 3;
            // The sum is an int, so it is clamped before the cast and cannot wrap: 209 + 90 = 299
            // becomes 255.
            raw += static_cast<char>(ring ? std::min(255, r + 90) : r);
            raw += static_cast<char>(ring ? std::min(255, g + 90) : g);
            raw += static_cast<char>(ring ? std::min(255, b + 90) : b);
        }
    }
    std::string z = "\x78\x01";
    // Adler-32 of the uncompressed bytes, which the zlib stream must end with. The first sum
    // starts at 1 and the second adds up its running values, both modulo 65521.
    uint32_t a = 1, bsum = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        bsum = (bsum + a) % 65521;
    }
    // A stored block has a 16-bit length, so the data is cut every 65535 bytes. The at == 0 test
    // still lets empty data produce one final block, which deflate requires.
    for (size_t at = 0; at < raw.size() || at == 0; at += 65535) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        const bool last = at + n >= raw.size();
        // The low bit marks the final block and the zero type bits mean "stored". The rest of the
        // byte is padding, so the length starts on a byte boundary.
        z += static_cast<char>(last ? 1 : 0);
        // The length goes low byte first, followed by its complement, which decoders check. 19280
        // is 0x4B50, so the four bytes are 50 4B AF B4.
        z += static_cast<char>(n & 0xff);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xff);
        z += static_cast<char>((~n >> 8) & 0xff);
        z += raw.substr(at, n);
        if (last) break;
    }
    z += be32((bsum << 16) | a);
    // The explicit length 5 is needed because the literal contains zero bytes; without it the
    // string would end after two and IHDR would be too short. The header must agree with the three
    // bytes per pixel written above.
    std::string ihdr = be32(static_cast<uint32_t>(w)) + be32(static_cast<uint32_t>(h)) + std::string("\x08\x02\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", z) + chunk("IEND", "");
}

class Server {
public:
    // The handler keeps this pointer, so the object must stay where it was built; the mutex member
    // already makes the class neither copyable nor movable.
    explicit Server(std::string table = "Leaderboard")
        : table_(std::move(table)), http_([this](const TestNet::Request& r) { return Handle(r); }) {}

    std::string Base() const { return http_.Url(""); }
    std::string Pictures() const { return http_.Url("/pictures"); }

    // Several tokens may name the same user, and registering a token again replaces its user id.
    void Token(const std::string& token, const std::string& userId) {
        std::lock_guard<std::mutex> lock(mutex_);
        tokens_[token] = userId;
    }
    // Writes without the token check that a PUT goes through. A known id keeps its position in the
    // list, and that position decides ties in Board.
    void Put(const std::string& id, Host::DataValue record) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto& entry : rows_)
            if (entry.first == id) {
                entry.second = std::move(record);
                return;
            }
        rows_.emplace_back(id, std::move(record));
    }
    // Takes no lock itself, because the other overload does and the mutex is not recursive. With
    // no name given, id "11" is stored as "Player 11".
    void Put(const std::string& id, int level, int score, double time, const std::string& country = "",
             const std::string& name = "") {
        Host::DataValue r = Host::DataValue::MakeObject();
        r.Set("FbId", id);
        r.Set("UserName", name.empty() ? "Player " + id : name);
        r.Set("Level", level);
        r.Set("TotalTime", time);
        r.Set("CountryCode", country);
        r.Set("Score", score);
        Put(id, std::move(r));
    }
    // Returns a copy made under the lock, so the caller can go on reading it while server threads
    // change the table.
    std::optional<Host::DataValue> Row(const std::string& id) const {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& entry : rows_)
            if (entry.first == id) return entry.second;
        return std::nullopt;
    }
    size_t Rows() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return rows_.size();
    }
    // Every later board read answers this text instead (a hostile or broken service).
    void Plant(std::string reply) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Board looks at this before it validates the query, so even a malformed board query gets
        // status 200 with this text. Single-row reads and writes still use the table.
        planted_ = std::move(reply);
    }
    std::vector<TestNet::Request> Seen() const { return http_.Seen(); }
    // Replies sent in full.
    int Answered() const { return http_.Answered(); }

private:
    static std::string Decode(const std::string& s) {
        std::string out;
        for (size_t i = 0; i < s.size(); ++i) {
            // Two characters must follow the percent sign; a cut-off "%2" at the end is copied as
            // it stands.
            if (s[i] == '%' && i + 2 < s.size()) {
                out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                out += s[i];
            }
        }
        return out;
    }
    // Splits before decoding, so an encoded & or = stays inside its value.
    // orderBy=%22Level%22&limitToLast=15 gives orderBy "Level" with its quotes and limitToLast 15.
    // A part without = is dropped, and a repeated key keeps its last value.
    static std::map<std::string, std::string> Query(const std::string& q) {
        std::map<std::string, std::string> out;
        size_t at = 0;
        while (at < q.size()) {
            size_t end = q.find('&', at);
            std::string pair = q.substr(at, end == std::string::npos ? std::string::npos : end - at);
            size_t eq = pair.find('=');
            if (eq != std::string::npos) out[Decode(pair.substr(0, eq))] = Decode(pair.substr(eq + 1));
            if (end == std::string::npos) break;
            at = end + 1;
        }
        return out;
    }
    static TestNet::Reply Json(int status, std::string body) {
        TestNet::Reply r;
        r.status = status;
        r.body = std::move(body);
        r.headers.push_back("Content-Type: application/json");
        return r;
    }

    TestNet::Reply Handle(const TestNet::Request& req) {
        const size_t q = req.path.find('?');
        // The query is cut off before decoding, so an encoded question mark stays part of the
        // path. Without a query, q is npos and substr takes the whole path.
        const std::string path = Decode(req.path.substr(0, q));
        const auto query = q == std::string::npos ? std::map<std::string, std::string>() : Query(req.path.substr(q + 1));
        // Held until the reply is built, Board included, so a request sees one consistent state of
        // the table.
        std::lock_guard<std::mutex> lock(mutex_);
        if (req.method == "GET" && path.rfind("/pictures/", 0) == 0) {
            // Takes the segment after the 10 characters of "/pictures/": in /pictures/12/picture
            // the next slash is at 12, so 2 characters are taken. Without a further slash the
            // count is huge and substr stops at the end.
            const std::string id = path.substr(10, path.find('/', 10) - 10);
            // An FNV-1a hash of the id, so an id has the same colour in each run. Each channel
            // uses other bits of it and falls in 60 to 209.
            uint32_t h = 2166136261u;
            for (char c : id) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
            TestNet::Reply r;
            r.body = SolidPng(80, 80, static_cast<uint8_t>(60 + h % 150), static_cast<uint8_t>(60 + (h >> 8) % 150),
                              static_cast<uint8_t>(60 + (h >> 16) % 150));
            r.headers.push_back("Content-Type: image/png");
            return r;
        }
        if (req.method == "GET" && path.rfind("/rest/v2/alpha/", 0) == 0) {
            Host::DataValue country = Host::DataValue::MakeObject();
            country.Set("name", "Country " + path.substr(15));
            return Json(200, Host::WriteData(country, false));
        }
        if (req.method == "GET" && path == "/" + table_ + ".json") return Board(query);
        const std::string prefix = "/" + table_ + "/";
        // At least one id character and the five of ".json" must follow the prefix, so
        // /Leaderboard/.json is refused. The size test also comes before the substr that counts
        // back from the end.
        if (path.rfind(prefix, 0) != 0 || path.size() < prefix.size() + 6 || path.substr(path.size() - 5) != ".json")
            return Json(404, R"({"error":"not found"})");
        // For /Leaderboard/12.json this is 20 - 13 - 5 = 2 characters, "12".
        const std::string id = path.substr(prefix.size(), path.size() - prefix.size() - 5);
        // An id is a single segment. The path is already decoded, so an encoded slash is refused
        // too.
        if (id.find('/') != std::string::npos) return Json(404, R"({"error":"not found"})");
        if (req.method == "GET") {
            for (const auto& entry : rows_)
                if (entry.first == id) return Json(200, Host::WriteData(entry.second, false));
            return Json(200, "null");
        }
        if (req.method != "PUT") return Json(405, R"({"error":"method not allowed"})");
        // The access rule: a row is written only by the account it belongs to.
        const std::string bearer = "Bearer ";
        std::string token = req.authorization.rfind(bearer, 0) == 0 ? req.authorization.substr(bearer.size()) : "";
        auto owner = tokens_.find(token);
        // The empty token is refused on its own, so a request without a bearer header fails even
        // if a test registered "".
        if (token.empty() || owner == tokens_.end() || owner->second != id)
            return Json(401, R"({"error":"Permission denied"})");
        // Parsed after the access check, so a bad body with a bad token gets 401, not 400. A
        // number or an array is refused, which keeps each stored row an object.
        Host::DataParseResult parsed = Host::ParseData(req.body);
        if (!parsed.value || !parsed.value->IsObject()) return Json(400, R"({"error":"Invalid data"})");
        for (auto& entry : rows_)
            if (entry.first == id) {
                entry.second = *parsed.value;
                return Json(200, req.body);
            }
        rows_.emplace_back(id, *parsed.value);
        return Json(200, req.body);
    }

    // The caller must hold mutex_; locking here again would deadlock.
    TestNet::Reply Board(const std::map<std::string, std::string>& query) {
        if (planted_) return Json(200, *planted_);
        auto order = query.find("orderBy");
        auto limit = query.find("limitToLast");
        // The size test guards front() and back() on an empty value, and stops a single quote
        // character from counting as both the opening and the closing one.
        if (order == query.end() || order->second.size() < 2 || order->second.front() != '"' ||
            order->second.back() != '"')
            return Json(400, R"({"error":"orderBy must be a quoted field"})");
        const std::string field = order->second.substr(1, order->second.size() - 2);
        // Sorting a copy leaves the insertion order of rows_ alone.
        std::vector<std::pair<std::string, Host::DataValue>> rows = rows_;
        auto value = [&](const Host::DataValue& r) {
            const Host::DataValue* v = r.Find(field);
            // A record without a numeric field sorts below ordinary values, so the limit drops it
            // first, but it is still returned when there is room.
            return v && v->IsNumber() ? v->AsNumber() : -1e300;
        };
        // Ascending, so the highest end up at the back. Being stable, it keeps insertion order
        // among equals: of two rows at level 20, a limit of 1 keeps the one added later.
        std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return value(a.second) < value(b.second); });
        if (limit != query.end()) {
            const size_t n = static_cast<size_t>(std::stoul(limit->second));
            // Erases from the low end: 5 rows with n = 2 lose their first 3. The size test keeps
            // end() - n inside the vector. A limit of 0 empties the list and leads to "null"
            // below.
            if (rows.size() > n) rows.erase(rows.begin(), rows.end() - static_cast<std::ptrdiff_t>(n));
        }
        if (rows.empty()) return Json(200, "null");
        // The member order is not the ranking: the service writes them sorted by key.
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        Host::DataValue out = Host::DataValue::MakeObject();
        for (auto& [id, r] : rows) out.Set(id, r);
        return Json(200, Host::WriteData(out, false));
    }

    std::string table_;
    mutable std::mutex mutex_;
    // In insertion order with unique ids; both Put and the PUT branch search for the id before
    // appending.
    std::vector<std::pair<std::string, Host::DataValue>> rows_;
    std::map<std::string, std::string> tokens_;
    std::optional<std::string> planted_;
    TestNet::Server http_; // last: stops (and joins its threads) before the table goes
};

} // namespace LeaderboardTest

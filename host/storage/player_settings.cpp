/*
 * Keeps typed key-value settings in a map and carries the changes to an SQLite file. Open reads
 * the table into values_ once; from then on getters and setters touch only that map, the setters
 * marking entries dirty. Commit, reached from EndFrame, Save, Shutdown and the destructor, writes
 * the marked entries in one transaction and clears the marks only after it succeeds. Db owns the
 * connection and its prepared statements; a null db_ means the session is memory-only, and Commit
 * then just tidies the map.
 */
#include "host/storage/player_settings.hpp"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <limits>
#include <system_error>
#include <vector>

#include "host/core/log.hpp"

namespace Host {
namespace fs = std::filesystem;

namespace {

constexpr const char* kMemory = ":memory:";
constexpr const char* kFileName = "settings.db";
constexpr const char* kGameFolder = "torvik";

// Codes that say the file itself is damaged: only such a file is moved aside. Anything else
// (no access, a folder or a link in the way, a lock, an I/O error, a table of another
// version's shape) says nothing about the progress in it, so the file is left as it is for
// the next start.
bool IsDamage(int code) {
    // Extended result codes carry the primary code in their low byte: 267 (SQLITE_CORRUPT_VTAB) &
    // 0xFF is 11, which is SQLITE_CORRUPT.
    switch (code & 0xFF) {
    case SQLITE_CORRUPT: // also a failed integrity check, see Db::Run
    case SQLITE_NOTADB:
        return true;
    default:
        return false;
    }
}

// Names a folder standing where the store or its journal should be; SQLite only says that
// it cannot open the file.
std::string FolderInTheWay(const std::string& file) {
    for (const char* suffix : {"", "-wal", "-shm"}) {
        std::error_code ec;
        if (fs::is_directory(fs::symlink_status(file + suffix, ec)))
            return "; '" + file + suffix + "' is a folder";
    }
    return {};
}

} // namespace

// One open database with the statements the store uses, prepared once.
struct PlayerSettings::Db {
    struct Failure {
        int code = SQLITE_OK;
        std::string message;
        explicit operator bool() const { return code != SQLITE_OK; }
    };

    sqlite3* db = nullptr;
    sqlite3_stmt* selectAll = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    // Statements go before the connection. Open can fail partway and leave some of them null,
    // which sqlite3_finalize accepts as a no-op.
    ~Db() {
        for (sqlite3_stmt* s : {selectAll, upsert, remove, removeAll, begin, commit, rollback})
            sqlite3_finalize(s);
        if (db) sqlite3_close_v2(db);
    }

    Failure Fail(int code, const std::string& what) const {
        std::string msg = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
        return {code, msg};
    }

    Failure Prepare(const char* sql, sqlite3_stmt** out) {
        int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
        return rc == SQLITE_OK ? Failure{} : Fail(rc, "preparing the store");
    }

    // Runs a statement that needs no binding; `expect` is the single text row it must
    // answer, when it answers one.
    Failure Run(const char* sql, const char* expect = nullptr) {
        sqlite3_stmt* s = nullptr;
        if (Failure f = Prepare(sql, &s)) return f;
        int rc = sqlite3_step(s);
        Failure result;
        if (rc == SQLITE_ROW && expect) {
            const unsigned char* t = sqlite3_column_text(s, 0);
            std::string got = t ? reinterpret_cast<const char*>(t) : "";
            if (got != expect) {
                // The first finding is enough for the log.
                if (got.rfind("***", 0) == 0 && got.find('\n') != std::string::npos)
                    got.erase(0, got.find('\n') + 1);
                // quick_check can put several findings in one row, one to a line. With the header
                // line that starts with *** already cut, a header followed by findings A and B is
                // logged as just A.
                got = got.substr(0, got.find('\n'));
                result = {SQLITE_CORRUPT, "the store failed its integrity check: " + got};
            }
        } else if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
            result = Fail(rc, "opening the store");
        }
        sqlite3_finalize(s);
        return result;
    }

    Failure Step(sqlite3_stmt* s, const char* what) {
        int rc = sqlite3_step(s);
        // Resetting at once ends the statement's hold on the transaction and readies it for reuse.
        // Clearing the bindings drops the SQLITE_STATIC pointers into values_, which would dangle
        // once the entry is erased.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        return rc == SQLITE_DONE || rc == SQLITE_ROW ? Failure{} : Fail(rc, what);
    }

    static Failure Open(const std::string& path, std::unique_ptr<Db>& out);
};

std::string PlayerSettings::FileFor(const EngineConfig& config) {
    if (config.dataDir == kMemory) return kMemory;
    if (!config.dataDir.empty()) return (fs::path(config.dataDir) / kFileName).string();
    fs::path base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // With XDG_DATA_HOME=data and HOME=/home/u the relative value is skipped and the base becomes
    // /home/u/.local/share. With neither variable usable the store stays in memory.
    if (xdg && *xdg && fs::path(xdg).is_absolute())
        base = xdg;
    else if (home && *home)
        base = fs::path(home) / ".local" / "share";
    else
        return kMemory;
    return (base / kGameFolder / kFileName).string();
}

PlayerSettings::PlayerSettings(Engine& engine) : PlayerSettings(FileFor(engine.Config())) {}

PlayerSettings::PlayerSettings(std::string file) : file_(std::move(file)) {
    Open();
}

PlayerSettings::~PlayerSettings() {
    if (HasPendingChanges()) Commit();
}

void PlayerSettings::Shutdown() {
    if (HasPendingChanges()) Commit();
}

void PlayerSettings::EndFrame() {
    if (HasPendingChanges()) Commit();
}

// Commit answers true for a memory-only session, so fileRefused_ is what separates a store meant
// to be in memory (true) from one whose file was refused (false).
bool PlayerSettings::Save() {
    const bool committed = !HasPendingChanges() || Commit();
    return committed && !fileRefused_;
}

// ---------------------------------------------------------------- opening

PlayerSettings::Db::Failure PlayerSettings::Db::Open(const std::string& path, std::unique_ptr<Db>& out) {
    // `out` is set only when each step below has succeeded; on an early return `d` closes the
    // half-prepared connection, after Fail has copied the message.
    auto d = std::make_unique<Db>();
    // NOMUTEX leaves the connection without SQLite's own locking, so two threads must not use this
    // store at the same time.
    int rc = sqlite3_open_v2(path.c_str(), &d->db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return d->Fail(rc, "opening the file");
    sqlite3_extended_result_codes(d->db, 1);
    // A statement waits up to 200 ms for another connection's lock before it gives up with
    // SQLITE_BUSY.
    sqlite3_busy_timeout(d->db, 200);
    // WAL with NORMAL sync: a commit is atomic and survives the process being killed; a
    // power cut may lose the last commits but never damages the file.
    if (Failure f = d->Run("PRAGMA journal_mode=WAL")) return f;
    if (Failure f = d->Run("PRAGMA synchronous=NORMAL")) return f;
    if (Failure f = d->Run("PRAGMA quick_check", "ok")) return f;
    // `value` has no declared type, so SQLite converts nothing: int 1 stays INTEGER, float 1.0
    // stays REAL and the string "1" stays TEXT. PlayerSettings::Open relies on this to restore a
    // key's type.
    if (Failure f = d->Run(
            "CREATE TABLE IF NOT EXISTS settings (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID"))
        return f;
    if (Failure f = d->Prepare("SELECT key, value FROM settings", &d->selectAll)) return f;
    if (Failure f = d->Prepare("INSERT OR REPLACE INTO settings (key, value) VALUES (?1, ?2)", &d->upsert))
        return f;
    if (Failure f = d->Prepare("DELETE FROM settings WHERE key = ?1", &d->remove)) return f;
    if (Failure f = d->Prepare("DELETE FROM settings", &d->removeAll)) return f;
    if (Failure f = d->Prepare("BEGIN IMMEDIATE", &d->begin)) return f;
    if (Failure f = d->Prepare("COMMIT", &d->commit)) return f;
    if (Failure f = d->Prepare("ROLLBACK", &d->rollback)) return f;
    out = std::move(d);
    return {};
}

namespace {

// Moves a damaged store (and its journal files) to the first free "<file>.corrupt-N".
std::string MoveAsideFile(const std::string& file) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return {};
    for (int n = 1; n < 10000; ++n) {
        std::string aside = file + ".corrupt-" + std::to_string(n);
        // A rename replaces an existing file on POSIX systems, so a number counts as free only
        // when neither a store nor a -wal file already has it.
        if (fs::exists(aside, ec) || fs::exists(aside + "-wal", ec)) continue;
        fs::rename(file, aside, ec);
        if (ec) return {};
        // Journals must follow their database: a -wal left under the old name would sit beside the
        // new empty store.
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            if (fs::exists(file + suffix, ec)) fs::rename(file + suffix, aside + suffix, ec);
        return aside;
    }
    return {};
}

} // namespace

void PlayerSettings::Open() {
    values_.clear();
    db_.reset();
    // Memory-only is the starting state; path_ and db_ change only once the rows have been read to
    // the end.
    path_ = kMemory;
    fileRefused_ = false;
    if (file_.empty() || file_ == kMemory) return;

    std::error_code ec;
    fs::path folder = fs::path(file_).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);

    // Attempt 0 opens the file as found. If it is damaged and can be moved aside, attempt 1
    // creates a fresh one; damage reported there ends the retries.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::unique_ptr<Db> d;
        Db::Failure f = Db::Open(file_, d);
        if (!f) {
            // Read everything once; a failure here is judged as one at open would be.
            std::map<std::string, Entry, std::less<>> loaded;
            // Rows collect in `loaded` so that a read failing midway leaves values_ empty rather
            // than partly filled.
            int rc = SQLITE_OK;
            while ((rc = sqlite3_step(d->selectAll)) == SQLITE_ROW) {
                const char* k = reinterpret_cast<const char*>(sqlite3_column_text(d->selectAll, 0));
                // The byte count, not a terminator, sets the length, so a key with a zero byte
                // inside keeps its tail.
                std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(d->selectAll, 0)));
                Entry e;
                switch (sqlite3_column_type(d->selectAll, 1)) {
                case SQLITE_INTEGER: {
                    sqlite3_int64 v = sqlite3_column_int64(d->selectAll, 1);
                    // An INTEGER beyond 32 bits is skipped, not truncated: 3000000000 exceeds
                    // 2147483647, so the key reads as missing. Its row stays in the file until
                    // that key is set or all keys are deleted.
                    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) continue;
                    e.value = static_cast<int>(v);
                    break;
                }
                case SQLITE_FLOAT:
                    e.value = static_cast<float>(sqlite3_column_double(d->selectAll, 1));
                    break;
                case SQLITE_TEXT: {
                    const char* t = reinterpret_cast<const char*>(sqlite3_column_text(d->selectAll, 1));
                    e.value =
                        std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(d->selectAll, 1)));
                    break;
                }
                default:
                    continue; // not a value this store writes
                }
                loaded.emplace(std::move(key), std::move(e));
            }
            sqlite3_reset(d->selectAll);
            if (rc == SQLITE_DONE) {
                values_ = std::move(loaded);
                db_ = std::move(d);
                path_ = file_;
                return;
            }
            f = d->Fail(rc, "reading the store");
        }
        d.reset(); // closed before the file moves
        const bool exists = fs::exists(fs::symlink_status(file_, ec));
        if (!IsDamage(f.code)) {
            // Nothing is written to the file this session (see Commit), so whatever kept it
            // from opening can be put right and the progress read at the next start.
            fileRefused_ = true;
            if (exists)
                Log::Error("Stored settings: cannot open '" + file_ + "' (" + f.message +
                           FolderInTheWay(file_) +
                           "); playing without saving, the file is kept and tried again next start");
            else
                Log::Error("Stored settings: cannot create '" + file_ + "' (" + f.message +
                           "); playing without saving, settings are kept in memory only and the file is "
                           "tried again next start");
            return;
        }
        if (attempt > 0 || !exists) {
            fileRefused_ = true;
            Log::Error("Stored settings at '" + file_ + "' cannot be used (" + f.message +
                       "); settings are kept in memory only and will not be saved");
            return;
        }
        std::string aside = MoveAsideFile(file_);
        if (aside.empty()) {
            fileRefused_ = true;
            Log::Error("Stored settings at '" + file_ + "' are damaged (" + f.message +
                       ") and cannot be moved aside; settings are kept in memory only and will not be saved");
            return;
        }
        Log::Error("Stored settings at '" + file_ + "' are damaged (" + f.message + "); moved aside to '" +
                   aside + "' and started an empty store");
    }
}

// ---------------------------------------------------------------- reading and writing

const PlayerSettings::Entry* PlayerSettings::Live(std::string_view key) const {
    // std::less<> lets the map search by string_view without a temporary string. An entry still
    // waiting for its delete counts as missing.
    auto it = values_.find(key);
    return it != values_.end() && it->second.present ? &it->second : nullptr;
}

int PlayerSettings::GetInt(std::string_view key, int defaultValue) const {
    const Entry* e = Live(key);
    const int* v = e ? std::get_if<int>(&e->value) : nullptr;
    return v ? *v : defaultValue;
}

float PlayerSettings::GetFloat(std::string_view key, float defaultValue) const {
    const Entry* e = Live(key);
    const float* v = e ? std::get_if<float>(&e->value) : nullptr;
    return v ? *v : defaultValue;
}

std::string PlayerSettings::GetString(std::string_view key, const std::string& defaultValue) const {
    const Entry* e = Live(key);
    const std::string* v = e ? std::get_if<std::string>(&e->value) : nullptr;
    return v ? *v : defaultValue;
}

bool PlayerSettings::HasKey(std::string_view key) const {
    return Live(key) != nullptr;
}

PlayerSettings::Entry& PlayerSettings::Touch(std::string_view key) {
    auto it = values_.find(key);
    // A key deleted but not yet committed is revived here, so deleting and then setting it in one
    // frame ends as a single upsert. A new entry holds int 0 until the caller assigns its value.
    if (it == values_.end()) it = values_.emplace(std::string(key), Entry{}).first;
    it->second.present = true;
    it->second.dirty = true;
    anyDirty_ = true;
    return it->second;
}

void PlayerSettings::SetInt(std::string_view key, int value) {
    Touch(key).value = value;
}
void PlayerSettings::SetFloat(std::string_view key, float value) {
    Touch(key).value = value;
}
void PlayerSettings::SetString(std::string_view key, std::string value) {
    Touch(key).value = std::move(value);
}

void PlayerSettings::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second.present) return;
    it->second.present = false;
    it->second.dirty = true;
    anyDirty_ = true;
}

void PlayerSettings::DeleteAll() {
    // One DELETE of the whole table replaces the per-key work, so the dirty marks are dropped.
    // Keys set afterwards are marked again by Touch: DeleteAll, then SetInt("a", 1), leaves a = 1
    // as the only row.
    for (auto& [k, e] : values_) {
        e.present = false;
        e.dirty = false;
    }
    clearAll_ = true;
    anyDirty_ = false;
}

// ---------------------------------------------------------------- committing

bool PlayerSettings::Commit() {
    if (!db_) {
        // Nothing on disk: the changes are as committed as they will ever be. A file that
        // refused to open is never written, not even at exit.
        for (auto it = values_.begin(); it != values_.end();) {
            it->second.dirty = false;
            it = it->second.present ? std::next(it) : values_.erase(it);
        }
        clearAll_ = anyDirty_ = false;
        return true;
    }
    Db& d = *db_;
    // BEGIN IMMEDIATE takes the write lock at once, so a competing writer makes this first step
    // fail before a row has changed. Once f is set, the remaining writes and the COMMIT are
    // skipped.
    Db::Failure f = d.Step(d.begin, "starting a commit");
    // Must come before the loop; after it, this would wipe the keys set since DeleteAll.
    if (!f && clearAll_) f = d.Step(d.removeAll, "deleting all keys");
    for (auto it = values_.begin(); !f && it != values_.end(); ++it) {
        const auto& [key, e] = *it;
        if (!e.dirty) continue;
        if (!e.present) {
            sqlite3_bind_text(d.remove, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            f = d.Step(d.remove, "deleting a key");
            continue;
        }
        // SQLITE_STATIC lends the map's own bytes to SQLite without a copy, so key and value must
        // stay unchanged until Step clears the bindings.
        sqlite3_bind_text(d.upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&e.value))
            sqlite3_bind_int(d.upsert, 2, *i);
        else if (const float* x = std::get_if<float>(&e.value))
            sqlite3_bind_double(d.upsert, 2, *x);
        else {
            const std::string& s = std::get<std::string>(e.value);
            sqlite3_bind_text(d.upsert, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        f = d.Step(d.upsert, "writing a key");
    }
    if (!f) f = d.Step(d.commit, "committing");
    if (f) {
        // Some errors make SQLite roll back by itself, and a failed BEGIN opened nothing;
        // autocommit is on in both cases, and a ROLLBACK would itself be an error.
        if (!sqlite3_get_autocommit(d.db)) d.Step(d.rollback, "rolling back");
        // EndFrame calls Commit again while changes are pending, so only the first of a run of
        // failures is logged.
        if (!commitFailing_)
            Log::Error("Stored settings could not be saved to '" + path_ + "' (" + f.message +
                       "); will try again");
        commitFailing_ = true;
        return false;
    }
    if (commitFailing_) Log::Info("Stored settings saved to '" + path_ + "' again");
    commitFailing_ = false;
    // Marks are cleared and deleted entries erased only now. After a failure they stay as they
    // were, so the next commit repeats the whole set, a pending DeleteAll included.
    for (auto it = values_.begin(); it != values_.end();) {
        it->second.dirty = false;
        it = it->second.present ? std::next(it) : values_.erase(it);
    }
    clearAll_ = anyDirty_ = false;
    return true;
}

} // namespace Host

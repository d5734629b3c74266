#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "host/core/engine.hpp"

namespace Host {

// The stored-settings store: 32-bit integers, 32-bit floats and UTF-8 strings by key, in one
// SQLite file. Reads and writes go to memory at once; the changes of a frame are committed
// in one transaction at the end of that frame (and at exit), so a crash loses at most the
// frame in progress and never leaves a half-written store.
//
// The file is <EngineConfig::dataDir>/settings.db, or, without a data folder,
// $XDG_DATA_HOME/torvik/settings.db (else ~/.local/share/torvik/settings.db). The data
// folder ":memory:" keeps the store in memory only (tests). A file SQLite finds damaged or
// not a database is logged, moved aside (settings.db.corrupt-N) and replaced by an empty
// store. A file that cannot be opened (no access, a folder in the way of it or its journal,
// a lock, an I/O error) is logged and left untouched: the session runs in memory, writes
// nothing to it, and the next start tries it again.
class PlayerSettings final : public Subsystem {
public:
    explicit PlayerSettings(Engine& engine);
    // Opens the store at `file` (":memory:" for none); used by the engine form and by tools.
    explicit PlayerSettings(std::string file);
    ~PlayerSettings() override;
    PlayerSettings(const PlayerSettings&) = delete;
    PlayerSettings& operator=(const PlayerSettings&) = delete;

    // A missing key, or a key that holds another type, reads as the default.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, const std::string& defaultValue = {}) const;
    bool HasKey(std::string_view key) const;

    // A set replaces the key's value and its type.
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Commits the pending changes now; false (and an error in the log) when the file
    // refused them, in which case they stay pending and the next commit tries again. Also
    // false when the file could not be opened at all: the session keeps its changes in
    // memory only.
    bool Save();
    bool HasPendingChanges() const { return clearAll_ || anyDirty_; }
    // The file in use; ":memory:" when nothing is kept on disk.
    const std::string& Path() const { return path_; }

    // Where the engine form keeps its file.
    static std::string FileFor(const EngineConfig& config);

    int Order() const override { return 1000; } // commit after the other services' end of frame
    void EndFrame() override;
    void Shutdown() override;

private:
    using Value = std::variant<int, float, std::string>;
    // A deleted key stays as an absent entry until its delete is committed, so that
    // changing a known key never allocates.
    struct Entry {
        Value value;
        bool present = true;
        bool dirty = false;
    };
    struct Db;

    void Open();
    bool Commit();
    Entry& Touch(std::string_view key);
    const Entry* Live(std::string_view key) const;

    std::string file_; // the file asked for
    std::string path_; // the file in use, or ":memory:"
    std::unique_ptr<Db> db_;
    std::map<std::string, Entry, std::less<>> values_;
    bool clearAll_ = false;
    bool anyDirty_ = false;
    bool commitFailing_ = false;
    bool fileRefused_ = false; // a file was asked for but could not be used: nothing is saved
};

} // namespace Host

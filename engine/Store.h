#pragma once
// The persistent key-value store that keeps saved progress between runs: ints, floats and
// strings by key. Reads and writes work on an in-memory copy; save() makes every write since
// the last save durable on disk as one SQLite transaction, so after a crash or a kill the
// file holds exactly what the last successful save() wrote.
//
// Types: a key holds one value of one type; writing it with another type replaces the type.
// A read returns the stored value only when it has the asked type, with one widening: an int
// reads as a float. Everything else (a float read as an int, a string read as a number, a
// number read as a string) yields the reader's default, as a missing key does.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Clock;

// Where a program keeps its save when no folder is given on the command line; the game
// says (the engine knows no program's folders).
struct SaveFolder {
    // An environment variable that names the folder when set and not empty ("" = none).
    std::string environmentVariable;
    // The per-user data folder "<organisation>/<application>" under the system's place for
    // them (~/.local/share/ on Linux); none when `application` is empty.
    std::string organisation;
    std::string application;
};

// The save file, "<folder>/progress.db". The folder is `saveDirFlag` when it is not empty,
// else the one `where.environmentVariable` names when set and not empty, else the per-user
// data folder of `where`. The folder is created when missing. Returns an empty path when no
// folder can be found or made; Store::open then runs in memory.
[[nodiscard]] std::filesystem::path defaultStorePath(std::string_view saveDirFlag,
                                                     const SaveFolder& where);

class Store {
  public:
    enum class Backing {
        File,            // a save file on disk
        Memory,          // deliberately in memory (tests); save() succeeds, nothing outlives it
        MemoryFallback,  // the save file could not be used; save() reports failure
    };

    // Opens or creates the save file at `file`. Only a regular file of this user's is used,
    // never one reached through a link (nor one whose journal files are links). Never fails: a file
    // that is not a usable store (garbage, not a database, damaged, or a database without our
    // table) is renamed to "<file>.corrupt-<yyyyMMdd-HHmmss>" (time from `clock`), a fresh file is
    // created and one warning is logged. When no file can be opened or created at all (unwritable
    // or missing folder, file locked or read-only), the store runs in memory and one error is
    // logged; the existing file, if any, is left untouched. A save written by a newer
    // version of the game (a higher user_version) is read into memory and never written.
    [[nodiscard]] static Store open(const std::filesystem::path& file, const Clock& clock);
    // As above, with the machine's clock.
    [[nodiscard]] static Store open(const std::filesystem::path& file);
    // An empty store that lives in memory only.
    [[nodiscard]] static Store inMemory();
    // An empty store in memory because the save cannot be used (`why`, in words: "another
    // copy of the game is using the save"); its save() reports failure.
    [[nodiscard]] static Store inMemoryBecause(std::string why);
    // SQLite's full integrity check of a save file, read-only: "ok", or what is wrong.
    [[nodiscard]] static std::string checkIntegrity(const std::filesystem::path& file);

    Store(Store&&) noexcept;
    Store& operator=(Store&&) noexcept;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    // Closes the file. Writes not yet saved are dropped, as after a crash.
    ~Store();

    [[nodiscard]] int getInt(std::string_view key, int defaultValue) const;
    [[nodiscard]] float getFloat(std::string_view key, float defaultValue) const;
    [[nodiscard]] std::string getString(std::string_view key, std::string_view defaultValue) const;
    [[nodiscard]] bool hasKey(std::string_view key) const;
    // Every key that holds a value, in sorted order.
    [[nodiscard]] std::vector<std::string> keys() const;

    // Writes are seen by reads at once and reach the disk at the next save(). Writing the
    // value a key already holds costs nothing at save time.
    void setInt(std::string_view key, int value);
    // NaN cannot be stored (it would come back as a missing key); it is refused with a warning.
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    // Makes all writes since the last successful save durable, as one transaction; returns
    // once they are on disk (synchronous, survives a kill or a power cut right after). Returns
    // false when they could not be written (logged once until a save succeeds again); they
    // stay pending and the next save() tries again. Always false for a MemoryFallback store.
    // A save file removed while the game runs (its folder deleted) is made again, folder
    // and all, and given every value the store holds.
    bool save();

    // One change that spans keys (a gift's claim and its coins, a purchase's price and what
    // it bought): while a Batch lives, save() only notes that a save is wanted; the end of
    // the outermost Batch saves once, so the change reaches the disk whole or not at all.
    class Batch {
      public:
        explicit Batch(Store& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        Store& store_;
    };

    [[nodiscard]] bool hasPendingWrites() const;
    // Why the last save could not write, in words a player can read ("the disk is full");
    // empty once a save goes through. A store in memory by necessity says why it is.
    [[nodiscard]] const std::string& saveProblem() const;
    // Called after every save() that made writes durable (tools that follow a run's saves;
    // one listener, the last one given).
    void onSaved(std::function<void()> listener);
    // Asked when the save file, gone while the game ran, has just been made again and before
    // anything is written into it: false keeps the progress in memory and the new file
    // empty (the app takes its lock on the new file here; another copy may hold it).
    void onRecreated(std::function<bool()> mayWrite);
    [[nodiscard]] Backing backing() const;
    // The save file; empty unless backing() is File.
    [[nodiscard]] const std::filesystem::path& path() const;

  private:
    struct Impl;
    explicit Store(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine

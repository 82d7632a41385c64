#include "engine/Store.h"

#include <SDL.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <system_error>
#include <utility>
#include <variant>

#include "engine/Clock.h"
#include "engine/DateFormat.h"
#include "engine/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFileName = "progress.db";
// The layout of the saved table this build writes; a save with a higher number was written
// by a newer version of the game and is only read.
constexpr int kUserVersion = 1;

using Value = std::variant<int, float, std::string>;

struct Entry {
    Value value;
    bool dirty = false;
};

enum class OpenStatus {
    Ok,
    ReadOnly,     // read, but not ours to write (a newer version's): kept in memory
    Unusable,     // the file is not a store we can use: move it aside and start afresh
    Unavailable,  // the file may be fine but we cannot use it now: leave it alone
};

struct OpenResult {
    OpenStatus status = OpenStatus::Ok;
    std::string problem;
};

struct StmtDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, StmtDeleter>;

struct DbDeleter {
    // close_v2: a statement still alive in a caller finishes the close when it is finalized.
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, DbDeleter>;

OpenStatus classify(int rc, const fs::path& file) {
    switch (rc & 0xff) {
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT:
            return OpenStatus::Unusable;
        case SQLITE_CANTOPEN: {
            // A directory (or other non-file) sitting where the save belongs is in the way;
            // a regular file we cannot open is a permissions problem we must not paper over.
            std::error_code ec;
            const fs::file_status st = fs::status(file, ec);
            const bool inTheWay = !ec && fs::exists(st) && !fs::is_regular_file(st);
            return inTheWay ? OpenStatus::Unusable : OpenStatus::Unavailable;
        }
        default:
            return OpenStatus::Unavailable;
    }
}

// What went wrong with a read or a write of the save, in words a player can act on.
std::string inWords(int rc, int sysErrno) {
    switch (sysErrno) {
        case ENOSPC:
        case EDQUOT:
            return "the disk is full";
        case EFBIG:
            return "the file has reached the size this system allows";
        case EROFS:
            return "the disk is read-only";
        case EACCES:
        case EPERM:
            return "permission denied";
        default:
            break;
    }
    switch (rc & 0xff) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_READONLY:
            return "the file is read-only";
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "permission denied";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "another program is using it";
        case SQLITE_CANTOPEN:
            return sysErrno != 0
                       ? std::string("it cannot be opened (") + std::strerror(sysErrno) + ")"
                       : "it cannot be opened";
        case SQLITE_IOERR:
            return sysErrno != 0
                       ? std::string("the disk refused the write (") + std::strerror(sysErrno) + ")"
                       : "the disk refused the write (it may be full)";
        default:
            return sqlite3_errstr(rc);
    }
}

std::string quoted(const fs::path& p) {
    // Built piecewise: g++ 12 at -O3 misreads "'" + string as an overlapping copy.
    std::string out;
    out += '\'';
    out += p.string();
    out += '\'';
    return out;
}

// Why `path` is not a save this game may write, when it is not: the store opens only a
// regular file of this user's, never through a link, and its journal files likewise, so
// it never writes into another user's file or creates one outside the save folder.
std::string notOurs(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0) {
        if (S_ISLNK(st.st_mode)) return "it is a link, and links are not followed";
        if (S_ISREG(st.st_mode) && st.st_uid != ::geteuid()) return "it belongs to another user";
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string side = path.string() + suffix;
        if (::lstat(side.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
            return "its journal " + quoted(fs::path(side)) +
                   " is not a plain file (a link or a device)";
        }
    }
    return {};
}

}  // namespace

struct Store::Impl {
    Backing backing = Backing::Memory;
    fs::path file;
    std::map<std::string, Entry, std::less<>> entries;
    std::size_t dirtyCount = 0;
    bool saveFailureLogged = false;
    // Saves asked for inside a Batch wait for its end.
    int batchDepth = 0;
    bool saveWanted = false;
    std::string saveProblem;
    std::function<void()> onSaved;
    std::function<bool()> onRecreated;
    // Statements are declared after the connection so they are finalized before it closes.
    Db db;
    Stmt select;
    Stmt upsert;

    // The file that was opened, to notice it gone (its folder removed while the game runs).
    dev_t fileDevice = 0;
    ino_t fileInode = 0;

    OpenResult openFile(const fs::path& path);
    bool reopenIfGone();
    OpenResult fail(int rc, const fs::path& path, std::string what);
    bool prepareStatements();
    OpenResult loadAll(const fs::path& path);
    void closeFile() {
        select.reset();
        upsert.reset();
        db.reset();
    }

    template <class T>
    void set(std::string_view key, T value) {
        auto it = entries.find(key);
        if (it == entries.end()) {
            it = entries.emplace(std::string(key), Entry{}).first;
        } else if (const T* old = std::get_if<T>(&it->second.value); old && *old == value) {
            return;  // unchanged: nothing to write
        }
        it->second.value = std::move(value);
        if (!it->second.dirty) {
            it->second.dirty = true;
            ++dirtyCount;
        }
    }

    const Value* find(std::string_view key) const {
        const auto it = entries.find(key);
        return it == entries.end() ? nullptr : &it->second.value;
    }
};

OpenResult Store::Impl::fail(int rc, const fs::path& path, std::string what) {
    std::string problem = std::move(what);
    problem += ": ";
    problem += inWords(rc, db ? sqlite3_system_errno(db.get()) : 0);
    const OpenStatus status = classify(rc, path);
    closeFile();
    entries.clear();
    return {status, std::move(problem)};
}

OpenResult Store::Impl::openFile(const fs::path& path) {
    if (std::string why = notOurs(path); !why.empty()) {
        return {OpenStatus::Unavailable, std::move(why)};
    }
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &raw,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    db.reset(raw);  // sqlite hands back a handle even on failure; it must be closed
    if (rc != SQLITE_OK) return fail(rc, path, "cannot open");
    sqlite3_extended_result_codes(db.get(), 1);
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        // Nobody can write it: what it holds is read and kept in memory, the file untouched.
        OpenResult loaded =
            prepareStatements() ? loadAll(path) : OpenResult{OpenStatus::Unavailable, ""};
        closeFile();
        if (loaded.status != OpenStatus::Ok) {
            return {OpenStatus::Unavailable, "the file is read-only for this user"};
        }
        return {OpenStatus::ReadOnly, "read-only for this user"};
    }
    // Another copy of the game may hold the file for a moment; wait rather than fail.
    sqlite3_busy_timeout(db.get(), 2000);

    // Everything up to the journal pragma only reads, so a file found unusable is moved
    // aside exactly as it was. The first read of the header is where garbage shows.
    {
        sqlite3_stmt* s = nullptr;
        int qrc = sqlite3_prepare_v2(db.get(), "PRAGMA quick_check", -1, &s, nullptr);
        Stmt check(s);
        if (qrc == SQLITE_OK) qrc = sqlite3_step(check.get());
        if (qrc != SQLITE_ROW) return fail(qrc, path, "cannot read it as a database");
        const auto* first = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (first == nullptr || std::string_view(first) != "ok") {
            std::string problem = "the database is damaged: ";
            problem += first ? first : "unknown fault";
            for (char& ch : problem) {
                if (ch == '\n') ch = ' ';  // the warning stays one line
            }
            closeFile();
            return {OpenStatus::Unusable, std::move(problem)};
        }
    }

    bool create = false;
    if (!prepareStatements()) {
        const std::string why = sqlite3_errmsg(db.get());
        // No table of ours: an empty database (a new or zero-length file) is set up; one that
        // holds something else is not ours to write into.
        sqlite3_stmt* c = nullptr;
        int crc =
            sqlite3_prepare_v2(db.get(), "SELECT count(*) FROM sqlite_schema", -1, &c, nullptr);
        Stmt count(c);
        if (crc == SQLITE_OK) crc = sqlite3_step(count.get());
        if (crc != SQLITE_ROW) return fail(crc, path, "cannot read its tables");
        if (sqlite3_column_int64(count.get(), 0) != 0) {
            std::string problem = "no usable progress table: " + why;
            closeFile();
            return {OpenStatus::Unusable, std::move(problem)};
        }
        create = true;
    }
    if (!create) {
        // Read before anything is written: a newer version's save is loaded, never changed.
        sqlite3_stmt* v = nullptr;
        int vrc = sqlite3_prepare_v2(db.get(), "PRAGMA user_version", -1, &v, nullptr);
        Stmt version(v);
        if (vrc == SQLITE_OK) vrc = sqlite3_step(version.get());
        if (vrc != SQLITE_ROW) return fail(vrc, path, "cannot read its version");
        const sqlite3_int64 found = sqlite3_column_int64(version.get(), 0);
        if (found > kUserVersion) {
            version.reset();
            OpenResult loaded = loadAll(path);
            if (loaded.status != OpenStatus::Ok) return loaded;
            closeFile();
            return {OpenStatus::ReadOnly, "written by a newer version of the game (save format " +
                                              std::to_string(found) + ", this one writes " +
                                              std::to_string(kUserVersion) + ")"};
        }
    }

    // WAL with synchronous=FULL: a commit returns only after the log is synced, so a save
    // survives a kill or a power cut right after it; a torn write leaves the previous state.
    int prc = sqlite3_exec(db.get(), "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    if (prc == SQLITE_OK) {
        prc = sqlite3_exec(db.get(), "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    }
    // Every save appends a page or two to the log; by default it is folded back only every
    // thousand pages and never shrinks (4 MB for a few dozen values). Folded back every 16
    // pages and cut back to 64 KB when it restarts, the save stays the size of its values.
    if (prc == SQLITE_OK) {
        prc =
            sqlite3_exec(db.get(), "PRAGMA wal_autocheckpoint=16; PRAGMA journal_size_limit=65536",
                         nullptr, nullptr, nullptr);
    }
    if (prc != SQLITE_OK) return fail(prc, path, "cannot set it up");
    if (create) {
        const std::string schema =
            "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
            "PRAGMA user_version = " +
            std::to_string(kUserVersion);
        prc = sqlite3_exec(db.get(), schema.c_str(), nullptr, nullptr, nullptr);
        if (prc != SQLITE_OK) return fail(prc, path, "cannot create the progress table");
        if (!prepareStatements()) {
            return fail(sqlite3_errcode(db.get()), path, "cannot use the new progress table");
        }
    }
    OpenResult loaded = loadAll(path);
    struct stat st {};
    if (loaded.status == OpenStatus::Ok && ::stat(path.c_str(), &st) == 0) {
        fileDevice = st.st_dev;
        fileInode = st.st_ino;
    }
    return loaded;
}

bool Store::Impl::reopenIfGone() {
    struct stat st {};
    if (db && ::stat(file.c_str(), &st) == 0 && st.st_dev == fileDevice && st.st_ino == fileInode) {
        return true;
    }
    // The save file, or its whole folder, was removed or replaced while the game ran:
    // writing on would go into a file nobody can find again. A fresh file is made and
    // given everything this run holds.
    const bool first = db != nullptr;
    closeFile();
    auto kept = std::move(entries);
    entries.clear();
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    OpenResult r = ec ? OpenResult{OpenStatus::Unavailable, ec.message()} : openFile(file);
    entries = std::move(kept);
    if (r.status != OpenStatus::Ok) {
        closeFile();
        saveProblem = "the save file was removed and cannot be made again (" + r.problem + ")";
        if (first || !saveFailureLogged) {
            LOG_ERROR(
                "the save file %s was removed while the game ran and cannot be made "
                "again (%s); the game keeps its progress and tries again at the next save",
                quoted(file).c_str(), r.problem.c_str());
            saveFailureLogged = true;
        }
        return false;
    }
    if (onRecreated && !onRecreated()) {
        closeFile();
        saveProblem = "the save file was made again, but another copy of the game holds it";
        if (first || !saveFailureLogged) {
            LOG_ERROR(
                "the save file %s was removed while the game ran, and the new one is held by "
                "another copy of the game; this run keeps its progress in memory",
                quoted(file).c_str());
            saveFailureLogged = true;
        }
        return false;
    }
    for (auto& [key, entry] : entries) entry.dirty = true;
    dirtyCount = entries.size();
    LOG_WARN(
        "the save file %s was removed while the game ran; made it again and saved this "
        "run's progress in it",
        quoted(file).c_str());
    return true;
}

bool Store::Impl::prepareStatements() {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db.get(), "SELECT key, value FROM kv", -1, &s, nullptr) != SQLITE_OK) {
        return false;
    }
    select.reset(s);
    // Prepared now so a table of the wrong shape (no unique key) is found at open, not at save.
    sqlite3_stmt* u = nullptr;
    if (sqlite3_prepare_v2(db.get(),
                           "INSERT INTO kv (key, value) VALUES (?1, ?2) "
                           "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                           -1, &u, nullptr) != SQLITE_OK) {
        select.reset();
        return false;
    }
    upsert.reset(u);
    return true;
}

OpenResult Store::Impl::loadAll(const fs::path& path) {
    int rc = SQLITE_OK;
    int skipped = 0;
    sqlite3_stmt* sel = select.get();
    while ((rc = sqlite3_step(sel)) == SQLITE_ROW) {
        const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(sel, 0));
        std::string key(k ? k : "", static_cast<std::size_t>(sqlite3_column_bytes(sel, 0)));
        switch (sqlite3_column_type(sel, 1)) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 v = sqlite3_column_int64(sel, 1);
                if (v < INT_MIN || v > INT_MAX) {
                    ++skipped;
                    break;
                }
                entries.emplace(std::move(key), Entry{Value(static_cast<int>(v)), false});
                break;
            }
            case SQLITE_FLOAT: {
                const double v = sqlite3_column_double(sel, 1);
                if (std::isfinite(v) && std::fabs(v) > static_cast<double>(FLT_MAX)) {
                    ++skipped;
                    break;
                }
                entries.emplace(std::move(key), Entry{Value(static_cast<float>(v)), false});
                break;
            }
            case SQLITE_TEXT: {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(sel, 1));
                const auto n = static_cast<std::size_t>(sqlite3_column_bytes(sel, 1));
                entries.emplace(std::move(key), Entry{Value(std::string(t ? t : "", n)), false});
                break;
            }
            default:  // NULL or BLOB: not something the game writes
                ++skipped;
                break;
        }
    }
    select.reset();  // read once, at open
    if (rc != SQLITE_DONE) return fail(rc, path, "cannot read the progress table");
    if (skipped > 0) {
        LOG_WARN("save file %s: ignored %d entries that are not an int, float or string in range",
                 quoted(path).c_str(), skipped);
    }
    return {};
}

namespace {

// Renames `file` (and the journal files that belong to it) out of the way; the new name
// never replaces an earlier corrupt file.
bool moveAside(const fs::path& file, const Clock& clock, fs::path& aside, std::string& problem) {
    const std::string base =
        file.string() + ".corrupt-" + formatDateTime(clock.now(), "yyyyMMdd-HHmmss");
    std::error_code ec;
    aside = base;
    for (int n = 1;
         fs::exists(fs::symlink_status(aside, ec)) || fs::exists(aside.string() + "-wal", ec);
         ++n) {
        aside = base + "-" + std::to_string(n);
    }
    fs::rename(file, aside, ec);
    if (ec) {
        problem = ec.message();
        return false;
    }
    // Journal files belong with the file they were written for; one left behind must never
    // meet the fresh file (SQLite normally settles them itself when it closes the old one).
    for (const char* suffix : {"-wal", "-journal"}) {
        const fs::path side = file.string() + suffix;
        if (!fs::exists(side, ec)) continue;
        fs::rename(side, aside.string() + suffix, ec);
        if (ec) fs::remove(side, ec);
    }
    fs::remove(file.string() + "-shm", ec);
    return true;
}

}  // namespace

Store::Store(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Store::Store(Store&&) noexcept = default;
Store& Store::operator=(Store&&) noexcept = default;
Store::~Store() = default;

Store Store::inMemory() {
    return Store(std::make_unique<Impl>());
}

std::string Store::checkIntegrity(const fs::path& file) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    Db db(raw);
    if (rc != SQLITE_OK) return std::string("cannot open: ") + sqlite3_errstr(rc);
    sqlite3_stmt* s = nullptr;
    int qrc = sqlite3_prepare_v2(db.get(), "PRAGMA integrity_check", -1, &s, nullptr);
    Stmt check(s);
    std::string report;
    while (qrc == SQLITE_OK && (qrc = sqlite3_step(check.get())) == SQLITE_ROW) {
        const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!report.empty()) report += "; ";
        report += line ? line : "?";
        qrc = SQLITE_OK;
    }
    if (qrc != SQLITE_DONE) return std::string("cannot check: ") + sqlite3_errstr(qrc);
    return report;
}

Store Store::open(const fs::path& file) {
    static const SystemClock clock;
    return open(file, clock);
}

Store Store::open(const fs::path& file, const Clock& clock) {
    auto impl = std::make_unique<Impl>();
    auto fallback = [&impl](std::string why, bool keepEntries = false) {
        impl->closeFile();
        if (!keepEntries) impl->entries.clear();
        impl->backing = Backing::MemoryFallback;
        impl->saveProblem = std::move(why);
        return Store(std::move(impl));
    };
    constexpr const char* kInMemory = "this run keeps its progress in memory only";

    if (file.empty()) {
        LOG_ERROR("no save folder could be found; %s", kInMemory);
        return fallback("no save folder could be found");
    }
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    if (ec) {
        LOG_ERROR("cannot create the save folder %s (%s); %s", quoted(file.parent_path()).c_str(),
                  ec.message().c_str(), kInMemory);
        return fallback("the save folder cannot be created (" + ec.message() + ")");
    }

    OpenResult result = impl->openFile(file);
    if (result.status == OpenStatus::Unavailable) {
        std::error_code existsEc;
        const bool there = fs::exists(fs::symlink_status(file, existsEc));
        LOG_ERROR("cannot %s the save file %s: %s; %s", there ? "use" : "make",
                  quoted(file).c_str(), result.problem.c_str(),
                  there ? "it is not touched, and this run keeps its progress in memory only"
                        : kInMemory);
        return fallback("the save file cannot be used: " + result.problem);
    }
    if (result.status == OpenStatus::ReadOnly) {
        LOG_ERROR(
            "the save file %s was %s: its progress is loaded, the file is not changed, and %s",
            quoted(file).c_str(), result.problem.c_str(), kInMemory);
        return fallback("the save was " + result.problem, true);
    }
    if (result.status == OpenStatus::Unusable) {
        fs::path aside;
        std::string moveProblem;
        if (!moveAside(file, clock, aside, moveProblem)) {
            LOG_ERROR("the save file %s is unusable (%s) and cannot be moved aside (%s); %s",
                      quoted(file).c_str(), result.problem.c_str(), moveProblem.c_str(), kInMemory);
            return fallback("the save file is damaged and cannot be moved aside");
        }
        const OpenResult fresh = impl->openFile(file);
        if (fresh.status != OpenStatus::Ok) {
            LOG_ERROR(
                "the save file %s was unusable (%s) and is moved to %s, but a fresh one "
                "cannot be made (%s); %s",
                quoted(file).c_str(), result.problem.c_str(), quoted(aside).c_str(),
                fresh.problem.c_str(), kInMemory);
            return fallback("a fresh save file cannot be made: " + fresh.problem);
        }
        LOG_WARN("save file %s was unusable (%s); moved it to %s and started a fresh save",
                 quoted(file).c_str(), result.problem.c_str(), quoted(aside).c_str());
    }
    impl->backing = Backing::File;
    impl->file = file;
    LOG_INFO("progress store %s open, %zu keys", quoted(file).c_str(), impl->entries.size());
    return Store(std::move(impl));
}

Store Store::inMemoryBecause(std::string why) {
    auto impl = std::make_unique<Impl>();
    impl->backing = Backing::MemoryFallback;
    impl->saveProblem = std::move(why);
    return Store(std::move(impl));
}

int Store::getInt(std::string_view key, int defaultValue) const {
    const Value* v = impl_->find(key);
    if (const int* i = v ? std::get_if<int>(v) : nullptr) return *i;
    return defaultValue;
}

float Store::getFloat(std::string_view key, float defaultValue) const {
    const Value* v = impl_->find(key);
    if (v == nullptr) return defaultValue;
    if (const float* f = std::get_if<float>(v)) return *f;
    if (const int* i = std::get_if<int>(v)) return static_cast<float>(*i);
    return defaultValue;
}

std::string Store::getString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = impl_->find(key);
    if (const std::string* s = v ? std::get_if<std::string>(v) : nullptr) return *s;
    return std::string(defaultValue);
}

bool Store::hasKey(std::string_view key) const {
    return impl_->find(key) != nullptr;
}

void Store::onRecreated(std::function<bool()> mayWrite) {
    impl_->onRecreated = std::move(mayWrite);
}

void Store::onSaved(std::function<void()> listener) {
    impl_->onSaved = std::move(listener);
}

std::vector<std::string> Store::keys() const {
    std::vector<std::string> out;
    out.reserve(impl_->entries.size());
    for (const auto& [key, entry] : impl_->entries) out.push_back(key);
    return out;
}

void Store::setInt(std::string_view key, int value) {
    impl_->set(key, value);
}

void Store::setFloat(std::string_view key, float value) {
    if (std::isnan(value)) {
        LOG_WARN("progress store: refused to store NaN under key '%.*s'",
                 static_cast<int>(key.size()), key.data());
        return;
    }
    impl_->set(key, value);
}

void Store::setString(std::string_view key, std::string_view value) {
    impl_->set(key, std::string(value));
}

bool Store::save() {
    Impl& m = *impl_;
    if (m.batchDepth > 0) {
        m.saveWanted = true;
        return true;
    }
    if (m.backing == Backing::MemoryFallback) return false;
    if (m.dirtyCount == 0) return true;
    if (m.backing == Backing::Memory) {
        for (auto& [key, entry] : m.entries) entry.dirty = false;
        m.dirtyCount = 0;
        if (m.onSaved) m.onSaved();
        return true;
    }
    if (!m.reopenIfGone()) return false;

    sqlite3* db = m.db.get();
    sqlite3_stmt* up = m.upsert.get();
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (auto it = m.entries.begin(); rc == SQLITE_OK && it != m.entries.end(); ++it) {
        const auto& [key, entry] = *it;
        if (!entry.dirty) continue;
        sqlite3_bind_text(up, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&entry.value)) {
            sqlite3_bind_int64(up, 2, *i);
        } else if (const float* f = std::get_if<float>(&entry.value)) {
            sqlite3_bind_double(up, 2, static_cast<double>(*f));
        } else {
            const std::string& s = std::get<std::string>(entry.value);
            sqlite3_bind_text(up, 2, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        }
        rc = sqlite3_step(up);
        rc = rc == SQLITE_DONE ? SQLITE_OK : rc;
        sqlite3_reset(up);
        sqlite3_clear_bindings(up);
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const std::string problem = inWords(rc, sqlite3_system_errno(db));
        if (sqlite3_get_autocommit(db) == 0)
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (!m.saveFailureLogged || problem != m.saveProblem) {
            LOG_ERROR(
                "cannot save progress to %s: %s; the game keeps it and tries again at the "
                "next save",
                quoted(m.file).c_str(), problem.c_str());
            m.saveFailureLogged = true;
        }
        m.saveProblem = problem;
        return false;
    }
    for (auto& [key, entry] : m.entries) entry.dirty = false;
    m.dirtyCount = 0;
    if (m.saveFailureLogged) {
        LOG_INFO("progress saved to %s again", quoted(m.file).c_str());
    }
    m.saveFailureLogged = false;
    m.saveProblem.clear();
    if (m.onSaved) m.onSaved();
    return true;
}

Store::Batch::Batch(Store& store) : store_(store) {
    ++store_.impl_->batchDepth;
}

Store::Batch::~Batch() {
    Impl& m = *store_.impl_;
    if (--m.batchDepth > 0 || !m.saveWanted) return;
    m.saveWanted = false;
    store_.save();
}

const std::string& Store::saveProblem() const {
    return impl_->saveProblem;
}

bool Store::hasPendingWrites() const {
    return impl_->dirtyCount > 0;
}

Store::Backing Store::backing() const {
    return impl_->backing;
}

const fs::path& Store::path() const {
    return impl_->file;
}

fs::path defaultStorePath(std::string_view saveDirFlag, const SaveFolder& where) {
    const char* env = where.environmentVariable.empty()
                          ? nullptr
                          : std::getenv(where.environmentVariable.c_str());
    fs::path folder;
    if (!saveDirFlag.empty()) {
        folder = fs::path(saveDirFlag);
    } else if (env != nullptr && *env != '\0') {
        folder = fs::path(env);
    } else {
        if (where.application.empty()) return {};
        char* pref = SDL_GetPrefPath(where.organisation.c_str(), where.application.c_str());
        if (pref == nullptr) return {};
        folder = fs::path(pref);
        SDL_free(pref);
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return {};
    return folder / kFileName;
}

}  // namespace engine

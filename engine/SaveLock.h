#pragma once
// An exclusive hold on a save file for the life of the process: a second copy of the program
// on the same save cannot take it, so it knows not to write over the first one's progress.
// The hold is an advisory lock on the save file itself (its inode: the same file reached by
// another name, a hard link in a second folder, is the same lock), let go when the holder is
// destroyed or the process ends in any way (a kill included), so a crash never leaves the
// save locked. The file is opened only when it is a regular file of this user's, never
// through a link; a missing one is made empty (an empty file is a fresh save).

#include <filesystem>
#include <memory>
#include <string>

namespace engine {

class SaveLock {
  public:
    enum class Result {
        Held,      // this process holds the save
        Taken,     // another process holds it
        NoLock,    // the save cannot be locked (see `why`): nobody can hold it
        ReadOnly,  // the save is this user's but read-only: it can be read, never written
    };
    // Tries once, without waiting. `why` says, in words, why the lock was not taken.
    [[nodiscard]] static std::unique_ptr<SaveLock> acquire(const std::filesystem::path& file,
                                                           Result& result, std::string& why);
    [[nodiscard]] static std::unique_ptr<SaveLock> acquire(const std::filesystem::path& file,
                                                           Result& result) {
        std::string why;
        return acquire(file, result, why);
    }
    // Whether the lock is on the file `file` names now (a file moved aside and made afresh
    // is another file).
    [[nodiscard]] bool covers(const std::filesystem::path& file) const;
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

  private:
    explicit SaveLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine

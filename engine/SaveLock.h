#pragma once
// An exclusive hold on a save file for the life of the process: a second copy of the program
// on the same save cannot take it, so it knows not to write over the first one's progress.
// The hold is an advisory lock on "<file>.lock", let go when the holder is destroyed or the
// process ends in any way (a kill included), so a crash never leaves the save locked.

#include <filesystem>
#include <memory>

namespace engine {

class SaveLock {
  public:
    enum class Result {
        Held,    // this process holds the save
        Taken,   // another process holds it
        NoLock,  // no lock file could be made (a read-only folder): nobody can hold it
    };
    // Tries once, without waiting.
    [[nodiscard]] static std::unique_ptr<SaveLock> acquire(const std::filesystem::path& file,
                                                           Result& result);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;

  private:
    explicit SaveLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace engine

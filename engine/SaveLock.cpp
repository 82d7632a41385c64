#include "engine/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/WebPlatform.h"

namespace engine {

namespace {

// A regular file of this user's (not through a link) that can be read.
bool readableSaveOfOurs(const std::filesystem::path& file) {
    struct stat st {};
    return ::lstat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
           ::access(file.c_str(), R_OK) == 0;
}

}  // namespace

std::unique_ptr<SaveLock> SaveLock::acquire(const std::filesystem::path& file, Result& result,
                                            std::string& why) {
    result = Result::NoLock;
#ifdef __EMSCRIPTEN__
    // A page's files are its own: the browser tells whether another tab holds the save.
    if (webSaveTaken()) {
        result = Result::Taken;
        return nullptr;
    }
#endif
    // O_NONBLOCK: a FIFO or a device in the save's place must not hang the start.
    const int fd =
        ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        const int err = errno;
        if (err == ELOOP) {
            why = "it is a link, and links are not followed";
        } else if (err == EISDIR) {
            why = "it is a folder";
        } else if ((err == EACCES || err == EPERM || err == EROFS) && readableSaveOfOurs(file)) {
            // Nobody can write it, so nothing needs the lock: it is read, not written.
            result = Result::ReadOnly;
            why = "it is read-only for this user";
        } else {
            why = std::strerror(err);
        }
        return nullptr;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "it is not a regular file";
        ::close(fd);
        return nullptr;
    }
    if (st.st_uid != ::geteuid()) {
        why = "it belongs to another user";
        ::close(fd);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            result = Result::Taken;
            why = "another copy of the game is using it";
        } else {
            why = std::string("it cannot be locked (") + std::strerror(err) + ")";
        }
        return nullptr;
    }
    result = Result::Held;
    why.clear();
    return std::unique_ptr<SaveLock>(new SaveLock(fd));
}

bool SaveLock::covers(const std::filesystem::path& file) const {
    struct stat held {
    }, named{};
    return ::fstat(fd_, &held) == 0 && ::stat(file.c_str(), &named) == 0 &&
           held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

SaveLock::~SaveLock() {
    ::close(fd_);  // lets go of the lock
}

}  // namespace engine

#include "engine/SaveLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "engine/WebPlatform.h"

namespace engine {

std::unique_ptr<SaveLock> SaveLock::acquire(const std::filesystem::path& file, Result& result) {
#ifdef __EMSCRIPTEN__
    // A page's files are its own: the browser tells whether another tab holds the save.
    if (webSaveTaken()) {
        result = Result::Taken;
        return nullptr;
    }
#endif
    const std::filesystem::path lockFile = file.string() + ".lock";
    const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        result = Result::NoLock;
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool taken = errno == EWOULDBLOCK;
        ::close(fd);
        result = taken ? Result::Taken : Result::NoLock;
        return nullptr;
    }
    result = Result::Held;
    return std::unique_ptr<SaveLock>(new SaveLock(fd));
}

SaveLock::~SaveLock() {
    ::close(fd_);  // lets go of the lock
}

}  // namespace engine

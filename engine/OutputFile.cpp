/*
 * Writes bytes to a temporary file and renames it over the target on commit, or writes straight
 * into a target that is not a regular file. The first failure is kept in failedErrno_, which turns
 * later writes and flushes into no-ops until commit reports it. The order is open, any number of
 * writes and flushes, then commit; anything else ends in discard, which closes and unlinks.
 */
#include "engine/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/Log.h"

namespace engine {

namespace {

std::string cannot(const std::string& path, int err) {
    return "cannot write " + printableLine(path, 300) + ": " + std::strerror(err);
}

}  // namespace

OutputFile::~OutputFile() {
    discard();
}

void OutputFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!inPlace_ && !temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

bool OutputFile::open(const std::string& path, std::string& error) {
    discard();
    path_ = path;
    failedErrno_ = 0;
    struct stat st {};
    // A path that does not exist yet fails stat and so takes the temporary-file route.
    inPlace_ = ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
    if (inPlace_) {
        if (S_ISDIR(st.st_mode)) {
            error = printableLine(path, 300) + " is a folder, not a file";
            return false;
        }
        fd_ = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
    } else {
        temp_ = path + ".part-" + std::to_string(::getpid());
        fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    }
    if (fd_ < 0) {
        error = cannot(path, errno);
        // Forgets the name so that discard cannot unlink a file this object never opened.
        temp_.clear();
        return false;
    }
    return true;
}

void OutputFile::write(std::string_view bytes) {
    // A write may take only part of the bytes, so the loop drops what was taken and offers the
    // rest.
    while (fd_ >= 0 && failedErrno_ == 0 && !bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // A return of zero sets no errno, so ENOSPC stands in for it.
            failedErrno_ = n < 0 ? errno : ENOSPC;
            return;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
}

void OutputFile::flush() {
    // EINVAL means the descriptor does not support syncing, which is no write failure.
    if (fd_ >= 0 && failedErrno_ == 0 && !inPlace_ && ::fdatasync(fd_) != 0 && errno != EINVAL)
        failedErrno_ = errno;
}

bool OutputFile::commit(std::string& error) {
    if (fd_ < 0) {
        error = "cannot write " + printableLine(path_, 300) + ": it was not opened";
        return false;
    }
    // Synced before the rename, so the path does not come to name a file whose data is still
    // unwritten.
    if (failedErrno_ == 0 && !inPlace_ && ::fsync(fd_) != 0 && errno != EINVAL)
        failedErrno_ = errno;
    const int fd = fd_;
    // Cleared before the close, so the discard below cannot close the same descriptor twice.
    fd_ = -1;
    if (::close(fd) != 0 && failedErrno_ == 0) failedErrno_ = errno;
    if (failedErrno_ == 0 && !inPlace_ && ::rename(temp_.c_str(), path_.c_str()) != 0)
        failedErrno_ = errno;
    if (failedErrno_ != 0) {
        error = cannot(path_, failedErrno_);
        discard();
        return false;
    }
    temp_.clear();
    return true;
}

bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error) {
    OutputFile out;
    if (!out.open(path, error)) return false;
    out.write(bytes);
    return out.commit(error);
}

}  // namespace engine

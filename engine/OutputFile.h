#pragma once
// A file a run writes for someone to read after it (a screenshot, the scene dump, a
// recording, a chart) lands whole or not at all: it is written into a temporary file
// beside its place ("<path>.part-<pid>"), every write and the close are checked, and only
// then is it renamed over the path. A path that names something other than a regular
// file (/dev/null, /dev/full, a pipe) is written in place, every write checked.

#include <string>
#include <string_view>

namespace engine {

class OutputFile {
  public:
    OutputFile() = default;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    // An output never committed is removed (a crash leaves the ".part" file behind).
    ~OutputFile();

    bool open(const std::string& path, std::string& error);
    [[nodiscard]] bool isOpen() const { return fd_ >= 0; }
    // Appends; after a failed write the file is spoilt and commit() says why.
    void write(std::string_view bytes);
    // Makes what was written durable in the temporary file (a recording as it goes).
    void flush();
    // Checks, closes and renames into place; false with `error` (one line) when any write
    // failed, and nothing is left at the path.
    bool commit(std::string& error);

  private:
    void discard();
    int fd_ = -1;
    int failedErrno_ = 0;
    bool inPlace_ = false;
    std::string path_;
    std::string temp_;
};

// The whole of `bytes` as the file `path`, by the rules above.
bool writeWholeFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace engine

#pragma once
// A scratch folder for one test: unique to this process and this object (several suites of
// several worktrees run at once on one machine, and share /tmp), made empty on construction
// and removed with everything in it on destruction.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace testsupport {

class TempFolder {
  public:
    // `tag` names the folder's purpose (letters, digits, '-' and '_'; other characters are
    // replaced), so a folder left behind by a crash says where it came from.
    explicit TempFolder(std::string tag) {
        static std::atomic<unsigned> counter{0};
        for (char& c : tag) {
            const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                               (c >= '0' && c <= '9') || c == '-' || c == '_';
            if (!plain) c = '_';
        }
        path_ = std::filesystem::temp_directory_path() /
                ("archer-" + tag + "-" + std::to_string(::getpid()) + "-" +
                 std::to_string(counter++) + "-" + std::to_string(std::random_device{}() % 100000));
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
        std::filesystem::create_directories(path_, ec);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    // A path inside the folder, as text.
    [[nodiscard]] std::string operator/(const std::string& name) const {
        return (path_ / name).string();
    }

  private:
    std::filesystem::path path_;
};

// The current test's name ("Suite_Test", parameters included), for a folder's tag.
inline std::string currentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "_" + info->name() : "no-test";
}

}  // namespace testsupport

/*
 * Gives a test its own folder under the system's temporary directory, which lives as long as the
 * object does. The folder name joins the process id with the running test's name, so a second
 * instance in the same test would wipe and share the first one's folder.
 */
#pragma once
// A private temporary folder per test, for writing small data files; removed afterwards.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

class DataTestFiles {
  public:
    DataTestFiles() {
        // Null outside a running test, so create the object inside a test body.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name) {
            // Parameterized test names contain slashes, which would otherwise create nested
            // folders.
            if (c == '/') c = '_';
        }
        dir_ = std::filesystem::temp_directory_path() /
               ("archer_data_" + std::to_string(::getpid()) + "_" + name);
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~DataTestFiles() {
        // The error code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    DataTestFiles(const DataTestFiles&) = delete;
    DataTestFiles& operator=(const DataTestFiles&) = delete;

    // Writes text to a file in the folder and returns its path.
    std::string write(const std::string& fileName, const std::string& text) const {
        const auto path = dir_ / fileName;
        // The temporary stream closes at the end of this statement, so the text is written out
        // before a loader opens the path.
        std::ofstream(path, std::ios::binary) << text;
        return path.string();
    }
    [[nodiscard]] std::string path(const std::string& fileName) const {
        return (dir_ / fileName).string();
    }
    [[nodiscard]] std::string dir() const { return dir_.string(); }

  private:
    std::filesystem::path dir_;
};

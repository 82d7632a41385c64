#pragma once
// The program around the runtime: command-line flags, the frame loop (windowed or
// headless), and what happens at exit (the scene dump).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Runtime.h"

namespace engine {

struct ScreenshotRequest {
    int64_t frame = 0;
    std::string path;
};

struct AppOptions {
    bool headless = false;
    // Frames to run before exiting; 0 runs until the window closes (headless: 600).
    int64_t frames = 0;
    // Fixed frame step in seconds; 0 = measured real time (headless always uses a fixed
    // step, 1/60 s unless given).
    float step = 0;
    uint64_t seed = 0x5eed;
    std::string saveDir;
    std::string dumpPath;
    std::string scriptPath;
    std::string recordPath;
    std::vector<ScreenshotRequest> screenshots;
};

// Parses the flags. On --help prints usage and sets exitCode 0; on a bad flag prints the
// problem and usage to stderr and sets exitCode 2. Returns the options otherwise.
std::optional<AppOptions> parseAppOptions(int argc, const char* const* argv, int& exitCode);

class App {
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    [[nodiscard]] Runtime& runtime() { return *runtime_; }
    [[nodiscard]] const AppOptions& options() const { return options_; }

    // Loads `firstScene` and runs frames until the frame count is reached or the app
    // quits. Returns the process exit code.
    int run(const std::string& firstScene);

private:
    int runHeadless();
    bool writeDump();

    AppOptions options_;
    std::unique_ptr<Runtime> runtime_;
};

}  // namespace engine

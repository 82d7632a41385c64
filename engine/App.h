#pragma once
// The program around the runtime: command-line flags, the frame loop (windowed or
// headless), scripted input and its recording, screenshots, and what happens at exit (the
// scene dump).
//
// One turn of the loop, frame f counting from 0:
//   beforeFrame(f) -> window events (windowed) -> input of frame f (the script's when one
//   plays, else the window's) -> feedInput(f, input) adds to it -> recorded -> queued to
//   the runtime -> runtime.frame(dt)
//   -> screenshots of frame f -> present (windowed) -> frame-rate cap (windowed)
// A window draws every frame; a headless run draws only the frames it takes a screenshot
// of (the others run everything else and skip drawing).
// dt is the --step when given, else the script's (its fixed step or its recorded frame
// steps), else 1/60 s headless or the measured real time in a window.
//
// The engine knows no game: the program's name, its window title, its asset and save
// folders, its layers and its own command-line flags come in an AppSetup that the game
// fills (see the game's bot/ProgramRun.cpp), given to both parseAppOptions and App:
//
//     engine::AppSetup setup;
//     setup.program = "my-game";
//     setup.runtime.layers.setName(1, "Coin");          // and the collision matrix
//     setup.flags.push_back({"--mode", "MODE", "How to run", [&](const std::string& v) {
//         return v == "a" || v == "b" ? std::string() : "--mode wants a or b";
//     }});
//     auto options = engine::parseAppOptions(argc, argv, code, setup);
//     engine::App app(std::move(*options), setup);

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/InputScript.h"
#include "engine/Runtime.h"
#include "engine/Store.h"

namespace engine {

class SaveLock;
class Window;

struct ScreenshotRequest {
    int64_t frame = 0;
    std::string path;
};

struct AppOptions {
    bool headless = false;
    // Print the debug lines too (the game's diagnostics; hidden by default).
    bool verbose = false;
    // Frames to run before exiting; 0 runs until the window closes (headless: the script's
    // length, else 600).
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
    // Whether --seed and --step were given (a script's own seed and step apply otherwise).
    bool seedGiven = false;
    bool stepGiven = false;
    // Windowed: keep the window hidden (tests on the dummy video driver).
    bool hiddenWindow = false;
};

// A command-line flag of the game's own, beside the engine's.
struct AppFlag {
    // "--name".
    std::string name;
    // What the value is called in the usage ("MODE"); empty for a switch without a value.
    std::string value;
    std::string help;
    // Called once after parsing when the flag was given, with its value ("" for a switch;
    // the last one when given twice). Returns "" when the value is fine, else what is wrong:
    // the usage is printed and the program exits with code 2.
    std::function<std::string(const std::string& value)> take;
};

// What the game tells the app about itself.
struct AppSetup {
    // The program's name in the usage and in error lines.
    std::string program = "app";
    // The usage's first line.
    std::string about;
    std::string windowTitle = "app";
    // Where the save goes without --save-dir.
    SaveFolder saveFolder;
    // What the runtime is made with: the asset folder, the layers and their collision
    // matrix (the seed and headless come from the options).
    RuntimeConfig runtime;
    std::vector<AppFlag> flags;
    // The word on the first line of the app's input scripts (--script, --record).
    std::string scriptFormat{InputScript::kDefaultFormat};
};

// Sets up the process's edges, once, before anything is opened (parseAppOptions calls it
// first): descriptors 0, 1 and 2 open (on /dev/null when closed), SIGPIPE and SIGXFSZ
// ignored (a closed log or a file size limit is a failed write), SIGTERM and SIGINT noted
// so the run stops between two frames with its progress saved (exit 128 + the signal).
void settleProcess();
// The SIGTERM or SIGINT that asked the run to stop, 0 when none came.
[[nodiscard]] int stopSignal();

// Parses the engine's flags and the setup's own. On --help prints usage and sets exitCode
// 0; on a bad flag prints the problem and usage to stderr and sets exitCode 2. Returns the
// options otherwise.
std::optional<AppOptions> parseAppOptions(int argc, const char* const* argv, int& exitCode,
                                          const AppSetup& setup = {});

class App {
  public:
    explicit App(AppOptions options, AppSetup setup = {});
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    [[nodiscard]] Runtime& runtime() { return *runtime_; }
    [[nodiscard]] const AppOptions& options() const { return options_; }

    // Loads `firstScene` and runs frames until the frame count is reached or the app
    // quits. Returns the process exit code: 0, 1 when something failed (a window that
    // cannot open, a screenshot or recording that cannot be written; headless, progress
    // that could not be saved), 2 for an unusable script. A run that ends with progress not
    // saved says so in its last log line.
    int run(const std::string& firstScene);

    // Called at the start of every turn of the loop with the frame number (tools and
    // tests push SDL events or look at the scene here).
    std::function<void(int64_t frame)> beforeFrame;
    // Called every turn with the frame's input before it is recorded and delivered: an
    // automatic player adds its pointer events here, so they take the very path (and the
    // recording) that a mouse's or a script's take.
    std::function<void(int64_t frame, FrameInput& input)> feedInput;
    // The window while a windowed run goes on (null headless and outside run()).
    [[nodiscard]] Window* window() const { return window_.get(); }

    // One turn of the loop (see the top of this file); false once the run is over. The
    // loop is startLoop(), turns until one says false, then finishLoop(); a browser calls
    // the turns from its animation frame (WebPlatform), a desktop from loop().
    void startLoop();
    bool turn();
    int finishLoop();
    // What run() does after the loop: the last save, the window closed, the dump written.
    int finishRun(int loopCode);

  private:
    int loop();
    [[nodiscard]] std::optional<float> fixedStep() const;
    float stepFor(int64_t frame, float measured) const;
    void deliver(const FrameInput& input);
    [[nodiscard]] bool wantsScreenshot(int64_t frame) const;
    bool takeScreenshots(int64_t frame);
    bool writeDump();

    AppOptions options_;
    AppSetup setup_;
    std::unique_ptr<SaveLock> saveLock_;  // held for the life of the app
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<Window> window_;
    std::optional<InputScript> script_;
    std::string scriptError_;
    InputRecorder recorder_;
    FrameInput input_;
    bool failed_ = false;
    bool logWasQuiet_ = false;  // restored when the app goes
    struct LoopState {
        int64_t frames = 0;  // the run's length; 0 = until the app quits
        int64_t frame = 0;   // the next turn's frame
        std::optional<float> fixed;
        uint64_t freq = 0;
        uint64_t last = 0;
        int stoppedBy = 0;  // the signal that ended the run, 0 when none did
    };
    LoopState loop_;
    bool ranUnsaved_ = false;
};

}  // namespace engine

#pragma once
// What reaches the game from outside in one frame (pointer events, back, pause), and a
// text script of it by frame: a windowed or headless run can record one, and a run that
// plays it back with the same seed and frame steps does exactly what the recorded run did.
//
// Script format (UTF-8 text, one item per line; blank lines and lines starting with '#'
// are ignored; numbers are plain decimals, floats as printed with 9 significant digits):
//
//   input-script 1                first line: the format's name and its version (the name
//                                 is the app's own, AppSetup::scriptFormat)
//   seed 24301                    seed of the random source of the recorded run
//   step 0.0166666675             fixed frame step in seconds, or
//   step real                       "real": measured steps, one "dt" line per frame
//   screen 720 1280               screen size in pixels the positions refer to
//   <frame> down <id> <x> <y>     a pointer goes down (id 0 = mouse, 1.. = fingers)
//   <frame> move <id> <x> <y>     ...moves while down
//   <frame> up <id> <x> <y>       ...comes up
//   <frame> back                  the back key (Esc, Android back)
//   <frame> pause                 the app lost focus or went to the background
//   <frame> dt <seconds>          the real step of that frame (real-time recordings)
//   end <frames>                  the recorded run lasted this many frames
//
// Frames count from 0: events of frame f reach the game in the input phase of the run's
// frame f (the (f+1)-th frame). Positions are screen pixels, origin bottom-left, +y up.
// Within a frame, pointer events keep their order.

#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Input.h"
#include "engine/OutputFile.h"

namespace engine {

struct FrameInput {
    std::vector<PointerEvent> pointers;
    bool back = false;
    bool pause = false;

    void clear() {
        pointers.clear();
        back = pause = false;
    }
    [[nodiscard]] bool empty() const { return pointers.empty() && !back && !pause; }
    bool operator==(const FrameInput& o) const;
};

struct ScriptFrame {
    FrameInput input;
    std::optional<float> dt;
};

class InputScript {
  public:
    static constexpr int kVersion = 1;
    // The first line's word when the app names none.
    static constexpr std::string_view kDefaultFormat = "input-script";
    // The largest frame number a script may name (about 500 years at 60 frames a second):
    // anything past it is refused, so counting frames can never overflow.
    static constexpr int64_t kMaxFrame = 1'000'000'000'000;
    // The largest script file read (a million-frame run records a few tens of megabytes).
    static constexpr int64_t kMaxBytes = 256LL * 1024 * 1024;

    std::optional<uint64_t> seed;
    // The fixed frame step; none with "step real" (or no step line).
    std::optional<float> step;
    int screenWidth = 0;
    int screenHeight = 0;
    // From the "end" line.
    std::optional<int64_t> recordedFrames;
    std::map<int64_t, ScriptFrame> frames;
    // The format's name on the first line (what write() writes).
    std::string format{kDefaultFormat};

    // Reads a script whose first line names `format`; on failure returns nothing and sets
    // `error` to "file:line: problem".
    static std::optional<InputScript> load(const std::string& path, std::string& error,
                                           std::string_view format = kDefaultFormat);
    static std::optional<InputScript> parse(std::istream& in, const std::string& name,
                                            std::string& error,
                                            std::string_view format = kDefaultFormat);
    void write(std::ostream& out) const;

    // The frame's input, or null when nothing happens in it.
    [[nodiscard]] const ScriptFrame* frame(int64_t index) const;
    // Frames the script covers: the recorded length, else one past its last frame.
    [[nodiscard]] int64_t length() const;
};

// Writes a script while a run goes on, one frame at a time, flushed as it goes so a run
// that crashes still leaves its input behind.
class InputRecorder {
  public:
    // Writes the header (`format` on the first line); `step` empty means real time ("dt"
    // lines follow per frame).
    bool open(const std::string& path, uint64_t seed, std::optional<float> step, int screenWidth,
              int screenHeight, std::string& error,
              std::string_view format = InputScript::kDefaultFormat);
    [[nodiscard]] bool isOpen() const { return out_.isOpen(); }
    void record(int64_t frame, const FrameInput& input, std::optional<float> dt);
    // Writes the "end" line and closes; false with `error` (one line) when anything failed
    // to write. Until then the recording grows in "<path>.part-<pid>", which a run that
    // crashes leaves behind; it takes the path only once it is whole.
    bool finish(int64_t frames, std::string& error);

  private:
    OutputFile out_;
    std::string path_;
};

// The lines of one frame, as the script format writes them.
void writeScriptFrame(std::ostream& out, int64_t frame, const FrameInput& input,
                      std::optional<float> dt);

}  // namespace engine

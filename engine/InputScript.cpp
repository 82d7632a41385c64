/*
 * Reads, writes and compares per-frame input kept as lines of text. InputScript::load() opens and
 * bounds a file and hands its text to parse(), which cuts each line into tokens, fills one
 * InputScript and gives up at the first bad line with an error naming it. Going the other way,
 * InputScript::write() and InputRecorder both turn frames into lines through writeScriptFrame(),
 * so a script written whole and one recorded live share the same event lines. The recorder is used
 * in the order open(), record() with frame numbers that never fall, finish(); parse() refuses
 * frames that go backwards.
 */
#include "engine/InputScript.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <istream>
#include <ostream>
#include <sstream>
#include <string_view>

#include "engine/Log.h"
namespace engine {
namespace {

// Nine significant digits are enough for a float to read back as exactly the same value, which
// replay depends on. A long result such as -1.17549435e-38 takes 15 characters, well within the
// buffer.
std::string fmtFloat(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

const char* phaseName(PointerPhase p) {
    switch (p) {
        case PointerPhase::Down:
            return "down";
        case PointerPhase::Move:
            return "move";
        case PointerPhase::Up:
            return "up";
    }
    return "?";
}

// The tokens are views into `line`, so they last only until the caller's string changes. Counting
// '\r' as a blank lets files with CRLF line ends parse, and runs of blanks never yield an empty
// token.
std::vector<std::string_view> split(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

// std::from_chars takes no leading '+', so one is dropped first. The scan must reach the end of
// the text: "12x" fails, though `out` already holds 12 by then, so callers must not use `out`
// after false.
template <class T>
bool parseNumber(std::string_view s, T& out) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

bool parseFloat(std::string_view s, float& out) {
    // std::from_chars accepts "inf" and "nan" as floats; the finite check keeps them out of
    // positions and steps.
    return parseNumber(s, out) && std::isfinite(out);
}

// What is wrong with `text` as a number, for the error line: the value is named.
std::string whyNotNumber(std::string_view text, bool whole) {
    std::string shown = printableLine(text, 40);
    double d = 0;
    std::string_view t = text;
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    // Parsing again as double tells the cases apart. 1e39 overflows a float but not a double, so
    // it falls through to the last "out of range"; "2.5" where a whole number is wanted stops at
    // the `whole` case; "abc" is not a number. Call this only for text already refused, since a
    // good value would be given a reason too.
    auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), d);
    const bool number = ptr == t.data() + t.size() && !t.empty();
    if (number && ec == std::errc::result_out_of_range) return "\"" + shown + "\" is out of range";
    if (number && ec == std::errc() && !std::isfinite(d))
        return "\"" + shown + "\" is not a finite number";
    if (number && ec == std::errc() && whole)
        return "\"" + shown + "\" is not a whole number in range";
    if (number && ec == std::errc()) return "\"" + shown + "\" is out of range";
    return "\"" + shown + "\" is not a number";
}

}  // namespace

bool FrameInput::operator==(const FrameInput& o) const {
    if (back != o.back || pause != o.pause || pointers.size() != o.pointers.size()) return false;
    for (size_t i = 0; i < pointers.size(); ++i) {
        const PointerEvent& a = pointers[i];
        const PointerEvent& b = o.pointers[i];
        if (a.phase != b.phase || a.pointerId != b.pointerId || a.position != b.position)
            return false;
    }
    return true;
}

void writeScriptFrame(std::ostream& out, int64_t frame, const FrameInput& input,
                      std::optional<float> dt) {
    if (dt) out << frame << " dt " << fmtFloat(*dt) << '\n';
    for (const PointerEvent& e : input.pointers) {
        out << frame << ' ' << phaseName(e.phase) << ' ' << e.pointerId << ' '
            << fmtFloat(e.position.x) << ' ' << fmtFloat(e.position.y) << '\n';
    }
    if (input.back) out << frame << " back\n";
    if (input.pause) out << frame << " pause\n";
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string& error,
                                             std::string_view format) {
    // The data files' rules: a regular file (a FIFO or a device is never waited on), read
    // only up to a bound.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = path + (fd < 0 ? ": cannot be opened (" + std::string(std::strerror(errno)) + ")"
                               : ": is not a regular file");
        if (fd >= 0) ::close(fd);
        return std::nullopt;
    }
    if (st.st_size > kMaxBytes) {
        ::close(fd);
        error = path + ": is " + std::to_string(st.st_size) +
                " bytes, more than a script may be (" + std::to_string(kMaxBytes) + ")";
        return std::nullopt;
    }
    std::string text(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    // read() may return fewer bytes than asked, so it is repeated from `got`. The text is then cut
    // to what arrived, as a file that shrank since fstat() ends early.
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    text.resize(got);
    std::istringstream in(text);
    return parse(in, path, error, format);
}

std::optional<InputScript> InputScript::parse(std::istream& in, const std::string& name,
                                              std::string& error, std::string_view format) {
    InputScript s;
    s.format = std::string(format);
    std::string line;
    int lineNo = 0;
    bool sawMagic = false;
    auto fail = [&](const std::string& why) {
        error = name + ":" + std::to_string(lineNo) + ": " + why;
        return std::nullopt;
    };
    // Minus one lets frame 0 pass the order check, and lets "end 0" pass in a script without
    // events.
    int64_t lastEventFrame = -1;
    while (std::getline(in, line)) {
        ++lineNo;
        const auto tok = split(line);
        // The empty test must come first, since tok[0] is read right after it. Only a '#' that
        // begins the first token makes a comment; further along a line it is an ordinary
        // character.
        if (tok.empty() || tok[0].front() == '#') continue;
        if (!sawMagic) {
            int version = 0;
            if (tok.size() != 2 || tok[0] != format || !parseNumber(tok[1], version)) {
                return fail("not an input script (the first line must be \"" + std::string(format) +
                            " " + std::to_string(kVersion) + "\")");
            }
            if (version != kVersion) {
                return fail("script version " + std::to_string(version) + " is not supported");
            }
            sawMagic = true;
            continue;
        }
        // The settings lines (seed, step, screen, end) may stand anywhere after the format line,
        // and a repeated one replaces the earlier: "step real" after "step 0.02" clears the step.
        if (tok[0] == "seed") {
            uint64_t seed = 0;
            if (tok.size() != 2 || !parseNumber(tok[1], seed))
                return fail("\"seed\" wants a whole number");
            s.seed = seed;
            continue;
        }
        if (tok[0] == "step") {
            float step = 0;
            if (tok.size() == 2 && tok[1] == "real") {
                s.step.reset();
            } else if (tok.size() == 2 && parseFloat(tok[1], step) && step > 0 && step <= 1) {
                s.step = step;
            } else {
                return fail("\"step\" wants seconds in (0, 1] or \"real\"");
            }
            continue;
        }
        if (tok[0] == "screen") {
            if (tok.size() != 3 || !parseNumber(tok[1], s.screenWidth) ||
                !parseNumber(tok[2], s.screenHeight) || s.screenWidth <= 0 || s.screenHeight <= 0) {
                return fail("\"screen\" wants a width and a height in pixels");
            }
            continue;
        }
        if (tok[0] == "end") {
            int64_t frames = 0;
            if (tok.size() != 2 || !parseNumber(tok[1], frames) || frames < 0) {
                return fail("\"end\" wants a frame count");
            }
            if (frames > kMaxFrame) {
                return fail("\"end\" frame count is past the largest (" +
                            std::to_string(kMaxFrame) + ")");
            }
            s.recordedFrames = frames;
            continue;
        }
        int64_t frame = 0;
        if (!parseNumber(tok[0], frame)) {
            // A token of only signs and digits was meant as a frame number, so
            // 99999999999999999999, too big for int64_t, is reported as a bad frame number and not
            // as an unknown line.
            const bool numeric = tok[0].find_first_not_of("+-0123456789") == std::string_view::npos;
            if (numeric) {
                return fail("frame number " + whyNotNumber(tok[0], true) + " (the largest is " +
                            std::to_string(kMaxFrame) + ")");
            }
            return fail("unknown line \"" + printableLine(tok[0], 40) + "\"");
        }
        if (frame < 0) return fail("frame numbers start at 0");
        if (frame > kMaxFrame) {
            return fail("frame number is past the largest (" + std::to_string(kMaxFrame) + ")");
        }
        // A script is the record of a run: its lines come in the order of their frames.
        if (frame < lastEventFrame) {
            return fail("frame " + std::to_string(frame) + " comes after frame " +
                        std::to_string(lastEventFrame) + ": lines must be in frame order");
        }
        if (tok.size() < 2) return fail("a frame number wants an event after it");
        // Lines of the same frame gather in one entry. The entry is made before the event word is
        // checked, but a bad event drops the whole script, so no empty entry gets out.
        ScriptFrame& f = s.frames[frame];
        const std::string_view what = tok[1];
        if (what == "down" || what == "move" || what == "up") {
            PointerEvent e;
            e.phase = what == "down"   ? PointerPhase::Down
                      : what == "move" ? PointerPhase::Move
                                       : PointerPhase::Up;
            const std::string wants =
                "a pointer event wants: <frame> " + std::string(what) + " <id> <x> <y>";
            if (tok.size() != 5) return fail(wants);
            if (!parseNumber(tok[2], e.pointerId) || e.pointerId < 0)
                return fail(wants + "; the id " + whyNotNumber(tok[2], true));
            if (!parseFloat(tok[3], e.position.x))
                return fail(wants + "; x " + whyNotNumber(tok[3], false));
            if (!parseFloat(tok[4], e.position.y))
                return fail(wants + "; y " + whyNotNumber(tok[4], false));
            f.input.pointers.push_back(e);
        } else if (what == "back" && tok.size() == 2) {
            // Repeating the line changes nothing, as this is a flag. "back" with anything after it
            // fails the size test above and is reported as an unknown event.
            f.input.back = true;
        } else if (what == "pause" && tok.size() == 2) {
            f.input.pause = true;
        } else if (what == "dt") {
            float dt = 0;
            if (tok.size() != 3) return fail("\"dt\" wants seconds in [0, 1]");
            if (!parseFloat(tok[2], dt) || dt < 0 || dt > 1)
                return fail("\"dt\" wants seconds in [0, 1]; " + whyNotNumber(tok[2], false));
            f.dt = dt;
        } else {
            return fail("unknown event \"" + printableLine(what, 40) + "\"");
        }
        lastEventFrame = std::max(lastEventFrame, frame);
    }
    if (!sawMagic) {
        lineNo = std::max(lineNo, 1);
        return fail("empty: not an input script");
    }
    // Checked after the loop because "end" may come before the events. Frames count from 0, so an
    // event at frame 59 needs at least "end 60"; "end 59" is refused.
    if (s.recordedFrames && *s.recordedFrames <= lastEventFrame) {
        return fail("\"end " + std::to_string(*s.recordedFrames) +
                    "\" comes before the event at frame " + std::to_string(lastEventFrame));
    }
    return s;
}

void InputScript::write(std::ostream& out) const {
    out << format << ' ' << kVersion << '\n';
    if (seed) out << "seed " << *seed << '\n';
    out << "step " << (step ? fmtFloat(*step) : std::string("real")) << '\n';
    // parse() refuses a zero size, so an unset screen is left out instead of being written as "0
    // 0".
    if (screenWidth > 0 && screenHeight > 0)
        out << "screen " << screenWidth << ' ' << screenHeight << '\n';
    // The map iterates by rising frame number, which is the order parse() demands.
    for (const auto& [index, f] : frames) writeScriptFrame(out, index, f.input, f.dt);
    if (recordedFrames) out << "end " << *recordedFrames << '\n';
}

const ScriptFrame* InputScript::frame(int64_t index) const {
    auto it = frames.find(index);
    return it == frames.end() ? nullptr : &it->second;
}

int64_t InputScript::length() const {
    if (recordedFrames) return *recordedFrames;
    // The highest key is last in the map: with a last event at frame 41 the length is 42.
    return frames.empty() ? 0 : frames.rbegin()->first + 1;
}

bool InputRecorder::open(const std::string& path, uint64_t seed, std::optional<float> step,
                         int screenWidth, int screenHeight, std::string& error,
                         std::string_view format) {
    if (!out_.open(path, error)) return false;
    path_ = path;
    std::ostringstream header;
    header << format << ' ' << InputScript::kVersion << '\n'
           << "# recorded input: replay with --script " << path << '\n'
           << "seed " << seed << '\n'
           << "step " << (step ? fmtFloat(*step) : std::string("real")) << '\n'
           << "screen " << screenWidth << ' ' << screenHeight << '\n';
    out_.write(header.str());
    return true;
}

void InputRecorder::record(int64_t frame, const FrameInput& input, std::optional<float> dt) {
    if (!out_.isOpen()) return;
    // A quiet frame in a fixed-step run leaves no line, and InputScript::frame() returns null for
    // it on replay. When dt is given, the frame gets a line even without input.
    if (input.empty() && !dt) return;
    std::ostringstream line;
    writeScriptFrame(line, frame, input, dt);
    out_.write(line.str());
}

bool InputRecorder::finish(int64_t frames, std::string& error) {
    if (!out_.isOpen()) {
        error = "the recording was not open";
        return false;
    }
    // `frames` must be greater than the last recorded frame number, or parse() refuses the
    // recording.
    out_.write("end " + std::to_string(frames) + "\n");
    return out_.commit(error);
}

}  // namespace engine

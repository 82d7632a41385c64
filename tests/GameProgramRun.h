#pragma once
// The game's program as a player starts it, run headless from a test: a fresh save folder
// (prepared by the test where a run needs a state to start from), an input script in screen
// pixels, a few flags, then the scene dump and the saved progress read back after it ends.
// Each run gets a scratch folder of its own, so suites of several worktrees and builds can
// run at once.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "TempFolder.h"
#include "engine/Math.h"
#include "engine/Store.h"
#include "services/Progress.h"

namespace programrun {

namespace fs = std::filesystem;

// A point on the UI canvas (720 x 1280 units, origin at the centre) as a pixel of the
// headless screen (720 x 1280, origin at the bottom-left).
[[nodiscard]] inline engine::Vec2 screenOf(engine::Vec2 canvas) {
    return {canvas.x + 360, canvas.y + 640};
}

class GameProgramRun {
  public:
    explicit GameProgramRun(const std::string& name = "")
        : folder_("program-" + testsupport::currentTestName() + name), dir_(folder_.path()) {
        fs::create_directories(dir_ / "save");
    }
    GameProgramRun(const GameProgramRun&) = delete;
    GameProgramRun& operator=(const GameProgramRun&) = delete;

    [[nodiscard]] const fs::path& dir() const { return dir_; }

    // Writes into the save before the run, as an earlier session of the game would have.
    void prepareSave(const std::function<void(engine::Store&)>& write) const {
        engine::Store store = engine::Store::open(dir_ / "save" / "progress.db");
        write(store);
        ASSERT_TRUE(store.save());
    }

    // The game reads its levels, bows and settings from this folder: the shipped files,
    // with `edit` changing the ones a run needs different (file name -> its JSON).
    void useData(const std::function<void(const std::string&, nlohmann::json&)>& edit) {
        const fs::path data = dir_ / "data";
        fs::create_directories(data);
        for (const char* file : {"levels.json", "bows.json", "settings.json"}) {
            std::ifstream in(fs::path(ARCHER_ASSET_DIR) / "data" / file);
            nlohmann::json j = nlohmann::json::parse(in);
            edit(file, j);
            std::ofstream(data / file) << j.dump(1);
        }
        env_ = "ARCHER_DATA_DIR='" + data.string() + "' ";
    }

    // ---- the input script, by frame (60 frames a second) ----
    void tap(int frame, engine::Vec2 canvas) {
        const engine::Vec2 at = screenOf(canvas);
        events_ << frame << " down 0 " << at.x << ' ' << at.y << '\n'
                << frame + 2 << " up 0 " << at.x << ' ' << at.y << '\n';
    }
    void back(int frame) { events_ << frame << " back\n"; }
    // The picture of frame `frame` as $ARCHER_SHOTS/<name>.png, taken only when that
    // variable names a folder: the README's pictures come from these runs. A run with
    // pictures is the same run as one without.
    void picture(int frame, const std::string& name) {
        if (const char* folder = std::getenv("ARCHER_SHOTS")) {
            shots_ += " --screenshot " + std::to_string(frame) + ":'" +
                      (fs::path(folder) / (name + ".png")).string() + "'";
        }
    }
    void line(const std::string& event) { events_ << event << '\n'; }
    // Forgets the input script (and the pictures) so far: the next run is the game started
    // again on the save the last run left.
    void newScript() {
        events_.str("");
        events_.clear();
        shots_.clear();
    }

    // Runs the program for `frames` frames with `flags`; true when it exits with 0. The
    // dump is read back; a failure says what the program printed.
    bool run(int frames, const std::string& flags = "", uint64_t seed = 1) {
        const fs::path script = dir_ / "input.script";
        {
            std::ofstream s(script);
            s << "archer-duel-script 1\nseed " << seed << "\nstep 0.0166666675\nscreen 720 1280\n"
              << events_.str() << "end " << frames << '\n';
        }
        const fs::path dump = dir_ / "dump.json";
        const fs::path log = dir_ / "log.txt";
        const std::string cmd = env_ + "'" + std::string(ARCHER_TEST_BINARY) +
                                "' --headless --frames " + std::to_string(frames) +
                                " --save-dir '" + (dir_ / "save").string() + "' --dump '" +
                                dump.string() + "' --script '" + script.string() + "' " + flags +
                                shots_ + " >'" + log.string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream in(dump);
        dump_ = in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
        if (status != 0 || !dump_.is_object()) {
            std::ifstream l(log);
            std::stringstream ss;
            ss << l.rdbuf();
            ADD_FAILURE() << "the program ended with status " << status << ":\n" << ss.str();
            return false;
        }
        return true;
    }

    // ---- read back ----
    [[nodiscard]] const nlohmann::json& dump() const { return dump_; }
    // The object at `path` in the play scene or among the objects kept across loads.
    [[nodiscard]] const nlohmann::json* object(const std::string& path) const {
        for (const char* list : {"objects", "kept"}) {
            if (!dump_.contains(list)) continue;
            for (const auto& o : dump_[list]) {
                if (o["path"] == path) return &o;
            }
        }
        return nullptr;
    }
    // Whether the object is shown (itself and its parents); false when it is missing.
    [[nodiscard]] bool shown(const std::string& path) const {
        const nlohmann::json* o = object(path);
        return o && (*o)["active"].get<bool>();
    }
    // The fields one component of the object wrote (null when there is none).
    [[nodiscard]] nlohmann::json component(const std::string& path, const std::string& type) const {
        if (const nlohmann::json* o = object(path)) {
            for (const auto& c : (*o)["components"]) {
                if (c["type"] == type) return c;
            }
        }
        return nullptr;
    }
    // A label's text ("<no label>" when there is none).
    [[nodiscard]] std::string text(const std::string& path) const {
        const nlohmann::json c = component(path, "Text");
        return c.is_object() ? c["text"].get<std::string>() : std::string("<no label>");
    }
    [[nodiscard]] double timeScale() const { return dump_.value("timeScale", -1.0); }

    // The saved progress as the run left it.
    template <typename Key>
    [[nodiscard]] auto stored(Key key) const {
        engine::Store store = engine::Store::open(dir_ / "save" / "progress.db");
        return Progress::read(store, key);
    }
    template <typename Read>
    [[nodiscard]] auto fromSave(Read read) const {
        engine::Store store = engine::Store::open(dir_ / "save" / "progress.db");
        return read(store);
    }

  private:
    testsupport::TempFolder folder_;
    fs::path dir_;
    std::string env_;
    std::string shots_;
    std::ostringstream events_;
    nlohmann::json dump_;
};

}  // namespace programrun

/*
 * Hooks an automatic player into the app's input feed for a run, then settles the run's exit code.
 * The constructor builds at most one of two players, the duel's or the campaign's, and sets
 * feedInput to pass it each frame's number and input. After the run, finish() asks that same
 * player for its report and whether it got stuck.
 */
#include "bot/Autoplay.h"

#include "bot/BalanceChart.h"
#include "engine/App.h"
#include "engine/Log.h"

namespace bot {

Autoplay::Autoplay(engine::App& app, AutoplayOptions options) : options_(std::move(options)) {
    if (!options_.enabled) return;
    if (options_.versus) {
        // settings.levels counts matches only when --levels was given; otherwise one match is
        // played, whatever the settings hold.
        const int matches = options_.levelsGiven ? options_.settings.levels : 1;
        versus_ = std::make_unique<VersusAutoPlayer>(app.runtime(), options_.versusSkills, matches,
                                                     app.options().seed);
        VersusAutoPlayer* two = versus_.get();
        // The callback keeps a bare pointer to the player, so this object must outlive the last
        // call of feedInput.
        app.feedInput = [two](int64_t frame, engine::FrameInput& input) {
            two->frame(frame, input);
        };
        LOG_INFO("autoplay: versus, skills %.2f and %.2f, %d matches",
                 static_cast<double>(options_.versusSkills[0]),
                 static_cast<double>(options_.versusSkills[1]), matches);
        return;
    }
    player_ = std::make_unique<AutoPlayer>(app.runtime(), options_.settings, app.options().seed);
    AutoPlayer* player = player_.get();
    app.feedInput = [player](int64_t frame, engine::FrameInput& input) {
        player->frame(frame, input);
    };
    LOG_INFO("autoplay: skill %.2f, %d levels", static_cast<double>(options_.settings.skill),
             options_.settings.levels);
}

Autoplay::~Autoplay() = default;

int Autoplay::finish(int runCode) {
    // A duel writes no report or chart. Being stuck turns 0 into 1, while a failing runCode such
    // as 3 stays 3.
    if (versus_) return versus_->stuck() && runCode == 0 ? 1 : runCode;
    if (!player_) return runCode;
    int code = runCode;
    const BalanceReport& report = player_->report();
    if (!options_.reportPath.empty()) {
        std::string error;
        if (report.write(options_.reportPath, error)) {
            LOG_INFO("autoplay: %zu levels in %s", report.rows.size(), options_.reportPath.c_str());
        } else {
            LOG_ERROR("autoplay: %s", error.c_str());
            // An earlier failure code is kept, and the chart is still tried after a failed report.
            code = code != 0 ? code : 1;
        }
    }
    if (!options_.plotPath.empty()) {
        std::string error;
        if (BalanceChart::plot(report, options_.plotPath, error)) {
            LOG_INFO("autoplay: chart in %s", options_.plotPath.c_str());
        } else {
            LOG_ERROR("autoplay: %s", error.c_str());
            code = code != 0 ? code : 1;
        }
    }
    if (player_->stuck()) code = code != 0 ? code : 1;
    return code;
}

}  // namespace bot

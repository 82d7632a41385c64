// Monkey input: the real game, headless and without drawing, fed random taps, drags, back
// keys and pauses for a number of frames. Two taps in three aim at a button that is on
// screen (so the run gets past the first screen), the rest land anywhere. The monkey goes
// from mood to mood at random: a while of exploring the screens, a while of shooting at
// random, a while of playing as a player who aims does (the automatic player's taps, so
// that duels are won too), a while with the phone put down. The same seed gives the same
// run. Every screen reached (the scene, and each panel of it that shows) is logged the
// first time, and listed at the end.
//
//   monkey [--frames N] [--seed S] [--save-dir FOLDER] [--clock TIME] [--write-script FILE]
//          [--head-start FRAME]
//
// The wall clock starts at 2027-01-06T10:00:00 unless --clock says otherwise, so the daily
// gift and the cooldowns do the same in every run. --write-script writes the input the
// monkey gave as an input script: `archer-duel --headless --script FILE` with the same
// --clock plays the same run again.
//
// --head-start FRAME: at that frame the player closes the game and comes back on a save well
// into it (the sixth level next, the best bow bought, upgraded to the full and equipped, not
// rated yet), plays well for a while and then explores, so that the rate popup that follows
// the win of that level shows in a short run. Until then the run plays the save as it was (a
// fresh one shows the tutorial).
//
// Unless --ads says how the house ads behave, their connection drops now and then (for a
// mood, videos fail: the message box), each start of the game after the first has the ads
// behave another way, and after a head start they have no connection at all.
//
// Exit code: the game's (0 when the run went through), 2 on bad use.
#include <charconv>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bot/AutoPlayer.h"
#include "content/ClockOption.h"
#include "content/Game.h"
#include "content/GameData.h"
#include "data/AdsMode.h"
#include "data/DataBow.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/InputScript.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"
#include "services/HouseAdPlayer.h"
#include "services/Progress.h"

namespace {

using engine::PointerEvent;
using engine::PointerPhase;
using engine::Vec2;

// A screen is the scene, or an object of it named like a panel that is showing; the home
// screen is the "tap to play" one.
bool isPanelName(const std::string& n) {
    if (n == "panel") return false;  // a dialog's own backing, not a screen
    return n.rfind("panel", 0) == 0 || n.rfind("Panel", 0) == 0 || n.rfind("popup", 0) == 0 ||
           n.rfind("dialog", 0) == 0 || n.rfind("Dialog", 0) == 0 || n == "taptoplay";
}

// Screens that leave the duel running: the HUD and the toasts' canvas. (The first level's
// hint holds the duel until its button is pressed.)
bool isDuelScreen(const std::string& n) {
    return n == "panelGamePlay" || n == "popups";
}

// The save of a player well into the game: the sixth level to play next (the rate popup
// follows the win of level index 5, 10, ...; not rated yet), the last (best) bow of the shop
// bought, upgraded to the full and equipped, every coin spent on it and no boosters left (a
// booster button then opens the booster popup, where a purchase finds too few coins).
void giveHeadStart(engine::Store& store, const DataBow& bows) {
    Progress::write(store, Progress::level, 5);
    Progress::write(store, Progress::rated, 0);
    Progress::write(store, Progress::watched, 0);  // the free-coin video may be watched
    Progress::write(store, Progress::coins, 0);
    for (const Progress::IntKey& booster :
         {Progress::tripleArrow, Progress::shield, Progress::plusHP, Progress::firer}) {
        Progress::write(store, booster, 0);
    }
    if (bows.arrInfoBow.empty()) return;
    const int best = static_cast<int>(bows.arrInfoBow.size()) - 1;
    BowInfo bow = bows.arrInfoBow.back();
    bow.isBough = true;
    bow.numVideoWatched = bow.numVideo;
    while (bow.numUpgraded < kMaxUpgrades) upgradeOnce(bow);
    Progress::setBow(store, best, bow);
    Progress::setCurrentBow(store, best);
    store.save();
}

class Monkey {
  public:
    explicit Monkey(uint64_t seed) : rng_(seed) {}

    // The input of frame `f`: queued on the runtime, and returned for a script.
    // `total` counts every frame of the run, `f` the frames of this start of the game.
    const engine::FrameInput& frame(engine::Runtime& rt, int64_t total, int64_t f) {
        rt_ = &rt;
        input_.clear();
        observe(total);
        if (f < 30) return input_;  // let the loading screen start
        // Moods: a while of exploring the screens (buttons, back, pause), a while of
        // shooting at random (shots only, so a duel runs long enough to be won or lost), a
        // while of playing as a player who can aim does (so that duels are won too), or a
        // while with the phone put down (the enemy wins, the rescue offer runs out).
        if (--moodLeft_ <= 0) {
            if (mood_ == Mood::PlayingWell) stopPlayingWell();
            pickMood();
            const bool dropped = std::uniform_int_distribution<int>(0, 3)(rng_) == 0;
            if (flakyAds_) setAds(dropped);
        }
        if (held_) {
            if (--holdFrames_ <= 0) {
                pointer({PointerPhase::Up, 1, pos_});
                held_ = false;
            } else if (dragging_) {
                pos_ = pos_ + step_;
                pointer({PointerPhase::Move, 1, pos_});
            }
            return input_;
        }
        if (mood_ == Mood::PlayingWell) {
            playWell();
            return input_;
        }
        if (mood_ == Mood::Idle) return input_;
        const double roll = std::uniform_real_distribution<double>(0, 1)(rng_);
        if (mood_ == Mood::Shooting && roll < 0.05) {
            if (onlyTheDuelShows()) {
                press(anywhere(), true);
            } else {
                tapAControl();
            }
        } else if (mood_ == Mood::Shooting) {
        } else if (roll < 0.06) {
            tapAControl();
        } else if (roll < 0.08) {
            press(anywhere(), true);
        } else if (roll < 0.0815) {
            rt_->queueBack();
            input_.back = true;
        } else if (roll < 0.0822) {
            rt_->queuePause();
            input_.pause = true;
        }
        return input_;
    }

    // The game closed: the fingers on it, its automatic player and the runtime go with it
    // (nothing is sent to a closed game), and the next start's ads are its own.
    void gameClosed() {
        rt_ = nullptr;
        held_ = false;
        player_.reset();
        playerHeld_ = false;
        startAds_.reset();
    }

    // Plays well for the next `frames` frames, then explores for `exploreFrames`.
    void playWellThenExplore(int64_t frames, int64_t exploreFrames) {
        if (mood_ == Mood::PlayingWell) stopPlayingWell();
        mood_ = Mood::PlayingWell;
        moodLeft_ = frames;
        exploreNext_ = exploreFrames;
    }

    // Playing well then exploring after playWellThenExplore, until that is over.
    [[nodiscard]] bool followingAPlan() const {
        return exploreNext_ > 0 || (mood_ == Mood::Exploring && planned_);
    }

    // Whether the house ads' connection drops now and then (not while a script is written:
    // a script holds input only, and would not play the same run again).
    void setFlakyAds(bool flaky) { flakyAds_ = flaky; }

    [[nodiscard]] const std::vector<std::string>& reached() const { return order_; }

  private:
    enum class Mood { Exploring, Shooting, PlayingWell, Idle };

    void pickMood() {
        planned_ = exploreNext_ > 0;
        if (planned_) {
            mood_ = Mood::Exploring;
            moodLeft_ = exploreNext_;
            exploreNext_ = 0;
            return;
        }
        const int roll = std::uniform_int_distribution<int>(0, 9)(rng_);
        mood_ = roll < 2   ? Mood::Shooting
                : roll < 4 ? Mood::PlayingWell
                : roll < 5 ? Mood::Idle
                           : Mood::Exploring;
        moodLeft_ = mood_ == Mood::Exploring ? std::uniform_int_distribution<int>(300, 1500)(rng_)
                    : mood_ == Mood::Idle    ? std::uniform_int_distribution<int>(1200, 3600)(rng_)
                                             : std::uniform_int_distribution<int>(1500, 6000)(rng_);
    }

    // The automatic player's taps and drags for this frame (a new one for each while of
    // playing well, with its own seed from the monkey's).
    void playWell() {
        if (!player_) {
            bot::AutoplaySettings settings;
            settings.shop = false;  // the monkey finds the shop on its own
            player_ = std::make_unique<bot::AutoPlayer>(*rt_, settings, rng_());
            playerFrame_ = 0;
        }
        engine::FrameInput given;
        player_->frame(playerFrame_++, given);
        for (const PointerEvent& e : given.pointers) {
            pointer(e);
            playerHeld_ = e.phase != PointerPhase::Up;
            playerAt_ = e;
        }
        if (given.back) {
            rt_->queueBack();
            input_.back = true;
        }
        if (given.pause) {
            rt_->queuePause();
            input_.pause = true;
        }
    }

    // The while of playing well ends: a finger the player holds lets go.
    void stopPlayingWell() {
        if (playerHeld_ && rt_)
            pointer({PointerPhase::Up, playerAt_.pointerId, playerAt_.position});
        playerHeld_ = false;
        player_.reset();
    }

    // The ads fail while `dropped`, else behave as this start's do (a start without ads
    // stays without).
    void setAds(bool dropped) {
        HouseAdPlayer* ads = HouseAdPlayer::instance;
        if (!ads) return;
        if (!startAds_) startAds_ = ads->mode;
        if (*startAds_ != AdsMode::None) ads->mode = dropped ? AdsMode::Failed : *startAds_;
    }

    Vec2 anywhere() {
        return {std::uniform_real_distribution<float>(0, float(rt_->screenWidth()))(rng_),
                std::uniform_real_distribution<float>(0, float(rt_->screenHeight()))(rng_)};
    }

    // A tap on a button (or the back key) chosen by aimAtButton, else anywhere.
    void tapAControl() {
        if (aimAtButton()) {
            press(buttonPoint_, false);
        } else if (backChosen_) {
            rt_->queueBack();
            input_.back = true;
        } else {
            press(anywhere(), false);
        }
    }

    void press(Vec2 at, bool drag) {
        pos_ = at;
        held_ = true;
        dragging_ = drag;
        holdFrames_ = drag ? std::uniform_int_distribution<int>(5, 60)(rng_)
                           : std::uniform_int_distribution<int>(1, 6)(rng_);
        if (drag) step_ = (anywhere() - at) * (1.0f / float(holdFrames_));
        pointer({PointerPhase::Down, 1, pos_});
    }

    void pointer(const PointerEvent& e) {
        rt_->queuePointer(e);
        input_.pointers.push_back(e);
    }

    // True when no screen but the duel's own shows (and the duel's HUD does).
    bool onlyTheDuelShows() const {
        bool hud = false;
        for (engine::GameObject* o : rt_->activeScene().allObjects()) {
            if (!o->activeInHierarchy() || !isPanelName(o->name())) continue;
            if (!isDuelScreen(o->name())) return false;
            hud |= o->name() == "panelGamePlay";
        }
        return hud;
    }

    // Picks a point on a button that takes clicks now, two times in three; buttons pressed
    // less often so far are likelier, so the run gets into the screens behind them. Buttons
    // of one name (the buy button of every card of a list, say) are one choice, so that a
    // screen with many alike buttons does not hold the run.
    bool aimAtButton() {
        backChosen_ = false;
        if (std::uniform_int_distribution<int>(0, 2)(rng_) == 0) return false;
        std::map<std::string, std::vector<engine::Button*>> byName;
        for (engine::GameObject* o : rt_->activeScene().allObjects()) {
            if (!o->activeInHierarchy()) continue;
            if (auto* b = o->getComponent<engine::Button>(); b && b->interactable()) {
                byName[buttonName(*o)].push_back(b);
            }
        }
        std::vector<const std::vector<engine::Button*>*> names;
        std::vector<double> weights;
        for (const auto& [name, list] : byName) {
            names.push_back(&list);
            weights.push_back(1.0 / (1.0 + pressed_[name]));
        }
        // The back key is one more control of every screen (on the home screen the only way
        // to the quit dialog), picked by how often it was used on this screen's kind.
        const std::string backName = "back key on " + topScreen();
        weights.push_back(1.0 / (1.0 + pressed_[backName]));
        const size_t pick =
            std::discrete_distribution<size_t>(weights.begin(), weights.end())(rng_);
        backChosen_ = pick == names.size();
        if (backChosen_) {
            ++pressed_[backName];
            return false;
        }
        const auto& alike = *names[pick];
        engine::Button* b = alike[std::uniform_int_distribution<size_t>(0, alike.size() - 1)(rng_)];
        ++pressed_[buttonName(b->gameObject())];
        const engine::UiRect* rect = b->gameObject().getComponent<engine::UiRect>();
        if (!rect) return false;
        for (int tries = 0; tries < 400; ++tries) {
            const Vec2 p = anywhere();
            if (rect->containsScreenPoint(p)) {
                buttonPoint_ = p;
                return true;
            }
        }
        return false;
    }

    // The last showing screen in scene order (the one drawn on top), or the scene's name.
    std::string topScreen() const {
        std::string top = rt_->activeScene().name();
        for (engine::GameObject* o : rt_->activeScene().allObjects()) {
            if (o->activeInHierarchy() && isPanelName(o->name()) && o->name() != "popups") {
                top = o->name();
            }
        }
        return top;
    }

    static std::string buttonName(const engine::GameObject& o) {
        const engine::GameObject* p = o.parent();
        return (p ? p->name() + "/" : std::string()) + o.name();
    }

    void observe(int64_t f) {
        if ((f % 10) != 0) return;
        note(f, rt_->activeScene().name());
        for (engine::GameObject* o : rt_->activeScene().allObjects()) {
            if (o->activeInHierarchy() && isPanelName(o->name()))
                note(f, rt_->activeScene().name() + "/" + o->name());
        }
    }

    void note(int64_t f, const std::string& screen) {
        if (!seen_.insert(screen).second) return;
        order_.push_back(screen);
        std::printf("monkey: frame %lld reached %s\n", static_cast<long long>(f), screen.c_str());
        std::fflush(stdout);
    }

    engine::Runtime* rt_ = nullptr;
    std::mt19937_64 rng_;
    engine::FrameInput input_;
    bool flakyAds_ = true;
    std::optional<AdsMode> startAds_;  // the mode the house ads had at this start
    Mood mood_ = Mood::Exploring;
    int64_t moodLeft_ = 0;
    int64_t exploreNext_ = 0;                  // frames of exploring to follow this mood
    bool planned_ = false;                     // this mood was not picked at random
    std::unique_ptr<bot::AutoPlayer> player_;  // while playing well
    int64_t playerFrame_ = 0;
    bool playerHeld_ = false;  // the player's finger is down
    PointerEvent playerAt_;    // where it was last
    std::map<std::string, int> pressed_;
    bool held_ = false, dragging_ = false;
    int holdFrames_ = 0;
    Vec2 pos_, step_, buttonPoint_;
    bool backChosen_ = false;  // aimAtButton chose the back key
    std::set<std::string> seen_;
    std::vector<std::string> order_;
};

// Back on the seasoned save, the player plays well for about twice what the sixth level
// takes the automatic player with the best bow, then explores a while (the booster
// buttons open the popup, with few coins to buy with).
constexpr int64_t kComeBackPlayFrames = 7200;
constexpr int64_t kComeBackExploreFrames = 1500;

}  // namespace

int main(int argc, char** argv) {
    // The game's own flags, headless: --frames, --seed, --save-dir and the rest as the game
    // takes them, and the monkey's.
    std::vector<const char*> args{argv[0], "--headless"};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    engine::AppSetup setup = game::appSetup();
    setup.program = "monkey";
    std::optional<engine::DateTime> clockStart;
    std::string problem;
    clockStart = content::parseClockOption("2027-01-06T10:00:00", problem);
    setup.flags.push_back({"--clock", "TIME", "Start the game's wall clock at this local time",
                           [&clockStart](const std::string& value) {
                               std::string error;
                               clockStart = content::parseClockOption(value, error);
                               return clockStart ? std::string() : error;
                           }});
    std::string scriptPath;
    setup.flags.push_back({"--write-script", "FILE", "Write the monkey's input as a script",
                           [&scriptPath](const std::string& value) {
                               scriptPath = value;
                               return value.empty() ? std::string("--write-script: no file")
                                                    : std::string();
                           }});
    int64_t headStart = 0;
    setup.flags.push_back(
        {"--head-start", "FRAME",
         "At this frame come back on a save well into the game (the best bow, the sixth level)",
         [&headStart](const std::string& value) {
             int64_t n = 0;
             const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
             if (ec != std::errc() || end != value.data() + value.size() || n < 1)
                 return std::string("--head-start wants a frame number of 1 or more, not '") +
                        value + "'";
             headStart = n;
             return std::string();
         }});
    int code = 0;
    auto options = engine::parseAppOptions(static_cast<int>(args.size()), args.data(), code, setup);
    if (!options) return code;
    const int64_t frames = options->frames;
    const uint64_t seed = options->seed;
    const float step = options->step;
    engine::InputRecorder recorder;
    std::string error;
    // When the monkey quits the game (the quit dialog), or now and then on its own, the
    // player starts it again on the same save, until the frames are spent. Each start after
    // the first has the house ads behave another way (unless --ads says how), so the screens
    // for a video that fails show too. A script holds the first start only.
    bool adsGiven = false;
    for (int i = 1; i < argc; ++i) adsGiven |= std::string(argv[i]) == "--ads";
    Monkey monkey(seed);
    bool headStartDue = false;    // the next start is on the seasoned save
    bool headStartGiven = false;  // from then on the ads have no connection
    std::mt19937_64 starter(seed ^ 0x9e3779b97f4a7c15ull);
    int64_t ran = 0, starts = 0;
    int result = 0;
    while (result == 0 && (frames <= 0 ? starts == 0 : ran < frames)) {
        if (starts > 0 && !adsGiven) {
            const AdsMode modes[] = {AdsMode::Finished, AdsMode::Skipped, AdsMode::Failed,
                                     AdsMode::None};
            const AdsMode mode = modes[std::uniform_int_distribution<int>(0, 3)(starter)];
            content::overrideAdsMode(headStartGiven || headStartDue ? AdsMode::Failed : mode);
        }
        auto data = game::readData("monkey");
        if (!data) return 2;
        engine::AppOptions o = *options;
        if (frames > 0) o.frames = frames - ran;
        engine::App app(std::move(o), setup);
        game::startGame(app, std::move(*data), clockStart);
        if (headStartDue) {
            // Back on the seasoned save, the player first plays a good while (long enough to
            // win the level the rate popup follows), with no connection for the ads.
            giveHeadStart(app.runtime().store(), content::dataBow(app.runtime()));
            monkey.playWellThenExplore(kComeBackPlayFrames, kComeBackExploreFrames);
            headStartDue = false;
            headStartGiven = true;
            std::printf("monkey: frame %lld: back on a save well into the game\n",
                        static_cast<long long>(ran));
        }
        const bool recording = starts == 0 && !scriptPath.empty();
        monkey.setFlakyAds(!adsGiven && !recording);
        if (recording && !recorder.open(scriptPath, seed, step, app.runtime().screenWidth(),
                                        app.runtime().screenHeight(), error, game::kScriptFormat)) {
            std::fprintf(stderr, "monkey: %s\n", error.c_str());
            return 2;
        }
        const int64_t first = ran;
        app.beforeFrame = [&](int64_t f) {
            const engine::FrameInput& input = monkey.frame(app.runtime(), first + f, f);
            if (recording) recorder.record(f, input, std::nullopt);
            ran = first + f + 1;
            if (headStart > 0 && ran == headStart) {
                headStartDue = true;
                app.runtime().quit();
            }
            // The player closes the game now and then (a script is one start: not then).
            if (!recording && std::uniform_int_distribution<int>(0, 19999)(starter) == 0 &&
                !monkey.followingAPlan())
                app.runtime().quit();
        };
        result = app.run(game::firstScene());
        monkey.gameClosed();
        std::string recordError;
        if (recording && !recorder.finish(ran, recordError)) {
            std::fprintf(stderr, "monkey: the script is not written: %s\n", recordError.c_str());
            return 1;
        }
        ++starts;
    }
    std::printf("monkey: %lld frames, seed %llu, exit %d, %lld starts, %zu screens reached:",
                static_cast<long long>(ran), static_cast<unsigned long long>(seed), result,
                static_cast<long long>(starts), monkey.reached().size());
    for (const std::string& s : monkey.reached()) std::printf(" %s", s.c_str());
    std::printf("\n");
    return result;
}

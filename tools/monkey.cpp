// Monkey input: the real game, headless and without drawing, fed random taps, drags, back
// keys and pauses for a number of frames. Half the taps aim at a button that is on screen
// (so the run gets past the first screen), the rest land anywhere. The same seed gives the
// same run. Every screen reached (the scene, and each panel of it that shows) is logged the
// first time, and listed at the end.
//
//   monkey [--frames N] [--seed S] [--save-dir FOLDER]
//
// Exit code: the game's (0 when the run went through), 2 on bad use.
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "content/Game.h"
#include "content/GameData.h"
#include "engine/App.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiRect.h"

namespace {

using engine::PointerEvent;
using engine::PointerPhase;
using engine::Vec2;

// A screen is the scene, or an object of it named like a panel that is showing.
bool isPanelName(const std::string& n) {
    return n.rfind("panel", 0) == 0 || n.rfind("Panel", 0) == 0 || n.rfind("popup", 0) == 0 ||
           n.rfind("dialog", 0) == 0 || n.rfind("Dialog", 0) == 0;
}

class Monkey {
  public:
    Monkey(engine::Runtime& rt, uint64_t seed) : rt_(rt), rng_(seed) {}

    void frame(int64_t f) {
        observe(f);
        if (f < 30) return;  // let the loading screen start
        if (held_) {
            if (--holdFrames_ <= 0) {
                rt_.queuePointer({PointerPhase::Up, 1, pos_});
                held_ = false;
            } else if (dragging_) {
                pos_ = pos_ + step_;
                rt_.queuePointer({PointerPhase::Move, 1, pos_});
            }
            return;
        }
        const double roll = std::uniform_real_distribution<double>(0, 1)(rng_);
        if (roll < 0.06) {
            press(aimAtButton() ? buttonPoint_ : anywhere(), false);
        } else if (roll < 0.08) {
            press(anywhere(), true);
        } else if (roll < 0.0815) {
            rt_.queueBack();
        } else if (roll < 0.0822) {
            rt_.queuePause();
        }
    }

    [[nodiscard]] const std::vector<std::string>& reached() const { return order_; }

  private:
    Vec2 anywhere() {
        return {std::uniform_real_distribution<float>(0, float(rt_.screenWidth()))(rng_),
                std::uniform_real_distribution<float>(0, float(rt_.screenHeight()))(rng_)};
    }

    void press(Vec2 at, bool drag) {
        pos_ = at;
        held_ = true;
        dragging_ = drag;
        holdFrames_ = drag ? std::uniform_int_distribution<int>(5, 60)(rng_)
                           : std::uniform_int_distribution<int>(1, 6)(rng_);
        if (drag) step_ = (anywhere() - at) * (1.0f / float(holdFrames_));
        rt_.queuePointer({PointerPhase::Down, 1, pos_});
    }

    // Picks a point on a button that takes clicks now, half of the time.
    bool aimAtButton() {
        if (std::uniform_int_distribution<int>(0, 1)(rng_) == 0) return false;
        std::vector<engine::Button*> buttons;
        for (engine::GameObject* o : rt_.activeScene().allObjects()) {
            if (!o->activeInHierarchy()) continue;
            if (auto* b = o->getComponent<engine::Button>(); b && b->interactable())
                buttons.push_back(b);
        }
        if (buttons.empty()) return false;
        engine::Button* b =
            buttons[std::uniform_int_distribution<size_t>(0, buttons.size() - 1)(rng_)];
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

    void observe(int64_t f) {
        if ((f % 10) != 0) return;
        note(f, rt_.activeScene().name());
        for (engine::GameObject* o : rt_.activeScene().allObjects()) {
            if (o->activeInHierarchy() && isPanelName(o->name()))
                note(f, rt_.activeScene().name() + "/" + o->name());
        }
    }

    void note(int64_t f, const std::string& screen) {
        if (!seen_.insert(screen).second) return;
        order_.push_back(screen);
        std::printf("monkey: frame %lld reached %s\n", static_cast<long long>(f), screen.c_str());
        std::fflush(stdout);
    }

    engine::Runtime& rt_;
    std::mt19937_64 rng_;
    bool held_ = false, dragging_ = false;
    int holdFrames_ = 0;
    Vec2 pos_, step_, buttonPoint_;
    std::set<std::string> seen_;
    std::vector<std::string> order_;
};

}  // namespace

int main(int argc, char** argv) {
    // The game's own flags, headless: --frames, --seed, --save-dir and the rest as the game
    // takes them.
    std::vector<const char*> args{argv[0], "--headless"};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    engine::AppSetup setup = game::appSetup();
    int code = 0;
    auto options = engine::parseAppOptions(static_cast<int>(args.size()), args.data(), code, setup);
    if (!options) return code;
    std::string error;
    auto data = content::GameData::read(error);
    if (!data) {
        std::fprintf(stderr, "monkey: %s\n", error.c_str());
        return 2;
    }
    const int64_t frames = options->frames;
    const uint64_t seed = options->seed;
    engine::App app(std::move(*options), std::move(setup));
    content::GameData::of(app.runtime()).use(std::move(*data));
    game::registerScenes(app.runtime());
    Monkey monkey(app.runtime(), seed);
    app.beforeFrame = [&](int64_t f) { monkey.frame(f); };
    const int result = app.run(game::firstScene());
    std::printf("monkey: %lld frames, seed %llu, exit %d, %zu screens reached:",
                static_cast<long long>(frames), static_cast<unsigned long long>(seed), result,
                monkey.reached().size());
    for (const std::string& s : monkey.reached()) std::printf(" %s", s.c_str());
    std::printf("\n");
    return result;
}

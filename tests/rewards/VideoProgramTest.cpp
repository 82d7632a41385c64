// Rewarded videos as a player meets them in the real program, headless: a video that failed,
// was skipped or never came (--ads failed, skipped, none) pays nothing and costs nothing at
// each place that offers one, and the message box says the video could not be shown; the
// video wheel's five spins a day. Buttons are found where the screen puts them, read from a
// dump of the program itself.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "GameProgramRun.h"
#include "ui/CanvasScript.h"

namespace {

using programrun::GameProgramRun;

const std::string kWednesday = "--clock 2027-01-06T10:00:00";
constexpr int kMenuTap = 160;  // the home screen is up
const char* const kBox = "Canvas/popups/panelMessageBox";

// Where the object at `path` is on the canvas once `script` has run for `frames` frames.
engine::Vec2 whereIs(const std::string& path, const std::function<void(GameProgramRun&)>& script,
                     int frames) {
    static std::map<std::string, engine::Vec2> known;
    const std::string key = path + "@" + std::to_string(frames);
    if (auto it = known.find(key); it != known.end()) return it->second;
    GameProgramRun probe("probe");
    script(probe);
    EXPECT_TRUE(probe.run(frames, kWednesday));
    const nlohmann::json* o = probe.object(path);
    EXPECT_NE(o, nullptr) << path;
    if (!o) return {};
    const engine::Vec2 at{(*o)["position"][0].get<float>(), (*o)["position"][1].get<float>()};
    return known[key] = at;
}

engine::Vec2 homeButton(const std::string& name) {
    return whereIs(
        "Canvas/taptoplay/menu/" + name, [](GameProgramRun&) {}, kMenuTap);
}

int bowVideos(const GameProgramRun& r, int bow) {
    return r.fromSave(
        [bow](engine::Store& s) { return s.getInt(Progress::bowKeyName("videos", bow), -1); });
}

// One place that offers a rewarded video: how a player gets to it and presses it, how long
// the run lasts, and what must hold when the video did not pay.
struct VideoUse {
    const char* name;
    std::function<void(GameProgramRun&)> script;
    int frames;
    uint64_t seed;
    std::function<void(const GameProgramRun&)> nothingPaid;
};

// A duel lost at once, as in the end screens' program test: far on, one plain enemy whose
// third arrow (with this seed) kills the archer; the offer opens about frame 1220.
void fatalDuel(GameProgramRun& r) {
    r.useData([](const std::string& file, nlohmann::json& j) {
        if (file == "levels.json") j["levels"] = {{{"arrRamps", {{{"enemy", "E1"}}}}}};
    });
    r.prepareSave([](engine::Store& s) { Progress::write(s, Progress::level, 50); });
    r.tap(200, {0, 0});
    for (int f = 1100; f <= 1400; f += 30) r.tap(f, {0, -280});  // the offer's video button
}

const VideoUse kUses[] = {
    {"the booster popup's free coins",
     [](GameProgramRun& r) {
         r.prepareSave([](engine::Store& s) {
             Progress::write(s, Progress::level, 1);  // past the tutorial
             Progress::write(s, Progress::shield, 0);
             Progress::write(s, Progress::coins, 50);
         });
         r.tap(200, {0, 0});
         r.tap(700, {82, -566});   // the shield booster, none left: the popup
         r.tap(760, {-70, -326});  // its free-coin video
     },
     1300, 1,
     [](const GameProgramRun& r) {
         EXPECT_TRUE(r.shown("Canvas/panelPopupBooster"));
         EXPECT_EQ(r.stored(Progress::coins), 50);
         EXPECT_EQ(r.stored(Progress::watched), 0) << "no cooldown started";
         EXPECT_FALSE(r.component("Canvas/panelPopupBooster", "PopupBuyBooster")["watched"]);
     }},
    {"the video wheel",
     [](GameProgramRun& r) {
         r.tap(kMenuTap, homeButton("btnSpin"));
         r.tap(200, {0, -410});
     },
     800, 1,
     [](const GameProgramRun& r) {
         EXPECT_EQ(r.stored(Progress::videoSpins), 0) << "no spin used";
         EXPECT_EQ(r.text("Canvas/panelSpin/hint"), "5 OF 5 SPINS LEFT TODAY");
         EXPECT_EQ(r.component("Canvas/panelSpin/wheel", "SpinLucky")["angle"], 0.0);
         EXPECT_EQ(r.stored(Progress::coins), Progress::coins.fallback);
     }},
    {"the shop's bow video",
     [](GameProgramRun& r) {
         r.tap(kMenuTap, homeButton("btnShop"));
         const engine::Vec2 video = whereIs(
             "Canvas/panelShop/rootButtons/bow2/forSale/video",
             [](GameProgramRun& p) { p.tap(kMenuTap, homeButton("btnShop")); }, 220);
         r.tap(220, video);
     },
     800, 1,
     [](const GameProgramRun& r) {
         EXPECT_TRUE(r.shown("Canvas/panelShop"));
         EXPECT_LE(bowVideos(r, 2), 0) << "no video counted towards the bow";
         EXPECT_FALSE(r.shown("Canvas/panelShop/rootButtons/bow2/owned"));
     }},
    {"the rescue offer", fatalDuel, 1700, 2,
     [](const GameProgramRun& r) {
         EXPECT_TRUE(r.shown("Canvas/panelGameRescure"));
         EXPECT_EQ(r.component("Player", "ArcherMan")["hp"], 0);
         EXPECT_EQ(r.timeScale(), 0);
     }},
    {"the free spin's skip",
     [](GameProgramRun& r) {
         r.tap(kMenuTap, homeButton("btnSpinDaily"));
         r.tap(200, {0, -390});  // the free spin: its cooldown starts
         r.tap(600, {0, -460});  // the video that would skip it
     },
     1200, 1,
     [](const GameProgramRun& r) {
         EXPECT_EQ(r.stored(Progress::spined), 1) << "the cooldown still runs";
         EXPECT_TRUE(r.shown("Canvas/panelSpindaily/textCountDown"));
     }},
};

TEST(VideoProgram, AVideoNotWatchedToTheEndPaysNothingCostsNothingAndSaysSo) {
    for (const VideoUse& use : kUses) {
        for (const char* mode : {"failed", "skipped", "none"}) {
            SCOPED_TRACE(std::string(use.name) + ", ads " + mode);
            GameProgramRun r(std::string("-") + mode + "-" + std::to_string(&use - kUses));
            use.script(r);
            ASSERT_TRUE(r.run(use.frames, kWednesday + " --ads " + mode, use.seed));
            EXPECT_TRUE(r.shown(kBox));
            EXPECT_EQ(r.text(std::string(kBox) + "/text"), CanvasScript::kVideoNotShown);
            EXPECT_FALSE(r.component("AdManager/HouseAds", "HouseAdPlayer")["videoPlaying"]);
            use.nothingPaid(r);
        }
    }
}

TEST(VideoProgram, TheVideoWheelGivesFiveSpinsADayAndCountsThemInTheSave) {
    GameProgramRun r;
    r.prepareSave([](engine::Store& s) {
        Progress::write(s, Progress::videoSpins, 4);  // four used already today
        Progress::write(s, Progress::videoSpinDay, "06-01-2027");
    });
    r.tap(kMenuTap, homeButton("btnSpin"));
    r.tap(200, {0, -410});
    // The video (5 s), a second's wait and the spin (at most 5.35 s): a press after that
    // finds no spin left.
    r.tap(1000, {0, -410});
    r.picture(1299, "video-wheel");
    ASSERT_TRUE(r.run(1300, kWednesday + " --ads finished"));
    EXPECT_EQ(r.stored(Progress::videoSpins), 5);
    EXPECT_EQ(r.text("Canvas/panelSpin/hint"), "NO SPINS LEFT - BACK TOMORROW!");
    EXPECT_FALSE(r.shown(kBox));
    const int won = r.stored(Progress::coins) - Progress::coins.fallback;
    bool onePrize = false;
    for (int v : CanvasScript::kLuckyValues) onePrize = onePrize || v == won;
    EXPECT_TRUE(onePrize) << "one spin's prize, not two: " << won;

    // The next day all five are back.
    GameProgramRun next("next");
    next.prepareSave([](engine::Store& s) {
        Progress::write(s, Progress::videoSpins, 5);
        Progress::write(s, Progress::videoSpinDay, "06-01-2027");
    });
    next.tap(kMenuTap, homeButton("btnSpin"));
    ASSERT_TRUE(next.run(200, "--clock 2027-01-07T00:10:00"));
    EXPECT_EQ(next.text("Canvas/panelSpin/hint"), "5 OF 5 SPINS LEFT TODAY");
    EXPECT_EQ(next.stored(Progress::videoSpins), 0);
    EXPECT_EQ(next.stored(Progress::videoSpinDay), "07-01-2027");
}

}  // namespace

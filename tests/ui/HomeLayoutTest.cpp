// The home screen as laid out at the phone's 720 x 1280 and the window's 450 x 800: every
// caption, title and control apart from the others (the prompt measured at each step of its
// pulse), the room kept for one more button left free, and, while a panel brings the banner
// up, the settings gear and the coin counter below the banner and back in place after it.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../rewards/RewardFixture.h"
#include "UiBoundsChecks.h"
#include "content/HouseAds.h"
#include "content/Menus.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "services/HouseAdPlayer.h"

namespace {

using engine::GameObject;
using engine::UiBounds;
using engine::Vec2;
using rewardtest::RewardScene;
using uitest::overlap;
using uitest::show;

// The drawn glyphs of the label on `obj`, in canvas units, grown by the drawing-only scale
// of the label and the nodes above it (a pulse).
UiBounds glyphs(GameObject& obj) {
    const auto* text = obj.getComponent<engine::Text>();
    EXPECT_NE(text, nullptr) << obj.path();
    const UiBounds box = engine::uiRect(obj).canvasBounds();
    Vec2 scale{1, 1};
    for (GameObject* o = &obj; o; o = o->parent()) {
        if (const auto* r = o->getComponent<engine::UiRect>()) {
            scale = {scale.x * r->visualScale.x, scale.y * r->visualScale.y};
        }
    }
    const Vec2 size = text ? text->textSize() : Vec2{};
    EXPECT_GT(size.x, 0) << obj.path() << " was never drawn";
    const Vec2 half{size.x * scale.x * 0.5f, size.y * scale.y * 0.5f};
    return {box.centre() - half, box.centre() + half};
}

UiBounds boxOf(GameObject& obj) {
    return engine::uiRect(obj).canvasBounds();
}

struct Piece {
    std::string name;
    UiBounds box;
};

// What the home screen shows, as boxes: the controls, their captions' glyphs, the titles.
std::vector<Piece> homePieces(CanvasScript& cs) {
    GameObject& home = *cs.taptoplay;
    std::vector<Piece> out;
    const auto add = [&](const std::string& name, UiBounds box) { out.push_back({name, box}); };
    add("ARCHER", glyphs(*home.find("title")));
    add("DUEL", boxOf(*home.find("subtitle")));
    add("level", boxOf(*home.find("level")));
    add("TAP TO PLAY", glyphs(*home.find("prompt/text")));
    add("hand", boxOf(*home.find("hand")));
    add("coins", boxOf(*cs.trTextCoin));
    GameObject& menu = *home.find("menu");
    for (size_t i = 0; i < menu.childCount(); ++i) {
        GameObject* b = menu.child(i);
        add(b->name(), boxOf(*b));
        if (GameObject* caption = b->find("caption")) add(b->name() + " caption", glyphs(*caption));
    }
    return out;
}

// The overlaps that are meant: the hand points at the prompt, and the title sits on its
// ribbon.
bool meant(const std::string& a, const std::string& b) {
    const auto pair = [&](const char* x, const char* y) {
        return (a == x && b == y) || (a == y && b == x);
    };
    return pair("hand", "TAP TO PLAY") || pair("ARCHER", "DUEL");
}

void expectApart(const std::vector<Piece>& pieces, const std::string& when) {
    const UiBounds canvas{{-360, -640}, {360, 640}};
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Piece& p = pieces[i];
        EXPECT_TRUE(canvas.contains(p.box.min) && canvas.contains(p.box.max))
            << when << ": " << p.name << " off the screen " << show(p.box);
        // The room is the two-player button's: nothing else goes there.
        const bool versus = p.name.rfind("btnVersus", 0) == 0;
        EXPECT_EQ(overlap(p.box, content::kHomeSpareSlot), versus)
            << when << ": " << p.name
            << (versus ? " is not in its room" : " is in the two-player button's room");
        for (size_t j = i + 1; j < pieces.size(); ++j) {
            const Piece& q = pieces[j];
            if (meant(p.name, q.name)) continue;
            EXPECT_FALSE(overlap(p.box, q.box)) << when << ": " << p.name << " " << show(p.box)
                                                << " touches " << q.name << " " << show(q.box);
        }
    }
}

struct Screen {
    int width;
    int height;
};

class HomeLayout : public testing::TestWithParam<Screen> {};

TEST_P(HomeLayout, EveryCaptionAndControlStandsApartThroughThePromptsPulse) {
    RewardScene s({2027, 1, 6, 10, 0, 0}, GetParam().width, GetParam().height);
    s.rt.setDrawEveryFrame(true);  // the labels' glyphs are measured as they are drawn
    s.start();
    s.frames(2);
    ASSERT_TRUE(s.onHomeScreen());
    ASSERT_GE(homePieces(s.cs()).size(), 14u);  // the titles, prompt, hand, coins, 7 buttons
    for (int step = 0; step < 14; ++step) {     // a little over one pulse, 0.1 s apart
        expectApart(homePieces(s.cs()), "at " + std::to_string(step * 0.1) + " s");
        s.frames(6);
    }
}

TEST_P(HomeLayout, ThePanelsBannerLeavesTheGearAndTheCoinsInSight) {
    RewardScene s({2027, 1, 6, 10, 0, 0}, GetParam().width, GetParam().height);
    s.extra = [](engine::Scene& scene) { content::ensureAdManager(scene); };
    s.start();
    s.frames(2);
    GameObject& gear = *s.cs().taptoplay->find("menu/btnSetting");
    GameObject& coins = *s.cs().trTextCoin;
    const UiBounds gearHome = boxOf(gear);
    const UiBounds coinsHome = boxOf(coins);
    ASSERT_NE(HouseAdPlayer::instance, nullptr);
    GameObject& strip = *HouseAdPlayer::instance->bannerStrip;
    ASSERT_FALSE(strip.activeInHierarchy()) << "the home screen has no banner";

    for (const auto& [panel, open] : std::vector<std::pair<const char*, void (CanvasScript::*)()>>{
             {"settings", &CanvasScript::clickSettingBtn},
             {"quit dialog", &CanvasScript::showQuitDialog},
             {"daily gift", &CanvasScript::clickShowDailyGift}}) {
        SCOPED_TRACE(panel);
        (s.cs().*open)();
        s.frames(2);
        ASSERT_TRUE(strip.activeInHierarchy());
        const UiBounds banner = boxOf(strip);
        EXPECT_FALSE(overlap(boxOf(gear), banner)) << show(boxOf(gear)) << " " << show(banner);
        EXPECT_FALSE(overlap(boxOf(coins), banner)) << show(boxOf(coins)) << " " << show(banner);
        EXPECT_GT(boxOf(gear).min.y, -640 + 100) << "the gear stays near the top";

        for (GameObject* p : {s.cs().panelSetting, s.cs().panelQuit, s.cs().panelDailyGift}) {
            p->setActive(false);
        }
        s.frames(2);
        EXPECT_FALSE(strip.activeInHierarchy());
        EXPECT_EQ(boxOf(gear), gearHome);
        EXPECT_EQ(boxOf(coins), coinsHome);
    }
}

INSTANTIATE_TEST_SUITE_P(PhoneAndWindow, HomeLayout,
                         testing::Values(Screen{720, 1280}, Screen{450, 800}),
                         [](const testing::TestParamInfo<Screen>& i) {
                             return std::to_string(i.param.width) + "x" +
                                    std::to_string(i.param.height);
                         });

}  // namespace

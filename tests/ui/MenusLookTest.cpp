// The menus and reward screens as drawn: every control on screen and clear of the others,
// and with ARCHER_SHOTS set to a folder, pictures of the home menu, the settings, the daily
// gift, the wheel mid-spin and the back dialog written there as PNGs.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../rewards/RewardFixture.h"
#include "UiBoundsChecks.h"
#include "engine/Graphics.h"
#include "engine/ui/Slider.h"
#include "rewards/CountDownSpin.h"
#include "rewards/SpinLucky.h"

namespace {

using engine::GameObject;
using engine::UiBounds;
using rewardtest::RewardScene;
using uitest::overlap;

void shot(RewardScene& s, const char* name) {
    if (const char* dir = std::getenv("ARCHER_SHOTS")) {
        const std::string path = std::string(dir) + "/" + name;
        EXPECT_EQ(IMG_SavePNG(s.rt.system<engine::Graphics>().offscreen(), path.c_str()), 0)
            << IMG_GetError();
    }
}

// Pictures at full size when someone looks at them; the layout checks hold at any size.
int width() {
    return std::getenv("ARCHER_SHOTS") ? 720 : 360;
}
int height() {
    return width() * 16 / 9;
}

// Every button under `root` that is shown lies on the canvas and clear of the others.
void expectButtonsApart(GameObject& root) {
    std::vector<std::pair<std::string, UiBounds>> boxes;
    const UiBounds canvas{{-360, -640}, {360, 640}};
    for (engine::Button* b : root.getComponentsInChildren<engine::Button>()) {
        if (&b->gameObject() == &root) continue;
        const UiBounds box = engine::uiRect(b->gameObject()).canvasBounds();
        EXPECT_TRUE(canvas.contains(box.min) && canvas.contains(box.max)) << b->gameObject().path();
        for (const auto& [name, other] : boxes) {
            EXPECT_FALSE(overlap(box, other)) << b->gameObject().path() << " over " << name;
        }
        boxes.emplace_back(b->gameObject().path(), box);
    }
    EXPECT_FALSE(boxes.empty());
}

TEST(MenusLookTest, HomeMenuSettingsAndTheBackDialog) {
    RewardScene s({2027, 1, 6, 10, 0, 0}, width(), height());
    s.start();
    s.frames(4, 0.1f);
    shot(s, "menu-home.png");
    expectButtonsApart(*s.cs().taptoplay->find("menu"));

    s.cs().clickSettingBtn();
    s.cs().sliderMusic->setValue(0.7f);
    s.cs().sliderSound->setValue(0.35f);
    s.frames(4, 0.1f);
    shot(s, "menu-settings.png");
    expectButtonsApart(*s.cs().panelSetting);
    s.cs().panelSetting->setActive(false);

    s.cs().clickStartGame();
    s.frames(3, 0.1f);
    s.cs().clickBackMainMenu();
    s.frames(4, 0.1f);
    shot(s, "menu-back-dialog.png");
    expectButtonsApart(*s.cs().panelBackMainMenu);
}

TEST(MenusLookTest, DailyGiftOnAWednesdayAfterAClaim) {
    RewardScene s({2027, 1, 6, 10, 0, 0}, width(), height());
    s.start();
    s.cs().clickShowDailyGift();
    s.frame();
    expectButtonsApart(*s.cs().panelDailyGift);
    s.tap(*s.cs().panelDailyGift->find("card/listDayOfWeek/day2/Button"));
    s.frames(4, 0.1f);
    shot(s, "menu-daily-gift.png");
}

TEST(MenusLookTest, FreeSpinMidSpinAndCoolingDown) {
    RewardScene s({2027, 1, 6, 10, 0, 0}, width(), height());
    s.start();
    s.cs().clickShowSpinDaily();
    s.frames(4, 0.1f);
    expectButtonsApart(*s.cs().panelSpindaily);
    auto& free = *s.cs().panelSpindaily->getComponent<CountDownSpin>();
    free.clickSpin();
    s.frames(11, 0.1f);
    shot(s, "menu-wheel-spin.png");
    while (!free.spinLucky->isDoneRotate) s.frame(0.1f);  // maximum step: few frames
    s.advance(7);
    s.frames(2, 0.1f);
    shot(s, "menu-wheel-countdown.png");
    expectButtonsApart(*s.cs().panelSpindaily);
}

}  // namespace

// The settings' switch for the aiming dots: shows the stored choice when the panel opens,
// and a press flips it and saves it.

#include <gtest/gtest.h>

#include "PlaySceneFixture.h"
#include "engine/Store.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "services/Progress.h"
#include "ui/AimGuideToggle.h"

namespace {

TEST(AimGuideToggleTest, APressFlipsTheStoredChoiceAndThePanelShowsIt) {
    playtest::PlayScene p;
    p.load();
    p.frame();
    p.cs().clickSettingBtn();
    p.frame();
    engine::GameObject* row = p.cs().panelSetting->find("panel/aimGuide");
    if (!row) row = p.cs().panelSetting->find("card/aimGuide");
    ASSERT_NE(row, nullptr);
    auto* toggle = row->getComponent<AimGuideToggle>();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->caption->text(), "AUTO");

    engine::GameObject* sw = row->find("switch");
    ASSERT_NE(sw, nullptr);
    const auto* canvas = p.cs().gameObject().getComponent<engine::Canvas>();
    const engine::Vec2 at = canvas->canvasToScreen(engine::uiRect(*sw).canvasBounds().centre());
    const auto press = [&] {
        p.rt.queuePointer({engine::PointerPhase::Down, 1, at});
        p.frame();
        p.rt.queuePointer({engine::PointerPhase::Up, 1, at});
        p.frame();
    };
    press();
    EXPECT_EQ(Progress::read(p.rt.store(), Progress::aimGuide), 1);
    EXPECT_EQ(toggle->caption->text(), "ALWAYS");
    press();
    EXPECT_EQ(Progress::read(p.rt.store(), Progress::aimGuide), 0);
    EXPECT_EQ(toggle->caption->text(), "AUTO");

    // Stored elsewhere (another run), shown when the panel opens again.
    Progress::write(p.rt.store(), Progress::aimGuide, 1);
    p.cs().panelSetting->setActive(false);
    p.cs().clickSettingBtn();
    EXPECT_EQ(toggle->caption->text(), "ALWAYS");
}

}  // namespace

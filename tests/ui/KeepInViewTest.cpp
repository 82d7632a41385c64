// KeepInView: a caption over a point near the screen's edge slides in to stay whole.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "ui/KeepInView.h"

namespace {

using engine::GameObject;

// Moves a point across a narrow view and checks where its caption ends up. One scene serves every
// case: the point is placed, a frame runs so that KeepInView can act, and the caption's world
// position is read back. The caption is a child of the point, so moving the point alone carries it
// along.
TEST(KeepInViewTest, SlidesThePictureInsideTheViewAndBackHomeWhenThereIsRoom) {
    engine::RuntimeConfig config;
    config.screenWidth = 90;
    config.screenHeight = 160;
    engine::Runtime rt(config);
    engine::Scene& s = rt.activeScene();
    GameObject& camObj = s.createObject("Main Camera");
    camObj.setTag("MainCamera");
    camObj.setPosition({10, 0, -10});
    camObj.addComponent<engine::Camera>().orthographicSize = 8;  // 9 units across
    const std::vector<uint32_t> px(40 * 10, 0xffffffffu);
    engine::Texture& tex =
        rt.system<engine::Graphics>().createTexture("caption", 40, 10, px.data());

    GameObject& point = s.createObject("head");
    GameObject& caption = s.createObject("caption", &point);
    // The home offset the caption must keep when there is room: a point at 10 gives 10.5, but 13.5
    // would give 14, past the limit of 14.5 - 2.25 = 12.25.
    caption.setLocalPosition({0.5f, 2, 0});
    caption.addComponent<engine::SpriteRenderer>().sprite = engine::Sprite::of(tex, 10);  // 4 wide
    auto& keep = caption.addComponent<KeepInView>();
    keep.margin = 0.25f;

    struct Case {
        const char* name;
        float pointX;
        float captionX;
    };
    // The view spans x 5.5 to 14.5; the caption needs 2 + 0.25 either side of its centre.
    const Case cases[] = {
        {"in the middle", 10, 10.5f},
        {"near the right edge", 13.5f, 12.25f},
        {"near the left edge", 5, 7.75f},
        {"back in the middle", 9, 9.5f},
    };
    // Order matters: the last case follows a slide at the left edge, so 9.5 shows that the home
    // offset outlived it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        point.setPosition({c.pointX, 3, 0});
        rt.frame(1.0f / 60);
        EXPECT_NEAR(caption.position().x, c.captionX, 1e-4f);
        EXPECT_NEAR(caption.position().y, 5, 1e-4f);
    }
}

}  // namespace

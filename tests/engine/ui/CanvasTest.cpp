/*
 * Checks how a canvas turns screen pixels into its own units and how rects are laid out inside it.
 * Each test builds a fresh fixture at a chosen screen size, places objects, and compares computed
 * points and bounds with values worked out by hand. No frame is drawn here, so the results come
 * straight from the layout calls. Canvas units have their origin at the centre with y up.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"

namespace {

using engine::GameObject;
using engine::UiAnchor;
using engine::UiBounds;
using engine::Vec2;
using uitest::UiFixture;

void expectNear(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

// The scale is the screen height divided by 1280, and the canvas size is the screen size divided
// by that scale. For 1200x1600 this gives 1600 / 1280 = 1.25 and 1200 / 1.25 = 960, so the height
// stays 1280 and the width varies.
TEST(CanvasTest, ScaleFactorFollowsScreenHeight) {
    struct Case {
        int w, h;
        float scale;
        Vec2 size;
    };
    const Case cases[] = {
        {1080, 1920, 1.5f, {720, 1280}},
        {720, 1280, 1.0f, {720, 1280}},
        {450, 800, 0.625f, {720, 1280}},
        {1200, 1600, 1.25f, {960, 1280}},  // a wider screen shows more canvas sideways
    };
    for (const Case& c : cases) {
        UiFixture f(c.w, c.h);
        const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
        EXPECT_FLOAT_EQ(f.canvas->scaleFactor(), c.scale) << what;
        expectNear(f.canvas->size(), c.size, what);
        // The root object's rect has to agree with the canvas size, since children anchored to the
        // canvas edges are measured from it.
        expectNear(engine::uiRect(*f.canvasObj).size(), c.size, what + " root rect");
    }
}

// Each row is checked in three directions. Pixel (690, 1110) is (150, 150) from the centre (540,
// 960), which at scale 1.5 is canvas (100, 100); with y counted from the top it becomes 1920 -
// 1110 = 810.
TEST(CanvasTest, ScreenCornersMapToCanvasCornersWithTheOriginAtTheCentre) {
    struct Case {
        Vec2 screen;  // pixels, bottom-left origin
        Vec2 canvas;
        Vec2 sdl;  // pixels, top-left origin
    };
    const Case cases[] = {
        {{1080, 1920}, {360, 640}, {1080, 0}}, {{0, 0}, {-360, -640}, {0, 1920}},
        {{0, 1920}, {-360, 640}, {0, 0}},      {{1080, 0}, {360, -640}, {1080, 1920}},
        {{540, 960}, {0, 0}, {540, 960}},      {{690, 1110}, {100, 100}, {690, 810}},
    };
    UiFixture f(1080, 1920);
    for (const Case& c : cases) {
        const std::string what =
            "screen " + std::to_string(c.screen.x) + "," + std::to_string(c.screen.y);
        expectNear(f.canvas->screenToCanvas(c.screen), c.canvas, what);
        expectNear(f.canvas->canvasToScreen(c.canvas), c.screen, what + " back");
        expectNear(f.canvas->canvasToPixels().transformPoint(c.canvas), c.sdl, what + " sdl");
    }
}

// The stretch case shows the margin order left, bottom, right, top: from the panel's edges at
// -200, -100, 200 and 100, margins 10, 20, 30, 40 give -190, -80, 170 and 60.
TEST(CanvasTest, RectsFollowAnchorsAndPivotsThroughTheHierarchy) {
    struct Case {
        const char* name;
        void (*setUp)(engine::UiRect&);
        UiBounds want;  // canvas units
    };
    // The parent is a 400 x 200 panel at the canvas centre.
    const Case cases[] = {
        {"centred",
         [](engine::UiRect& r) {
             r.sizeDelta = {50, 40};
             r.gameObject().setLocalPosition({10, 20, 0});
         },
         {{-15, 0}, {35, 40}}},
        {"top right corner",
         [](engine::UiRect& r) {
             // Without a pivot argument the anchor also serves as the pivot. The rect's own top
             // right corner lands at (200 - 10, 100 - 10) = (190, 90) and its size extends down
             // and left from there.
             r.place(UiAnchor::TopRight, {-10, -10}, {50, 20});
         },
         {{140, 70}, {190, 90}}},
        {"bottom left corner",
         [](engine::UiRect& r) {
             r.place(UiAnchor::BottomLeft, {5, 5}, {30, 30});
         },
         {{-195, -95}, {-165, -65}}},
        {"left edge, centre pivot",
         [](engine::UiRect& r) {
             // The separate pivot puts the rect's centre on the panel's left edge at x = -200, so
             // half of its 100 units hang outside the panel.
             r.place(UiAnchor::Left, {0, 0}, {100, 50}, UiAnchor::Centre);
         },
         {{-250, -25}, {-150, 25}}},
        {"stretched with margins",
         [](engine::UiRect& r) { r.stretch(10, 20, 30, 40); },
         {{-190, -80}, {170, 60}}},
        {"stretched across, fixed height",
         [](engine::UiRect& r) {
             // With the anchors apart on x, sizeDelta.x is added to the parent's width: 400 - 20 =
             // 380. On y they coincide, so 30 is the plain height, hanging from the top edge at
             // 100 - 5 = 95.
             r.anchorMin = {0, 1};
             r.anchorMax = {1, 1};
             r.pivot = {0.5f, 1};
             r.sizeDelta = {-20, 30};
             r.setAnchoredPosition({0, -5});
         },
         {{-190, 65}, {190, 95}}},
    };
    for (const Case& c : cases) {
        UiFixture f;
        GameObject& panel = f.make("panel", nullptr, {0, 0}, {400, 200});
        GameObject& child = f.make("child", &panel, {0, 0}, {100, 100});
        engine::UiRect& r = engine::uiRect(child);
        c.setUp(r);
        const UiBounds b = r.canvasBounds();
        expectNear(b.min, c.want.min, std::string(c.name) + " min");
        expectNear(b.max, c.want.max, std::string(c.name) + " max");
    }
}

TEST(CanvasTest, ParentScaleAndCanvasEdgesCarryIntoChildRects) {
    UiFixture f(1200, 1600);  // canvas 960 x 1280
    GameObject& corner = f.make("corner", nullptr, {0, 0}, {0, 0});
    // The canvas corner is at (480, 640), so the offset puts the rect's top right corner at (460,
    // 620).
    engine::uiRect(corner).place(UiAnchor::TopRight, {-20, -20}, {120, 60});
    expectNear(engine::uiRect(corner).canvasBounds().min, {340, 560}, "corner min");
    expectNear(engine::uiRect(corner).canvasBounds().max, {460, 620}, "corner max");
    expectNear(engine::uiRect(corner).anchoredPosition(), {-20, -20}, "anchored position");

    GameObject& panel = f.make("panel", nullptr, {100, 0}, {400, 200});
    // The panel's corner (200, 100) shrinks to (100, 50) and moves by the panel's x of 100 to
    // (200, 50). The child's 40 units shrink to 20 in the same way.
    panel.setLocalScale({0.5f, 0.5f, 1});
    GameObject& child = f.make("child", &panel, {0, 0}, {0, 0});
    engine::uiRect(child).place(UiAnchor::TopRight, {0, 0}, {40, 40});
    expectNear(engine::uiRect(child).canvasBounds().min, {180, 30}, "scaled min");
    expectNear(engine::uiRect(child).canvasBounds().max, {200, 50}, "scaled max");
    // Screen points come back into the child's own space through the same chain.
    const Vec2 local = engine::uiRect(child).screenToLocal(f.toScreen({190, 40}));
    // The point is the child's centre. Local space starts at the pivot, here the top right corner,
    // and is unscaled: (190 - 200) / 0.5 = -20.
    expectNear(local, {-20, -20}, "screen to local");
}

}  // namespace

#include <SDL.h>

#include "DrawFixture.h"

namespace {

using drawtest::describe;
using drawtest::near;
using engine::Color;

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kGreen{0, 1, 0, 1};
constexpr uint32_t kRedPx = 0xff0000ffu;  // RGBA bytes in memory
constexpr uint32_t kBluePx = 0xffff0000u;

struct GraphicsTest : drawtest::DrawFixture {};

struct OrderCase {
    const char* what;
    int orderA;
    float zA;
    int orderB;
    float zB;
    bool aOnTop;
};

TEST_F(GraphicsTest, OverlappingQuadsDrawBySortingOrderThenDepthThenRegistration) {
    const OrderCase cases[] = {
        {"higher order on top", 1, 0, 0, 0, true},
        {"lower order below", 0, 0, 1, 0, false},
        {"nearer (smaller z) on top", 0, -1, 0, 0, true},
        {"farther below", 0, 2, 0, 1, false},
        {"order beats depth", 1, 5, 0, -5, true},
        {"equal keys: registered later on top", 0, 0, 0, 0, false},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto& a = square("A", {0, 0, c.zA}, 2, kRed);
        auto& b = square("B", {0.5f, 0, c.zB}, 2, kBlue);
        a.setSortingOrder(c.orderA);
        b.setSortingOrder(c.orderB);
        drawFrame();
        EXPECT_TRUE(near(at(0.25f, 0), c.aOnTop ? kRed : kBlue)) << describe(at(0.25f, 0));
        // Outside the overlap each shows its own colour.
        EXPECT_TRUE(near(at(-0.75f, 0), kRed));
        EXPECT_TRUE(near(at(1.25f, 0), kBlue));
        a.gameObject().destroy();
        b.gameObject().destroy();
        rt.frame(0);
    }
}

TEST_F(GraphicsTest, NegativeXScaleMirrorsASprite) {
    // Left half red, right half blue.
    engine::Texture& tex = halves("halves", kRedPx, kBluePx);
    engine::GameObject& o = scene().createObject("sprite");
    auto& sr = o.addComponent<engine::SpriteRenderer>();
    sr.sprite = engine::Sprite::of(tex, 8);  // 2 x 2 units

    drawFrame();
    EXPECT_TRUE(near(at(-0.5f, 0), kRed)) << describe(at(-0.5f, 0));
    EXPECT_TRUE(near(at(0.5f, 0), kBlue)) << describe(at(0.5f, 0));

    o.setLocalScale({-1, 1, 1});
    drawFrame();
    EXPECT_TRUE(near(at(-0.5f, 0), kBlue)) << describe(at(-0.5f, 0));
    EXPECT_TRUE(near(at(0.5f, 0), kRed)) << describe(at(0.5f, 0));

    // flipX on a mirrored sprite mirrors it back.
    sr.flipX = true;
    drawFrame();
    EXPECT_TRUE(near(at(-0.5f, 0), kRed));
}

TEST_F(GraphicsTest, SpriteColourTimesMaterialColourAndPivot) {
    auto& sr = square("s", {0, 0, 0}, 2, Color{1, 1, 1, 1});
    sr.material.color = Color{0.5f, 0.5f, 0.5f, 1};
    sr.sprite.pivot = {0, 0};  // the object sits at the bottom-left corner
    drawFrame();
    EXPECT_TRUE(near(at(1, 1), Color{0.5f, 0.5f, 0.5f, 1})) << describe(at(1, 1));
    EXPECT_TRUE(near(at(-0.5f, 1), background));
}

TEST_F(GraphicsTest, ACameraDrawsIntoItsRenderTextureAndTheScreenShowsIt) {
    engine::Texture& rt8 = gfx.createRenderTexture("snapshot", 64, 64);
    // A second camera far away sees a green square and renders it into the texture.
    engine::GameObject& snapObj = scene().createObject("snapshot cam");
    snapObj.setLocalPosition({100, 0, -10});
    auto& snap = snapObj.addComponent<engine::Camera>();
    snap.orthographicSize = 1;
    snap.backgroundColor = kRed;
    snap.targetTexture = &rt8;
    snap.depth = -1;
    square("green", {100, 0, 0}, 1, kGreen);
    // The main camera shows the texture on a 4-unit quad.
    engine::GameObject& quad = scene().createObject("quad");
    auto& sr = quad.addComponent<engine::SpriteRenderer>();
    sr.sprite = engine::Sprite::of(rt8, 16);  // 64 px at 16 px per unit: 4 units

    drawFrame();
    // Centre of the texture: the green square; its edge: the snapshot's red background.
    EXPECT_TRUE(near(at(0, 0), kGreen)) << describe(at(0, 0));
    EXPECT_TRUE(near(at(1.8f, 1.8f), kRed)) << describe(at(1.8f, 1.8f));
    // The main screen is not the snapshot: outside the quad it keeps its own background.
    EXPECT_TRUE(near(at(3, 3), background));
    EXPECT_EQ(engine::Camera::main(rt), camera);
}

TEST_F(GraphicsTest, CamerasDrawInDepthOrderAndOnlyTheLayersTheySee) {
    constexpr int kOverlay = 5;  // this test's layer for what only the top camera sees
    auto& ui = square("ui", {0, 0, 0}, 2, kGreen);
    ui.gameObject().setLayer(kOverlay);
    square("world", {2, 0, 0}, 1, kRed);
    camera->cullingMask = ~(1u << kOverlay);
    // A second camera on top that does not clear and sees only the UI layer.
    engine::GameObject& o = scene().createObject("ui cam");
    o.setLocalPosition({0, 0, -10});
    auto& top = o.addComponent<engine::Camera>();
    top.depth = 1;
    top.clearFlags = engine::CameraClearFlags::Nothing;
    top.cullingMask = 1u << kOverlay;

    drawFrame();
    EXPECT_TRUE(near(at(0, 0), kGreen));
    EXPECT_TRUE(near(at(2, 0), kRed));

    // Drawn first and clearing, the UI camera's picture would be wiped by the main one.
    top.depth = -1;
    top.clearFlags = engine::CameraClearFlags::SolidColor;
    drawFrame();
    EXPECT_TRUE(near(at(0, 0), background)) << describe(at(0, 0));
    EXPECT_TRUE(near(at(2, 0), kRed));
}

TEST_F(GraphicsTest, AHiddenOrDisabledRendererIsNotDrawnAndUnregisters) {
    auto& sr = square("s", {0, 0, 0}, 2, kRed);
    const size_t registered = gfx.drawableCount();
    sr.setEnabled(false);
    EXPECT_EQ(gfx.drawableCount(), registered - 1);
    drawFrame();
    EXPECT_TRUE(near(at(0, 0), background));
    sr.setEnabled(true);
    sr.gameObject().setActive(false);
    drawFrame();
    EXPECT_TRUE(near(at(0, 0), background));
    sr.gameObject().setActive(true);
    drawFrame();
    EXPECT_TRUE(near(at(0, 0), kRed));
    sr.gameObject().destroy();
    rt.frame(0);
    EXPECT_EQ(gfx.drawableCount(), registered - 1);
}

struct Ticker : engine::Drawable {
    engine::Graphics* gfx = nullptr;
    Ticker* removes = nullptr;  // taken off the list from this one's late update
    int ticks = 0;
    void render(engine::RenderContext&) override {}
    bool visible() const override { return true; }
    void lateUpdate(float) override {
        ++ticks;
        if (removes) gfx->removeDrawable(*removes);
    }
};

TEST_F(GraphicsTest, ADrawableTakenOffDuringLateUpdatesIsNotUpdated) {
    Ticker a, b, c;
    a.gfx = &gfx;
    a.removes = &b;
    gfx.addDrawable(a);
    gfx.addDrawable(b);
    gfx.addDrawable(c);
    drawFrame();
    EXPECT_EQ(a.ticks, 1);
    EXPECT_EQ(b.ticks, 0);
    EXPECT_EQ(c.ticks, 1);
    gfx.removeDrawable(a);
    gfx.removeDrawable(c);
}

TEST_F(GraphicsTest, AdditiveBlendingAddsLight) {
    square("red", {0, 0, 0}, 2, kRed);
    auto& add = square("blue", {0, 0, -1}, 2, Color{0, 0, 1, 0.5f});
    add.material.blend = engine::BlendMode::Additive;
    drawFrame();
    EXPECT_TRUE(near(at(0, 0), Color{1, 0, 0.5f, 1})) << describe(at(0, 0));
}

TEST_F(GraphicsTest, TexturesSurviveAMoveToAnotherRenderer) {
    const uint32_t red = 0xff0000ffu;
    engine::Texture& tex = gfx.createTexture("red", 1, 1, &red);
    engine::GameObject& o = scene().createObject("s");
    o.addComponent<engine::SpriteRenderer>().sprite = engine::Sprite::of(tex, 0.5f);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* other = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(other, nullptr);
    gfx.useRenderer(other);
    EXPECT_NE(tex.sdl(), nullptr);
    drawFrame();
    EXPECT_TRUE(near(at(0, 0), kRed)) << describe(at(0, 0));

    // Back offscreen before the borrowed renderer goes away; the texture comes along.
    gfx.detachRenderer();
    SDL_DestroyRenderer(other);
    SDL_FreeSurface(surface);
    drawFrame();
    EXPECT_TRUE(near(at(0, 0), kRed));
}

}  // namespace

#include <gtest/gtest.h>

#include <vector>

#include "engine/Graphics.h"
#include "engine/Runtime.h"
#include "engine/Screenshot.h"

namespace {

// Draws one quad given in target pixels (top-left origin) in the overlay pass.
struct PixelQuad : engine::Drawable {
    const engine::Texture* texture = nullptr;
    engine::Vec2 lo, hi;
    engine::Color color = engine::Color::white();
    void render(engine::RenderContext& ctx) override {
        ctx.toPixels = engine::Affine2{};
        const engine::Vec2 corners[4] = {{lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}, {lo.x, lo.y}};
        ctx.drawQuad(texture, corners, color);
    }
    bool visible() const override { return true; }
    engine::DrawPass drawPass() const override { return engine::DrawPass::Overlay; }
};

// Geometry that runs far off the target is clipped to it, not handed to the rasteriser
// whole (SDL's software renderer crashed on a wide textured quad half off the screen).
TEST(TriangleClip, QuadsReachingPastTheTargetDrawOnlyTheirVisiblePart) {
    struct Case {
        const char* name;
        engine::Vec2 lo, hi;
        engine::Vec2 inside, outside;  // a pixel that must be painted, one that must not
    };
    const Case cases[] = {
        {"wide backdrop off the left", {-1196.5f, 480}, {220.5f, 1180}, {100, 800}, {400, 800}},
        {"huge, covering everything", {-50000, -50000}, {50000, 50000}, {360, 640}, {-1, -1}},
        {"off the bottom right", {500, 1000}, {9000, 9000}, {700, 1270}, {100, 100}},
        {"wholly outside", {-900, -900}, {-10, -10}, {-1, -1}, {360, 640}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime rt;
        auto& gfx = rt.system<engine::Graphics>();
        gfx.clearColor = engine::Color::black();
        std::vector<uint32_t> red(2048 * 256, 0xff0000ffu);  // RGBA bytes ff 00 00 ff
        PixelQuad quad;
        quad.texture = &gfx.createTexture("wide", 2048, 256, red.data());
        quad.lo = c.lo;
        quad.hi = c.hi;
        gfx.addDrawable(quad);
        rt.frame(0.016f);
        engine::PixelImage img;
        ASSERT_TRUE(engine::captureScreen(gfx, img));
        if (c.inside.x >= 0) {
            const engine::Color p =
                img.pixel(static_cast<int>(c.inside.x), static_cast<int>(c.inside.y));
            EXPECT_GT(p.r, 0.9f);
            EXPECT_LT(p.g, 0.1f);
        }
        if (c.outside.x >= 0) {
            const engine::Color p =
                img.pixel(static_cast<int>(c.outside.x), static_cast<int>(c.outside.y));
            EXPECT_LT(p.r, 0.1f);
        }
        gfx.removeDrawable(quad);
    }
}

}  // namespace

namespace {

// A quad whose texture is turned a quarter turn (a sprite at +90 degrees) keeps the turn.
TEST(TriangleClip, AQuarterTurnedTextureStaysTurned) {
    engine::Runtime rt;
    auto& gfx = rt.system<engine::Graphics>();
    std::vector<uint32_t> px(128 * 64);  // twice as wide as high, like a limb
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x)
            px[static_cast<size_t>(y * 128 + x)] = x < 64 ? 0xff0000ffu : 0xffff0000u;
    }
    struct Turned : PixelQuad {
        void render(engine::RenderContext& ctx) override {
            ctx.toPixels = engine::Affine2{};
            // The texture's bottom-left lands at the screen's bottom-right: a quarter turn.
            const engine::Vec2 corners[4] = {{200, 300}, {200, 100}, {100, 100}, {100, 300}};
            ctx.drawQuad(texture, corners, engine::Color::white());
        }
    } quad;
    quad.texture = &gfx.createTexture("halves", 128, 64, px.data());
    gfx.addDrawable(quad);
    rt.frame(0.016f);
    engine::PixelImage img;
    ASSERT_TRUE(engine::captureScreen(gfx, img));
    const engine::Color bottomRight = img.pixel(180, 280);  // the texture's left half: red
    const engine::Color topLeft = img.pixel(120, 120);      // its right half: blue
    EXPECT_GT(bottomRight.r, 0.9f);
    EXPECT_LT(bottomRight.b, 0.1f);
    EXPECT_GT(topLeft.b, 0.9f);
    EXPECT_LT(topLeft.r, 0.1f);
    gfx.removeDrawable(quad);
}

}  // namespace

namespace {

// The piece of a wide backdrop strip that crashed SDL's software renderer: a sub-rectangle
// of a 2048 x 256 texture stretched over a tall quad on a 1080 x 1920 screen.
TEST(TriangleClip, AStretchedStripOfAWideTextureDraws) {
    engine::RuntimeConfig cfg;
    cfg.screenWidth = 1080;
    cfg.screenHeight = 1920;
    engine::Runtime rt(cfg);
    auto& gfx = rt.system<engine::Graphics>();
    gfx.clearColor = engine::Color::black();
    std::vector<uint32_t> red(2048 * 256, 0xff0000ffu);
    struct Strip : PixelQuad {
        void render(engine::RenderContext& ctx) override {
            ctx.toPixels = engine::Affine2{};
            const engine::Vec2 corners[4] = {
                {-1196.5f, 1770}, {330.75f, 1770}, {330.75f, 720}, {-1196.5f, 720}};
            ctx.drawQuad(texture, corners, engine::Color::white());
        }
    } strip;
    strip.texture = &gfx.createTexture("wide", 2048, 256, red.data());
    gfx.addDrawable(strip);
    rt.frame(0.016f);
    engine::PixelImage img;
    ASSERT_TRUE(engine::captureScreen(gfx, img));
    EXPECT_GT(img.pixel(100, 1200).r, 0.9f);
    EXPECT_LT(img.pixel(600, 1200).r, 0.1f);
    gfx.removeDrawable(strip);
}

}  // namespace

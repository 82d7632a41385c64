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
            const engine::Color p = img.pixel(static_cast<int>(c.inside.x), static_cast<int>(c.inside.y));
            EXPECT_GT(p.r, 0.9f);
            EXPECT_LT(p.g, 0.1f);
        }
        if (c.outside.x >= 0) {
            const engine::Color p = img.pixel(static_cast<int>(c.outside.x), static_cast<int>(c.outside.y));
            EXPECT_LT(p.r, 0.1f);
        }
        gfx.removeDrawable(quad);
    }
}

}  // namespace

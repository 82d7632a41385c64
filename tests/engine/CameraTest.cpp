#include "DrawFixture.h"

namespace {

using drawtest::near;
using engine::Vec3;

struct CameraTest : drawtest::DrawFixture {};

void expectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(CameraTest, OrthographicSizeIsHalfTheHeightAndTheAspectComesFromTheScreen) {
    EXPECT_FLOAT_EQ(camera->aspect(), 720.0f / 1280.0f);
    // The top and bottom edges are 5 units from the centre; the sides 5 * 9/16.
    expectNear(camera->worldToViewportPoint({0, 5, 0}), {0.5f, 1, 10});
    expectNear(camera->worldToViewportPoint({0, -5, 0}), {0.5f, 0, 10});
    expectNear(camera->worldToViewportPoint({-2.8125f, 0, 0}), {0, 0.5f, 10});
    // In pixels: a 10-unit-tall quad fills the screen from the top row to the bottom row.
    square("tall", {0, 0, 0}, 10, engine::Color{1, 0, 0, 1});
    drawFrame();
    EXPECT_TRUE(near(image.pixel(360, 0), engine::Color{1, 0, 0, 1}));
    EXPECT_TRUE(near(image.pixel(360, 1279), engine::Color{1, 0, 0, 1}));
    // 10 units tall is 10 * 9/16 wide: wider than the screen, so the corners are red too.
    EXPECT_TRUE(near(image.pixel(0, 0), engine::Color{1, 0, 0, 1}));
}

TEST_F(CameraTest, ConversionsRoundTripFromAMovedTurnedCamera) {
    camera->gameObject().setLocalPosition({3, 12, -10});
    camera->gameObject().setLocalRotation(30);
    camera->orthographicSize = 7.5f;
    const Vec3 points[] = {{0, 0, 0}, {3, 12, 0}, {-4.5f, 20, 2}, {10, -3, 0}};
    for (const Vec3& p : points) {
        const Vec3 v = camera->worldToViewportPoint(p);
        expectNear(camera->viewportToWorldPoint(v), p);
        const Vec3 s = camera->worldToScreenPoint(p);
        expectNear(camera->screenToWorldPoint(s), p);
        expectNear(s, {v.x * 720, v.y * 1280, v.z}, 1e-2f);
    }
    // The camera's own position is the middle of the screen.
    expectNear(camera->worldToScreenPoint({3, 12, 0}), {360, 640, 10});
}

TEST_F(CameraTest, ScreenPointsHaveTheirOriginBottomLeft) {
    struct Case {
        Vec3 screen;
        Vec3 world;
    };
    const float halfW = 5.0f * 720.0f / 1280.0f;
    const Case cases[] = {
        {{0, 0, 10}, {-halfW, -5, 0}},
        {{720, 1280, 10}, {halfW, 5, 0}},
        {{720, 0, 10}, {halfW, -5, 0}},
        {{360, 640, 10}, {0, 0, 0}},
    };
    for (const Case& c : cases) expectNear(camera->screenToWorldPoint(c.screen), c.world);
}

TEST_F(CameraTest, WorldToPixelsMapsTheSameWayTheConversionsDo) {
    camera->gameObject().setLocalPosition({-2, 1, -10});
    camera->orthographicSize = 3;
    const engine::Affine2 m = camera->worldToPixels();
    const Vec3 w{1.5f, 2.5f, 0};
    const Vec3 s = camera->worldToScreenPoint(w);
    const engine::Vec2 p = m.transformPoint(w.xy());
    EXPECT_NEAR(p.x, s.x, 1e-3f);
    EXPECT_NEAR(p.y, 1280 - s.y, 1e-3f);  // SDL rows run down
}

TEST_F(CameraTest, ARenderTextureTargetSetsTheAspect) {
    engine::Texture& tex = gfx.createRenderTexture("wide", 200, 100);
    camera->targetTexture = &tex;
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    expectNear(camera->worldToScreenPoint({10, 5, 0}), {200, 100, 10});
    // Drawing into a texture, it is no longer the main camera.
    EXPECT_EQ(engine::Camera::main(rt), nullptr);
    camera->gameObject().setTag("MainCamera");
    EXPECT_EQ(engine::Camera::main(rt), camera);
}

}  // namespace

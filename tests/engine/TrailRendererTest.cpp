#include "DrawFixture.h"
#include "engine/TrailRenderer.h"

namespace {

using drawtest::near;
using engine::Color;

struct TrailRendererTest : drawtest::DrawFixture {
    engine::GameObject* arrow = nullptr;
    engine::TrailRenderer* trail = nullptr;
    void SetUp() override {
        DrawFixture::SetUp();
        arrow = &scene().createObject("arrow");
        arrow->setLocalPosition({-2, 0, 0});
        trail = &arrow->addComponent<engine::TrailRenderer>();
        trail->lifetime = 0.5f;
        trail->startWidth = trail->endWidth = 0.3f;
        trail->startColor = trail->endColor = Color{1, 1, 1, 1};
    }
    // Moves the arrow 0.25 units right per frame.
    void fly(int frames) {
        for (int i = 0; i < frames; ++i) {
            arrow->setLocalPosition(arrow->localPosition() + engine::Vec3{0.25f, 0, 0});
            drawFrame(0.1f);
        }
    }
};

TEST_F(TrailRendererTest, EmitsWhileMovingAndPointsExpire) {
    fly(4);
    EXPECT_EQ(trail->positionCount(), 4);
    EXPECT_TRUE(near(at(-1.4f, 0), Color{1, 1, 1, 1}));  // behind the arrow, at -1
    // Standing still, the points age out after the lifetime; one stays at the arrow.
    for (int i = 0; i < 6; ++i) drawFrame(0.1f);
    EXPECT_EQ(trail->positionCount(), 1);
    EXPECT_TRUE(near(at(-1.4f, 0), background));
}

TEST_F(TrailRendererTest, ClearDropsEverythingAndHidingKeepsThePoints) {
    fly(3);
    trail->setEnabled(false);
    fly(2);  // hidden: no points dropped, none drawn
    EXPECT_EQ(trail->positionCount(), 3);
    EXPECT_TRUE(near(at(-1.5f, 0), background));
    trail->clear();
    EXPECT_EQ(trail->positionCount(), 0);
    trail->setEnabled(true);
    drawFrame(0.1f);
    // Shown again after a clear: the trail starts where the arrow is, no streak back.
    EXPECT_EQ(trail->positionCount(), 1);
    EXPECT_TRUE(near(at(-0.9f, 0), background));
}

TEST_F(TrailRendererTest, NotEmittingDropsNoPoints) {
    trail->emitting = false;
    fly(4);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailRendererTest, ThePausedGameFreezesTheTrail) {
    fly(3);
    rt.time().setTimeScale(0);
    for (int i = 0; i < 20; ++i) drawFrame(0.1f);
    EXPECT_EQ(trail->positionCount(), 3);
}

}  // namespace

/*
 * Draws a two-point line on a moved and turned object and reads pixels back to see where it
 * landed. The tests cover local against world points, mirroring, changing the point count and
 * tapering width. A point on the line must show its colour, and a point where a wrong result would
 * have drawn must show the background.
 */
#include "DrawFixture.h"
#include "engine/LineRenderer.h"

namespace {

using drawtest::describe;
using drawtest::near;
using engine::Color;
using engine::Vec3;

struct LineRendererTest : drawtest::DrawFixture {
    engine::GameObject* holder = nullptr;
    engine::LineRenderer* line = nullptr;
    void SetUp() override {
        DrawFixture::SetUp();
        holder = &scene().createObject("bow tip");
        // The offset and the quarter turn make local and world readings of the same points land in
        // different places.
        holder->setLocalPosition({1, 1, 0});
        holder->setLocalRotation(90);
        line = &holder->addComponent<engine::LineRenderer>();
        line->setWidth(0.2f);
        line->setColor(Color{1, 1, 0, 1});
        // Writes past the count are ignored, so the count is set before the points.
        line->setPositionCount(2);
        line->setPosition(0, {0, 0, 0});
        line->setPosition(1, {2, 0, 0});
    }
};

TEST_F(LineRendererTest, LocalPointsFollowTheObjectWorldPointsDoNot) {
    struct Case {
        bool world;
        engine::Vec2 on;   // a point on the line
        engine::Vec2 off;  // where the other mode would draw
    };
    // Local: (0,0)-(2,0) turned 90 degrees about (1,1) runs from (1,1) up to (1,3).
    const Case cases[] = {{false, {1, 2}, {1.5f, 0}}, {true, {1.5f, 0}, {1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world ? "world space" : "local space");
        line->useWorldSpace = c.world;
        drawFrame();
        EXPECT_TRUE(near(at(c.on.x, c.on.y), Color{1, 1, 0, 1})) << describe(at(c.on.x, c.on.y));
        EXPECT_TRUE(near(at(c.off.x, c.off.y), background));
    }
}

TEST_F(LineRendererTest, AMirroredObjectMirrorsLocalPoints) {
    line->useWorldSpace = false;
    holder->setLocalRotation(0);
    holder->setLocalScale({-1, 1, 1});
    std::vector<engine::Vec2> pts;
    line->worldPositions(pts);
    ASSERT_EQ(pts.size(), 2u);
    // Local x 2 times the scale -1, plus the object's x 1, gives -1. Unmirrored, the line would
    // run from x 1 to 3 and cover (2, 1), which is checked below.
    EXPECT_FLOAT_EQ(pts[1].x, -1);
    drawFrame();
    EXPECT_TRUE(near(at(0, 1), Color{1, 1, 0, 1}));
    EXPECT_TRUE(near(at(2, 1), background));
}

TEST_F(LineRendererTest, DroppingThePointCountDropsTheDrawnPoint) {
    // Drawn string: tip, hand pulled back, other tip; then at rest: tip to tip.
    line->useWorldSpace = true;
    line->setPositionCount(3);
    line->setPositions(std::vector<Vec3>{{0, -2, 0}, {-2, 0, 0}, {0, 2, 0}});
    drawFrame();
    EXPECT_TRUE(near(at(-1, -1), Color{1, 1, 0, 1}));
    line->setPositionCount(2);
    // Point 0 keeps (0, -2) from before, so the line now runs straight up through the origin and
    // misses (-1, -1), the middle of the old first segment.
    line->setPosition(1, {0, 2, 0});
    EXPECT_EQ(line->positionCount(), 2);
    drawFrame();
    EXPECT_TRUE(near(at(-1, -1), background)) << describe(at(-1, -1));
    EXPECT_TRUE(near(at(0, 0), Color{1, 1, 0, 1}));
    // Out-of-range writes are ignored, reads give the origin.
    line->setPosition(5, {9, 9, 0});
    EXPECT_EQ(line->getPosition(5), Vec3{});
}

TEST_F(LineRendererTest, WidthRunsFromStartToEnd) {
    line->useWorldSpace = true;
    line->setPositions(std::vector<Vec3>{{-2, 0, 0}, {2, 0, 0}});
    line->startWidth = 1;
    line->endWidth = 0;
    // The probes sit 0.3 off the centre line: inside the half width 0.4375 at x -1.5, outside the
    // half width 0.0625 at x 1.5.
    drawFrame();
    EXPECT_TRUE(near(at(-1.5f, 0.3f), Color{1, 1, 0, 1}));  // 0.875 wide there
    EXPECT_TRUE(near(at(1.5f, 0.3f), background));          // 0.125 wide there
}

}  // namespace

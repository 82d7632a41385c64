// The bow string: three points while drawn, two at rest, always between the right tips
// however the bow is turned or mirrored.

#include <gtest/gtest.h>

#include <vector>

#include "content/Game.h"
#include "engine/GameObject.h"
#include "engine/LineRenderer.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "player/LineBow.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Checks that LineBow's points, stored in the string object's own space, land on the bow tips and
// the hand once turned back into world space. The fixture hangs the bow and the hand on the archer
// and both tips on the bow, then runs one frame. Each test calls updateKhiKeoday() for the drawn
// string or updateWhenIdle() for the resting one, and compares the line with the objects' world
// positions. Each BowPose gives the archer's scale and the bow's rotation, so the same checks run
// mirrored and tilted; a last test covers a string with no bend.
struct BowPose {
    const char* name;
    Vec3 archerScale;
    float bowRotation;
};

class LineBowTest : public ::testing::TestWithParam<BowPose> {
  protected:
    LineBowTest()
        : archer(rt.activeScene().createObject("archer")),
          bow(rt.activeScene().createObject("bow", &archer)),
          tip(rt.activeScene().createObject("string", &bow)),
          p2(rt.activeScene().createObject("p2", &bow)),
          hand(rt.activeScene().createObject("hand", &archer)) {
        archer.setLocalPosition({3, 1, 0});
        // The scale sits on the archer, above both bow and hand, so a mirrored pose flips the
        // whole group and not the bow alone.
        archer.setLocalScale(GetParam().archerScale);
        bow.setLocalPosition({1, -0.1f, 0});
        bow.setLocalRotation(GetParam().bowRotation);
        tip.setLocalPosition({-0.22f, 0.74f, 0});
        p2.setLocalPosition({-0.22f, -0.74f, 0});
        hand.setLocalPosition({0.1f, -0.1f, 0});
        line = &tip.addComponent<engine::LineRenderer>();
        // With this off, the line reads its points relative to the string object, the space the
        // tests expect LineBow to write in.
        line->useWorldSpace = false;
        string = &tip.addComponent<LineBow>();
        string->hand = &hand;
        string->p2 = &p2;
        rt.frame(1.0f / 60);  // first-frame hooks: the string finds its line renderer
    }

    std::vector<Vec2> drawn() const {
        std::vector<Vec2> out;
        line->worldPositions(out);
        return out;
    }

    // Members are built in the order declared here. The runtime must come first because the
    // references below are made from its scene, and each parent must come before its children.
    engine::Runtime rt{game::runtimeConfig()};
    GameObject& archer;
    GameObject& bow;
    GameObject& tip;
    GameObject& p2;
    GameObject& hand;
    engine::LineRenderer* line = nullptr;
    LineBow* string = nullptr;
};

// Only x and y are compared, since the line gives 2D points.
void expectNear(Vec2 got, Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}

TEST_P(LineBowTest, DrawnStringRunsTipHandTipInTheWorld) {
    string->updateKhiKeoday();
    ASSERT_EQ(line->positionCount(), 3);
    // The string object is itself the near tip, so this point is the local origin in every pose.
    EXPECT_EQ(line->getPosition(0), (Vec3{0, 0, 0}));
    const std::vector<Vec2> w = drawn();
    ASSERT_EQ(w.size(), 3u);
    expectNear(w[0], tip.position(), "near tip");
    expectNear(w[1], hand.position(), "hand");
    expectNear(w[2], p2.position(), "far tip");
}

TEST_P(LineBowTest, RestingAfterDrawingLeavesExactlyTheTwoTips) {
    string->updateKhiKeoday();
    // Drawing first leaves three points behind, so a middle point that isn't dropped shows up in
    // the count.
    string->updateWhenIdle();
    ASSERT_EQ(line->positionCount(), 2);
    const std::vector<Vec2> w = drawn();
    ASSERT_EQ(w.size(), 2u);
    expectNear(w[0], tip.position(), "near tip");
    expectNear(w[1], p2.position(), "far tip");
}

TEST_P(LineBowTest, EachCallMeasuresTheCurrentPose) {
    string->updateKhiKeoday();
    hand.setLocalPosition({-0.4f, 0.05f, 0});
    // Both tips hang on the bow, so turning it keeps them fixed relative to each other. The hand
    // hangs on the archer, so its place in the string's space changes. No frame runs before the
    // second call, which must therefore measure afresh.
    bow.setLocalRotation(GetParam().bowRotation + 12);
    string->updateKhiKeoday();
    const std::vector<Vec2> w = drawn();
    ASSERT_EQ(w.size(), 3u);
    expectNear(w[1], hand.position(), "moved hand");
    expectNear(w[2], p2.position(), "turned far tip");
}

INSTANTIATE_TEST_SUITE_P(Poses, LineBowTest,
                         ::testing::Values(BowPose{"facing_right", {1, 1, 1}, 0},
                                           BowPose{"mirrored", {-1, 1, 1}, 0},
                                           BowPose{"mirrored_and_raised", {-1, 1, 1}, 30},
                                           BowPose{"lowered", {1, 1, 1}, -45}),
                         [](const ::testing::TestParamInfo<BowPose>& tc) {
                             // The pose name becomes part of the test name, so it must be unique
                             // and use only letters, digits and underscores.
                             return std::string(tc.param.name);
                         });

// The hand lies halfway down a string 1.5 long, so the middle point adds no bend but must still be
// kept. Both objects are direct children of the unturned, unscaled string, so their local
// positions are the expected points and can be compared exactly.
TEST(LineBowStraight, HandOnTheLineStillGivesThreePoints) {
    engine::Runtime rt{game::runtimeConfig()};
    GameObject& tip = rt.activeScene().createObject("string");
    GameObject& p2 = rt.activeScene().createObject("p2", &tip);
    GameObject& hand = rt.activeScene().createObject("hand", &tip);
    p2.setLocalPosition({0, -1.5f, 0});
    hand.setLocalPosition({0, -0.75f, 0});
    auto& line = tip.addComponent<engine::LineRenderer>();
    line.useWorldSpace = false;
    auto& string = tip.addComponent<LineBow>();
    string.hand = &hand;
    string.p2 = &p2;
    rt.frame(1.0f / 60);
    string.updateKhiKeoday();
    ASSERT_EQ(line.positionCount(), 3);
    EXPECT_EQ(line.getPosition(1), (Vec3{0, -0.75f, 0}));
    EXPECT_EQ(line.getPosition(2), (Vec3{0, -1.5f, 0}));
}

}  // namespace

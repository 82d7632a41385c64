// The afterimage trail: its quads' opacities, the chain closing on a still archer and
// stretching behind a moving one, the snapshot ring's pace against the frame rate, and
// the trail shown only while the real archer hops or runs.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/Afterimage.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/MeshRenderer.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "player/EffectShaddow.h"
#include "player/StageFixture.h"

namespace {

using engine::GameObject;
using engine::Vec3;

// A bare trail following an object tagged "Player", which the test moves by hand.
struct Trail {
    // Declared first, so it outlives the two pointers below: they refer to objects made in its
    // active scene and own nothing.
    engine::Runtime rt{stage::smallScreen()};
    GameObject* player = nullptr;
    EffectShaddow* effect = nullptr;

    // Only builds the scene and runs no frame, so a test must step once before it reads the
    // target, the detached quads or their materials.
    explicit Trail(int quads = 4) {
        engine::Scene& s = rt.activeScene();
        player = &s.createObject("Player");
        player->setTag("Player");
        player->setPosition({1, 2, 0});
        GameObject& root = s.createObject("EffectShaddow");
        effect = &root.addComponent<EffectShaddow>();
        GameObject& cam = s.createObject("cam", &root);
        effect->goCam = &cam.addComponent<engine::Camera>();
        engine::Graphics& g = rt.system<engine::Graphics>();
        for (int k = 0; k < quads; ++k) {
            GameObject& q = s.createObject("q" + std::to_string(k), &root);
            // Local offsets 3 apart, at x -3, -6, -9 and -12 for four quads, keep them away from
            // the player at (1, 2), so a later closing of the gap has to come from the script.
            q.setLocalPosition({-3.0f * static_cast<float>(k + 1), 5, 0});
            q.addComponent<engine::MeshRenderer>();
            // Quad and texture are pushed in step: index k pairs them in both lists, and the tests
            // compare by that index. The textures can be tiny because only their addresses are
            // checked, never their pixels.
            effect->arrShaddow.push_back(&q);
            effect->arrRDT.push_back(&g.createRenderTexture("t" + std::to_string(k), 8, 8));
        }
    }
    // Distance in the x-y plane; a difference in depth does not count.
    float gap(size_t k) const {
        const Vec3 d = effect->arrShaddow[k]->position() - player->position();
        return std::hypot(d.x, d.y);
    }
};

TEST(EffectShaddow, FourQuadsStartAtFallingOpacitiesAndMoveOnTheirOwn) {
    Trail t;
    t.rt.frame(1 / 60.0f);
    // The fixture never sets the target, so the script has found the player by itself.
    EXPECT_EQ(t.effect->target.get(), t.player);
    // Each quad is 0.1 fainter than the one before: quad 2 has 0.6 - 0.2 = 0.4.
    const float want[] = {0.6f, 0.5f, 0.4f, 0.3f};
    for (size_t k = 0; k < 4; ++k) {
        GameObject& q = *t.effect->arrShaddow[k];
        EXPECT_EQ(q.parent(), nullptr);
        const engine::Color c = q.getComponent<engine::MeshRenderer>()->material.color;
        EXPECT_NEAR(c.a, want[k], 1e-6f);
        EXPECT_EQ(c.r, 1);
        EXPECT_EQ(c.g, 1);
        EXPECT_EQ(c.b, 1);
    }
}

TEST(EffectShaddow, TheChainClosesOnAStillArcher) {
    Trail t;
    t.rt.frame(1 / 60.0f);
    const float first = t.gap(3);
    for (int f = 0; f < 400; ++f) t.rt.frame(1 / 60.0f);
    for (size_t k = 0; k < 4; ++k) EXPECT_LT(t.gap(k), 0.01f) << "quad " << k;
    // Guards the loop above: had the last quad begun on the archer, the small gaps would prove no
    // pull.
    EXPECT_GT(first, 1);
}

TEST(EffectShaddow, BehindAMovingArcherTheLastQuadLagsMost) {
    Trail t;
    t.rt.frame(1 / 60.0f);
    // Without this settling time the starting offsets would still be part of the gaps, and the
    // order below could come from the layout instead of the lag.
    for (int f = 0; f < 300; ++f) t.rt.frame(1 / 60.0f);  // gathered on the archer
    for (int f = 0; f < 60; ++f) {
        t.player->setPosition(t.player->position() + Vec3{0.1f, 0.02f, 0});
        t.rt.frame(1 / 60.0f);
    }
    EXPECT_GT(t.gap(0), 0.1f);
    // Starts at 1 because each gap is compared with the one before it.
    for (size_t k = 1; k < 4; ++k) EXPECT_GT(t.gap(k), t.gap(k - 1)) << "quad " << k;
    // All of them trail behind (toward -x), on the archer's path.
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_LT(t.effect->arrShaddow[k]->position().x, t.player->position().x);
    }
}

TEST(EffectShaddow, OnlyTheFirstFourQuadsArePulledButAllGetSnapshots) {
    Trail t(5);
    t.rt.frame(1 / 60.0f);
    // Taken after the first frame, so whatever the start does to the quad is not counted as being
    // pulled. The comparison is exact, since nothing should move it at all.
    const Vec3 fifth = t.effect->arrShaddow[4]->position();
    for (int f = 0; f < 10; ++f) t.rt.frame(1 / 60.0f);
    EXPECT_EQ(t.effect->arrShaddow[4]->position().x, fifth.x);
    EXPECT_EQ(t.effect->arrShaddow[4]->position().y, fifth.y);
    for (size_t k = 0; k < 5; ++k) {
        EXPECT_EQ(
            t.effect->arrShaddow[k]->getComponent<engine::MeshRenderer>()->material.mainTexture,
            t.effect->arrRDT[k]);
    }
}

TEST(EffectShaddow, TheSnapshotCameraMovesOnEveryFrameAt60AndEveryOtherAt120) {
    struct Case {
        float fps;
        int frames;
        int wantMoves;  // the camera moves on when more than 0.01 s has gathered
    };
    // Each case lasts half a second. At 120 fps one step of 0.0083 s is too short and two make
    // 0.0167, so 60 frames give 30 moves; at 240 fps it takes three steps (0.0125 s), so 120
    // frames give 40. Carrying the remainder over would give nearer 50 there.
    const Case cases[] = {{30, 15, 15}, {60, 30, 30}, {120, 60, 30}, {240, 120, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        // A new trail per case, so neither gathered time nor the place in the ring carries over.
        Trail t;
        int moves = 0;
        const engine::Texture* last = t.effect->goCam->targetTexture;
        for (int f = 0; f < c.frames; ++f) {
            t.rt.frame(1 / c.fps);
            if (t.effect->goCam->targetTexture != last) {
                ++moves;
                last = t.effect->goCam->targetTexture;
            }
        }
        // One move of slack for the move that may fall on either end of the run.
        EXPECT_NEAR(moves, c.wantMoves, 1);
    }
}

TEST(EffectShaddow, TheRingGoesRoundTheTexturesInOrder) {
    Trail t;
    std::vector<const engine::Texture*> seen;
    // Nine frames are two rounds of four and one more, so the wrap from the last texture to the
    // first is seen twice; at this rate every frame moves the ring on.
    for (int f = 0; f < 9; ++f) {
        t.rt.frame(1 / 60.0f);
        seen.push_back(t.effect->goCam->targetTexture);
    }
    for (size_t f = 0; f < seen.size(); ++f) EXPECT_EQ(seen[f], t.effect->arrRDT[f % 4]);
}

TEST(Afterimage, ShownWhileTheArcherHopsAndHiddenWhenItStands) {
    stage::Stage st;
    GameObject& root = content::buildAfterimage(st.scene());
    EffectShaddow& effect = *root.getComponent<EffectShaddow>();
    auto shown = [&] {
        int n = 0;
        for (const auto& q : effect.arrShaddow) n += q->activeSelf();
        return n;
    };
    st.frames(2);
    EXPECT_FALSE(effect.enabled());
    EXPECT_EQ(shown(), 0);
    // A hidden trail takes no snapshots: its camera draws nothing.
    EXPECT_FALSE(effect.goCam->isActiveAndEnabled());
    bool landed = false;
    const Vec3 from = st.man().position();
    st.archer().jumpToTarget(from + Vec3{3, 1, 0}, [&] { landed = true; });
    // Few enough frames that the hop is still under way when the trail is checked.
    st.frames(3);
    EXPECT_TRUE(effect.enabled());
    EXPECT_EQ(shown(), 4);
    EXPECT_TRUE(effect.goCam->isActiveAndEnabled());
    // The quads start on the archer, then trail it.
    for (int f = 0; f < 200 && !landed; ++f) st.frame();
    ASSERT_TRUE(landed);
    // The trail is given two frames after the landing to switch itself off.
    st.frames(2);
    EXPECT_FALSE(effect.enabled());
    EXPECT_EQ(shown(), 0);
    EXPECT_FALSE(effect.goCam->isActiveAndEnabled());
}

}  // namespace

/*
 * Checks the two ramp builders: one that generates the meshes for a ramp's body, lid and bottom
 * strip, and one that tilts a ready-made template ramp. For the first, a hand-built object is set
 * up and its vertices, triangles, texture coordinates and collider are compared with worked
 * values. For the second, a ramp is spawned from the pool, rebuilt with different rises and
 * directions, and its angle, tint and upright child are read back. Each fixture owns its own
 * runtime, so nothing carries over from one test to another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "content/Game.h"
#include "content/Ramp.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/PolygonCollider.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "world/GenRamp.h"
#include "world/GenRamp2.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Mesh;
using engine::Vec2;
using engine::Vec3;

// Twice the signed area of each triangle, as seen from the camera (x right, y up).
std::vector<float> windings(const Mesh& m) {
    std::vector<float> out;
    const auto& v = m.vertices();
    const auto& t = m.triangles();
    // Testing i + 2 against the size, and not i against the size less 2, keeps an empty list from
    // wrapping round to a huge unsigned number.
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const Vec2 a = v[static_cast<size_t>(t[i])].xy();
        const Vec2 b = v[static_cast<size_t>(t[i + 1])].xy();
        const Vec2 c = v[static_cast<size_t>(t[i + 2])].xy();
        // The sign gives the direction. For (-4,0), (-4,3), (4,2) the edges are (0,3) and (8,2),
        // and 0 x 2 - 3 x 8 = -24: negative, so clockwise.
        out.push_back(engine::cross(b - a, c - a));
    }
    return out;
}

// Adds up absolute areas, so a triangle wound the wrong way still counts. The winding is a matter
// for the next helper.
float areaOf(const Mesh& m) {
    float sum = 0;
    for (float w : windings(m)) sum += std::fabs(w) * 0.5f;
    return sum;
}

void expectFacingAndClockwise(const Mesh& m) {
    // A failed ASSERT leaves only this helper, not the test that called it. It still keeps the
    // loops below from reading a broken mesh.
    ASSERT_TRUE(m.valid());
    ASSERT_EQ(m.normals().size(), m.vertices().size());
    for (const Vec3& n : m.normals()) EXPECT_EQ(n, (Vec3{0, 0, -1}));
    for (const Vec3& v : m.vertices()) EXPECT_EQ(v.z, 0);
    // Zero fails as well, so a triangle without area does not pass. That is why a ramp of no
    // height must not have its body checked here.
    for (float w : windings(m)) EXPECT_LT(w, 0) << "a triangle winds counter-clockwise";
}

// ---- GenRamp: the three generated meshes ----

struct MeshRamp {
    engine::Runtime rt{game::runtimeConfig()};
    GameObject* obj = nullptr;
    GenRamp* gen = nullptr;

    MeshRamp(float width, float h1, float h2) {
        engine::Scene& s = rt.activeScene();
        // Between beginBuild() and endBuild() the component exists but has not built anything yet.
        // The sizes must be set in this span, or the first meshes would be made without them.
        rt.lifecycle().beginBuild();
        obj = &s.createObject("MeshRamp");
        obj->addComponent<engine::MeshFilter>();
        obj->addComponent<engine::MeshRenderer>();
        obj->addComponent<engine::PolygonCollider>();
        // The order matters: the lid becomes child 0 and the strip child 1, and both are found by
        // index afterwards.
        for (const char* name : {"Lid", "Bottom"}) {
            GameObject& c = s.createObject(name, obj);
            c.addComponent<engine::MeshFilter>();
            c.addComponent<engine::MeshRenderer>();
        }
        gen = &obj->addComponent<GenRamp>();
        gen->width = width;
        gen->h1 = h1;
        gen->h2 = h2;
        rt.lifecycle().endBuild();
    }
    Mesh& body() const { return *obj->getComponent<engine::MeshFilter>()->mesh; }
    // Looks the mesh up on each call, since a rebuild gives the lid a new one and a reference kept
    // from before would be out of date.
    Mesh& lid() const { return *obj->child(0)->getComponent<engine::MeshFilter>()->mesh; }
    Mesh& bottom() const { return *obj->child(1)->getComponent<engine::MeshFilter>()->mesh; }
};

TEST(GenRamp, BuildsLidBodyAndBottomStripAtCreation) {
    MeshRamp r(4, 3, 5);
    // The width is a half width, so 4 spans x from -4 to 4. Heights 3 and 5 put the top corners at
    // 3 and 5, and the lower right corner rises by their difference, 5 - 3 = 2.
    const std::vector<Vec3> body{{-4, 0, 0}, {4, 2, 0}, {-4, 3, 0}, {4, 5, 0}};
    EXPECT_EQ(r.body().vertices(), body);
    EXPECT_EQ(r.gen->_vertexArray, body);
    EXPECT_EQ(r.body().triangles(), (std::vector<int>{0, 2, 1, 2, 3, 1}));
    EXPECT_EQ(r.body().colors(), std::vector<Color>(4, Color(1, 0, 0, 1)));
    // The body's texture repeats once per unit: its coordinates are its positions.
    EXPECT_EQ(r.body().uv(), (std::vector<Vec2>{{-4, 0}, {4, 2}, {-4, 3}, {4, 5}}));

    EXPECT_EQ(r.lid().vertices(),
              (std::vector<Vec3>{{-4, 3, 0}, {4, 5, 0}, {-4, 3.5f, 0}, {4, 5.5f, 0}}));
    EXPECT_EQ(r.lid().triangles(), (std::vector<int>{0, 2, 1, 2, 3, 1}));
    EXPECT_EQ(r.bottom().vertices(),
              (std::vector<Vec3>{{-4, 0, 0}, {4, 2, 0}, {-4, -0.5f, 0}, {4, 1.5f, 0}}));
    // The strip's second row lies below its first, not above, so the lid's index order would wind
    // counter-clockwise here and a different one is needed.
    EXPECT_EQ(r.bottom().triangles(), (std::vector<int>{1, 2, 0, 1, 3, 2}));
    const std::vector<Vec2> stretched{{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    EXPECT_EQ(r.lid().uv(), stretched);
    EXPECT_EQ(r.bottom().uv(), stretched);

    // The solid part is the lid.
    const auto& pts = r.obj->getComponent<engine::PolygonCollider>()->points();
    // The collider goes round the outline, vertices 0, 1, 3, 2 of the lid. Taken in mesh order the
    // outline would cross itself.
    EXPECT_EQ(pts, (std::vector<Vec2>{{-4, 3}, {4, 5}, {4, 5.5f}, {-4, 3.5f}}));
}

TEST(GenRamp, EveryTriangleFacesTheCameraAndWindsClockwise) {
    struct Case {
        float w, h1, h2;
    };
    // Covers no height at all, two ramps that climb to the right, and one that falls from 4 to 1.
    for (const Case c : {Case{6, 0, 0}, Case{4, 3, 5}, Case{7.68f, 3, 9.7f}, Case{2, 4, 1}}) {
        SCOPED_TRACE(std::to_string(c.w) + " " + std::to_string(c.h1) + " " + std::to_string(c.h2));
        MeshRamp r(c.w, c.h1, c.h2);
        expectFacingAndClockwise(r.lid());
        expectFacingAndClockwise(r.bottom());
        // A ramp with no height has an empty body; the winding rule holds for the rest.
        if (c.h1 > 0) expectFacingAndClockwise(r.body());
    }
}

TEST(GenRamp, AFlatRampHasARectangularBodyOfHeightH1) {
    MeshRamp r(5, 2, 2);
    const auto& v = r.body().vertices();
    EXPECT_EQ(v, (std::vector<Vec3>{{-5, 0, 0}, {5, 0, 0}, {-5, 2, 0}, {5, 2, 0}}));
    EXPECT_FLOAT_EQ(areaOf(r.body()), 10 * 2);
    EXPECT_FLOAT_EQ(areaOf(r.lid()), 10 * 0.5f);
    EXPECT_FLOAT_EQ(areaOf(r.bottom()), 10 * 0.5f);
}

TEST(GenRamp, ARebuildReusesTheBodyMeshAndGivesTheLidAndStripNewOnes) {
    MeshRamp r(6, 0, 0);
    Mesh* body = &r.body();
    const Mesh* lid = &r.lid();
    // Holds on to the old lid mesh. Were it freed, the new one could land at the same address and
    // the comparison of pointers below would prove nothing.
    const auto lidHold = r.obj->child(0)->getComponent<engine::MeshFilter>()->mesh;
    r.gen->reGenRamp(3, 1, 2, true);
    EXPECT_EQ(&r.body(), body);
    EXPECT_EQ(r.gen->mesh.get(), body);
    EXPECT_NE(&r.lid(), lid);
    EXPECT_TRUE(r.gen->isLeftRight);
    EXPECT_EQ(r.body().vertices(),
              (std::vector<Vec3>{{-3, 0, 0}, {3, 1, 0}, {-3, 1, 0}, {3, 2, 0}}));
    // The top right corner is at h2 + 0.5 = 2.5. For the strip it is the lower right of the body
    // less 0.5, so (2 - 1) - 0.5 = 0.5.
    EXPECT_EQ(r.lid().vertices()[3], (Vec3{3, 2.5f, 0}));
    EXPECT_EQ(r.bottom().vertices()[3], (Vec3{3, 0.5f, 0}));
}

TEST(GenRamp, SetColorTintsBodyLidAndStrip) {
    MeshRamp r(6, 1, 2);
    r.gen->setColor(0.25f);
    const Color grey{0.25f, 0.25f, 0.25f, 1};
    EXPECT_EQ(r.obj->getComponent<engine::MeshRenderer>()->material.color, grey);
    EXPECT_EQ(r.obj->child(0)->getComponent<engine::MeshRenderer>()->material.color, grey);
    EXPECT_EQ(r.obj->child(1)->getComponent<engine::MeshRenderer>()->material.color, grey);
}

// ---- GenRamp2 on the ramp template ----

struct TemplateRamp {
    engine::Runtime rt{game::runtimeConfig()};
    GameObject* ramp = nullptr;
    GenRamp2* gen = nullptr;
    TemplateRamp() {
        ramp = &rt.activeScene().pool().spawn(content::rampTemplate(), {0, 0, 5}, 0);
        gen = ramp->getComponent<GenRamp2>();
    }
};

TEST(GenRamp2, TheTemplateOffersWhatTheLevelDriverAndTheTintRead) {
    TemplateRamp t;
    ASSERT_NE(t.gen, nullptr);
    EXPECT_NE(t.ramp->getComponent<engine::PolygonCollider>(), nullptr);
    EXPECT_NE(t.ramp->child(0)->getComponent<engine::MeshRenderer>(), nullptr);
    EXPECT_NE(t.ramp->find("Top/first"), nullptr);
    EXPECT_NE(t.ramp->find("pad"), nullptr);
    // Makes sure there is at least one decoration, because the loop after it would pass without
    // checking anything on a ramp with only three children.
    ASSERT_GT(t.ramp->childCount(), 3u);
    for (size_t i = 3; i < t.ramp->childCount(); ++i) {
        EXPECT_NE(t.ramp->child(i)->getComponent<engine::SpriteRenderer>(), nullptr) << i;
    }
    // The player's end is the +x end, which the driver's tilt always makes the lower one.
    EXPECT_GT(t.ramp->find("Top/first")->localPosition().x + t.ramp->find("Top")->localPosition().x,
              0);
    EXPECT_LT(t.ramp->find("pad")->localPosition().x, 0);
}

TEST(GenRamp2, TheEightRisesTiltTheRampByTheirAngle) {
    struct Case {
        int a;
        float degrees;
    };
    const Case cases[] = {{0, 9.244f},  {1, 11.410f}, {2, 13.544f}, {3, 15.639f},
                          {4, 17.693f}, {5, 19.701f}, {6, 21.660f}, {7, 23.567f}};
    for (const Case& c : cases) {
        SCOPED_TRACE("rise step " + std::to_string(c.a));
        // The rise is h2 - h1, so passing b + 3 with an h1 of 3 leaves exactly b. Step 7 gives
        // 6.7, and 6.7 / 15.36 is the tangent of 23.567 degrees.
        const float b = static_cast<float>(c.a) * 0.6f + 2.5f;
        TemplateRamp t;
        t.gen->reGenRamp(7.68f, 3, b + 3, false);
        EXPECT_NEAR(t.ramp->localRotation(), -c.degrees, 0.01f);  // clockwise
        // The same ramp is rebuilt in the other direction. The angle has to be replaced, not added
        // to, or the two turns would cancel out to 0.
        t.gen->reGenRamp(7.68f, 3, b + 3, true);
        EXPECT_NEAR(t.ramp->localRotation(), c.degrees, 0.01f);
        EXPECT_FLOAT_EQ(t.gen->width, 7.68f);
        EXPECT_FLOAT_EQ(t.gen->h1, 3);
        EXPECT_FLOAT_EQ(t.gen->h2, b + 3);
        EXPECT_TRUE(t.gen->isLeftRight);
    }
}

TEST(GenRamp2, AFlatRampGetsNoTilt) {
    TemplateRamp t;
    // A tilt left from before, so that a result of 0 shows the angle was written and not merely
    // never touched.
    t.ramp->setLocalRotation(30);
    t.gen->reGenRamp(7.68f, 3, 3, true);
    EXPECT_FLOAT_EQ(t.ramp->localRotation(), 0);
}

// The direction of a child's up and right axes in the world, from its drawn matrix.
void expectUpright(const GameObject& o) {
    // c and d describe the up axis, and b is the slant of the side axis. The a entry is left
    // unchecked, since a mirrored ramp may make it negative.
    const engine::Affine2& m = o.localToWorld();
    EXPECT_NEAR(m.c, 0, 1e-4f) << "its up axis leans";
    EXPECT_GT(m.d, 0) << "it stands on its head";
    EXPECT_NEAR(m.b, 0, 1e-4f) << "its side axis leans";
}

TEST(GenRamp2, ChildThreeStaysUprightAfterAnyNumberOfRebuildsMirroredOrNot) {
    for (float mirror : {1.0f, -1.0f}) {
        SCOPED_TRACE(mirror < 0 ? "mirrored" : "not mirrored");
        TemplateRamp t;
        t.ramp->setLocalScale({mirror, 1, 1});
        GameObject& upright = *t.ramp->child(3);
        // Repeating the rebuild exposes a correction that is added to the one before and drifts.
        // With 8 rises and a direction that changes in threes, the first 24 rounds already pair
        // each rise with both directions.
        for (int i = 0; i < 40; ++i) {
            const float b = static_cast<float>(i % 8) * 0.6f + 2.5f;
            t.gen->reGenRamp(7.68f, 3, b + 3, i % 3 == 0);
            expectUpright(upright);
        }
        // The ramp itself is tilted; only child 3 is put upright.
        EXPECT_GT(std::fabs(t.ramp->child(4)->localToWorld().b), 0.05f);
    }
}

TEST(GenRamp2, SetColorTintsTheDrawingAndEveryDecorationAlike) {
    TemplateRamp t;
    t.gen->setColor(0.4f);
    const Color grey{0.4f, 0.4f, 0.4f, 1};
    EXPECT_EQ(t.ramp->child(0)->getComponent<engine::MeshRenderer>()->material.color, grey);
    for (size_t i = 3; i < t.ramp->childCount(); ++i) {
        EXPECT_EQ(t.ramp->child(i)->getComponent<engine::SpriteRenderer>()->material.color, grey);
    }
    t.gen->setColor(-0.6f);  // kept as given; drawing clamps it to black
    EXPECT_FLOAT_EQ(t.ramp->child(0)->getComponent<engine::MeshRenderer>()->material.color.g,
                    -0.6f);
}

TEST(GenRamp2, EachRampIsTintedOnItsOwn) {
    TemplateRamp t;
    GameObject& other = t.rt.activeScene().pool().spawn(content::rampTemplate(), {0, 5, 6}, 0);
    t.gen->setColor(1);
    // If the two ramps shared a material, this call would turn the first one's 1 into 0.2.
    other.getComponent<GenRamp2>()->setColor(0.2f);
    EXPECT_FLOAT_EQ(t.ramp->child(0)->getComponent<engine::MeshRenderer>()->material.color.r, 1);
    EXPECT_FLOAT_EQ(t.ramp->child(5)->getComponent<engine::SpriteRenderer>()->material.color.r, 1);
}

TEST(GenRamp2, ARampBackFromThePoolEndsBlackAfterReGenRamp) {
    TemplateRamp t;
    engine::ObjectPool& pool = t.rt.activeScene().pool();
    // Tinted to full brightness first, so that the black found at the end cannot be a leftover.
    t.gen->setColor(1);
    pool.recycle(*t.ramp);
    GameObject& again = pool.spawn(content::rampTemplate(), {0, 10, 7}, 0);
    // The pool must hand back the same object, or the test would look at a fresh ramp and not at a
    // used one.
    ASSERT_EQ(&again, t.ramp);
    // The rebuild leaves the drawing and the decorations black, so a caller has to set the tint
    // after reGenRamp() and not before it.
    t.gen->reGenRamp(7.68f, 3, 6.1f, false);
    EXPECT_EQ(again.child(0)->getComponent<engine::MeshRenderer>()->material.color, Color::black());
    for (size_t i = 3; i < again.childCount(); ++i) {
        EXPECT_EQ(again.child(i)->getComponent<engine::SpriteRenderer>()->material.color,
                  Color::black());
    }
}

}  // namespace

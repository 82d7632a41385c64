#include "content/Ramp.h"

#include <memory>
#include <vector>

#include "art/RampArt.h"
#include "data/Layers.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/PolygonCollider.h"
#include "engine/Random.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"
#include "world/GenRamp2.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr float kS = kRampSurface;
// Decorations sit a little in front of their own ramp's drawing, well behind the next
// ramp down (one unit nearer).
constexpr float kDecorDepth = -0.1f;

// The cross-section picture, one quad in the ramp's own space.
std::shared_ptr<engine::Mesh> groundMesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    const float w = RampArt::kGroundHalfWidth;
    const float top = kS + RampArt::kGroundTop;
    const float bottom = kS + RampArt::kGroundBottom;
    mesh->setVertices({{-w, bottom, 0}, {-w, top, 0}, {w, bottom, 0}, {w, top, 0}});
    mesh->setTriangles({0, 1, 2, 1, 3, 2});
    mesh->setUV({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    mesh->setNormals(std::vector<Vec3>(4, {0, 0, -1}));
    return mesh;
}

GameObject& decoration(engine::Scene& s, GameObject& root, const char* name,
                       const engine::Texture& tex, Vec2 at, float scale, bool flip,
                       float depthOffset) {
    GameObject& o = s.createObject(name, &root);
    auto& sr = o.addComponent<engine::SpriteRenderer>();
    sr.sprite = engine::Sprite::of(tex, RampArt::kPixelsPerUnit, {0.5f, 0.04f});
    sr.flipX = flip;
    sr.setSortingOrder(kRampSortingOrder);
    o.setLocalPosition({at.x, kS + at.y, kDecorDepth + depthOffset});
    o.setLocalScale({scale, scale, 1});
    return o;
}

GameObject& buildRamp(engine::Scene& s) {
    engine::Graphics& g = s.runtime().system<engine::Graphics>();
    // Each ramp of a scene gets its own arrangement of decorations, the same every run: the
    // n-th ramp built in a scene always looks alike (a count kept per process would give a
    // reloaded scene, or a second game in the same process, other decorations).
    uint64_t built = 0;
    for (const GameObject* o : s.allObjects()) {
        if (o->name() == "Ramp") ++built;
    }
    engine::Random deco(0x7a3b9 + built);

    GameObject& root = s.createObject("Ramp");
    root.setLayer(Layers::Default);
    root.addComponent<GenRamp2>();
    auto& col = root.addComponent<engine::PolygonCollider>();
    const float hl = kRampSurfaceHalfLength;
    col.setPoints({{-hl, kS - 0.15f},
                   {-hl + 0.3f, kS},
                   {hl - 0.3f, kS},
                   {hl, kS - 0.15f},
                   {hl - 0.9f, kS - 2.7f},
                   {-hl + 0.9f, kS - 2.7f}});

    // Child 0: the ramp's drawing.
    GameObject& ground = s.createObject("Ground", &root);
    auto& mf = ground.addComponent<engine::MeshFilter>();
    mf.mesh = groundMesh();
    auto& mr = ground.addComponent<engine::MeshRenderer>();
    mr.material.mainTexture = &RampArt::ground(g);
    mr.setSortingOrder(kRampSortingOrder);

    // Child 1 holds the player's standing marker at the low (+x) end; child 2 is the
    // enemy's at the high end.
    GameObject& top = s.createObject("Top", &root);
    top.setLocalPosition({0, kS, 0});
    GameObject& first = s.createObject("first", &top);
    first.setLocalPosition({6.3f, kArcherRootHeight - 0.86f, 0});
    GameObject& pad = s.createObject("pad", &root);
    pad.setLocalPosition({-6.3f, kS + kArcherRootHeight - 2.6f, 0});

    // Child 3 stands upright whatever the slope: a tree behind the player's end. The rest
    // follow the slope.
    // One draw at a time, in a set order (the flip, the size, then the place): the order
    // in which a call's arguments are worked out is the compiler's to choose (g++ and clang
    // differ), and the ramps must come out the same wherever the game is built.
    const auto place = [&](const char* name, const engine::Texture& tex, float x0, float x1,
                           float y, float scale0, float scale1, float depthOffset) {
        const bool flip = deco.range(0, 2) == 1;
        const float scale = deco.range(scale0, scale1);
        const float x = deco.range(x0, x1);
        decoration(s, root, name, tex, {x, y}, scale, flip, depthOffset);
    };
    place("Tree", RampArt::tree(g), 6.9f, 7.3f, -0.05f, 0.85f, 1.05f, 0.0f);
    place("Bush", RampArt::bush(g), -4.4f, -2.6f, -0.08f, 0.8f, 1.1f, -0.01f);
    place("Bush2", RampArt::bush(g), 2.0f, 3.6f, -0.08f, 0.6f, 0.85f, -0.02f);
    place("Rock", RampArt::rock(g), -1.8f, 0.6f, -0.1f, 0.7f, 1.0f, -0.03f);
    place("Flowers", RampArt::flowers(g), 4.2f, 5.2f, -0.06f, 0.8f, 1.0f, -0.04f);
    place("Pebble", RampArt::rock(g), -6.0f, -5.0f, -0.08f, 0.35f, 0.5f, -0.05f);
    return root;
}

}  // namespace

const engine::Template& rampTemplate() {
    static const engine::Template tpl{"Ramp", buildRamp};
    return tpl;
}

}  // namespace content

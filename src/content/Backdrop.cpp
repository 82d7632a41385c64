/*
 * Builds a layered sky under the camera's object and adds the two small components that animate
 * it. buildBackdrop makes one root, where FollowZoom rescales everything below it, and hangs the
 * sky, sun, clouds and hills from that root; Drift moves a cloud along. The tree is laid out for a
 * view of half-height kBaseSize and scaled as one, so positions and sizes inside it belong to that
 * base layout, not to the current view.
 */
#include "content/Backdrop.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/ProceduralTextures.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Base half-height the backdrop is laid out for; it scales with the camera's zoom.
constexpr float kBaseSize = 10;

// Keeps the backdrop filling the view as the camera zooms.
struct FollowZoom : engine::Component {
    engine::Camera* camera = nullptr;
    void onUpdate() override {
        if (!camera) return;
        // An orthographicSize of 12 gives a scale of 1.2; z stays 1 so that the layers keep their
        // depths.
        const float s = camera->orthographicSize / kBaseSize;
        gameObject().setLocalScale({s, s, 1});
    }
};

// Drifts sideways and wraps around (clouds). The clouds are shown moved on together, eight
// times a second (by about a pixel each): in between the backdrop does not change, and the
// window draws it from its kept picture.
struct Drift : engine::Component {
    static constexpr float kShownEvery = 0.125f;
    float speed = 0.3f;
    float wrapAt = 9;
    void onUpdate() override {
        // Read on the first update, not at construction, so the drift starts wherever the builder
        // has placed the cloud by then.
        if (!started_) {
            x_ = gameObject().localPosition().x;
            started_ = true;
        }
        // The exact position advances every frame even when the object is not moved, so no
        // distance is lost between the shown steps.
        x_ += speed * time().deltaTime();
        // Only the right end is tested, so speed has to be positive. At 9 a cloud, which reaches
        // about 2.2 to each side, lies wholly outside a 9:16 view of half-width 5.6, so the jump
        // is not seen.
        if (x_ > wrapAt) x_ = -wrapAt;
        sinceShown_ += time().deltaTime();
        if (sinceShown_ < kShownEvery) return;
        sinceShown_ -= kShownEvery;
        // Starting from 0, a 0.3 s frame leaves 0.175 after the subtraction, still more than a
        // step. Dropping it avoids moving the cloud again in the very next frame, and x_ already
        // holds the whole distance.
        if (sinceShown_ >= kShownEvery) sinceShown_ = 0;  // after a long pause
        Vec3 p = gameObject().localPosition();
        p.x = x_;
        gameObject().setLocalPosition(p);
    }

  private:
    bool started_ = false;
    float x_ = 0;
    float sinceShown_ = 0;
};

GameObject& meshObject(engine::Scene& s, const std::string& name,
                       std::shared_ptr<engine::Mesh> mesh, Vec3 pos, int order,
                       GameObject& parent) {
    GameObject& o = s.createObject(name, &parent);
    o.setLocalPosition(pos);
    o.addComponent<engine::MeshFilter>().mesh = std::move(mesh);
    o.addComponent<engine::MeshRenderer>().setSortingOrder(order);
    return o;
}

std::shared_ptr<engine::Mesh> gradientQuad(Vec2 lo, Vec2 hi, Color top, Color bottom) {
    auto m = std::make_shared<engine::Mesh>();
    m->setVertices({{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {lo.x, hi.y, 0}, {hi.x, hi.y, 0}});
    // Vertices go bottom left, bottom right, top left, top right; both triangles wind the same
    // way, and the colours below follow the same order.
    m->setTriangles({0, 2, 1, 2, 3, 1});
    m->setColors({bottom, bottom, top, top});
    m->setUV({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    return m;
}

// A strip of hills along y = base, with the given waviness, from x = -w to w.
std::shared_ptr<engine::Mesh> hills(float w, float base, float amp, float freq, float phase,
                                    Color top, Color bottom) {
    auto m = std::make_shared<engine::Mesh>();
    std::vector<Vec3> v;
    std::vector<int> t;
    std::vector<Color> c;
    const int n = 40;
    for (int i = 0; i <= n; ++i) {
        const float x = -w + 2 * w * static_cast<float>(i) / n;
        // The height stays within 1.45 amp of base: the far hills, at -4.5 with amp 1.1, lie
        // between about -6.1 and -2.9.
        const float y =
            base + amp * (std::sin(x * freq + phase) + 0.45f * std::sin(x * freq * 2.7f));
        // Column i owns vertices 2i (bottom) and 2i + 1 (top). The triangles below count on this
        // order, and the colours must be pushed to match it.
        v.push_back({x, -kBaseSize * 1.6f, 0});
        v.push_back({x, y, 0});
        c.push_back(bottom);
        c.push_back(top);
        if (i > 0) {
            const int a = (i - 1) * 2;
            t.insert(t.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
    }
    m->setVertices(v);
    m->setTriangles(t);
    m->setColors(c);
    return m;
}

}  // namespace

void buildBackdrop(engine::Camera& camera) {
    GameObject& camObj = camera.gameObject();
    engine::Scene& scene = camObj.scene();
    engine::Graphics& g = scene.runtime().system<engine::Graphics>();

    GameObject& root = scene.createObject("Backdrop", &camObj);
    root.setLocalPosition({0, 0, 90});
    root.addComponent<FollowZoom>().camera = &camera;

    const float w = kBaseSize * 0.6f + 2;  // wider than a 9:16 view
    // Depth falls from 5 at the sky to 1 at the near hills while the sorting order rises from -100
    // to -96, so both agree on what lies in front.
    meshObject(scene, "sky",
               gradientQuad({-w, -kBaseSize * 1.6f}, {w, kBaseSize * 1.6f}, Color::hex(0x2f6fc0),
                            Color::hex(0xc9ecfa)),
               {0, 0, 5}, -100, root);

    GameObject& sun = scene.createObject("sun", &root);
    sun.setLocalPosition({3.2f, 6.5f, 4});
    auto& sunSprite = sun.addComponent<engine::SpriteRenderer>();
    sunSprite.sprite =
        engine::Sprite::of(engine::ProceduralTextures::softCircle(g, 128, 0.0f), 128 / 6.0f);
    sunSprite.color = Color{1, 0.96f, 0.75f, 0.9f};
    sunSprite.material.blend = engine::BlendMode::Additive;
    sunSprite.setSortingOrder(-99);

    const engine::Texture& puff = engine::ProceduralTextures::softCircle(g, 64, 0.35f);
    for (int i = 0; i < 5; ++i) {
        const float x = -8.0f + 4.0f * static_cast<float>(i);
        // i * 37 % 5 gives 0, 2, 4, 1, 3, which scatters the heights between 2.5 and 6.9 without a
        // random draw.
        const float y = 2.5f + static_cast<float>((i * 37) % 5) * 1.1f;
        GameObject& cloud = scene.createObject("cloud", &root);
        cloud.setLocalPosition({x, y, 3});
        cloud.addComponent<Drift>().speed = 0.15f + 0.05f * static_cast<float>(i % 3);
        for (int k = 0; k < 4; ++k) {
            GameObject& part = scene.createObject("puff", &cloud);
            part.setLocalPosition(
                {0.8f * static_cast<float>(k) - 1.2f, 0.25f * static_cast<float>((k + i) % 2), 0});
            auto& sr = part.addComponent<engine::SpriteRenderer>();
            sr.sprite = engine::Sprite::of(puff, 64 / (2.0f - 0.35f * static_cast<float>(k % 3)));
            sr.color = Color{1, 1, 1, 0.85f};
            sr.setSortingOrder(-98);
        }
    }

    meshObject(scene, "hills-far",
               hills(w, -4.5f, 1.1f, 0.55f, 0.7f, Color::hex(0x8fc3c9), Color::hex(0xa9d3d8)),
               {0, 0, 2}, -97, root);
    meshObject(scene, "hills-near",
               hills(w, -7.0f, 0.9f, 0.8f, 2.1f, Color::hex(0x5e9f8a), Color::hex(0x7db8a3)),
               {0, 0, 1}, -96, root);
}

}  // namespace content

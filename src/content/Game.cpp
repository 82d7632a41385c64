#include "content/Game.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/Camera.h"
#include "engine/EngineSystem.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/LineRenderer.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/ProceduralTextures.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TrailRenderer.h"

// The engine demo until the play scene exists: a sky, zigzag ramps, two stick archers, an
// arrow flying between them with a trail, falling leaves, a torch with smoke. A tap
// throws sparks where it lands and makes the next arrow aim there.

namespace game {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
namespace pt = engine::ProceduralTextures;

// Drifts sideways and wraps around the view (clouds).
struct Drifter : engine::Component {
    float speed = 0.3f;
    float wrapAt = 7;
    void onUpdate() override {
        Vec3 p = gameObject().localPosition();
        p.x += speed * time().deltaTime();
        if (p.x > wrapAt) p.x = -wrapAt;
        gameObject().setLocalPosition(p);
    }
};

// Pulls the bow string back and lets it go, over and over.
struct BowPull : engine::Component {
    engine::LineRenderer* string = nullptr;
    float phase = 0;
    void onUpdate() override {
        phase += time().deltaTime();
        const float pull = 0.35f * (0.5f - 0.5f * std::cos(phase * 3.0f));
        string->setPositionCount(3);
        string->setPosition(0, {0, 0.7f, 0});
        string->setPosition(1, {-pull, 0, 0});
        string->setPosition(2, {0, -0.7f, 0});
    }
};

// Flies its arrow on a ballistic arc from `from` to `target`, turning along its path;
// at the end it bursts `impact` and starts again.
struct ArrowFlight : engine::Component {
    Vec3 from;
    Vec3 target;
    float flightTime = 1.1f;
    float wait = 0.5f;
    engine::ParticleSystem* impact = nullptr;
    engine::TrailRenderer* trail = nullptr;
    float t = 0;
    void onUpdate() override {
        t += time().deltaTime();
        if (t > flightTime + wait) {
            t = 0;
            trail->clear();
        }
        const float u = std::min(t / flightTime, 1.0f);
        // Straight line plus a parabola that peaks 2.5 units above it.
        const Vec3 line = engine::lerp(from, target, u);
        const float lift = 10.0f * u * (1 - u);
        gameObject().setLocalPosition({line.x, line.y + lift, -0.5f});
        const Vec2 vel{target.x - from.x, target.y - from.y + 10.0f * (1 - 2 * u)};
        gameObject().setLocalRotation(engine::angleOf(vel));
        trail->emitting = u < 1;
        if (u >= 1 && t - time().deltaTime() < flightTime) {
            impact->gameObject().setLocalPosition(target);
            impact->emit(24);
        }
    }
};

// Taps throw sparks and become the next arrow's target.
class DemoInput : public engine::EngineSystem {
  public:
    using EngineSystem::EngineSystem;
    void processInput(std::span<const engine::PointerEvent> events) override {
        engine::Camera* cam = engine::Camera::main(runtime());
        if (!cam) return;
        engine::Scene& scene = runtime().activeScene();
        for (const engine::PointerEvent& e : events) {
            if (e.phase != engine::PointerPhase::Down) continue;
            const Vec3 w = cam->screenToWorldPoint({e.position, 10});
            if (GameObject* sparks = scene.find("sparks")) {
                sparks->setLocalPosition({w.x, w.y, -1});
                if (auto* ps = sparks->getComponent<engine::ParticleSystem>()) ps->emit(40);
            }
            if (GameObject* arrow = scene.find("arrow")) {
                if (auto* f = arrow->getComponent<ArrowFlight>()) f->target = {w.x, w.y, 0};
            }
        }
    }
};

std::shared_ptr<engine::Mesh> quadMesh(Vec2 lo, Vec2 hi, Color top, Color bottom,
                                       Vec2 uvScale = {1, 1}) {
    auto m = std::make_shared<engine::Mesh>();
    m->setVertices({{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {lo.x, hi.y, 0}, {hi.x, hi.y, 0}});
    m->setTriangles({0, 2, 1, 2, 3, 1});
    m->setColors({bottom, bottom, top, top});
    m->setUV({{0, 0}, {uvScale.x, 0}, {0, uvScale.y}, {uvScale.x, uvScale.y}});
    return m;
}

GameObject& meshObject(engine::Scene& s, const std::string& name,
                       std::shared_ptr<engine::Mesh> mesh, Vec3 pos, int order,
                       GameObject* parent = nullptr) {
    GameObject& o = s.createObject(name, parent);
    o.setLocalPosition(pos);
    o.addComponent<engine::MeshFilter>().mesh = std::move(mesh);
    o.addComponent<engine::MeshRenderer>().setSortingOrder(order);
    return o;
}

engine::SpriteRenderer& sprite(engine::Scene& s, const std::string& name,
                               const engine::Texture& tex, float ppu, Vec3 pos, Color color,
                               int order, GameObject* parent = nullptr) {
    GameObject& o = s.createObject(name, parent);
    o.setLocalPosition(pos);
    auto& sr = o.addComponent<engine::SpriteRenderer>();
    sr.sprite = engine::Sprite::of(tex, ppu);
    sr.color = color;
    sr.setSortingOrder(order);
    return sr;
}

// A ramp: a parallelogram body with a repeating brick texture and a lighter lid.
void ramp(engine::Scene& s, engine::Graphics& g, const std::string& name, Vec3 pos, float tilt,
          float shade) {
    GameObject& root = s.createObject(name);
    root.setLocalPosition(pos);
    root.setLocalRotation(tilt);
    const engine::Texture& bricks = *g.texture("demo/bricks");
    auto body = std::make_shared<engine::Mesh>();
    body->setVertices({{-4, -1.5f, 0}, {4, -1.5f, 0}, {-4, 0, 0}, {4, 0, 0}});
    body->setTriangles({0, 2, 1, 2, 3, 1});
    body->setUV({{-4, -1.5f}, {4, -1.5f}, {-4, 0}, {4, 0}});  // one brick tile per unit
    GameObject& b = meshObject(s, "body", body, {0, 0, 0}, 1, &root);
    auto* br = b.getComponent<engine::MeshRenderer>();
    br->material.mainTexture = &bricks;
    br->material.color = Color{shade, shade * 0.9f, shade * 0.8f, 1};
    GameObject& lid = meshObject(
        s, "lid", quadMesh({-4, 0}, {4, 0.35f}, Color::hex(0x7cc46a), Color::hex(0x4f8f3f)),
        {0, 0, 0}, 2, &root);
    lid.getComponent<engine::MeshRenderer>()->material.color = Color{shade, shade, shade, 1};
}

// A stick archer standing at `pos`, facing +x (or -x when mirrored).
GameObject& archer(engine::Scene& s, engine::Graphics& g, const std::string& name, Vec3 pos,
                   bool mirrored, Color color) {
    const engine::Texture& limb = pt::roundedRect(g, 16, 64, 8);
    const engine::Texture& head = pt::softCircle(g, 64, 0.92f);
    GameObject& root = s.createObject(name);
    root.setLocalPosition(pos);
    root.setLocalScale({mirrored ? -1.0f : 1.0f, 1, 1});
    auto part = [&](const char* n, Vec3 p, float rot, float len) {
        auto& sr = sprite(s, n, limb, 64 / len, p, color, 5, &root);
        sr.gameObject().setLocalRotation(rot);
        sr.setSortingOrder(5);
        return &sr;
    };
    part("body", {0, 1.35f, 0}, 0, 1.0f);
    part("legL", {-0.18f, 0.45f, 0}, -12, 0.95f);
    part("legR", {0.18f, 0.45f, 0}, 12, 0.95f);
    part("armBack", {0.3f, 1.55f, 0}, 70, 0.75f);
    part("armFront", {0.35f, 1.65f, 0}, 95, 0.8f);
    sprite(s, "head", head, 64 / 0.55f, {0, 2.1f, 0}, color, 6, &root);
    // The bow: a curved line in the archer's space, and its string.
    GameObject& bow = s.createObject("bow", &root);
    bow.setLocalPosition({0.75f, 1.62f, 0});
    auto& arc = bow.addComponent<engine::LineRenderer>();
    arc.useWorldSpace = false;
    arc.setWidth(0.09f);
    arc.setColor(Color::hex(0x8a5a2b));
    arc.setSortingOrder(6);
    const int n = 9;
    arc.setPositionCount(n);
    for (int i = 0; i < n; ++i) {
        const float a = (static_cast<float>(i) / (n - 1) - 0.5f) * 2.2f;
        arc.setPosition(i, {0.25f * std::cos(a) - 0.25f, 0.7f * std::sin(a) / std::sin(1.1f), 0});
    }
    GameObject& str = s.createObject("string", &bow);
    auto& line = str.addComponent<engine::LineRenderer>();
    line.useWorldSpace = false;
    line.setWidth(0.025f);
    line.setColor(Color{0.95f, 0.95f, 0.9f, 1});
    line.setSortingOrder(6);
    str.setLocalPosition({0.0f, 0, 0});
    bow.addComponent<BowPull>().string = &line;
    return root;
}

void buildDemo(engine::Scene& scene) {
    engine::Runtime& rt = scene.runtime();
    engine::Graphics& g = rt.system<engine::Graphics>();
    rt.system<DemoInput>();

    g.createTexture("demo/bricks", 32, 32, [](int x, int y) {
        const bool mortar = y % 16 < 2 || (x + (y / 16) * 16) % 32 < 2;
        return mortar ? Color::hex(0x6b4a36) : Color::hex(0x9c6b4a);
    });

    GameObject& camObj = scene.createObject("Main Camera");
    camObj.setTag("MainCamera");
    camObj.setLocalPosition({0, 1, -10});
    auto& cam = camObj.addComponent<engine::Camera>();
    cam.orthographicSize = 8;
    cam.backgroundColor = Color::hex(0x9fd3f5);

    // Sky, sun and clouds, far behind.
    meshObject(scene, "sky",
               quadMesh({-6, -8}, {6, 10}, Color::hex(0x3a78c8), Color::hex(0xbfe3f7)), {0, 0, 50},
               -10);
    auto& sun = sprite(scene, "sun", pt::softCircle(g, 128, 0.0f), 128 / 4.0f, {2.4f, 6.5f, 45},
                       Color{1, 0.95f, 0.7f, 0.9f}, -9);
    sun.material.blend = engine::BlendMode::Additive;
    const engine::Texture& puff = pt::softCircle(g, 64, 0.35f);
    for (int i = 0; i < 5; ++i) {
        const float x = -6.0f + 3.0f * static_cast<float>(i);
        const float y = 4.0f + static_cast<float>((i * 37) % 5) * 0.6f;
        for (int k = 0; k < 3; ++k) {
            auto& c = sprite(
                scene, "cloud", puff, 64 / (1.6f - 0.3f * static_cast<float>(k)),
                {x + 0.7f * static_cast<float>(k), y + 0.15f * static_cast<float>(k % 2), 40},
                Color{1, 1, 1, 0.85f}, -8);
            c.gameObject().addComponent<Drifter>().speed =
                0.25f + 0.05f * static_cast<float>(i % 3);
        }
    }
    // Hills.
    auto hills = std::make_shared<engine::Mesh>();
    std::vector<Vec3> hv;
    std::vector<int> ht;
    for (int i = 0; i <= 24; ++i) {
        const float x = -6 + static_cast<float>(i) * 0.5f;
        hv.push_back({x, -8, 0});
        hv.push_back({x, -2.5f + 0.9f * std::sin(x * 0.9f) + 0.4f * std::sin(x * 2.3f), 0});
        if (i > 0) {
            const int a = (i - 1) * 2;
            ht.insert(ht.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
    }
    hills->setVertices(hv);
    hills->setTriangles(ht);
    meshObject(scene, "hills", hills, {0, 0, 30}, -7)
        .getComponent<engine::MeshRenderer>()
        ->material.color = Color::hex(0x6fa8a0);

    // Three ramps in a zigzag, darker as they go up.
    ramp(scene, g, "ramp0", {-1.0f, -3.5f, 0}, 12, 1.0f);
    ramp(scene, g, "ramp1", {1.5f, 1.5f, 2}, -14, 0.7f);
    ramp(scene, g, "ramp2", {-1.5f, 6.0f, 4}, 11, 0.45f);

    archer(scene, g, "player", {-3.6f, -4.0f, -1}, false, Color::hex(0x202a36));
    archer(scene, g, "enemy", {3.8f, 0.9f, -1}, true, Color::hex(0xb8322c));

    // The arrow with its trail, and the blood that flies where it lands.
    GameObject& blood = scene.createObject("blood");
    auto& bl = blood.addComponent<engine::ParticleSystem>();
    bl.playOnAwake = false;
    bl.simulationSpace = engine::SimulationSpace::World;
    bl.shape = engine::ParticleShape::Circle;
    bl.shapeRadius = 0.1f;
    bl.startSpeed = {2, 6};
    bl.startLifetime = {0.5f, 1.0f};
    bl.startSize = {0.08f, 0.2f};
    bl.startColor = {Color::hex(0xa00000), Color::hex(0xe02020)};
    bl.gravity = {0, -14};
    bl.sizeAtEnd = 0.4f;
    bl.material.mainTexture = &pt::softCircle(g, 32, 0.8f);
    bl.setSortingOrder(8);

    GameObject& arrow = scene.createObject("arrow");
    auto& shaft = arrow.addComponent<engine::SpriteRenderer>();
    shaft.sprite = engine::Sprite::of(pt::roundedRect(g, 64, 8, 4), 64 / 1.0f);
    shaft.color = Color::hex(0x3b2a1a);
    shaft.setSortingOrder(7);
    auto& trail = arrow.addComponent<engine::TrailRenderer>();
    trail.lifetime = 0.35f;
    trail.startWidth = 0.12f;
    trail.startColor = Color{1, 1, 1, 0.8f};
    trail.endColor = Color{1, 1, 1, 0};
    trail.setSortingOrder(6);
    auto& flight = arrow.addComponent<ArrowFlight>();
    flight.from = {-2.8f, -2.4f, 0};
    flight.target = {3.6f, 2.8f, 0};
    flight.impact = &bl;
    flight.trail = &trail;

    // Leaves falling over the whole view.
    GameObject& leaves = scene.createObject("leaves");
    leaves.setLocalPosition({0, 10, 0});
    auto& lv = leaves.addComponent<engine::ParticleSystem>();
    lv.shape = engine::ParticleShape::Box;
    lv.boxSize = {11, 0.5f};
    lv.shapeAngle = 15;
    lv.startSpeed = {-1.5f, -0.8f};
    lv.startLifetime = {10, 14};
    lv.startSize = {0.18f, 0.3f};
    lv.startRotation = {0, 360};
    lv.angularVelocity = {-90, 90};
    lv.startColor = {Color::hex(0xe0892b), Color::hex(0x9dc443)};
    lv.rateOverTime = 2.5f;
    lv.swayAmplitude = 0.8f;
    lv.swayFrequency = 0.4f;
    lv.simulationSpace = engine::SimulationSpace::World;
    lv.material.mainTexture = &pt::roundedRect(g, 16, 10, 5);
    lv.setSortingOrder(9);
    lv.emit(12);

    // A torch on the middle ramp: fire and the smoke above it.
    GameObject& torch = scene.createObject("torch");
    torch.setLocalPosition({-1.8f, 2.6f, 1});
    auto& pole = torch.addComponent<engine::SpriteRenderer>();
    pole.sprite = engine::Sprite::of(pt::roundedRect(g, 8, 64, 4), 64 / 1.2f);
    pole.sprite.pivot = {0.5f, 1};
    pole.color = Color::hex(0x4a3020);
    pole.setSortingOrder(3);
    GameObject& smoke = scene.createObject("smoke", &torch);
    smoke.setLocalPosition({0, 0.3f, 0});
    auto& sm = smoke.addComponent<engine::ParticleSystem>();
    sm.simulationSpace = engine::SimulationSpace::World;
    sm.shapeAngle = 10;
    sm.shapeRadius = 0.05f;
    sm.startSpeed = {0.6f, 1.0f};
    sm.startLifetime = {2.5f, 3.5f};
    sm.startSize = {0.3f, 0.5f};
    sm.sizeAtEnd = 3;
    sm.startColor = Color{0.35f, 0.35f, 0.38f, 0.5f};
    sm.colorOverLifetime = engine::Gradient::fade(Color{1, 1, 1, 1}, Color{1, 1, 1, 0});
    sm.swayAmplitude = 0.4f;
    sm.rateOverTime = 6;
    sm.material.mainTexture = &pt::softCircle(g, 64, 0.1f);
    sm.setSortingOrder(3);
    GameObject& fire = scene.createObject("fire", &torch);
    auto& fi = fire.addComponent<engine::ParticleSystem>();
    fi.shapeAngle = 12;
    fi.shapeRadius = 0.08f;
    fi.startSpeed = {1.0f, 1.8f};
    fi.startLifetime = {0.3f, 0.6f};
    fi.startSize = {0.25f, 0.4f};
    fi.sizeAtEnd = 0.2f;
    fi.startColor = {Color::hex(0xffd24a), Color::hex(0xff8a1e)};
    fi.colorOverLifetime = engine::Gradient{{{0, Color{1, 1, 1, 1}},
                                             {0.6f, Color{1, 0.5f, 0.3f, 0.8f}},
                                             {1, Color{0.6f, 0.1f, 0.05f, 0}}}};
    fi.rateOverTime = 40;
    fi.material.blend = engine::BlendMode::Additive;
    fi.material.mainTexture = &pt::softCircle(g, 32, 0.2f);
    fi.setSortingOrder(4);

    // Sparks for taps.
    GameObject& sparks = scene.createObject("sparks");
    auto& sp = sparks.addComponent<engine::ParticleSystem>();
    sp.playOnAwake = false;
    sp.simulationSpace = engine::SimulationSpace::World;
    sp.shape = engine::ParticleShape::Circle;
    sp.shapeRadius = 0.05f;
    sp.startSpeed = {3, 9};
    sp.startLifetime = {0.3f, 0.7f};
    sp.startSize = {0.05f, 0.09f};
    sp.startColor = {Color::hex(0xfff3a0), Color::hex(0xffb030)};
    sp.gravity = {0, -9};
    sp.drag = 1.5f;
    sp.renderMode = engine::ParticleRenderMode::Stretched;
    sp.velocityScale = 0.06f;
    sp.colorOverLifetime = engine::Gradient::fade(Color{1, 1, 1, 1}, Color{1, 0.6f, 0.2f, 0});
    sp.setSortingOrder(10);
}

}  // namespace

void registerScenes(engine::Runtime& runtime) {
    runtime.registerScene("Demo", buildDemo);
}

std::string firstScene() {
    return "Demo";
}

}  // namespace game

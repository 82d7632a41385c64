// The player's arrow template: the current bow's arrow picture, a kinematic bullet body with
// a thin collider over the point, the weld it sticks with, a fading trail from the nock and
// three effects (a glint in flight, flames for a fire arrow, blood on a hit).
//
// Root space: +x toward the point; the root sits 0.9 ahead of the nock (the holder's
// origin is on the resting string that far behind), the point 0.4 ahead of the root.
//   child 0 "art"    the picture; takes the arrow's layer with the root
//   child 1 "mark"   blood on the shaft, shown once the arrow has stuck in an enemy
//   child 2 "trail"  the trail, at the nock
//   child 3 "flight" the flight effect (particleEff)
//   child 4 "fire"   the fire effect (particleFire)
//   child 5 "blood"  the blood effect (particleBlood)

#include <string>

#include "art/ArcherArt.h"
#include "art/ArcherRig.h"
#include "art/RampArt.h"
#include "content/Archers.h"
#include "content/ArrowParts.h"
#include "content/GameData.h"
#include "data/DataBow.h"
#include "data/Layers.h"
#include "engine/FixedJoint.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/ParticleSystem.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"
#include "player/Arrow.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Gradient;
using engine::ParticleSystem;
using engine::Scene;

constexpr float kNockBehind = rig::kPlayerArrowNockBehind;
// The point, ahead of the root.
constexpr float kPoint = kArrowLength - kNockBehind;

constexpr int kOrderTrail = rig::kOrderArrow - 1;
constexpr int kOrderMark = rig::kOrderArrow + 1;
constexpr int kOrderEffect = rig::kOrderArrow + 2;

std::string currentArrowSprite(const DataBow& data) {
    const int i = data.currentBow;
    if (i < 0 || i >= static_cast<int>(data.arrInfoBow.size())) return "arrow_01";
    return data.arrInfoBow[static_cast<size_t>(i)].spriteArrow;
}

GameObject& part(Scene& s, const char* name, GameObject& parent, float x) {
    GameObject& o = s.createObject(name, &parent);
    o.setLocalPosition({x, 0, 0});
    return o;
}

// Soft white glints shed from the shaft while it flies.
ParticleSystem& flightEffect(GameObject& o, engine::Graphics& g) {
    auto& ps = o.addComponent<ParticleSystem>();
    ps.material.mainTexture = &RampArt::spark(g);
    ps.material.blend = engine::BlendMode::Additive;
    ps.playOnAwake = false;
    ps.looping = true;
    ps.duration = 1;
    ps.shape = engine::ParticleShape::Point;
    ps.shapeAngle = 180;
    ps.startSpeed = {0.1f, 0.5f};
    ps.startLifetime = {0.2f, 0.35f};
    ps.startSize = {0.12f, 0.22f};
    ps.startColor = {Color{1, 1, 0.92f, 0.8f}, Color{0.85f, 0.93f, 1, 0.6f}};
    ps.colorOverLifetime = Gradient::fade(Color{1, 1, 1, 1}, Color{1, 1, 1, 0});
    ps.sizeAtEnd = 0.3f;
    ps.rateOverTime = 40;
    ps.maxParticles = 40;
    ps.simulationSpace = engine::SimulationSpace::World;
    ps.setSortingOrder(kOrderEffect);
    return ps;
}

// Flames licking up from the head of a lit arrow, left behind as it flies.
void fireEffect(GameObject& o, engine::Graphics& g) {
    auto& glow = o.addComponent<engine::SpriteRenderer>();
    glow.sprite = engine::Sprite::of(RampArt::spark(g), RampArt::kPixelsPerUnit * 2.2f);
    glow.color = Color{1.0f, 0.55f, 0.15f, 0.85f};
    glow.material.blend = engine::BlendMode::Additive;
    glow.setSortingOrder(kOrderEffect);
    GameObject& flames = o.scene().createObject("flames", &o);
    auto& ps = flames.addComponent<ParticleSystem>();
    ps.material.mainTexture = &RampArt::smokePuff(g);
    ps.material.blend = engine::BlendMode::Additive;
    ps.playOnAwake = true;
    ps.looping = true;
    ps.duration = 1;
    ps.shape = engine::ParticleShape::Circle;
    ps.shapeRadius = 0.08f;
    ps.startSpeed = {0.2f, 0.6f};
    ps.startLifetime = {0.25f, 0.45f};
    ps.startSize = {0.22f, 0.38f};
    ps.startRotation = {0, 360};
    ps.startColor = {Color{1.0f, 0.78f, 0.25f, 0.95f}, Color{1.0f, 0.38f, 0.08f, 0.95f}};
    ps.colorOverLifetime = {{{0, Color{1, 1, 1, 1}},
                             {0.5f, Color{1, 0.7f, 0.5f, 0.8f}},
                             {1, Color{0.6f, 0.2f, 0.1f, 0}}}};
    ps.sizeAtEnd = 0.35f;
    ps.gravity = {0, 2.5f};
    ps.rateOverTime = 45;
    ps.maxParticles = 40;
    ps.simulationSpace = engine::SimulationSpace::World;
    ps.setSortingOrder(kOrderEffect + 1);
}

// A spray of dark red drops where the arrow went in.
void bloodEffect(GameObject& o, engine::Graphics& g) {
    ParticleSystem& ps = arrow_parts::bloodSpray(o, g, kOrderEffect);
    ps.duration = 0.8f;
    ps.shape = engine::ParticleShape::Circle;
    ps.shapeRadius = 0.05f;
    ps.startColor = {Color{0.72f, 0.04f, 0.06f, 1}, Color{0.48f, 0.02f, 0.04f, 1}};
    ps.sizeAtEnd = 0.6f;
    ps.drag = 1;
}

GameObject& buildPlayerArrow(Scene& s) {
    engine::Graphics& g = s.runtime().system<engine::Graphics>();
    GameObject& root = s.createObject("Arrow");
    auto& joint = arrow_parts::flyingBody(root, Arrow::kFlightMass, kPoint);
    joint.setFrequency(Arrow::kStickFrequency);
    joint.setDampingRatio(0.6f);

    GameObject& art = part(s, "art", root, -kNockBehind);
    auto& picture = art.addComponent<engine::SpriteRenderer>();
    picture.sprite = archerSprite(g, currentArrowSprite(dataBow(s.runtime())));
    picture.setSortingOrder(rig::kOrderArrow);

    GameObject& mark = part(s, "mark", root, kPoint - 0.22f);
    auto& stain = mark.addComponent<engine::SpriteRenderer>();
    stain.sprite = engine::Sprite::of(RampArt::smokePuff(g), RampArt::kPixelsPerUnit * 2.6f);
    stain.color = Color{0.62f, 0.03f, 0.05f, 0.9f};
    stain.setSortingOrder(kOrderMark);
    mark.setLocalScale({1.6f, 0.7f, 1});
    mark.setActive(false);

    GameObject& trailObj = part(s, "trail", root, -kNockBehind + 0.1f);
    arrow_parts::trail(trailObj, {0.07f, Color{1, 1, 1, 0.6f}, Color{1, 1, 1, 0}, 0.1f},
                       kOrderTrail);

    GameObject& flight = part(s, "flight", root, kPoint - 0.5f);
    ParticleSystem& glints = flightEffect(flight, g);
    GameObject& fire = part(s, "fire", root, kPoint - 0.12f);
    fireEffect(fire, g);
    GameObject& blood = part(s, "blood", root, kPoint);
    bloodEffect(blood, g);
    blood.setActive(false);

    root.setLayerRecursive(Layers::Coin);
    auto& arrow = root.addComponent<Arrow>();
    arrow.particleEff = &glints;
    arrow.particleFire = &fire;
    arrow.particleBlood = &blood;
    arrow.spriteRenderArrow = &picture;
    arrow.dataBow = &dataBow(s.runtime());
    return root;
}

}  // namespace

const engine::Template& playerArrowTemplate() {
    static const engine::Template tpl{"Arrow", buildPlayerArrow};
    return tpl;
}

}  // namespace content

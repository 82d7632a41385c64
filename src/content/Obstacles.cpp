/*
 * Builds the four obstacles as trees of objects with bodies, joints and sprites, and offers each
 * build function as a named template. Small helpers make the parts that the builders share: placed
 * children, weightless bodies, blades and the pull that holds a part on its track. The saws ignore
 * gravity and are held by target joints, while the bar and the chain have weight and hang from
 * hinges. The roots carry no body themselves; the physics is on their children.
 */
#include "content/Obstacles.h"

#include <string>

#include "art/ObstacleArt.h"
#include "data/Layers.h"
#include "engine/BoxCollider.h"
#include "engine/CircleCollider.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/HingeJoint.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TargetJoint.h"
#include "engine/Template.h"
#include "world/CollideSawCheck.h"
#include "world/Saw.h"
#include "world/Saw2.h"

namespace content {
namespace {

namespace art = ObstacleArt;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;

constexpr float kBladeMass = 2;
constexpr float kCarriageMass = 2;
// The pull of a track: stiff enough that a struck blade keeps to its path.
constexpr float kTrackPull = 4000;
constexpr float kTrackFrequency = 6;
// Two blades side by side, this far from the middle.
constexpr float kTwinSpread = 1.0f;
// The wooden bar hangs with its top this far above the middle of the field.
constexpr float kBarTop = 5.5f;
constexpr float kBarMass = 3;
// The chain: its top, its links and the weight at its end.
constexpr float kChainTop = 6.5f;
constexpr int kChainLinks = 9;
// Neighbouring links overlap by 0.12 so that they look threaded. The pitch also serves as the
// height of a link's collider and the distance between hinges, so these stay in step.
constexpr float kLinkPitch = art::kLinkLength - 0.12f;
constexpr float kLinkMass = 0.25f;
// Heavier than all nine links together, 5 against 9 x 0.25 = 2.25, so it draws the chain straight.
constexpr float kWeightMass = 5;
// The links and the weight of one chain never touch each other.
constexpr int kChainGroup = -21;

engine::Graphics& graphicsOf(Scene& s) {
    return s.runtime().system<engine::Graphics>();
}

engine::SpriteRenderer& picture(GameObject& o, const engine::Texture& tex, int order,
                                Vec2 pivot = {0.5f, 0.5f}) {
    auto& sr = o.addComponent<engine::SpriteRenderer>();
    sr.sprite = engine::Sprite::of(tex, art::kPixelsPerUnit, pivot);
    sr.setSortingOrder(order);
    return sr;
}

// Every body here is on an object made by this helper, which is what puts it on the default layer;
// one added straight to a root would miss that. `at` is relative to the parent.
GameObject& child(Scene& s, const char* name, GameObject& parent, Vec2 at) {
    GameObject& o = s.createObject(name, &parent);
    o.setLocalPosition({at.x, at.y, 0});
    o.setLayer(Layers::Default);
    return o;
}

// Without gravity the track's pull need not carry the part's weight, only bring it back after a
// hit.
engine::Rigidbody& weightless(GameObject& o, float mass) {
    auto& rb = o.addComponent<engine::Rigidbody>();
    rb.setMass(mass);
    rb.setGravityScale(0);
    return rb;
}

// A toothed blade that turns freely; arrows glance off it.
GameObject& blade(Scene& s, GameObject& parent, Vec2 at) {
    GameObject& o = child(s, "blade", parent, at);
    engine::Rigidbody& rb = weightless(o, kBladeMass);
    rb.setAngularVelocity(Saw::kSpin);
    // The collider is 8% smaller than the art's radius, so an arrow goes slightly into the picture
    // before it hits.
    o.addComponent<engine::CircleCollider>(art::kBladeRadius * 0.92f);
    o.addComponent<CollideSawCheck>();
    picture(o, art::blade(graphicsOf(s)), kObstacleOrder + 1);
    return o;
}

// Sets only the strength of the pull; where it pulls to is left to the script that moves the saw.
engine::TargetJoint& trackPull(GameObject& o) {
    auto& j = o.addComponent<engine::TargetJoint>();
    j.setMaxForce(kTrackPull);
    j.setFrequency(kTrackFrequency);
    return j;
}

void trackPicture(Scene& s, GameObject& parent, float x) {
    GameObject& t = child(s, "track", parent, {x, 0});
    picture(t, art::track(graphicsOf(s)), kObstacleOrder);
}

GameObject& buildSaw(Scene& s) {
    GameObject& root = s.createObject("LUOICUA");
    trackPicture(s, root, 0);
    // The carriage rides the track; child 0 is the blade, hinged to it.
    GameObject& carriage = child(s, "carriage", root, {0, 0});
    engine::Rigidbody& body = weightless(carriage, kCarriageMass);
    // The carriage may slide but not turn, so the blade spins against a steady mount.
    body.setFreezeRotation(true);
    trackPull(carriage);
    GameObject& b = blade(s, carriage, {0, 0});
    b.addComponent<engine::HingeJoint>().setConnectedBody(&body);
    carriage.addComponent<Saw>();
    return root;
}

// There is no carriage here: each blade is pulled along its track directly. Index 0 of the
// script's joints is the left blade and index 1 the right one.
GameObject& buildTwinSaw(Scene& s) {
    GameObject& root = s.createObject("LUOICUA2");
    trackPicture(s, root, -kTwinSpread);
    trackPicture(s, root, kTwinSpread);
    auto& saw = root.addComponent<Saw2>();
    for (int i = 0; i < 2; ++i) {
        GameObject& b = blade(s, root, {i == 0 ? -kTwinSpread : kTwinSpread, 0});
        saw.targetJoint2D[static_cast<size_t>(i)] = &trackPull(b);
    }
    return root;
}

GameObject& buildWoodenBar(Scene& s) {
    GameObject& root = s.createObject("THANHGO");
    GameObject& rope = child(s, "rope", root, {0, kBarTop});
    picture(rope, art::rope(graphicsOf(s)), kObstacleOrder - 1, {0.5f, 0.0f});
    // The bar hangs by its top end, free to swing.
    GameObject& bar = child(s, "bar", root, {0, kBarTop - art::kBarLength * 0.5f});
    // This body keeps its gravity, unlike the blades, so the bar falls back to hanging after a
    // hit, and the damping lets the swing die away.
    auto& rb = bar.addComponent<engine::Rigidbody>();
    rb.setMass(kBarMass);
    rb.setAngularDamping(0.4f);
    bar.addComponent<engine::BoxCollider>().setSize({art::kBarWidth, art::kBarLength});
    // The anchor is measured from the bar's centre and lies 0.16 below its top end. With no
    // connected body the hinge holds to the world.
    bar.addComponent<engine::HingeJoint>().setAnchor({0, art::kBarLength * 0.5f - 0.16f});
    picture(bar, art::bar(graphicsOf(s)), kObstacleOrder);
    return root;
}

GameObject& buildChain(Scene& s) {
    GameObject& root = s.createObject("XICH");
    GameObject& rope = child(s, "rope", root, {0, kChainTop});
    picture(rope, art::rope(graphicsOf(s)), kObstacleOrder - 1, {0.5f, 0.0f});
    const engine::Texture& linkTex = art::link(graphicsOf(s));
    engine::Rigidbody* above = nullptr;  // the link above; none: hung from the world
    // `y` is the centre of the link being built, so the first link's top, where its hinge sits,
    // falls exactly on kChainTop.
    float y = kChainTop - kLinkPitch * 0.5f;
    for (int i = 0; i < kChainLinks; ++i) {
        GameObject& link = child(s, ("link" + std::to_string(i)).c_str(), root, {0, y});
        auto& rb = link.addComponent<engine::Rigidbody>();
        rb.setMass(kLinkMass);
        rb.setAngularDamping(0.6f);
        rb.setCollisionGroup(kChainGroup);
        // As tall as the pitch, not the drawn link, so the boxes meet end to end instead of
        // overlapping.
        link.addComponent<engine::BoxCollider>().setSize({art::kLinkWidth * 0.7f, kLinkPitch});
        auto& hinge = link.addComponent<engine::HingeJoint>();
        hinge.setAnchor({0, kLinkPitch * 0.5f});
        if (above) hinge.setConnectedBody(above);
        // Every other link is seen edge on.
        auto& sr = picture(link, linkTex, kObstacleOrder + (i % 2));
        if (i % 2) sr.color = engine::Color{0.8f, 0.8f, 0.84f};
        if (i % 2) link.setLocalScale({0.45f, 1, 1});
        above = &rb;
        y -= kLinkPitch;
    }
    // The loop leaves `y` one pitch below the last link's centre, so adding half a pitch gives the
    // chain's lower end, kChainTop - 9 * kLinkPitch. The weight's centre goes one radius under
    // that.
    GameObject& weight = child(s, "weight", root, {0, y + kLinkPitch * 0.5f - art::kWeightRadius});
    auto& rb = weight.addComponent<engine::Rigidbody>();
    rb.setMass(kWeightMass);
    rb.setAngularDamping(0.6f);
    rb.setCollisionGroup(kChainGroup);
    weight.addComponent<engine::CircleCollider>(art::kWeightRadius * 0.9f);
    auto& hinge = weight.addComponent<engine::HingeJoint>();
    hinge.setAnchor({0, art::kWeightRadius - 0.08f});
    // `above` is now the last link; it is set only because kChainLinks is more than zero.
    hinge.setConnectedBody(above);
    picture(weight, art::weight(graphicsOf(s)), kObstacleOrder + 2);
    return root;
}

}  // namespace

// The static is made on the first call and stays for the rest of the program, so its address can
// be kept. The other three work alike.
const engine::Template& sawTemplate() {
    static const engine::Template tpl{"LUOICUA", buildSaw};
    return tpl;
}
const engine::Template& woodenBarTemplate() {
    static const engine::Template tpl{"THANHGO", buildWoodenBar};
    return tpl;
}
const engine::Template& chainTemplate() {
    static const engine::Template tpl{"XICH", buildChain};
    return tpl;
}
const engine::Template& twinSawTemplate() {
    static const engine::Template tpl{"LUOICUA2", buildTwinSaw};
    return tpl;
}

// Position stands for the kind, so a new obstacle belongs at the end; putting one in the middle
// would renumber those after it.
std::vector<const engine::Template*> obstacleTemplates() {
    return {&sawTemplate(), &woodenBarTemplate(), &chainTemplate(), &twinSawTemplate()};
}

}  // namespace content

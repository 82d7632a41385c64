// The enemy's arrow: body, collider over the point, weld for sticking, picture, flight
// trail and a blood burst.

#include "content/ArcherArt.h"
#include "content/ArcherRig.h"
#include "content/Archers.h"
#include "content/GameData.h"
#include "content/RampArt.h"
#include "data/Layers.h"
#include "enemy/ArrowEnemy.h"
#include "engine/BoxCollider.h"
#include "engine/FixedJoint.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/ParticleSystem.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"
#include "engine/TrailRenderer.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;

GameObject& buildEnemyArrow(engine::Scene& s) {
    engine::Graphics& g = s.runtime().system<engine::Graphics>();
    const float nockBehind = rig::kEnemyArrowNockBehind;
    const float point = kArrowLength - nockBehind;

    GameObject& root = s.createObject("ArrowEnemy");
    auto& body = root.addComponent<engine::Rigidbody>();
    body.setKinematic(true);
    body.setMass(kEnemyArrowMass);
    body.setBullet(true);
    auto& col = root.addComponent<engine::BoxCollider>();
    col.setSize({0.4f, 0.05f});
    col.setOffset({point - 0.2f, 0});
    auto& weld = root.addComponent<engine::FixedJoint>();
    weld.setEnabled(false);

    // Child 0: the picture, nock at its pivot.
    GameObject& art = s.createObject("art", &root);
    art.setLocalPosition({-nockBehind, 0, 0});
    auto& picture = art.addComponent<engine::SpriteRenderer>();
    picture.sprite = archerSprite(g, "arrow_02");
    picture.setSortingOrder(rig::kOrderArrow);

    // The trail streams from the fletching.
    GameObject& tail = s.createObject("trail", &root);
    tail.setLocalPosition({-nockBehind + 0.15f, 0, 0});
    auto& trail = tail.addComponent<engine::TrailRenderer>();
    trail.lifetime = 0.22f;
    trail.startWidth = 0.09f;
    trail.endWidth = 0;
    trail.startColor = Color{1.0f, 0.93f, 0.82f, 0.75f};
    trail.endColor = Color{1.0f, 0.75f, 0.55f, 0};
    trail.minVertexDistance = 0.08f;
    trail.setSortingOrder(rig::kOrderArrow - 1);

    // Blood at the point, shown when the arrow hurts the player's archer.
    GameObject& blood = s.createObject("blood", &root);
    blood.setLocalPosition({point - 0.05f, 0, 0});
    blood.setLocalRotation(90);
    auto& ps = blood.addComponent<engine::ParticleSystem>();
    ps.material.mainTexture = &RampArt::smokePuff(g);
    ps.looping = false;
    ps.playOnAwake = true;
    ps.duration = 0.6f;
    ps.rateOverTime = 0;
    ps.bursts = {{0, 14, 1, 0.1f}};
    ps.shape = engine::ParticleShape::Cone;
    ps.shapeAngle = 70;
    ps.startSpeed = {1.5f, 4.0f};
    ps.startLifetime = {0.3f, 0.55f};
    ps.startSize = {0.1f, 0.22f};
    ps.startColor = {Color{0.85f, 0.05f, 0.07f, 1}, Color{0.6f, 0.0f, 0.02f, 1}};
    ps.colorOverLifetime = engine::Gradient::fade(Color{1, 1, 1, 1}, Color{1, 1, 1, 0});
    ps.sizeAtEnd = 0.5f;
    ps.gravity = {0, -9};
    ps.drag = 1.5f;
    ps.simulationSpace = engine::SimulationSpace::World;
    ps.setSortingOrder(rig::kOrderShield + 1);
    blood.setActive(false);

    auto& arrow = root.addComponent<ArrowEnemy>();
    arrow.particleBlood = &blood;
    arrow.spriteRenderArrow = &picture;
    arrow.dataBow = &dataBow(s.runtime());
    root.setLayerRecursive(Layers::Coin);
    return root;
}

}  // namespace

const engine::Template& enemyArrowTemplate() {
    static const engine::Template tpl{"ArrowEnemy", buildEnemyArrow};
    return tpl;
}

}  // namespace content

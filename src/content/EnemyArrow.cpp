// The enemy's arrow: body, collider over the point, weld for sticking, picture, flight
// trail and a blood burst.

#include "art/ArcherArt.h"
#include "art/ArcherRig.h"
#include "content/Archers.h"
#include "content/ArrowParts.h"
#include "content/GameData.h"
#include "data/Layers.h"
#include "enemy/ArrowEnemy.h"
#include "engine/FixedJoint.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/ParticleSystem.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;

GameObject& buildEnemyArrow(engine::Scene& s) {
    engine::Graphics& g = s.runtime().system<engine::Graphics>();
    // The root's origin lies on the shaft, `nockBehind` ahead of the nock. Local x therefore runs
    // from -nockBehind at the nock to kArrowLength - nockBehind at the tip, and the picture, trail
    // and blood are all placed from these two values.
    const float nockBehind = rig::kEnemyArrowNockBehind;
    const float point = kArrowLength - nockBehind;

    GameObject& root = s.createObject("ArrowEnemy");
    auto& weld = arrow_parts::flyingBody(root, kEnemyArrowMass, point);
    // Off while the arrow flies, since an enabled joint would hold the body; it is there for the
    // moment the arrow sticks.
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
    arrow_parts::trail(
        tail, {0.09f, Color{1.0f, 0.93f, 0.82f, 0.75f}, Color{1.0f, 0.75f, 0.55f, 0}, 0.08f},
        rig::kOrderArrow - 1);

    // Blood at the point, shown when the arrow hurts the player's archer.
    GameObject& blood = s.createObject("blood", &root);
    blood.setLocalPosition({point - 0.05f, 0, 0});
    blood.setLocalRotation(90);
    engine::ParticleSystem& ps = arrow_parts::bloodSpray(blood, g, rig::kOrderShield + 1);
    ps.duration = 0.6f;
    ps.shape = engine::ParticleShape::Cone;
    ps.shapeAngle = 70;
    ps.startSpeed = {1.5f, 4.0f};
    ps.startLifetime = {0.3f, 0.55f};
    ps.startSize = {0.1f, 0.22f};
    ps.startColor = {Color{0.85f, 0.05f, 0.07f, 1}, Color{0.6f, 0.0f, 0.02f, 1}};
    ps.sizeAtEnd = 0.5f;
    ps.drag = 1.5f;
    // Inactive from the start, so no blood shows until the object is switched on.
    blood.setActive(false);

    auto& arrow = root.addComponent<ArrowEnemy>();
    arrow.particleBlood = &blood;
    arrow.spriteRenderArrow = &picture;
    // Points at the runtime's own bow asset, not a copy, so changes made to it in memory are seen
    // here.
    arrow.dataBow = &dataBow(s.runtime());
    // Has to follow the creation of the children: a child added after this call would not get the
    // layer.
    root.setLayerRecursive(Layers::Coin);
    return root;
}

}  // namespace

const engine::Template& enemyArrowTemplate() {
    // Made on the first call and shared by all later ones; it is given just a name and the build
    // function, so it is tied to no scene.
    static const engine::Template tpl{"ArrowEnemy", buildEnemyArrow};
    return tpl;
}

}  // namespace content

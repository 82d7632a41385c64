/*
 * Builds the object trees of the archers, player and enemy, and the paddle, and hands them out as
 * templates or ready objects. One table of body parts gives the bones, pictures and colliders;
 * buildBones makes the first two and addBodies then adds the third. The rig builders go on to the
 * bow, shield, skin, animation and IK, and return an ArcherRigParts, from which buildPlayer and
 * buildEnemy wire ArcherMan and Enemy. The order matters: bones come before bodies, and the
 * enemy's behaviour before its skin and IK. The scene makes the objects; what is passed around
 * here are plain pointers to them.
 */
#include "content/Archers.h"

#include <array>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "art/ArcherArt.h"
#include "art/ArcherRig.h"
#include "content/ArcherAnimations.h"
#include "content/Coins.h"
#include "content/GameData.h"
#include "content/Ragdolls.h"
#include "data/Layers.h"
#include "enemy/Enemy.h"
#include "enemy/Skin.h"
#include "enemy/SkinEnemy.h"
#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/CircleCollider.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/IkLimb2D.h"
#include "engine/LineRenderer.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"
#include "player/ArcherMan.h"
#include "player/LineBow.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Scene;
using engine::SpriteRenderer;
using engine::Vec2;
using engine::Vec3;

engine::Graphics& graphicsOf(Scene& scene) {
    return scene.runtime().system<engine::Graphics>();
}

// What an arrow hits on a part: a box or a circle (`size.x` its radius) about `offset`.
struct PartCollider {
    bool circle;
    Vec2 size;
    Vec2 offset;
};

// One bone per body part, in the order the rig makes them (a parent before its children,
// and the children in their child order): its parent (none: "bone", the body hierarchy's
// root), its rest place and turn on the parent, its picture's sorting order and what
// arrows hit. The sorting orders layer the far leg, the bow arm, the torso, the near leg
// and the head, then the bow and its hand, and the drawing arm in front of everything.
struct PartBone {
    BodyPart part;
    std::optional<BodyPart> parent;
    Vec3 rest;
    float rot;
    int order;
    PartCollider hit;
};

using enum BodyPart;
// A limb's bone lies at its upper joint with +x running to the next one, so a box as long as the
// limb has its centre half that length along x.
constexpr PartCollider kUpperArmHit{false, {rig::kUpperArm, 0.13f}, {rig::kUpperArm * 0.5f, 0}};
constexpr PartCollider kForearmHit{false, {rig::kForearm, 0.11f}, {rig::kForearm * 0.5f, 0}};
constexpr PartCollider kHandHit{true, {0.07f, 0}, {0.05f, 0}};
constexpr PartCollider kThighHit{false, {rig::kThigh, 0.16f}, {rig::kThigh * 0.5f, 0}};
constexpr PartCollider kShinHit{false, {rig::kShin, 0.14f}, {rig::kShin * 0.5f, 0}};
constexpr PartCollider kFootHit{false, {0.3f, 0.11f}, {0.07f, -0.005f}};
// The next joint's rest place: the far end of the bone above it, on that bone's own x axis.
constexpr Vec3 kAlongUpperArm{rig::kUpperArm, 0, 0};
constexpr Vec3 kAlongForearm{rig::kForearm, 0, 0};
constexpr Vec3 kAlongThigh{rig::kThigh, 0, 0};
constexpr Vec3 kAlongShin{rig::kShin, 0, 0};

// buildBones looks up a parent among the bones it has already made, so a row moved above its
// parent's would dereference a null pointer. The thighs hang from the root and not from the torso,
// so turning the torso leaves the legs where they are.
constexpr std::array<PartBone, kBodyPartCount> kPartBones{{
    {body,
     {},
     rig::kPelvis,
     rig::kTorsoRot,
     24,
     {false, {rig::kTorso + 0.08f, 0.28f}, {rig::kTorso * 0.5f, 0}}},
    {head, body, rig::kNeckOnTorso, rig::kHeadRot, 27, {true, {0.27f, 0}, {0.02f, 0.3f}}},
    {taytrai1, body, rig::kBowShoulderOnTorso, rig::kBowArmRot, 22, kUpperArmHit},
    {taytrai2, taytrai1, kAlongUpperArm, 0, 23, kForearmHit},
    {taytrai3, taytrai2, kAlongForearm, 0, 30, kHandHit},
    {tayphai1, body, rig::kDrawShoulderOnTorso, rig::kBowArmRot - 8, 32, kUpperArmHit},
    {tayphai2, tayphai1, kAlongUpperArm, 0, 33, kForearmHit},
    {tayphai3, tayphai2, kAlongForearm, 0, 34, kHandHit},
    {chanphai1, {}, rig::kPelvis, rig::kBackThighRot, 20, kThighHit},
    {chanphai2, chanphai1, kAlongThigh, rig::kBackShinRot, 21, kShinHit},
    {chanphai3, chanphai2, kAlongShin, rig::kBackFootRot, 21, kFootHit},
    {chantrai1, {}, rig::kPelvis, rig::kFrontThighRot, 25, kThighHit},
    {chantrai2, chantrai1, kAlongThigh, rig::kFrontShinRot, 26, kShinHit},
    {chantrai3, chantrai2, kAlongShin, rig::kFrontFootRot, 26, kFootHit},
}};

// Counts the rows for each part at compile time. A row copied without changing its part leaves
// that part at 2 and the one it displaced at 0, and the build stops. buildBones relies on this: it
// fills one slot per row and then uses the slot of each part.
constexpr bool everyPartHasOneBone() {
    PerBodyPart<int> seen{};
    for (const PartBone& b : kPartBones) ++seen[b.part];
    for (int n : seen)
        if (n != 1) return false;
    return true;
}
static_assert(everyPartHasOneBone());

const PartBone& boneOf(BodyPart part) {
    for (const PartBone& b : kPartBones)
        if (b.part == part) return b;
    // Not reached for a real body part, since the table has a row for each; it only gives the
    // function a value to return on this path.
    return kPartBones.front();
}

// The bones of one archer and the renderers hanging from them.
struct Skeleton {
    GameObject* bone = nullptr;
    PerBodyPart<GameObject*> parts{};
    PerBodyPart<SpriteRenderer*> sprites{};

    // Dereferences without a check, so it may be used only for a part whose bone is already made.
    [[nodiscard]] GameObject& operator[](BodyPart p) const { return *parts[p]; }
};

// Place and turn are relative to `parent`, not to the world.
GameObject& bone(Scene& s, const char* name, GameObject& parent, Vec3 pos, float rot) {
    GameObject& o = s.createObject(name, &parent);
    o.setLocalPosition(pos);
    o.setLocalRotation(rot);
    return o;
}

// The bone's name: the part's, but the torso's bone is "than" (body).
std::string boneName(BodyPart part) {
    return part == body ? std::string("than") : std::string(nameOf(part));
}

// The rest pose of ArcherRig.h below `boneNode` (what stands for an archer's child 0),
// each part carrying its picture from `look`.
Skeleton buildBones(Scene& s, GameObject& boneNode, int look) {
    Skeleton k;
    k.bone = &boneNode;
    for (const PartBone& b : kPartBones) {
        GameObject& parent = b.parent ? k[*b.parent] : *k.bone;
        // The string from boneName is a temporary that lives to the end of this statement, long
        // enough for the call that reads its characters.
        k.parts[b.part] = &bone(s, boneName(b.part).c_str(), parent, b.rest, b.rot);
    }
    engine::Graphics& g = graphicsOf(s);
    // A second pass, so that a part's child bones are made before its picture: the upper arm gets
    // its forearm first and its "sprite" after it. hittable later finds the picture by that name.
    for (BodyPart p : kBodyParts) {
        GameObject& sp = s.createObject("sprite", k.parts[p]);
        auto& r = sp.addComponent<SpriteRenderer>();
        r.sprite = archerSprite(g, partSpriteName(look, p));
        r.setSortingOrder(boneOf(p).order);
        k.sprites[p] = &r;
    }
    return k;
}

// The rest pose of ArcherRig.h under `root`.
Skeleton buildSkeleton(Scene& s, GameObject& root, int look) {
    return buildBones(s, bone(s, "bone", root, {0, 0, 0}, 0), look);
}

// A kinematic body with its own collider, so that a hit names the part.
template <class C>
C& hittable(GameObject& part, int layer) {
    // The object must already have its "sprite" child, if it is to have one, or the picture misses
    // the layer. The bow has none: its renderer sits on the bow object itself, which this line
    // covers.
    part.setLayer(layer);
    // Its picture on the same layer: a camera that looks for the archer's layer (the
    // afterimage trail's) sees the body, not only the bow.
    if (GameObject* picture = part.find("sprite")) picture->setLayer(layer);
    // The room is counted on top of the children the part has now, its picture and any child
    // bones.
    part.reserveChildren(part.childCount() + rig::kRoomForStuckArrows);
    part.addComponent<engine::Rigidbody>().setKinematic(true);
    return part.addComponent<C>();
}
void box(GameObject& part, int layer, Vec2 size, Vec2 offset) {
    auto& c = hittable<engine::BoxCollider>(part, layer);
    c.setSize(size);
    c.setOffset(offset);
}
void circle(GameObject& part, int layer, float radius, Vec2 offset) {
    auto& c = hittable<engine::CircleCollider>(part, layer);
    c.setRadius(radius);
    c.setOffset(offset);
}

// Every part's body and collider: the torso first, then the others in the table's order.
void addBodies(const Skeleton& k, int layer) {
    // The table's `circle` flag picks the collider; for a circle only `size.x` is read.
    auto add = [&](BodyPart p) {
        const PartCollider& hit = boneOf(p).hit;
        if (hit.circle)
            circle(k[p], layer, hit.size.x, hit.offset);
        else
            box(k[p], layer, hit.size, hit.offset);
    };
    add(body);
    // The torso is skipped because it was done above; without the test it would get a second
    // rigidbody and a second collider.
    for (BodyPart p : kBodyParts)
        if (p != body) add(p);
}

// The bow in the bow hand, its string and the string's far tip.
struct BowParts {
    GameObject* bow = nullptr;
    SpriteRenderer* picture = nullptr;
    engine::Collider* collider = nullptr;
    LineBow* lineBow = nullptr;
};

// Leaves `lineBow->hand` for the caller to set, as the two rigs differ: the player's string
// follows posRHand, a child of the drawing hand, the enemy's the hand bone itself.
BowParts buildBow(Scene& s, GameObject& hand, int layer, const std::string& sprite) {
    BowParts b;
    b.bow = &bone(s, "bow", hand, rig::kGripOnHand, 0);
    b.picture = &b.bow->addComponent<SpriteRenderer>();
    b.picture->sprite = archerSprite(graphicsOf(s), sprite);
    b.picture->setSortingOrder(rig::kOrderBow);
    auto& col = hittable<engine::BoxCollider>(*b.bow, layer);
    col.setSize({0.14f, 1.5f});
    // Shifts the box behind the grip: 0.14 wide about x = -0.12 covers -0.19 to -0.05, so the grip
    // at x = 0 lies outside it.
    col.setOffset({-0.12f, 0});
    b.collider = &col;

    GameObject& string = bone(s, "string", *b.bow, {kBowTopTip, 0}, 0);
    auto& line = string.addComponent<engine::LineRenderer>();
    // The line's points are relative to the string object, which sits at the top tip. The bottom
    // tip is therefore given below as the difference of the two tips.
    line.useWorldSpace = false;
    line.setWidth(0.022f);
    line.setColor({0.96f, 0.94f, 0.86f, 1});
    line.setSortingOrder(rig::kOrderString);
    line.setPositionCount(2);
    line.setPosition(1, {kBowBottomTip - kBowTopTip, 0});
    b.lineBow = &string.addComponent<LineBow>();
    // Hangs from the bow and not from the string, so here the bottom tip is used as it is, with
    // nothing subtracted.
    b.lineBow->p2 = &bone(s, "p2", *b.bow, {kBowBottomTip, 0}, 0);
    return b;
}

// The shield bubble: child `index` of the root, hidden, with its collider object.
GameObject& buildShield(Scene& s, GameObject& root, const char* colliderName, int layer,
                        engine::Color tint) {
    GameObject& shield = s.createObject("shield", &root);
    shield.setLocalPosition({0, -0.75f, 0});
    auto& r = shield.addComponent<SpriteRenderer>();
    r.sprite = archerSprite(graphicsOf(s), "shield_bubble");
    r.color = tint;
    r.setSortingOrder(rig::kOrderShield);
    GameObject& col = s.createObject(colliderName, &shield);
    // The collider has an object of its own, so `layer` is set on that and not on the bubble's
    // picture.
    circle(col, layer, 1.5f, {0, 0});
    shield.setActive(false);
    return shield;
}

// An IK chain over an arm: its upper part, lower part and hand.
engine::IkLimb2D& limbIk(GameObject& root, const Skeleton& k, std::array<BodyPart, 3> arm,
                         GameObject& target, bool flip) {
    // `arm` must run from the shoulder outward. Both rigs pass `flip` as false for the bow arm and
    // true for the drawing arm.
    auto& ik = root.addComponent<engine::IkLimb2D>();
    ik.setChain(k.parts[arm[0]], k.parts[arm[1]], k.parts[arm[2]]);
    ik.setTarget(&target);
    ik.flip = flip;
    return ik;
}

void configureSkin(Skin& skin, const Skeleton& k, SpriteRenderer* bow) {
    skin.setParts(k.sprites.items);
    skin.bow = bow;
}

// An index outside the list falls back to the first bow: with 12 entries, -1 and 12 both give
// "bow_01", while 11 gives the last entry's sprite. The test for a negative index comes before the
// cast to size_t, which would turn it into a huge number.
std::string bowSpriteOf(const DataBow& data, int index) {
    if (index < 0 || index >= static_cast<int>(data.arrInfoBow.size())) return "bow_01";
    return data.arrInfoBow[static_cast<size_t>(index)].sprite;
}

}  // namespace

// Makes the player's body without ArcherMan, which buildPlayer adds to the finished rig.
// `bowCollider` and `aimOrigin` are not filled in here; only the enemy's rig sets them.
ArcherRigParts buildPlayerRig(Scene& s) {
    const int layer = rig::kLayerPlayerBody;
    GameObject& root = s.createObject("Player");
    root.setTag("Player");
    Skeleton k = buildSkeleton(s, root, kPlayerLook);
    addBodies(k, layer);
    GameObject& hand = k[taytrai3];
    const DataBow& bows = dataBow(s.runtime());
    BowParts bow = buildBow(s, hand, layer, bowSpriteOf(bows, bows.currentBow));
    GameObject& boneBow = bone(s, "boneBow", *bow.bow, rig::kStringRestOnBow, 0);
    const Vec3 holder{rig::kGripOnHand.x + rig::kPlayerHolderAhead, 0, 0};
    // The three holders share one point ahead of the grip and differ only in turn: this one at
    // 180, the others kTripleSpread to either side of it.
    GameObject& posLHand = bone(s, "posLHand", hand, holder, 180);
    GameObject& posLHand2 = bone(s, "posLHand2", hand, holder, 180 + rig::kTripleSpread);
    GameObject& posLHand3 = bone(s, "posLHand3", hand, holder, 180 - rig::kTripleSpread);
    GameObject& posRHand = bone(s, "posRHand", k[tayphai3], {0, 0, 0}, 0);
    bow.lineBow->hand = &posRHand;

    // The IK targets hang from the root, outside the arms. Below an arm bone they would be moved
    // by the very chain that is reaching for them.
    GameObject& ik = s.createObject("ik", &root);
    GameObject& ik01 = bone(s, "ik01", ik, {rig::kAimRest, 0}, 0);
    GameObject& ik00 = bone(s, "ik00", ik, {rig::kDrawHandRest, 0}, 0);
    GameObject& shield = buildShield(s, root, "PShield", layer, {0.45f, 0.85f, 1.0f, 0.9f});

    auto& animator = root.addComponent<engine::Animator>();
    addPlayerAnimations(animator);
    auto& skin = root.addComponent<Skin>();
    configureSkin(skin, k, bow.picture);
    limbIk(root, k, {taytrai1, taytrai2, taytrai3}, ik01, false);
    limbIk(root, k, {tayphai1, tayphai2, tayphai3}, ik00, true);

    ArcherRigParts parts;
    parts.root = &root;
    parts.bow = bow.bow;
    parts.bowHand = &hand;
    parts.drawHand = k.parts[tayphai3];
    parts.lineBow = bow.lineBow;
    parts.shield = &shield;
    parts.torso = &k[body];
    // Filled by position, so the order must match the struct's fields. All six are GameObject
    // pointers, and two swapped ones would still compile. The forearm bone serves as the elbow
    // because its origin is that joint.
    parts.arms = {k.parts[taytrai2], &boneBow, &ik01, &ik00, &posLHand, &posRHand};
    parts.extraHolders = {&posLHand2, &posLHand3};
    return parts;
}

namespace {

// Only copies pointers from the rig into ArcherMan, so the objects must stay in the same scene.
// The component is added last, after the skin and the IK, unlike Enemy.
GameObject& buildPlayer(Scene& s) {
    const ArcherRigParts rig = buildPlayerRig(s);
    GameObject& root = *rig.root;
    auto& man = root.addComponent<ArcherMan>();
    man.prefabArrow = &playerArrowTemplate();
    man.posLHand = rig.arms.nockHolder;
    man.posLHand2 = rig.extraHolders[0];
    man.posLHand3 = rig.extraHolders[1];
    man.posRHand = rig.arms.drawHand;
    man.boneKhuutay = rig.arms.elbow;
    man.boneBow = rig.arms.stringRest;
    man.ik01 = rig.arms.bowArmTarget;
    man.ik00 = rig.arms.drawHandTarget;
    man.lineBow = rig.lineBow;
    man.dataBow = &dataBow(s.runtime());
    man.paddlePrefabs = &paddleTemplate();
    man.prefabsRagoll = &playerRagdollTemplate(false);
    man.prefabsRagoll2 = &playerRagdollTemplate(true);
    return root;
}

const engine::Template& playerTemplate() {
    // Made on the first call and kept until the program ends, so references and pointers to it
    // stay valid. It pairs the name with the builder, which needs a scene to run in.
    static const engine::Template tpl{"Player", buildPlayer};
    return tpl;
}

}  // namespace

// `behaviour` may be empty. When it runs, the bones, bodies, bow and shield exist, but the Skin,
// the Animator and the IK limbs do not, so it must not look for those on the root.
ArcherRigParts buildEnemyRig(Scene& s, int look,
                             const std::function<void(GameObject& root)>& behaviour) {
    const int layer = rig::kLayerEnemyBody;
    GameObject& root = s.createObject("Enemy");
    root.setTag("Enemy");
    Skeleton k = buildSkeleton(s, root, look);
    addBodies(k, layer);
    GameObject& hand = k[taytrai3];
    // The bow gets a layer of its own, apart from the body's, so a hit on it can be told from a
    // hit on the archer. The player's bow shares the body's layer.
    BowParts bow = buildBow(s, hand, rig::kLayerEnemyBow, "bow_01");
    bow.lineBow->hand = k.parts[tayphai3];
    GameObject& posLHand = bone(s, "posLHand", hand, rig::kGripOnHand, 0);
    GameObject& extra0 = bone(s, "extraHolder0", hand, rig::kGripOnHand, 180 + rig::kTripleSpread);
    GameObject& extra1 = bone(s, "extraHolder1", hand, rig::kGripOnHand, 180 - rig::kTripleSpread);
    // The aiming origin ("aim position").
    GameObject& posNgam = bone(s, "posNgam", k[body], rig::kBowShoulderOnTorso, rig::kBowArmRot);
    // Both targets hang from the hierarchy's root bone, beside the torso, so neither the torso's
    // turn nor the arms they steer carry them along.
    GameObject& ikDirection = bone(s, "ikDirection", *k.bone, {rig::kAimRest, 0}, 0);
    GameObject& ikHandControl = bone(s, "ikHandControl", *k.bone, {rig::kDrawHandRest, 0}, 0);

    GameObject& ikBow = s.createObject("ikBow", &root);
    ikBow.setLocalPosition({rig::kAimRest, 0});
    GameObject& ikKhuutay = s.createObject("ikKhuutay", &root);  // the elbow's IK target
    ikKhuutay.setLocalPosition({rig::kDrawHandRest, 0});
    GameObject& shield = buildShield(s, root, "EShield", layer, {1.0f, 0.55f, 0.25f, 0.9f});

    // The behaviour comes before the look and the IK, so that its hooks run first.
    if (behaviour) behaviour(root);
    auto& skin = root.addComponent<Skin>();
    configureSkin(skin, k, bow.picture);
    auto& animator = root.addComponent<engine::Animator>();
    addEnemyAnimations(animator);
    limbIk(root, k, {taytrai1, taytrai2, taytrai3}, ikDirection, false);
    limbIk(root, k, {tayphai1, tayphai2, tayphai3}, ikHandControl, true);

    ArcherRigParts parts;
    parts.root = &root;
    parts.bow = bow.bow;
    parts.bowHand = &hand;
    parts.drawHand = k.parts[tayphai3];
    parts.lineBow = bow.lineBow;
    parts.shield = &shield;
    parts.bowCollider = bow.collider;
    parts.torso = &k[body];
    // Set by name because the enemy has no `stringRest` or `drawHand` object; code shared with the
    // player must not count on those two.
    parts.arms.elbow = k.parts[taytrai2];
    parts.arms.bowArmTarget = &ikDirection;
    parts.arms.drawHandTarget = &ikHandControl;
    parts.arms.nockHolder = &posLHand;
    parts.extraHolders = {&extra0, &extra1};
    parts.aimOrigin = &posNgam;
    return parts;
}

namespace {

// Enemy is added through the callback to get its early place among the components, yet its fields
// are filled only after the whole rig is built. It must not use them at the moment it is added.
GameObject& buildEnemy(Scene& s) {
    const ArcherRigParts rig =
        buildEnemyRig(s, 0, [](GameObject& root) { root.addComponent<Enemy>(); });
    GameObject& root = *rig.root;
    auto& enemy = *root.getComponent<Enemy>();
    // The rigidbody that addBodies put on the torso.
    enemy.body = rig.torso->getComponent<engine::Rigidbody>();
    enemy.dirArrowExtend = rig.extraHolders;
    enemy.prefabArrow = &enemyArrowTemplate();
    enemy.posLHand = rig.arms.nockHolder;
    enemy.lineBow = rig.lineBow;
    enemy.ikDirection = rig.arms.bowArmTarget;
    enemy.ikHandControl = rig.arms.drawHandTarget;
    enemy.posNgam = rig.aimOrigin;
    enemy.colBow = rig.bowCollider;
    enemy.dataBow = &dataBow(s.runtime());
    enemy.paddlePrefabs = &paddleTemplate();
    enemy.coinPrefab = &coinTemplate();
    enemy.prefabsRagoll = &enemyRagdollTemplate(false);
    enemy.prefabsRagoll2 = &enemyRagdollTemplate(true);
    return root;
}

GameObject& buildPaddle(Scene& s) {
    GameObject& root = s.createObject("Paddle");
    engine::Graphics& g = graphicsOf(s);
    GameObject& glow = s.createObject("glow", &root);
    glow.setLocalPosition({0, -0.22f, 0.01f});
    auto& halo = glow.addComponent<SpriteRenderer>();
    halo.sprite = archerSprite(g, "paddle_glow");
    halo.color = {0.45f, 0.85f, 1.0f, 0.55f};
    halo.material.blend = engine::BlendMode::Additive;
    halo.setSortingOrder(rig::kOrderPaddleGlow);
    auto& r = root.addComponent<SpriteRenderer>();
    r.sprite = archerSprite(g, "paddle");
    r.setSortingOrder(rig::kOrderPaddle);
    root.addComponent<engine::Rigidbody>().setKinematic(true);
    auto& col = root.addComponent<engine::BoxCollider>();
    // With the offset below, the box spans x from -0.86 to 0.86 and y from -0.04 to 0.10.
    col.setSize({1.72f, 0.14f});
    col.setOffset({0, 0.03f});
    return root;
}

}  // namespace

// Uses `boneNode` itself as the hierarchy's root instead of making a "bone" object under it. Adds
// bones and pictures only: no colliders, bow or IK.
void buildArcherBones(engine::Scene& scene, engine::GameObject& boneNode, int look) {
    buildBones(scene, boneNode, look);
}

engine::GameObject& buildPlayerArcher(engine::Scene& scene) {
    return scene.instantiate(playerTemplate(), {0, 0, 0}, 0);
}

const engine::Template& enemyTemplate() {
    static const engine::Template tpl{"Enemy", buildEnemy};
    return tpl;
}

// The position in the result is the look's index, while the names count from 1: look 0 is
// "SkinEnemy_E1". Each set is a full skeleton with pictures, switched off once its parts are
// handed to SkinEnemy.
std::vector<engine::GameObject*> buildSkinSets(engine::Scene& scene) {
    std::vector<engine::GameObject*> sets;
    for (int i = 0; i < kArcherLookCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "SkinEnemy_E%d", i + 1);
        GameObject& root = scene.createObject(name);
        Skeleton k = buildSkeleton(scene, root, i);
        auto& set = root.addComponent<SkinEnemy>();
        set.setParts(k.sprites.items);
        root.setActive(false);
        sets.push_back(&root);
    }
    return sets;
}

// ArcherMan and Enemy both keep a pointer to this one template, which the static keeps valid.
const engine::Template& paddleTemplate() {
    static const engine::Template tpl{"Paddle", buildPaddle};
    return tpl;
}

}  // namespace content

#include "content/Ragdolls.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "art/ArcherArt.h"
#include "art/ArcherRig.h"
#include "content/Archers.h"
#include "data/Layers.h"
#include "enemy/DelayAndDestroyRD.h"
#include "enemy/RagdollPart.h"
#include "engine/BoxCollider.h"
#include "engine/CircleCollider.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/HingeJoint.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vec2;

// Ragdoll parts never touch each other.
constexpr int kRagdollGroup = -3;

enum class Shape { Box, Circle };

// One limb of the ragdoll: its path below the root, the part it hangs from (nullptr for
// the torso, which is pushed), its collider, mass and hinge limits (facing +x).
struct PartSpec {
    const char* path;
    const char* parent;
    Shape shape;
    Vec2 size;  // box size, or (radius, 0)
    Vec2 offset;
    float mass;
    float lower;
    float upper;
};

// A limb bone of `length` along its +x axis: a box from the joint to the next one.
constexpr PartSpec limb(const char* path, const char* parent, float length, float thickness,
                        float mass, RagdollJointLimits limits) {
    return {path, parent,       Shape::Box,  {length, thickness}, {length * 0.5f, 0},
            mass, limits.lower, limits.upper};
}

constexpr RagdollJointLimits kShoulderLimits{-120, 120};
constexpr RagdollJointLimits kElbowLimits{-75, 75};
constexpr RagdollJointLimits kHipLimits{-80, 80};

// The torso carries most of the mass, so that the push it gets throws the whole body
// in a clear arc; the limbs are light and swing.
const std::array<PartSpec, 11> kParts{{
    {"than", nullptr, Shape::Box, {rig::kTorso + 0.04f, 0.3f}, {rig::kTorso * 0.5f, 0}, 1.2f, 0, 0},
    {"than/head", "than", Shape::Circle, {0.27f, 0}, {0.02f, 0.3f}, 0.3f, -35, 35},
    limb("than/taytrai1", "than", rig::kUpperArm, 0.13f, 0.15f, kShoulderLimits),
    limb("than/taytrai1/taytrai2", "than/taytrai1", rig::kForearm, 0.11f, 0.12f, kElbowLimits),
    limb("than/tayphai1", "than", rig::kUpperArm, 0.13f, 0.15f, kShoulderLimits),
    limb("than/tayphai1/tayphai2", "than/tayphai1", rig::kForearm, 0.11f, 0.12f, kElbowLimits),
    limb("chanphai1", "than", rig::kThigh, 0.16f, 0.22f, kHipLimits),
    limb("chanphai1/chanphai2", "chanphai1", rig::kShin, 0.14f, 0.16f, kKneeLimits),
    limb("chantrai1", "than", rig::kThigh, 0.16f, 0.22f, kHipLimits),
    limb("chantrai1/chantrai2", "chantrai1", rig::kShin, 0.14f, 0.16f, kKneeLimits),
    // The feet ride on the shins (no body of their own): something to land on.
    {"chanphai1/chanphai2/chanphai3", "", Shape::Box, {0.3f, 0.11f}, {0.07f, -0.005f}, 0, 0, 0},
}};

void addCollider(GameObject& part, const PartSpec& p) {
    if (p.shape == Shape::Circle) {
        auto& c = part.addComponent<engine::CircleCollider>();
        c.setRadius(p.size.x);
        c.setOffset(p.offset);
        c.setFriction(0.6f);
    } else {
        auto& c = part.addComponent<engine::BoxCollider>();
        c.setSize(p.size);
        c.setOffset(p.offset);
        c.setFriction(0.6f);
    }
}

GameObject& buildRagdoll(engine::Scene& s, const char* name, int look, bool mirrored,
                         bool remains) {
    GameObject& root = s.createObject(name);
    buildArcherBones(s, root, look);

    // The bow stays in the hand: child 1 of the bow hand, as on the archers.
    if (GameObject* hand = root.find("than/taytrai1/taytrai2/taytrai3")) {
        GameObject& bow = s.createObject("bow", hand);
        bow.setLocalPosition(rig::kGripOnHand);
        auto& picture = bow.addComponent<engine::SpriteRenderer>();
        picture.sprite = archerSprite(s.runtime().system<engine::Graphics>(), "bow_01");
        picture.setSortingOrder(rig::kOrderBow);
    }

    for (const PartSpec& p : kParts) {
        GameObject* part = root.find(p.path);
        if (!part) continue;
        addCollider(*part, p);
        part->reserveChildren(part->childCount() + rig::kRoomForStuckArrows);
        if (p.parent && p.parent[0] == '\0') continue;  // rides on its parent's body
        auto& body = part->addComponent<engine::Rigidbody>();
        body.setMass(p.mass);
        body.setCollisionGroup(kRagdollGroup);
        body.setAngularDamping(1.5f);
        body.setLinearDamping(0.05f);
        if (!p.parent) continue;
        GameObject* parent = root.find(p.parent);
        auto& hinge = part->addComponent<engine::HingeJoint>();
        hinge.setConnectedBody(parent ? parent->getComponent<engine::Rigidbody>() : nullptr);
        hinge.setUseLimits(true);
        if (mirrored) {
            hinge.setLimits(-p.upper, -p.lower);
        } else {
            hinge.setLimits(p.lower, p.upper);
        }
        hinge.setEnabled(false);
    }
    // The other foot rides on its shin too.
    if (GameObject* foot = root.find("chantrai1/chantrai2/chantrai3"))
        addCollider(*foot, kParts[10]);

    // The ten parts by name, in the body-part table's order.
    auto& named = root.addComponent<RagdollPart>();
    for (std::size_t i = 0; i < kRagdollPartCount; ++i) {
        const BodyPart part = kRagdollParts[i];
        GameObject* node = nullptr;
        for (const PartSpec& p : kParts) {
            const std::string_view path = p.path;
            const std::string_view bone = part == BodyPart::body ? "than" : nameOf(part);
            if (path.size() >= bone.size() && path.substr(path.size() - bone.size()) == bone) {
                node = root.find(p.path);
                break;
            }
        }
        named.*kRagdollFields<RagdollPart>[i] = node;
    }

    root.setLayerRecursive(Layers::Default);
    if (remains) root.addComponent<DelayAndDestroyRD>();
    return root;
}

}  // namespace

const engine::Template& enemyRagdollTemplate(bool mirrored) {
    static const engine::Template right{"RagdollEnemy", [](engine::Scene& s) -> GameObject& {
                                            return buildRagdoll(s, "RagdollEnemy", 0, false, true);
                                        }};
    static const engine::Template left{"RagdollEnemy2", [](engine::Scene& s) -> GameObject& {
                                           return buildRagdoll(s, "RagdollEnemy2", 0, true, true);
                                       }};
    return mirrored ? left : right;
}

const engine::Template& playerRagdollTemplate(bool mirrored) {
    static const engine::Template right{"RagdollPlayer", [](engine::Scene& s) -> GameObject& {
                                            return buildRagdoll(s, "RagdollPlayer", kPlayerLook,
                                                                false, false);
                                        }};
    static const engine::Template left{"RagdollPlayer2", [](engine::Scene& s) -> GameObject& {
                                           return buildRagdoll(s, "RagdollPlayer2", kPlayerLook,
                                                               true, false);
                                       }};
    return mirrored ? left : right;
}

}  // namespace content

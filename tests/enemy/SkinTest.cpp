// Dressing an archer from a posed sprite set: each of the fourteen parts takes the set's
// sorting order, sprite, world position (plus the offset), world rotation and local scale;
// the bow keeps its own. Through Enemy::setSkin the set is mirrored like the enemy first.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "content/Game.h"
#include "enemy/Enemy.h"
#include "enemy/Skin.h"
#include "enemy/SkinEnemy.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "world/GameController.h"

namespace {

using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vec3;

// Part i means the same thing throughout: buildSet and addSkin hand p[0] to p[13] to the
// same-named fields, and expectDressed pairs the two parts() lists by index. A new part needs this
// count, both assignment lists and the parts() lists changed together.
constexpr int kParts = 14;

// An archer-like tree: the fourteen renderers hang from two levels of bones that are
// turned, moved and mirrored, so a copy that ignores the hierarchy shows.
struct Dummy {
    // Points into the scene given to buildArcher, as do the renderers below, so a Dummy must not
    // be used after its runtime is gone.
    GameObject* root = nullptr;
    std::array<SpriteRenderer*, kParts> parts{};
};

// The scale goes on the root alone, so {-1, 1, 1} mirrors the whole tree while the parts' own
// local scales stay untouched.
Dummy buildArcher(engine::Scene& scene, Vec3 scale) {
    Dummy d;
    d.root = &scene.createObject("archer");
    d.root->setLocalScale(scale);
    GameObject& hip = scene.createObject("hip", d.root);
    hip.setLocalPosition({0.2f, -0.9f, 0});
    hip.setLocalRotation(35);
    for (int i = 0; i < kParts; ++i) {
        GameObject& boneObj = scene.createObject("bone", &hip);
        // Each bone has its own place and turn, so no two parts share a parent transform. With an
        // unmirrored root, bone 5 ends up turned 35 - 50 = -15 degrees in the world, and a world
        // rotation copied into the local one would come out 15 degrees off.
        boneObj.setLocalPosition({0.1f * static_cast<float>(i), 0.05f, 0});
        boneObj.setLocalRotation(-10.0f * static_cast<float>(i));
        GameObject& sp = scene.createObject("sprite", &boneObj);
        auto& r = sp.addComponent<SpriteRenderer>();
        r.sprite.pixelsPerUnit = 500;  // marks the archer's own pictures
        r.setSortingOrder(1);
        d.parts[static_cast<size_t>(i)] = &r;
    }
    return d;
}

// A set whose parts each have their own pose, picture and order.
SkinEnemy& buildSet(engine::Scene& scene, GameObject*& root) {
    // The root is handed back through the reference so that a caller can deactivate the set or
    // check its scale.
    root = &scene.createObject("set");
    auto& set = root->addComponent<SkinEnemy>();
    std::array<SpriteRenderer*, kParts> p{};
    for (int i = 0; i < kParts; ++i) {
        const auto f = static_cast<float>(i);
        GameObject& o = scene.createObject("part", root);
        // Part 10, for example, sits at (0.3 * 10 - 2, 0.2 * 10 - 1) = (1, 1). The x values fall
        // on both sides of 0, so a missed mirroring shows.
        o.setLocalPosition({0.3f * f - 2, 0.2f * f - 1, 0});
        o.setLocalRotation(13.0f * f);
        o.setLocalScale({1 + 0.05f * f, 1 - 0.02f * f, 1});
        auto& r = o.addComponent<SpriteRenderer>();
        // Gives 100 to 113, a different number for each part and well away from the archer's 500.
        // A part left undressed, or dressed from its neighbour, therefore fails the comparison.
        r.sprite.pixelsPerUnit = 100 + f;
        r.sprite.pivot = {0.1f * f / 14, 0.5f};
        r.setSortingOrder(20 + i);
        p[static_cast<size_t>(i)] = &r;
    }
    set.head = p[0];
    set.body = p[1];
    set.tayphai1 = p[2];
    set.tayphai2 = p[3];
    set.tayphai3 = p[4];
    set.taytrai1 = p[5];
    set.taytrai2 = p[6];
    set.taytrai3 = p[7];
    set.chanphai1 = p[8];
    set.chanphai2 = p[9];
    set.chanphai3 = p[10];
    set.chantrai1 = p[11];
    set.chantrai2 = p[12];
    set.chantrai3 = p[13];
    return set;
}

// The bow is passed apart from the Dummy because it is not one of the fourteen parts a set
// replaces.
Skin& addSkin(GameObject& root, const Dummy& d, SpriteRenderer& bow) {
    auto& skin = root.addComponent<Skin>();
    auto& p = d.parts;
    skin.head = p[0];
    skin.body = p[1];
    skin.tayphai1 = p[2];
    skin.tayphai2 = p[3];
    skin.tayphai3 = p[4];
    skin.taytrai1 = p[5];
    skin.taytrai2 = p[6];
    skin.taytrai3 = p[7];
    skin.chanphai1 = p[8];
    skin.chanphai2 = p[9];
    skin.chanphai3 = p[10];
    skin.chantrai1 = p[11];
    skin.chantrai2 = p[12];
    skin.chantrai3 = p[13];
    skin.bow = &bow;
    return skin;
}

// Reads the set's pose as it is now, so call it after dressing and before the set is moved or
// scaled again. The offset is added in world space, after the set's own transform, so it is
// neither turned nor mirrored.
void expectDressed(const Skin& skin, const SkinEnemy& set, Vec3 ofs) {
    const auto mine = skin.parts();
    const auto theirs = set.parts();
    for (size_t i = 0; i < mine.size(); ++i) {
        const SpriteRenderer& r = *mine[i];
        const SpriteRenderer& s = *theirs[i];
        EXPECT_EQ(r.sortingOrder(), s.sortingOrder()) << "part " << i;
        EXPECT_EQ(r.sprite.pixelsPerUnit, s.sprite.pixelsPerUnit) << "part " << i;
        EXPECT_EQ(r.sprite.pivot, s.sprite.pivot) << "part " << i;
        const Vec3 want = s.gameObject().position() + ofs;
        EXPECT_NEAR(r.gameObject().position().x, want.x, 1e-4f) << "part " << i;
        EXPECT_NEAR(r.gameObject().position().y, want.y, 1e-4f) << "part " << i;
        // Compared as plain numbers without wrapping. The set's turns run from 0 to 13 * 13 = 169
        // degrees, which keeps them clear of the jump at 180.
        EXPECT_NEAR(r.gameObject().rotation(), s.gameObject().rotation(), 1e-3f) << "part " << i;
        // Exact equality, because the local scale is copied as it stands, while position and
        // rotation pass through the bones' transforms and need a tolerance.
        EXPECT_EQ(r.gameObject().localScale(), s.gameObject().localScale()) << "part " << i;
    }
}

TEST(SkinDressing, CopiesEveryPartAndLeavesTheBow) {
    engine::Runtime rt{game::runtimeConfig()};
    engine::Scene& scene = rt.activeScene();
    Dummy archer = buildArcher(scene, {1, 1, 1});
    GameObject& bowObj = scene.createObject("bow", archer.root);
    bowObj.setLocalPosition({0.9f, 0.3f, 0});
    bowObj.setLocalRotation(7);
    auto& bow = bowObj.addComponent<SpriteRenderer>();
    bow.sprite.pixelsPerUnit = 321;
    bow.setSortingOrder(29);
    Skin& skin = addSkin(*archer.root, archer, bow);
    GameObject* setRoot = nullptr;
    SkinEnemy& set = buildSet(scene, setRoot);

    // With this offset the head, at (-2, -1) in the set, has to land at (2, 1.5).
    const Vec3 ofs{4, 2.5f, 0};
    skin.setSkin(&set, ofs);
    expectDressed(skin, set, ofs);
    EXPECT_EQ(bow.sprite.pixelsPerUnit, 321);
    EXPECT_EQ(bow.sortingOrder(), 29);
    EXPECT_EQ(bowObj.localPosition(), (Vec3{0.9f, 0.3f, 0}));
    EXPECT_EQ(bowObj.localRotation(), 7);
}

// The offset is not zero, so code that moved the parts before looking at the null set would be
// caught. Part 3 stands in for the rest.
TEST(SkinDressing, NoSetChangesNothing) {
    engine::Runtime rt{game::runtimeConfig()};
    Dummy archer = buildArcher(rt.activeScene(), {1, 1, 1});
    GameObject& bowObj = rt.activeScene().createObject("bow", archer.root);
    Skin& skin = addSkin(*archer.root, archer, bowObj.addComponent<SpriteRenderer>());
    const Vec3 before = archer.parts[3]->gameObject().position();
    skin.setSkin(nullptr, {1, 1, 0});
    EXPECT_EQ(archer.parts[3]->gameObject().position(), before);
    EXPECT_EQ(archer.parts[3]->sprite.pixelsPerUnit, 500);
}

struct EnemyFacing {
    const char* name;
    float scaleX;
};

class EnemySetSkin : public ::testing::TestWithParam<EnemyFacing> {};

// The level driver dresses a placed enemy: the set takes the enemy's scale, so a mirrored
// enemy wears the mirrored pose around its own position; the animator comes on.
TEST_P(EnemySetSkin, MirrorsTheSetLikeTheEnemyAndStartsTheAnimator) {
    engine::Runtime rt{game::runtimeConfig()};
    engine::Scene& scene = rt.activeScene();
    GameController gc;
    GameController::instance = &gc;

    Dummy archer = buildArcher(scene, {GetParam().scaleX, 1, 1});
    GameObject& bowObj = scene.createObject("bow", archer.root);
    auto& animator = archer.root->addComponent<engine::Animator>();
    // Off beforehand, so that finding it enabled at the end proves that setSkin switched it on.
    animator.setEnabled(false);
    Skin& skin = addSkin(*archer.root, archer, bowObj.addComponent<SpriteRenderer>());
    auto& enemy = archer.root->addComponent<Enemy>();
    // Moved after the tree is built: setSkin has to use this position as the offset, which is what
    // expectDressed is given below.
    archer.root->setPosition({6, 3, 0});

    std::vector<GameObject*> sets;
    // Three sets make index 2 the last valid one and leave 7 outside the list.
    for (int i = 0; i < 3; ++i) {
        GameObject* root = nullptr;
        buildSet(scene, root);
        // The sets stay inactive throughout, so dressing has to work from the transforms of
        // objects that are switched off.
        root->setActive(false);
        sets.push_back(root);
    }
    gc.skinEnemy = sets;

    enemy.setSkin(2);
    SkinEnemy* set = sets[2]->getComponent<SkinEnemy>();
    EXPECT_EQ(enemy.skinenemy, set);
    EXPECT_EQ(sets[2]->localScale(), (Vec3{GetParam().scaleX, 1, 1}));
    expectDressed(skin, *set, {6, 3, 0});
    // The set's own pose, mirrored: part 5 sits at (0.3 * 5 - 2, 0.2 * 5 - 1) in the set.
    const Vec3 p5 = archer.parts[5]->gameObject().position();
    // The set's x of -0.5 becomes 5.5 for the enemy facing right and 6.5 for the mirrored one.
    EXPECT_NEAR(p5.x, 6 + GetParam().scaleX * (1.5f - 2), 1e-4f);
    EXPECT_NEAR(p5.y, 3 + 0.0f, 1e-4f);
    EXPECT_TRUE(animator.enabled());

    // An index past the sets is out of the data's contract: nothing happens.
    enemy.setSkin(7);
    EXPECT_EQ(enemy.skinenemy, set);
    // The controller is a local of this test, so the global pointer has to be cleared before it
    // goes out of scope.
    GameController::instance = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Facing, EnemySetSkin,
                         ::testing::Values(EnemyFacing{"right", 1}, EnemyFacing{"left", -1}),
                         [](const ::testing::TestParamInfo<EnemyFacing>& tc) {
                             // GoogleTest accepts only letters, digits and underscores here, and
                             // the names must differ within the suite.
                             return std::string(tc.param.name);
                         });

}  // namespace

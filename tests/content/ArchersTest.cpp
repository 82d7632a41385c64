// The archer rig as the game code addresses it: children by index, names that make a hit
// a head shot or a shield hit, a body and collider on every hittable part, layers that
// keep an archer from shooting itself, the sprite sets, the pictures of every bow, the
// animation states, and IK chains that aim the held arrow where the targets are put.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "art/ArcherArt.h"
#include "art/ArcherRig.h"
#include "content/Archers.h"
#include "content/Game.h"
#include "content/GameData.h"
#include "data/Layers.h"
#include "enemy/Enemy.h"
#include "enemy/Skin.h"
#include "enemy/SkinEnemy.h"
#include "engine/Animator.h"
#include "engine/CircleCollider.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/IkLimb2D.h"
#include "engine/Log.h"
#include "engine/PhysicsWorld.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "player/ArcherMan.h"
#include "player/LineBow.h"
#include "world/GameController.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// One simulated step, a sixtieth of a second. The tests step time by hand with it, so results do
// not depend on how fast the machine runs.
constexpr float kFrame = 1.0f / 60;

// Each test gets a fresh runtime, scene and controller, because gtest builds a new fixture object
// per test. What survives between tests is static: the two instance pointers, which the
// constructor and destructor look after.
class Archers : public ::testing::Test {
  protected:
    Archers() { GameController::instance = &gc; }
    // The static pointers outlive the fixture, so they are cleared here, before gc and rt are
    // destroyed; otherwise the next test in the binary could start with a pointer to a dead
    // object. The controller is cleared only while it is still this fixture's own, the player
    // whoever set it.
    ~Archers() override {
        if (GameController::instance == &gc) GameController::instance = nullptr;
        if (ArcherMan::instance) ArcherMan::instance = nullptr;
    }
    engine::Scene& scene() { return rt.activeScene(); }
    // Every call builds another archer in the scene, and so does enemy(). A test calls it once and
    // keeps the reference.
    GameObject& player() { return content::buildPlayerArcher(scene()); }
    GameObject& enemy() { return scene().instantiate(content::enemyTemplate(), {0, 0, 0}, 0); }

    engine::Runtime rt{game::runtimeConfig()};
    GameController gc;
};

// Breadth-first walk, root first, in which the result doubles as the queue. The outer loop reads
// out.size() again on each pass, so children appended now are visited later: a root with children
// a and b, where a has child c, gives root, a, b, c. It uses indexes because push_back may move
// the vector's storage and would invalidate iterators. The active flag is not looked at, so parts
// of a switched-off shield are found too.
std::vector<GameObject*> subtree(GameObject& root) {
    std::vector<GameObject*> out{&root};
    for (size_t i = 0; i < out.size(); ++i) {
        for (size_t c = 0; c < out[i]->childCount(); ++c) out.push_back(out[i]->child(c));
    }
    return out;
}

// Matches a part of the name, with case, and tests the root as well as everything below it. Asking
// for "head" would therefore also return an object called "overhead", and "Arrow" does not match
// "arrow".
std::vector<GameObject*> named(GameObject& root, const std::string& part) {
    std::vector<GameObject*> out;
    for (GameObject* o : subtree(root)) {
        if (o->name().find(part) != std::string::npos) out.push_back(o);
    }
    return out;
}

// ---- what the game code finds by index and by name ----

TEST_F(Archers, PlayerRigOffersWhatThePlayerCodeReads) {
    GameObject& p = player();
    EXPECT_TRUE(p.compareTag("Player"));
    auto* man = p.getComponent<ArcherMan>();
    ASSERT_NE(man, nullptr);
    EXPECT_EQ(ArcherMan::instance, man);
    EXPECT_EQ(p.child(0)->name(), "bone");
    // The index is part of the contract: the player's shield is child 2, the enemy's child 3.
    // Adding or reordering children of either root shifts these.
    GameObject* shield = p.child(2);
    ASSERT_NE(shield, nullptr);
    EXPECT_FALSE(shield->activeSelf());
    const auto pshield = named(*shield, "PShield");
    ASSERT_EQ(pshield.size(), 1u);
    EXPECT_NE(pshield[0]->getComponent<engine::Collider>(), nullptr);
    ASSERT_NE(pshield[0]->getComponent<engine::Rigidbody>(), nullptr);
    EXPECT_TRUE(pshield[0]->getComponent<engine::Rigidbody>()->isKinematic());

    // ASSERT ends the test at the first null, so the checks further down can follow these pointers
    // without crashing the whole binary.
    for (GameObject* o : {man->posLHand, man->posLHand2, man->posLHand3, man->posRHand,
                          man->boneKhuutay, man->boneBow, man->ik01, man->ik00}) {
        ASSERT_NE(o, nullptr);
    }
    ASSERT_NE(man->lineBow, nullptr);
    EXPECT_EQ(man->lineBow->hand, man->posRHand);
    EXPECT_NE(man->lineBow->p2, nullptr);
    EXPECT_NE(man->prefabArrow, nullptr);
    EXPECT_NE(man->paddlePrefabs, nullptr);
    EXPECT_EQ(man->dataBow, &content::dataBow(rt));
    EXPECT_EQ(man->animator, p.getComponent<engine::Animator>());
    // The IK targets stay outside the bones they move.
    EXPECT_FALSE(man->ik01->isChildOf(*p.child(0)));
    EXPECT_FALSE(man->ik00->isChildOf(*p.child(0)));
    // The holders ride the bow hand.
    const GameObject* hand = p.find("bone/than/taytrai1/taytrai2/taytrai3");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(man->posLHand->parent(), hand);
    EXPECT_EQ(man->posLHand2->parent(), hand);
    EXPECT_EQ(man->posLHand3->parent(), hand);

    // Comparing sets leaves the order of the two solvers open, yet still fails if both share one
    // target, since the set would then hold a single entry.
    const auto solvers = p.getComponents<engine::IkLimb2D>();
    ASSERT_EQ(solvers.size(), 2u);
    std::set<GameObject*> targets{solvers[0]->target(), solvers[1]->target()};
    EXPECT_EQ(targets, (std::set<GameObject*>{man->ik01, man->ik00}));
}

TEST_F(Archers, EnemyRigOffersWhatTheEnemyCodeReads) {
    GameObject& e = enemy();
    EXPECT_TRUE(e.compareTag("Enemy"));
    auto* en = e.getComponent<Enemy>();
    ASSERT_NE(en, nullptr);
    EXPECT_NE(e.getComponent<Skin>(), nullptr);
    EXPECT_EQ(en->skin, e.getComponent<Skin>());
    EXPECT_EQ(en->animator, e.getComponent<engine::Animator>());
    GameObject* shield = e.child(3);
    ASSERT_NE(shield, nullptr);
    EXPECT_FALSE(shield->activeSelf());
    // The part's name tells whose shield was hit, so the enemy must carry exactly one EShield and,
    // as checked next, no PShield anywhere.
    EXPECT_EQ(named(*shield, "EShield").size(), 1u);
    EXPECT_TRUE(named(e, "PShield").empty());

    GameObject* body = e.child(0);
    // Unlike the player's, the enemy's IK targets must lie under child 0, together with the other
    // points its code reads.
    for (GameObject* o : {en->posLHand, en->ikDirection, en->ikHandControl, en->posNgam,
                          en->dirArrowExtend[0], en->dirArrowExtend[1]}) {
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(o->isChildOf(*body)) << o->name();
    }
    EXPECT_NE(en->dirArrowExtend[0], en->dirArrowExtend[1]);
    ASSERT_NE(en->lineBow, nullptr);
    EXPECT_TRUE(en->lineBow->gameObject().isChildOf(*body));
    EXPECT_NE(en->prefabArrow, nullptr);
    EXPECT_NE(en->paddlePrefabs, nullptr);
    EXPECT_NE(en->colBow, nullptr);
    EXPECT_NE(en->body, nullptr);
    EXPECT_EQ(en->dataBow, &content::dataBow(rt));
    const auto solvers = e.getComponents<engine::IkLimb2D>();
    ASSERT_EQ(solvers.size(), 2u);
    std::set<GameObject*> targets{solvers[0]->target(), solvers[1]->target()};
    EXPECT_EQ(targets, (std::set<GameObject*>{en->ikDirection, en->ikHandControl}));

    // Ready for the ragdoll: child 0's child 0 carries the body that is thrown, and its own
    // child 0 is where the skull appears.
    GameObject* torso = body->child(0);
    ASSERT_NE(torso, nullptr);
    EXPECT_NE(torso->getComponent<engine::Rigidbody>(), nullptr);
    ASSERT_NE(torso->child(0), nullptr);
    EXPECT_NE(torso->child(0)->name().find("head"), std::string::npos);
}

// One rig to run the hit checks on. The name ends up in the test's name, so gtest allows only
// letters, digits and underscores; layer is the one expected on every body part.
struct RigCase {
    const char* name;
    bool player;
    int layer;
};

class HittableParts : public Archers, public ::testing::WithParamInterface<RigCase> {};

// A part's picture hangs on a child object, while the body, collider and layer sit on its parent.
// The test therefore steps from each renderer to the parent and checks there.
TEST_P(HittableParts, EveryPartHasItsOwnBodyAndOnlyTheHeadIsCalledHead) {
    GameObject& root = GetParam().player ? player() : enemy();
    const Skin* skin = root.getComponent<Skin>();
    ASSERT_NE(skin, nullptr);
    std::set<const GameObject*> seen;
    for (const engine::SpriteRenderer* r : skin->parts()) {
        ASSERT_NE(r, nullptr);
        const GameObject* part = r->gameObject().parent();
        // insert reports false for an object already in the set, so two pictures under the same
        // parent fail here: they would share one body and could not be told apart by a hit.
        EXPECT_TRUE(seen.insert(part).second) << part->name() << " twice";
        const auto* body = part->getComponent<engine::Rigidbody>();
        ASSERT_NE(body, nullptr) << part->name();
        // Kinematic bodies are not moved by gravity or contacts, which leaves the parts where the
        // rig's bones put them.
        EXPECT_TRUE(body->isKinematic()) << part->name();
        EXPECT_NE(part->getComponent<engine::Collider>(), nullptr) << part->name();
        EXPECT_EQ(part->layer(), GetParam().layer) << part->name();
    }
    ASSERT_NE(skin->bow, nullptr);
    // The bow's own object must not be one of those that carry a body part.
    EXPECT_EQ(seen.count(&skin->bow->gameObject()), 0u);

    const auto heads = named(root, "head");
    // Counts every object in the tree whose name contains "head", so giving any new bone or
    // ornament such a name breaks this, even if it has no collider.
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0], skin->head->gameObject().parent());
    // Nothing of the archer is taken for an arrow by the saw blades.
    EXPECT_TRUE(named(root, "Arrow").empty());
}

INSTANTIATE_TEST_SUITE_P(Rigs, HittableParts,
                         ::testing::Values(RigCase{"player", true, content::rig::kLayerPlayerBody},
                                           RigCase{"enemy", false, content::rig::kLayerEnemyBody}),
                         [](const ::testing::TestParamInfo<RigCase>& tc) {
                             return std::string(tc.param.name);
                         });

TEST_F(Archers, ArchersAreHitOnlyByTheOtherSidesArrows) {
    (void)player();
    (void)enemy();
    // Both archers exist before the collision table is read, so anything that building them sets
    // up is already in it.
    auto& world = rt.system<engine::PhysicsWorld>();
    using Layers::Arrow;
    using Layers::ArrowEnemy;
    using Layers::Coin;
    using Layers::Default;
    const int p = content::rig::kLayerPlayerBody;
    const int e = content::rig::kLayerEnemyBody;
    EXPECT_TRUE(world.layersCollide(p, ArrowEnemy));
    EXPECT_FALSE(world.layersCollide(p, Arrow));
    EXPECT_TRUE(world.layersCollide(e, Arrow));
    EXPECT_FALSE(world.layersCollide(e, ArrowEnemy));
    // The list contains both body layers, so the loop also covers an archer against its own parts
    // and the two archers against each other, besides coins and the default layer.
    for (int other : {Default, Coin, p, e}) {
        EXPECT_FALSE(world.layersCollide(p, other)) << other;
        EXPECT_FALSE(world.layersCollide(e, other)) << other;
    }
    // Arrows still hit the world.
    EXPECT_TRUE(world.layersCollide(Arrow, Default));
    EXPECT_TRUE(world.layersCollide(ArrowEnemy, Default));
}

// ---- sizes ----

// The lowest ankle (the foot pictures hang from the ankles; the soles are 0.045 lower).
float anklesOf(const Skin& skin) {
    // World heights with y upward, so the smaller value is the lower foot, whichever leg that is
    // in the current pose.
    return std::min(skin.chanphai3->gameObject().position().y,
                    skin.chantrai3->gameObject().position().y);
}

TEST_F(Archers, ArchersStandTwoAndAHalfUnitsTallOnThePaddle) {
    GameObject& e = enemy();
    e.setPosition({0, 5, 0});
    const Skin& skin = *e.getComponent<Skin>();
    const GameObject& head = *skin.head->gameObject().parent();
    const auto* skull = head.getComponent<engine::CircleCollider>();
    ASSERT_NE(skull, nullptr);
    // The top of the skull is the head's position plus the collider's offset and radius, used as
    // they are, without scale or rotation. With soles near 3.0, the limits below put it between
    // about 5.4 and 5.8.
    const float top = head.position().y + skull->offset().y + skull->radius();
    const float soles = anklesOf(skin) - 0.045f;
    EXPECT_GT(top - soles, 2.4f);
    EXPECT_LT(top - soles, 2.8f);
    // Soles 2.0 below the root, where the top of the paddle is.
    EXPECT_NEAR(5 - soles, content::rig::kFeetBelowRoot, 0.03f);
    // The paddle's centre goes 2.1 below the archer's root, at 2.9. Its top is 0.1 higher, at 3.0,
    // which is exactly 2.0 under the root at 5, where the soles are.
    GameObject& paddle =
        scene().instantiate(content::paddleTemplate(), Vec3{0.1f, 5 - 2.1f, 0.11f}, 0);
    const auto* plank = paddle.getComponent<engine::SpriteRenderer>();
    ASSERT_NE(plank, nullptr);
    const float plankTop = paddle.position().y + 0.1f;
    EXPECT_NEAR(plankTop, 5 - content::rig::kFeetBelowRoot, 1e-4f);
}

// ---- the sprite sets ----

TEST_F(Archers, TwelveHiddenSetsPosedLikeTheRigWithTheirOwnPictures) {
    const auto sets = content::buildSkinSets(scene());
    ASSERT_EQ(sets.size(), 12u);
    // The enemy is created at the origin, where the sets are too, so world positions of the two
    // can be compared directly.
    GameObject& e = enemy();
    const Skin& rig = *e.getComponent<Skin>();
    std::set<const engine::Texture*> heads;
    std::set<const engine::Texture*> bodies;
    for (GameObject* s : sets) {
        EXPECT_FALSE(s->activeSelf());
        EXPECT_EQ(s->position(), (Vec3{0, 0, 0}));
        const SkinEnemy* set = s->getComponent<SkinEnemy>();
        ASSERT_NE(set, nullptr);
        const auto parts = set->parts();
        // Parts are paired by index, so Skin::parts() and SkinEnemy::parts() must list the same
        // body parts in the same order.
        const auto mine = rig.parts();
        for (size_t i = 0; i < parts.size(); ++i) {
            ASSERT_NE(parts[i], nullptr);
            ASSERT_TRUE(parts[i]->sprite.valid()) << s->name() << " part " << i;
            // Posed like the rig at rest, so dressing keeps the bones' layout.
            EXPECT_NEAR(
                distance(parts[i]->gameObject().position(), mine[i]->gameObject().position()), 0,
                1e-4f);
        }
        // Collects texture addresses: twelve different ones at the end mean that no two looks
        // share a head, and likewise for bodies.
        heads.insert(set->head->sprite.texture);
        bodies.insert(set->body->sprite.texture);
    }
    EXPECT_EQ(heads.size(), 12u);
    EXPECT_EQ(bodies.size(), 12u);
}

TEST_F(Archers, EveryBowAndArrowOfTheBowAssetHasAPicture) {
    engine::Graphics& g = rt.system<engine::Graphics>();
    std::set<const engine::Texture*> seen;
    for (const BowInfo& bow : content::dataBow(rt).arrInfoBow) {
        for (const std::string& name : {bow.sprite, bow.spriteArrow}) {
            const engine::Sprite s = content::archerSprite(g, name);
            ASSERT_TRUE(s.valid()) << name;
            // One set serves bows and arrows alike, so a picture used for a bow may not serve
            // again as an arrow.
            EXPECT_TRUE(seen.insert(s.texture).second) << name << " shares a picture";
        }
    }
    EXPECT_FALSE(content::archerSprite(g, "no_such_bow").valid());
}

TEST_F(Archers, SkinNamesListEveryLooksPictures) {
    engine::Graphics& g = rt.system<engine::Graphics>();
    const auto skins = content::skinCharacters();
    ASSERT_EQ(skins.size(), 12u);
    const auto sets = content::buildSkinSets(scene());
    for (size_t i = 0; i < skins.size(); ++i) {
        const SkinEnemy& set = *sets[i]->getComponent<SkinEnemy>();
        // Entry i of the names and set i must describe the same look. Texture addresses are
        // compared, so looking a name up must yield the very texture the set uses, not an equal
        // copy.
        EXPECT_EQ(content::archerSprite(g, skins[i].head).texture, set.head->sprite.texture);
        EXPECT_EQ(content::archerSprite(g, skins[i].chantrai3).texture,
                  set.chantrai3->sprite.texture);
    }
}

// ---- animation ----

struct StateCase {
    const char* name;
    bool player;
    const char* state;
};

class ArcherStates : public Archers, public ::testing::WithParamInterface<StateCase> {};

// Plays one state for 40 frames, two thirds of a second, and checks two things: that no warning is
// logged, which is how a track without its bone shows itself, and that the torso bone really
// turns.
TEST_P(ArcherStates, PlaysOnTheRigsOwnBones) {
    GameObject& root = GetParam().player ? player() : enemy();
    auto* animator = root.getComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_TRUE(animator->hasState(GetParam().state));
    rt.frame(kFrame);
    // Read after the first frame, so warnings from building and starting the rig are not blamed on
    // the animation.
    const auto warnings = engine::logCounters().warnings;
    animator->setEnabled(true);
    animator->play(GetParam().state);
    const float rotBefore = root.find(content::rig::kThan)->localRotation();
    // Gathers the distinct torso angles. A state that holds still leaves one value and a jump
    // between two poses leaves two, so more than three means the torso moves over several frames.
    std::set<float> torso{rotBefore};
    for (int i = 0; i < 40; ++i) {
        rt.frame(kFrame);
        torso.insert(root.find(content::rig::kThan)->localRotation());
    }
    EXPECT_EQ(engine::logCounters().warnings, warnings) << "a track found no bone";
    EXPECT_GT(torso.size(), 3u) << "the torso moves";
}

INSTANTIATE_TEST_SUITE_P(
    States, ArcherStates,
    ::testing::Values(StateCase{"PrepareShoot", true, "PrepareShoot"},
                      StateCase{"idle", true, "idle"}, StateCase{"run", true, "run"},
                      StateCase{"pjump", true, "pjump"}, StateCase{"eidle", false, "eidle"},
                      StateCase{"etakedamage", false, "etakedamage"}),
    [](const ::testing::TestParamInfo<StateCase>& tc) { return std::string(tc.param.name); });

// ---- aiming through the IK targets ----

Vec2 pointing(const GameObject& arrow) {
    // Takes the arrow's local +x axis into world space, including any mirroring by its parents:
    // under a root scaled by -1 in x, (1, 0) becomes (-1, 0). Normalizing removes the scale's
    // length, so dot products with it are cosines.
    return arrow.localToWorld().transformVector({1, 0}).normalized();
}

// scaleX is 1 for facing right and -1 for facing left. The elevation is mirrored with it, so 25
// means upward on either side.
struct AimCase {
    const char* name;
    float scaleX;
    float elevation;  // degrees above level, toward the side faced
};

class ArcherAims : public Archers, public ::testing::WithParamInterface<AimCase> {};

TEST_P(ArcherAims, EnemyArrowPointsWhereTheAimTargetIsPut) {
    GameObject& e = enemy();
    e.setLocalScale({GetParam().scaleX, 1, 1});
    e.setPosition({2, 1, 0});
    auto* en = e.getComponent<Enemy>();
    rt.frame(kFrame);
    // The first frame has to leave an arrow on the bow, because its direction is what gets
    // measured below.
    ASSERT_TRUE(en->rg2D);
    const float a = GetParam().elevation * engine::kDeg2Rad;
    // For left_up, scaleX -1 and 25 degrees give about (-0.91, 0.42); for left_down, -15 degrees
    // gives about (-0.97, -0.26).
    const Vec2 dir{GetParam().scaleX * std::cos(a), std::sin(a)};
    // The aim target goes 5 units out from posNgam and the hand target onto posNgam itself, so the
    // line from hand to target has exactly the direction dir.
    en->ikDirection->setPosition(en->posNgam->position() + Vec3{dir * 5, 0});
    en->ikHandControl->setPosition(en->posNgam->position());
    rt.frame(kFrame);
    const Vec2 got = pointing(en->rg2D->gameObject());
    // Both vectors have length one, so their dot product is the cosine of the angle between them.
    // Staying above cos(3°), about 0.9986, allows three degrees of error to either side.
    EXPECT_GT(engine::dot(got, dir), std::cos(3 * engine::kDeg2Rad))
        << "arrow at " << engine::angleOf(got) << ", aim at " << engine::angleOf(dir);
}

TEST_P(ArcherAims, PlayerArrowPointsAtTheAimTargetAndTheHandReachesItsTarget) {
    GameObject& p = player();
    p.setPosition({-2, 0, 0});
    auto* man = p.getComponent<ArcherMan>();
    for (int i = 0; i < 20; ++i) rt.frame(kFrame);  // nocked by the idle sequence
    ASSERT_TRUE(man->rg2D);
    p.setLocalScale({GetParam().scaleX, 1, 1});
    // With the animator off, the pose comes from the targets set here; left running, its tracks
    // could overwrite it.
    man->animator->setEnabled(false);
    const float a = GetParam().elevation * engine::kDeg2Rad;
    const Vec2 dir{GetParam().scaleX * std::cos(a), std::sin(a)};
    man->ik01->setPosition(man->boneKhuutay->position() + Vec3{dir * 12, 0});
    // This frame turns the bow arm toward ik01 first. The pull point below is measured from
    // boneBow, so reading it earlier would use the bow's old place.
    rt.frame(kFrame);
    // The string hand goes 0.6 behind the bow, straight against the aim, which keeps the drawn
    // arrow on the line of dir.
    const Vec3 pull = man->boneBow->position() - Vec3{dir * 0.6f, 0};
    man->ik00->setPosition(pull);
    rt.frame(kFrame);
    const Vec2 got = pointing(man->rg2D->gameObject());
    EXPECT_GT(engine::dot(got, dir), std::cos(4 * engine::kDeg2Rad))
        << "arrow at " << engine::angleOf(got) << ", aim at " << engine::angleOf(dir);
    // A limb that is too short stops before its target, so this also shows that the pull point
    // lies within the arm's reach.
    EXPECT_LT(distance(man->posRHand->position(), man->ik00->position()), 0.02f);
}

// Each case runs both aiming tests, the enemy's and the player's, which covers both facings and
// aims level, upward and downward.
INSTANTIATE_TEST_SUITE_P(Aims, ArcherAims,
                         ::testing::Values(AimCase{"right_level", 1, 0}, AimCase{"right_up", 1, 25},
                                           AimCase{"left_up", -1, 25},
                                           AimCase{"left_down", -1, -15}),
                         [](const ::testing::TestParamInfo<AimCase>& tc) {
                             return std::string(tc.param.name);
                         });

}  // namespace

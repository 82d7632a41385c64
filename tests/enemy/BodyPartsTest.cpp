// The one table of body parts: the order every list of them keeps, the ten parts a ragdoll
// carries under their own names, the fields it declares, and the archer rig built from it
// (each part's renderer hangs from the bone of the same part).

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "content/Archers.h"
#include "content/Game.h"
#include "data/BodyParts.h"
#include "data/SkinCharacter.h"
#include "enemy/Skin.h"
#include "enemy/SkinEnemy.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "player/ArcherMan.h"
#include "world/GameController.h"

namespace {

using namespace std::string_view_literals;

// The names are spelled out by hand, so a part that is moved, renamed or added in the table fails
// here. Checking indexOf against the loop index matters because other arrays, such as the
// renderers below, are indexed with it.
TEST(BodyPartTable, FourteenPartsInTheOrderOfEverySkin) {
    constexpr std::array kWant{"head"sv,      "body"sv,      "tayphai1"sv,  "tayphai2"sv,
                               "tayphai3"sv,  "taytrai1"sv,  "taytrai2"sv,  "taytrai3"sv,
                               "chanphai1"sv, "chanphai2"sv, "chanphai3"sv, "chantrai1"sv,
                               "chantrai2"sv, "chantrai3"sv};
    // Must stop the test on a mismatch: the loop runs to the length of kWant and would read past
    // the end of a shorter table.
    ASSERT_EQ(kBodyPartCount, kWant.size());
    for (size_t i = 0; i < kWant.size(); ++i) {
        EXPECT_EQ(indexOf(kBodyParts[i]), i);
        EXPECT_EQ(nameOf(kBodyParts[i]), kWant[i]);
    }
}

// A ragdoll drops the third piece of each limb, so 14 - 4 = 10 parts remain. Only head and body
// change name, to dau and than; the other eight keep the name they have in the full table.
TEST(BodyPartTable, RagdollsCarryTenPartsUnderTheirOwnNames) {
    constexpr std::array kWant{"dau"sv,       "than"sv,     "tayphai1"sv,  "tayphai2"sv,
                               "taytrai1"sv,  "taytrai2"sv, "chanphai1"sv, "chanphai2"sv,
                               "chantrai1"sv, "chantrai2"sv};
    constexpr std::array kParts{BodyPart::head,      BodyPart::body,      BodyPart::tayphai1,
                                BodyPart::tayphai2,  BodyPart::taytrai1,  BodyPart::taytrai2,
                                BodyPart::chanphai1, BodyPart::chanphai2, BodyPart::chantrai1,
                                BodyPart::chantrai2};
    ASSERT_EQ(kRagdollPartCount, kWant.size());
    for (size_t i = 0; i < kWant.size(); ++i) {
        EXPECT_EQ(kRagdollPartNames[i], kWant[i]);
        EXPECT_EQ(kRagdollParts[i], kParts[i]) << kWant[i];
    }
}

// A ragdoll-like holder: its fields come from the table, in the ragdoll's order.
struct TenNodes {
    ARCHER_RAGDOLL_FIELDS(int)
};

TEST(BodyPartTable, RagdollFieldsAreDeclaredInTheRagdollsOrder) {
    TenNodes n;
    // Writes by index and reads back by name, so a field out of order shows up as a wrong number:
    // index 3 stores 4, which must come out of tayphai2.
    for (size_t i = 0; i < kRagdollPartCount; ++i)
        n.*kRagdollFields<TenNodes>[i] = static_cast<int>(i) + 1;
    EXPECT_EQ(n.dau, 1);
    EXPECT_EQ(n.than, 2);
    EXPECT_EQ(n.tayphai2, 4);
    EXPECT_EQ(n.taytrai1, 5);
    EXPECT_EQ(n.chanphai2, 8);
    EXPECT_EQ(n.chantrai2, 10);
    // Ten ints have no padding between them, so an extra field from the macro would change the
    // size and stop the build.
    static_assert(sizeof(TenNodes) == 10 * sizeof(int));
}

TEST(BodyPartTable, SkinsFieldsFollowTheTable) {
    SkinCharacter c;
    for (BodyPart p : kBodyParts)
        c.*kBodyPartFields<SkinCharacter>[indexOf(p)] = std::string(nameOf(p)) + "!";
    EXPECT_EQ(c.head, "head!");
    EXPECT_EQ(c.body, "body!");
    EXPECT_EQ(c.tayphai3, "tayphai3!");
    EXPECT_EQ(c.taytrai1, "taytrai1!");
    EXPECT_EQ(c.chanphai2, "chanphai2!");
    EXPECT_EQ(c.chantrai3, "chantrai3!");

    Skin skin;
    SkinEnemy set;
    BodyParts parts{};
    // Made-up, distinct addresses from 0x100 to 0xE00 stand for the renderers. They are only
    // stored and compared, never dereferenced; index 6, for example, holds 0x700 and must land in
    // taytrai2.
    for (size_t i = 0; i < parts.size(); ++i)
        parts[i] = reinterpret_cast<engine::SpriteRenderer*>(0x100 * (i + 1));
    skin.setParts(parts);
    set.setParts(parts);
    EXPECT_EQ(skin.head, parts[0]);
    EXPECT_EQ(skin.chantrai3, parts[13]);
    EXPECT_EQ(set.taytrai2, parts[6]);
    EXPECT_EQ(set.parts(), parts);
    EXPECT_EQ(skin.parts(), parts);
    // The bow is not one of the table's parts, so setParts leaves it null.
    EXPECT_EQ(skin.bow, nullptr);
}

// Every renderer of the rig's Skin hangs from the bone of its own part, and every set's
// renderer from the same bone path as the rig's.
std::string pathOf(const engine::GameObject& o, const engine::GameObject& root) {
    // Climbs from the object and puts each parent's name in front: "sprite", then
    // "taytrai3/sprite", and so on. The root's own name is left out, so paths under two different
    // roots can be compared.
    std::string path;
    for (const engine::GameObject* p = &o; p && p != &root; p = p->parent())
        path = path.empty() ? p->name() : p->name() + "/" + path;
    return path;
}

TEST(BodyPartTable, RigHangsEachPartFromItsOwnBone) {
    engine::Runtime rt{game::runtimeConfig()};
    GameController gc;
    GameController::instance = &gc;
    engine::Scene& scene = rt.activeScene();
    engine::GameObject& enemy = scene.instantiate(content::enemyTemplate(), {0, 0, 0}, 0);
    const auto sets = content::buildSkinSets(scene);
    const auto rig = enemy.getComponent<Skin>()->parts();
    // Using at() throws if there is no set 3, so the plain sets[3] in the loop is valid.
    const auto set = sets.at(3)->getComponent<SkinEnemy>()->parts();
    for (BodyPart p : kBodyParts) {
        const engine::GameObject& sprite = rig[indexOf(p)]->gameObject();
        ASSERT_NE(sprite.parent(), nullptr);
        // The torso is the one part whose bone has another name. The head's bone is called head
        // here, not dau as in a ragdoll.
        const std::string bone = p == BodyPart::body ? "than" : std::string(nameOf(p));
        EXPECT_EQ(sprite.parent()->name(), bone);
        EXPECT_EQ(pathOf(sprite, enemy), pathOf(set[indexOf(p)]->gameObject(), *sets[3]))
            << nameOf(p);
    }
    // The loop compares the rig with the set, so the same misplacement in both would keep their
    // paths equal. These two literal paths pin the real hierarchy: arms hang from than, legs
    // directly from bone.
    EXPECT_EQ(pathOf(rig[indexOf(BodyPart::taytrai3)]->gameObject(), enemy),
              "bone/than/taytrai1/taytrai2/taytrai3/sprite");
    EXPECT_EQ(pathOf(rig[indexOf(BodyPart::chantrai3)]->gameObject(), enemy),
              "bone/chantrai1/chantrai2/chantrai3/sprite");
    // The controller is a local, so the static pointer to it has to be cleared before it goes out
    // of scope.
    GameController::instance = nullptr;
    ArcherMan::instance = nullptr;
}

}  // namespace

// The notice that progress is not reaching the disk: shown over the screen with the reason
// in words while saves fail, hidden while they go through.

#include "ui/SaveNotice.h"

#include <gtest/gtest.h>

#include <string>

#include "../rewards/RewardFixture.h"
#include "engine/Store.h"

namespace {

using rewardtest::RewardScene;

// Returns the first child of the object named "saveNotice", or null when the scene has no such
// object. The strip is found even while hidden, so callers test its activeSelf separately.
engine::GameObject* strip(RewardScene& s) {
    for (engine::GameObject* obj : s.rt.activeScene().allObjects()) {
        if (obj->name() == "saveNotice") return obj->child(0);
    }
    return nullptr;
}

TEST(SaveNoticeTest, ShowsWhyProgressIsNotSavedAndHidesWhenSavesWork) {
    RewardScene s({2027, 1, 6, 10, 0, 0});
    s.start();
    s.frame();
    ASSERT_NE(strip(s), nullptr);
    EXPECT_FALSE(strip(s)->activeSelf()) << "nothing to say while saves work";

    // The store is swapped in a running scene, and one more frame is run before the strip is
    // checked. The reason given here comes back word for word inside the notice.
    s.rt.setStore(engine::Store::inMemoryBecause("another copy of the game is using the save"));
    s.frame();
    ASSERT_TRUE(strip(s)->activeSelf());
    EXPECT_EQ(rewardtest::textOf(strip(s)->child(0)),
              "Progress is not being saved: another copy of the game is using the save. This "
              "game's progress will be lost when it closes.");

    // A store made without a reason counts as working, so the strip hides again.
    s.rt.setStore(engine::Store::inMemory());
    s.frame();
    EXPECT_FALSE(strip(s)->activeSelf());
}

TEST(SaveNoticeTest, ASaveFileThatRefusesAWriteIsTriedAgain) {
    EXPECT_EQ(SaveNotice::message("", true), "");
    // With true the text ends in a promise to keep trying, not in the warning of loss at closing
    // that the in-memory store gave.
    EXPECT_EQ(SaveNotice::message("the disk is full", true),
              "Progress is not being saved: the disk is full. The game keeps trying.");
}

}  // namespace

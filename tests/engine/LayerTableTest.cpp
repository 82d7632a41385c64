// The layer table: names by number and back, and the collision matrix the physics world
// starts from.

#include <gtest/gtest.h>

#include "engine/LayerTable.h"

namespace {

using engine::LayerTable;

TEST(LayerTable, AFreshTableKnowsOnlyDefaultAndLetsEverythingTouch) {
    const LayerTable t;
    EXPECT_EQ(t.layerName(0), "Default");
    EXPECT_EQ(t.layerFromName("Default"), 0);
    EXPECT_EQ(t.layerName(3), "3");  // unnamed layers are called by their number
    EXPECT_EQ(t.layerFromName("3"), -1);
    EXPECT_EQ(t.layerFromName(""), -1);  // not an unnamed layer
    EXPECT_TRUE(t.collide(0, 31));
    EXPECT_TRUE(t.collide(17, 17));
    EXPECT_EQ(t.mask(5), ~0u);
}

TEST(LayerTable, NamesGoBothWays) {
    LayerTable t;
    t.setName(4, "Floor");
    t.setName(31, "Top");
    t.setName(32, "Beyond");  // no such layer: ignored
    t.setName(-1, "Below");
    struct Case {
        int layer;
        const char* name;
    };
    const Case cases[] = {{4, "Floor"}, {31, "Top"}, {0, "Default"}};
    for (const Case& c : cases) {
        EXPECT_EQ(t.layerName(c.layer), c.name);
        EXPECT_EQ(t.layerFromName(c.name), c.layer) << c.name;
    }
    EXPECT_EQ(t.layerFromName("Beyond"), -1);
    EXPECT_EQ(t.layerFromName("Below"), -1);
    // Numbers outside the table read as the default layer's name.
    EXPECT_EQ(t.layerName(32), "Default");
    EXPECT_EQ(t.layerName(-7), "Default");
    // Renaming replaces the old name.
    t.setName(4, "Ground");
    EXPECT_EQ(t.layerFromName("Floor"), -1);
    EXPECT_EQ(t.layerFromName("Ground"), 4);
}

TEST(LayerTable, TheMatrixIsSymmetricAndBoundsChecked) {
    LayerTable t;
    t.clearMatrix();
    EXPECT_FALSE(t.collide(0, 0));
    EXPECT_EQ(t.mask(0), 0u);
    t.setCollide(2, 9, true);
    t.setCollide(31, 31, true);
    t.setCollide(2, 40, true);  // ignored
    t.setCollide(-1, 2, true);
    EXPECT_TRUE(t.collide(2, 9));
    EXPECT_TRUE(t.collide(9, 2));
    EXPECT_TRUE(t.collide(31, 31));
    EXPECT_FALSE(t.collide(2, 2));
    EXPECT_FALSE(t.collide(2, 40));
    EXPECT_FALSE(t.collide(-1, 2));
    EXPECT_EQ(t.mask(2), 1u << 9);
    EXPECT_EQ(t.mask(9), 1u << 2);
    EXPECT_EQ(t.mask(31), 1u << 31);
    EXPECT_EQ(t.mask(40), 0u);
    t.setCollide(9, 2, false);
    EXPECT_FALSE(t.collide(2, 9));
    EXPECT_EQ(t.mask(2), 0u);
}

}  // namespace

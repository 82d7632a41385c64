// The book of archer pictures belongs to a runtime: what one runtime drew is not seen by
// another, and goes with its runtime.

#include <gtest/gtest.h>

#include "art/ArcherArt.h"
#include "art/ArcherCanvas.h"
#include "content/Game.h"
#include "engine/Graphics.h"
#include "engine/Runtime.h"

namespace {

TEST(ArcherPictureBook, EachRuntimeKeepsItsOwnPictures) {
    engine::Vec2 pivot;
    {
        engine::Runtime a{game::runtimeConfig()};
        engine::Graphics& g = a.system<engine::Graphics>();
        EXPECT_TRUE(content::archer::drawnPictures(g).empty());
        const engine::Sprite bow = content::archerSprite(g, "bow_01");
        ASSERT_NE(bow.texture, nullptr);
        pivot = bow.pivot;
        const auto& book = content::archer::drawnPictures(g);
        ASSERT_TRUE(book.count("bow_01"));
        EXPECT_EQ(book.at("bow_01").pivot.x, pivot.x);
        EXPECT_GT(book.size(), 100u);  // every look's parts, the bows, arrows and props

        // Another runtime beside it starts with an empty book and no textures.
        engine::Runtime b{game::runtimeConfig()};
        engine::Graphics& gb = b.system<engine::Graphics>();
        EXPECT_TRUE(content::archer::drawnPictures(gb).empty());
        EXPECT_EQ(gb.texture("bow_01"), nullptr);
    }
    // Nor does one made after the first is gone.
    engine::Runtime c{game::runtimeConfig()};
    EXPECT_TRUE(content::archer::drawnPictures(c.system<engine::Graphics>()).empty());
}

}  // namespace

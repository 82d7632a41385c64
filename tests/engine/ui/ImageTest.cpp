/*
 * Draws single images and reads back pixels to check fill, rounded corners, sprite tint, ratio
 * fitting and inherited visibility. Each test sets fields on an image, runs a frame and then
 * samples canvas points; a changed field shows only after another frame. Points where nothing is
 * drawn read as black.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "UiFixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::ImageType;
using engine::Vec2;
using uitest::UiFixture;

// The bar spans x from -200 to 200 and is sampled along its middle row, where the rounded ends do
// not cut into it. A fill of 0.5 must leave everything from x = 0 rightwards black.
TEST(ImageTest, FillAmountDrawsOnlyTheLeftShare) {
    struct Case {
        float fill;
        float radius;
    };
    const Case cases[] = {{0, 0}, {0.25f, 0}, {0.5f, 0}, {0.8f, 0}, {1, 0}, {0.5f, 20}, {2, 0}};
    for (const Case& c : cases) {
        UiFixture f;
        engine::Image& bar = f.image("bar", nullptr, {0, 0}, {400, 100}, Color{1, 0, 0});
        bar.type = ImageType::Filled;
        bar.fillAmount = c.fill;
        bar.cornerRadius = c.radius;
        f.frame();
        // A fill above 1 counts as a full bar, which the case with 2 relies on.
        const float drawn = std::min(c.fill, 1.0f);
        for (float share = 0.05f; share < 1; share += 0.1f) {
            const uitest::Rgba p = f.pixel({-200 + 400 * share, 0});
            const bool red = uitest::near(p, 255, 0, 0);
            EXPECT_EQ(red, share < drawn) << "fill " << c.fill << " radius " << c.radius << " at "
                                          << share << " " << uitest::str(p);
        }
    }
}

TEST(ImageTest, SimpleImagesIgnoreTheFillAmount) {
    UiFixture f;
    engine::Image& img = f.image("img", nullptr, {0, 0}, {400, 100}, Color{0, 1, 0});
    // If the amount were applied, the image would end at x = -160 and the sample at 190 would be
    // black.
    img.fillAmount = 0.1f;
    f.frame();
    EXPECT_TRUE(uitest::near(f.pixel({190, 0}), 0, 255, 0));
}

// The top left arc has its centre at (-110, 60). Point (-148, 98) is about 53.7 units away, beyond
// the radius of 40, while (-130, 80) is about 28.3 away and stays filled.
TEST(ImageTest, RoundedCornersCutTheCornersOnly) {
    UiFixture f(1080, 1920);
    engine::Image& card = f.image("card", nullptr, {0, 0}, {300, 200}, Color{0, 0, 1});
    card.cornerRadius = 40;
    f.frame();
    EXPECT_TRUE(uitest::near(f.pixel({-148, 98}), 0, 0, 0)) << "top-left corner";
    EXPECT_TRUE(uitest::near(f.pixel({148, -98}), 0, 0, 0)) << "bottom-right corner";
    EXPECT_TRUE(uitest::near(f.pixel({0, 98}), 0, 0, 255)) << "top edge";
    EXPECT_TRUE(uitest::near(f.pixel({-148, 0}), 0, 0, 255)) << "left edge";
    EXPECT_TRUE(uitest::near(f.pixel({-130, 80}), 0, 0, 255)) << "inside the corner arc";
    EXPECT_TRUE(uitest::near(f.pixel({0, 0}), 0, 0, 255)) << "middle";
}

TEST(ImageTest, SpritesAreTintedAndCanKeepTheirRatio) {
    UiFixture f;
    // An 8 x 4 picture: white on the left half, red on the right.
    std::vector<uint32_t> px(32);
    const uint8_t left[4] = {255, 255, 255, 255};
    const uint8_t right[4] = {255, 0, 0, 255};
    // Pixels run row by row, so i % 8 is the column. Copying bytes keeps the red, green, blue,
    // alpha order whatever the byte order of the machine.
    for (size_t i = 0; i < px.size(); ++i) std::memcpy(&px[i], i % 8 < 4 ? left : right, 4);
    const engine::Texture& tex = f.gfx().createTexture("test/halves", 8, 4, px.data());
    engine::Image& img = f.image("img", nullptr, {0, 0}, {200, 200}, Color{1, 1, 0});
    img.sprite = &tex;
    // The 2:1 picture fits a 200 x 200 rect as 200 x 100, covering y from -50 to 50. That is why y
    // = 45 is drawn and y = 75 is not.
    img.preserveRatio = true;
    f.frame();
    EXPECT_TRUE(uitest::near(f.pixel({-50, 0}), 255, 255, 0)) << "white tinted yellow";
    EXPECT_TRUE(uitest::near(f.pixel({50, 0}), 255, 0, 0)) << "red stays red";
    EXPECT_TRUE(uitest::near(f.pixel({0, 75}), 0, 0, 0)) << "kept 2:1, so 100 high";
    EXPECT_TRUE(uitest::near(f.pixel({-50, 45}), 255, 255, 0)) << "inside the fitted height";
}

TEST(ImageTest, HiddenAndFadedSubtreesAreNotDrawn) {
    UiFixture f;
    GameObject& panel = f.make("panel", nullptr, {0, 0}, {300, 300});
    f.image("img", &panel, {0, 0}, {100, 100}, Color{0, 1, 0});
    f.frame();
    EXPECT_TRUE(uitest::near(f.pixel({0, 0}), 0, 255, 0));
    // The panel has no image of its own, so the change can reach the screen only through its
    // child: half of green 255 over black gives about 128.
    engine::uiRect(panel).alpha = 0.5f;
    f.frame();
    EXPECT_TRUE(uitest::near(f.pixel({0, 0}), 0, 128, 0));
    panel.setActive(false);
    f.frame();
    EXPECT_TRUE(uitest::near(f.pixel({0, 0}), 0, 0, 0));
}

}  // namespace

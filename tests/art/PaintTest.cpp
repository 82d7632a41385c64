// The painting kit every drawn picture goes through: where pixels lie in the shapes'
// space, the smooth edge of a fill, the tiles it decides at once (they must agree with
// painting every pixel), baked shapes, and the bytes a picture becomes.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "art/Paint.h"
#include "art/Sdf.h"

namespace {

using content::paint::Canvas;
using content::paint::Frame;
using engine::Color;
using engine::Vec2;

TEST(PaintFrame, CentredRunsMinusOneToOneAcrossTheShorterSide) {
    const Canvas wide(40, 20, Frame::centred(40, 20));
    EXPECT_FLOAT_EQ(wide.pixel(), 0.1f);
    EXPECT_NEAR(wide.point(0, 0).x, -1.95f, 1e-6f);
    EXPECT_NEAR(wide.point(0, 0).y, 0.95f, 1e-6f);
    EXPECT_NEAR(wide.point(39, 19).x, 1.95f, 1e-6f);
    EXPECT_NEAR(wide.point(39, 19).y, -0.95f, 1e-6f);
}

TEST(PaintFrame, BoxRoundsUpToWholePixelsAndKeepsItsLowerLeftCorner) {
    const Vec2 lo{-0.12f, -0.3f};
    const Vec2 hi{0.5f, 0.255f};
    const int w = Frame::pixelsAcross(hi.x - lo.x, 100);
    const int h = Frame::pixelsAcross(hi.y - lo.y, 100);
    EXPECT_EQ(w, 62);
    EXPECT_EQ(h, 56);  // 55.5 pixels round up
    const Canvas cv(w, h, Frame::box(lo, hi, 100));
    EXPECT_NEAR(cv.point(0, h - 1).x, lo.x + 0.005f, 1e-6f);
    EXPECT_NEAR(cv.point(0, h - 1).y, lo.y + 0.005f, 1e-6f);
    EXPECT_EQ(Frame::pixelsAcross(0, 100), 1);
}

TEST(PaintFill, EdgePixelsAreCoveredByTheirShareOfTheShape) {
    // The half plane x < 0 on a 4-pixel-wide strip: the two left pixels are in, the two
    // right ones out; a plane through a pixel's centre covers half of it.
    Canvas cv(4, 1, Frame{{-2, 0.5f}, 1});
    cv.fill([](Vec2 p) { return p.x; }, Color{1, 0, 0, 1});
    EXPECT_FLOAT_EQ(cv.at(0, 0).a, 1);
    EXPECT_FLOAT_EQ(cv.at(1, 0).a, 1);
    EXPECT_FLOAT_EQ(cv.at(2, 0).a, 0);
    Canvas half(3, 1, Frame{{-1.5f, 0.5f}, 1});
    half.fill([](Vec2 p) { return p.x; }, Color{1, 0, 0, 1});
    EXPECT_FLOAT_EQ(half.at(1, 0).a, 0.5f);
    EXPECT_EQ(half.at(1, 0).r, 1);  // straight alpha: the colour is kept whole
}

// Painting every pixel by itself: what the tiles must agree with.
Canvas everyPixel(int w, int h, const content::paint::Shape& shape, Color c) {
    Canvas cv(w, h, Frame::centred(w, h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float cover = std::clamp(0.5f - shape(cv.point(x, y)) / cv.pixel(), 0.0f, 1.0f);
            if (cover > 0) cv.blend(x, y, c, cover);
        }
    }
    return cv;
}

struct TileCase {
    const char* name;
    content::paint::Shape shape;
};

class PaintTiles : public ::testing::TestWithParam<TileCase> {};

TEST_P(PaintTiles, DecidingWholeTilesChangesNoPixel) {
    const auto& shape = GetParam().shape;
    const Color c{0.2f, 0.6f, 0.9f, 0.8f};
    Canvas tiled(101, 67, Frame::centred(101, 67));  // partial tiles at two edges
    tiled.fill(shape, c);
    const Canvas plain = everyPixel(101, 67, shape, c);
    int painted = 0;
    for (int y = 0; y < 67; ++y) {
        for (int x = 0; x < 101; ++x) {
            ASSERT_NEAR(tiled.at(x, y).a, plain.at(x, y).a, 1e-5f) << x << "," << y;
            if (plain.at(x, y).a > 0) ++painted;
        }
    }
    EXPECT_GT(painted, 100);
    EXPECT_LT(painted, 101 * 67);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, PaintTiles,
    ::testing::Values(
        TileCase{"Circle",
                 [](Vec2 p) {
                     return content::sdf::circle(p, {0.2f, -0.1f}, 0.6f);
                 }},
        TileCase{"Ring",
                 [](Vec2 p) {
                     return std::fabs(content::sdf::circle(p, {0, 0}, 0.7f)) - 0.05f;
                 }},
        // Twice as steep as a true distance, like the backdrops' ridge lines.
        TileCase{"SteepRidge", [](Vec2 p) { return 2 * (p.y - 0.3f * std::sin(p.x * 3)); }},
        TileCase{"Taper",
                 [](Vec2 p) {
                     return content::sdf::taper(p, {-1.2f, -0.5f}, {1.1f, 0.6f}, 0.3f, 0.05f);
                 }}),
    [](const ::testing::TestParamInfo<TileCase>& p) { return std::string(p.param.name); });

TEST(PaintFill, OutlineGrowsTheShapeAndPaintsOverWhatIsThere) {
    Canvas cv(20, 20, Frame::centred(20, 20));
    const auto disc = [](Vec2 p) { return content::sdf::circle(p, {0, 0}, 0.5f); };
    cv.outline(disc, 0.2f, Color{0, 0, 0, 1});
    cv.fill(disc, Color{1, 1, 1, 1});
    EXPECT_EQ(cv.at(10, 10).r, 1);  // the middle: the fill
    EXPECT_EQ(cv.at(15, 10).a, 1);  // x = 0.55: the outline only
    EXPECT_EQ(cv.at(15, 10).r, 0);
    EXPECT_EQ(cv.at(19, 10).a, 0);  // x = 0.95: nothing
}

TEST(PaintBake, LooksUpTheShapeAtTheNearestPixel) {
    Canvas cv(64, 32, Frame::centred(64, 32));
    int calls = 0;
    const auto shape = [&calls](Vec2 p) {
        ++calls;
        return content::sdf::circle(p, {1.2f, 0}, 0.2f);
    };
    const auto baked = cv.bake(shape);
    const int bakingCalls = calls;
    EXPECT_LT(bakingCalls, 64 * 32);  // far tiles keep one distance
    for (int y = 0; y < 32; y += 3) {
        for (int x = 0; x < 64; x += 3) {
            const Vec2 p = cv.point(x, y);
            const float d = content::sdf::circle(p, {1.2f, 0}, 0.2f);
            if (d < 0.3f)
                EXPECT_FLOAT_EQ(baked(p), d) << x << "," << y;
            else
                EXPECT_GE(baked(p), 0.3f) << x << "," << y;
        }
    }
    EXPECT_EQ(calls, bakingCalls);
}

TEST(PaintBytes, StraightAlphaRoundsToTheNearestByteAndUnpaintedPixelsKeepTheClearColour) {
    Canvas cv(2, 1, Frame{}, Color{0.2f, 0.4f, 0.6f, 0});
    cv.blend(0, 0, Color{1, 0.5f, 0, 1}, 0.5f);
    const auto px = cv.pixels();
    uint8_t b[4];
    std::memcpy(b, &px[0], 4);
    EXPECT_EQ(b[0], 255);
    EXPECT_EQ(b[1], 128);
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(b[3], 128);
    std::memcpy(b, &px[1], 4);
    EXPECT_EQ(b[0], 51);
    EXPECT_EQ(b[1], 102);
    EXPECT_EQ(b[2], 153);
    EXPECT_EQ(b[3], 0);
}

}  // namespace

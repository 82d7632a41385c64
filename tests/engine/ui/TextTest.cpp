/*
 * Checks a UI text label in a headless runtime: the text it reports, when it rasterises its glyphs
 * again, the pixels it leaves and how texture names are reused. The scene tests set fields on a
 * label, run a frame, then read counters, sizes or pixels back in canvas units. The outline test
 * needs no scene and compares the engine's coverage mask byte for byte with a slow reference. Each
 * test builds its own objects, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include <nlohmann/json.hpp>

#include "UiFixture.h"
#include "engine/SceneDump.h"
#include "engine/ui/Text.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using uitest::UiFixture;

struct LabelScene : UiFixture {
    explicit LabelScene(int w = 720, int h = 1280) : UiFixture(w, h) {}
    // Initialised after the UiFixture base, so the canvas that a null parent stands for already
    // exists. The rect is centred on the canvas and spans x -200 to 200 and y -50 to 50, which the
    // pixel tests below rely on.
    engine::Text& label = make("label", nullptr, {0, 0}, {400, 100}).addComponent<engine::Text>();
};

TEST(TextTest, TextIsWhatWasSetAndShowsInTheSceneDump) {
    LabelScene s;
    s.label.setText("Best : 120");
    EXPECT_EQ(s.label.text(), "Best : 120");
    const nlohmann::json objects = engine::dumpScene(s.rt.activeScene());
    bool found = false;
    for (const auto& o : objects) {
        if (o["path"] != "Canvas/label") continue;
        for (const auto& c : o["components"]) {
            if (c["type"] == "Text") {
                EXPECT_EQ(c["text"], "Best : 120");
                found = true;
            }
        }
    }
    // Without this flag the test would pass when the dump held no such object or no Text
    // component, as the check inside the loops would not run.
    EXPECT_TRUE(found);
}

TEST(TextTest, UnchangedLabelsCostNoRender) {
    LabelScene s;
    struct Step {
        const char* name;
        void (*change)(engine::Text&);
        int renders;  // total after the next frame
    };
    // The steps share one label and the totals are cumulative, so their order matters: adding or
    // moving a step shifts the numbers after it.
    const Step steps[] = {
        {"first draw", [](engine::Text& t) { t.setText("125"); }, 1},
        {"nothing changed", [](engine::Text&) {}, 1},
        {"same text again", [](engine::Text& t) { t.setText("125"); }, 1},
        {"colour, alignment, shadow",
         [](engine::Text& t) {
             t.color = Color{1, 0.8f, 0.2f};
             t.align = engine::TextAlign::Left;
             t.shadow = true;
         },
         1},
        {"new text", [](engine::Text& t) { t.setText("130"); }, 2},
        {"two texts in one frame",
         [](engine::Text& t) {
             // Two changes before one draw cost a single render, taking the total from 2 to 3.
             t.setText("131");
             t.setText("132");
         },
         3},
        {"bold", [](engine::Text& t) { t.font = engine::FontStyle::Bold; }, 4},
        {"outline", [](engine::Text& t) { t.outlineWidth = 3; }, 5},
        {"a small pop",
         [](engine::Text& t) {
             // Scaling to 1.3 and back keeps the existing raster, while the later step to 2 needs
             // a new one.
             t.gameObject().setLocalScale({1.3f, 1.3f, 1});
         },
         5},
        {"back from the pop",
         [](engine::Text& t) {
             t.gameObject().setLocalScale({1, 1, 1});
         },
         5},
        {"grown to double",
         [](engine::Text& t) {
             t.gameObject().setLocalScale({2, 2, 1});
         },
         6},
        {"hidden and changed",
         [](engine::Text& t) {
             t.gameObject().setLocalScale({2, 2, 1});
             // A hidden label is not rasterised, so the total stays at 6 and the new text is paid
             // for once, when the label is shown again.
             t.gameObject().setActive(false);
             t.setText("140");
         },
         6},
        {"shown again", [](engine::Text& t) { t.gameObject().setActive(true); }, 7},
        {"window a little taller", [](engine::Text& t) { t.runtime().setScreenSize(810, 1440); },
         8},
        {"same window", [](engine::Text&) {}, 8},
    };
    for (const Step& st : steps) {
        st.change(s.label);
        // Requests a real draw of the coming frame; a frame without this request leaves the count
        // alone, as the end of the test shows.
        s.rt.drawNextFrame();
        s.frame();
        EXPECT_EQ(s.label.renderCount(), st.renders) << st.name;
    }
    // The scene holds one label, so the system-wide total must equal that label's own count.
    EXPECT_EQ(s.ui().labelRenders(), 8);
    // A headless frame that nobody looks at rasterises nothing, even with a new text.
    s.label.setText("150");
    s.frame();
    EXPECT_EQ(s.label.renderCount(), 8);
}

TEST(TextTest, OutlinedLabelDrawsGlyphsInsideTheirOutline) {
    LabelScene s;
    s.label.setText("88");
    s.label.font = engine::FontStyle::Bold;
    s.label.fontSize = 80;
    s.label.outlineWidth = 4;
    s.label.outlineColor = Color{1, 0, 0};
    s.frame();
    int white = 0, red = 0, other = 0;
    // Walks the label's whole 400 by 100 rect in steps of one canvas unit, sampling the middle of
    // each cell.
    for (float y = -50; y < 50; y += 1) {
        for (float x = -200; x < 200; x += 1) {
            const uitest::Rgba p = s.pixel({x + 0.5f, y + 0.5f});
            if (uitest::near(p, 255, 255, 255, 30))
                ++white;
            else if (uitest::near(p, 255, 0, 0, 30))
                ++red;
            else if (!uitest::near(p, 0, 0, 0, 30))
                ++other;
        }
    }
    EXPECT_GT(white, 1500);
    // Both colours must be plentiful: an outline painted over the glyphs would leave too little
    // white, and a missing one no red.
    EXPECT_GT(red, 800);
    // Nothing is drawn outside the glyph box.
    EXPECT_TRUE(uitest::near(s.pixel({-150, 0}), 0, 0, 0));
    const Vec2 box = s.label.textSize();
    EXPECT_GT(box.x, 60);
    EXPECT_LT(box.x, 140);
}

// The outline grown from glyphs, worked out the plain way: every pixel looks at every
// pixel of the disc around it.
std::vector<uint8_t> plainOutline(const engine::TextBitmap& g, int pad, int r) {
    // The result is row by row and larger than the glyphs by pad on each side, so alphaAt shifts
    // mask coordinates back by pad and reads zero outside the glyphs.
    const int w = g.width + pad * 2, h = g.height + pad * 2;
    const auto alphaAt = [&](int x, int y) -> float {
        x -= pad;
        y -= pad;
        if (x < 0 || y < 0 || x >= g.width || y >= g.height) return 0;
        return g.alpha[static_cast<size_t>(y * g.width + x)];
    };
    std::vector<uint8_t> out;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float best = 0;
            for (int dy = -r - 1; dy <= r + 1; ++dy) {
                for (int dx = -r - 1; dx <= r + 1; ++dx) {
                    const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // The weight is 1 up to half a pixel inside the radius, then falls to 0 half a
                    // pixel beyond it. With r = 1, a pixel of alpha 200 gives 200 at distance 0,
                    // 100 at distance 1 and 17 at the diagonal (1.5 - 1.414 = 0.086).
                    const float wgt = std::clamp(static_cast<float>(r) + 0.5f - d, 0.0f, 1.0f);
                    if (wgt > 0) best = std::max(best, alphaAt(x + dx, y + dy) * wgt);
                }
            }
            // Adding 0.5 before the cast rounds to nearest; the engine must round the same way,
            // since the test allows no tolerance.
            out.push_back(static_cast<uint8_t>(std::min(best, 255.0f) + 0.5f));
        }
    }
    return out;
}

// The outline comes out exactly as the plain way gives it, whatever the glyphs and widths:
// soft rims, full coverage, lone pixels, glyphs at the mask's edge.
TEST(TextTest, TheOutlineIsTheDiscGrownCoverageExactly) {
    // A fixed seed gives the same masks on every run. The cases draw from it in order, so
    // inserting one changes the noise in those after it.
    std::mt19937 random(3);
    const auto mask = [&](int w, int h, int kind) {
        engine::TextBitmap g;
        g.width = w;
        g.height = h;
        for (int i = 0; i < w * h; ++i) {
            const auto v = static_cast<uint8_t>(random());
            // Kind 0 is any value from 0 to 255, kind 1 is 255 for about a quarter of the pixels
            // and 0 elsewhere, and kind 2 is 0, 90 or 180.
            g.alpha.push_back(kind == 0 ? v : kind == 1 ? (v % 4 == 0 ? 255 : 0) : (v % 3) * 90);
        }
        return g;
    };
    struct Case {
        const char* what;
        engine::TextBitmap glyphs;
        int r;
    };
    engine::TextBitmap lone;
    lone.width = 7;
    lone.height = 5;
    lone.alpha.assign(35, 0);
    // Index 17 is row 2, column 3 of the 7 by 5 mask (2 * 7 + 3), its centre.
    lone.alpha[17] = 200;
    const Case cases[] = {
        {"noise, thin", mask(23, 11, 0), 1},
        {"noise, wide", mask(17, 19, 0), 6},
        {"solid and clear", mask(31, 9, 1), 3},
        {"three levels", mask(12, 14, 2), 2},
        {"one soft pixel", lone, 4},
        {"wider than the glyphs", mask(3, 2, 0), 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A pad of r + 1 holds the whole outline, because the weight is already 0 at that
        // distance. For the first case, 23 by 11 glyphs give a 27 by 15 mask.
        EXPECT_EQ(engine::textOutlineCoverage(c.glyphs, c.r + 1, c.r),
                  plainOutline(c.glyphs, c.r + 1, c.r));
    }
}

TEST(TextTest, GlyphSizeInCanvasUnitsDoesNotDependOnTheScreen) {
    LabelScene small(720, 1280);
    LabelScene large(1080, 1920);
    for (LabelScene* s : {&small, &large}) {
        s->label.setText("Level 12");
        s->label.fontSize = 48;
        s->frame();
    }
    // Both screens have the same shape, the larger 1.5 times the size, so the canvas sizes should
    // match; the tolerance leaves room for glyphs measured at different pixel sizes.
    EXPECT_NEAR(small.label.textSize().x, large.label.textSize().x, 3);
    EXPECT_NEAR(small.label.textSize().y, large.label.textSize().y, 2);
}

TEST(TextTest, AlignmentPlacesTheGlyphsInTheRect) {
    struct Case {
        engine::TextAlign h;
        engine::TextVAlign v;
        Vec2 inside;   // a canvas point the glyph box must reach
        Vec2 outside;  // and one it must leave empty
    };
    using A = engine::TextAlign;
    using V = engine::TextVAlign;
    const Case cases[] = {
        {A::Left, V::Top, {-190, 35}, {190, -35}},
        {A::Right, V::Bottom, {190, -35}, {-190, 35}},
        {A::Centre, V::Middle, {0, 0}, {-190, 0}},
    };
    for (const Case& c : cases) {
        LabelScene s;
        s.label.setText("MMMM");
        s.label.fontSize = 40;
        s.label.align = c.h;
        s.label.valign = c.v;
        s.frame();
        // Searches a square reaching 12 units each way, since a single point could fall in a gap
        // between strokes. White text on the black background makes the red channel enough.
        auto brightNear = [&](Vec2 p) {
            for (float dy = -12; dy <= 12; dy += 2) {
                for (float dx = -12; dx <= 12; dx += 2) {
                    if (s.pixel({p.x + dx, p.y + dy}).r > 128) return true;
                }
            }
            return false;
        };
        EXPECT_TRUE(brightNear(c.inside)) << static_cast<int>(c.h) << "/" << static_cast<int>(c.v);
        EXPECT_FALSE(brightNear(c.outside))
            << static_cast<int>(c.h) << "/" << static_cast<int>(c.v);
    }
}

TEST(TextTest, DestroyedLabelsHandTheirTexturesOn) {
    UiFixture f;
    std::string firstName;
    for (int i = 0; i < 3; ++i) {
        GameObject& o = f.make("n", nullptr, {0, 0}, {100, 50});
        o.addComponent<engine::Text>().setText(std::to_string(i));
        f.frame();
        o.destroy();
        // destroy() only marks the object; this frame carries it out, so the name is free before
        // the next label is made.
        f.frame();
    }
    // Three labels one after another used one texture name between them.
    EXPECT_EQ(f.ui().acquireTextureName(), "ui/label/0");
    // The call above now holds name 0, so the next one must be new.
    EXPECT_EQ(f.ui().acquireTextureName(), "ui/label/1");
}

}  // namespace

// The game's pictures are made when a scene is built and painted only when something draws
// them. Painted late, each still shows what its name says: the pictures of one family
// (bows, arrows, the looks' heads, coin piles) all differ, and a picture comes out the same
// whatever was painted before it.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "QuietLog.h"
#include "art/ArcherArt.h"
#include "art/MenuArt.h"
#include "content/Game.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "player/ArcherMan.h"
#include "support/DuelFixture.h"
#include "ui/CanvasScript.h"

namespace {

std::string numbered(const char* stem, int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s_%02d", stem, n);
    return buf;
}

struct Family {
    const char* what;
    std::vector<std::string> names;
};

std::vector<Family> families() {
    std::vector<Family> out{{"bows", {}}, {"arrows", {}}, {"heads", {}}, {"coin piles", {}}};
    for (int i = 1; i <= 12; ++i) {
        out[0].names.push_back(numbered("bow", i));
        out[1].names.push_back(numbered("arrow", i));
    }
    for (int look = 0; look < content::kArcherLookCount; ++look) {
        out[2].names.push_back(content::partSpriteName(look, BodyPart::head));
    }
    for (int n = 1; n <= 7; ++n) out[3].names.push_back("ui/menu/coinpile" + std::to_string(n));
    return out;
}

// Makes every picture of the families in `g`, then paints them in the order given.
std::map<std::string, std::vector<uint32_t>> paintAll(engine::Graphics& g,
                                                      const std::vector<std::string>& order) {
    content::ensureArcherArt(g);
    for (int n = 1; n <= 7; ++n) EXPECT_NE(content::coinPile(g, n), nullptr);
    std::map<std::string, std::vector<uint32_t>> out;
    for (const std::string& name : order) {
        engine::Texture* t = g.texture(name);
        EXPECT_NE(t, nullptr) << name;
        if (!t) continue;
        EXPECT_FALSE(t->isPainted()) << name << " was painted before anything drew it";
        out[name] = g.pixelsOf(*t);
        EXPECT_EQ(out[name].size(), static_cast<size_t>(t->width() * t->height())) << name;
    }
    return out;
}

TEST(PaintedPictures, EachNameShowsItsOwnPictureWhateverWasPaintedFirst) {
    std::vector<std::string> order;
    for (const Family& f : families()) order.insert(order.end(), f.names.begin(), f.names.end());
    std::map<std::string, std::vector<uint32_t>> forward, backward;
    {
        engine::Runtime rt{game::runtimeConfig()};
        forward = paintAll(rt.system<engine::Graphics>(), order);
    }
    {
        engine::Runtime rt{game::runtimeConfig()};
        backward = paintAll(rt.system<engine::Graphics>(), {order.rbegin(), order.rend()});
    }
    for (const Family& f : families()) {
        SCOPED_TRACE(f.what);
        for (size_t i = 0; i < f.names.size(); ++i) {
            const std::string& a = f.names[i];
            EXPECT_EQ(forward[a], backward[a]) << a << " depends on what was painted before it";
            for (size_t j = i + 1; j < f.names.size(); ++j) {
                EXPECT_NE(forward[a], forward[f.names[j]]) << a << " looks like " << f.names[j];
            }
        }
    }
}

// The first frame drawn paints every waiting picture together, on several threads: each
// comes out as painted alone (a painter sharing something it changes would show here).
TEST(PaintedPictures, PaintedTogetherEachIsAsPaintedAlone) {
    std::vector<std::string> order;
    for (const Family& f : families()) order.insert(order.end(), f.names.begin(), f.names.end());
    std::map<std::string, std::vector<uint32_t>> alone;
    {
        engine::Runtime rt{game::runtimeConfig()};
        alone = paintAll(rt.system<engine::Graphics>(), order);
    }
    engine::Runtime rt{game::runtimeConfig()};
    engine::Graphics& g = rt.system<engine::Graphics>();
    content::ensureArcherArt(g);
    for (int n = 1; n <= 7; ++n) ASSERT_NE(content::coinPile(g, n), nullptr);
    ASSERT_NE(g.renderer(), nullptr);  // made as the drawing of a first frame makes it
    for (const std::string& name : order) {
        engine::Texture* t = g.texture(name);
        ASSERT_NE(t, nullptr) << name;
        EXPECT_TRUE(t->isPainted()) << name << " was left out";
        EXPECT_EQ(g.pixelsOf(*t), alone[name]) << name;
    }
}

TEST(PaintedPictures, AHeadlessPlaySceneThatDrawsNothingPaintsNothing) {
    engine::setLogQuiet(true);
    {
        // The phone's own screen size.
        duel::Options o;
        o.width = 720;
        o.height = 1280;
        o.step = 1.0f / 60.0f;
        duel::Duel d(std::move(o));
        engine::Runtime& rt = d.rt;
        d.frames(29);
        engine::Graphics& g = rt.system<engine::Graphics>();
        for (const char* name : {"world/ramp/ground", "bow_01", "arrow_01", "archer09_head",
                                 "archer09_body", "ui/menu/wheeldisc"}) {
            const engine::Texture* t = g.texture(name);
            ASSERT_NE(t, nullptr) << name;
            EXPECT_FALSE(t->isPainted()) << name;
        }
    }
    engine::setLogQuiet(testsupport::suiteLogQuiet());
}

}  // namespace

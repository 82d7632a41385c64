// The home screen's six menu icons tell their buttons apart at a glance: any two differ in
// most of the pixels either of them covers, so no button wears another's picture with a
// badge added (the free spin once was the wheel with a small clock in its corner).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "art/MenuArt.h"
#include "content/Game.h"
#include "engine/Graphics.h"
#include "engine/Runtime.h"

namespace {

using content::MenuIcon;

// The share of the pixels covered by either picture where the two differ clearly: one
// covered and the other not, or a colour channel apart by more than a quarter of its range.
// Two different pictures differ in nearly all (the six here: 87% at the least); the wheel
// and the wheel moved aside under a small clock differed in two pixels of three.
double differingShare(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    const auto channel = [](uint32_t p, int k) { return static_cast<int>((p >> (8 * k)) & 0xff); };
    size_t covered = 0;
    size_t differ = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        const bool inA = (a[i] >> 24) > 128;
        const bool inB = (b[i] >> 24) > 128;
        if (!inA && !inB) continue;
        ++covered;
        bool apart = inA != inB;
        for (int k = 0; k < 3 && !apart; ++k)
            apart = std::abs(channel(a[i], k) - channel(b[i], k)) > 64;
        if (apart) ++differ;
    }
    return covered ? static_cast<double>(differ) / static_cast<double>(covered) : 0;
}

TEST(MenuIcons, TheHomeScreensIconsDifferInMostOfTheirPixels) {
    const std::vector<std::pair<const char*, MenuIcon>> icons{
        {"gift", MenuIcon::Gift},          {"wheel", MenuIcon::Wheel},
        {"free spin", MenuIcon::FreeSpin}, {"shop", MenuIcon::Shop},
        {"upgrade", MenuIcon::Upgrade},    {"more games", MenuIcon::MoreGames}};
    engine::Runtime rt{game::runtimeConfig()};
    engine::Graphics& g = rt.system<engine::Graphics>();
    std::vector<std::vector<uint32_t>> pixels;
    for (const auto& [name, icon] : icons) {
        const engine::Texture* t = content::menuIcon(g, icon);
        ASSERT_NE(t, nullptr) << name;
        pixels.push_back(g.pixelsOf(const_cast<engine::Texture&>(*t)));
    }
    for (size_t i = 0; i < icons.size(); ++i) {
        for (size_t j = i + 1; j < icons.size(); ++j) {
            const double share = differingShare(pixels[i], pixels[j]);
            EXPECT_GT(share, 0.8) << icons[i].first << " and " << icons[j].first << " differ in "
                                  << 100 * share << "% of their pixels only";
        }
    }
}

}  // namespace

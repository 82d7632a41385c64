#pragma once
// The UI's colour scheme and type sizes: one place, so every screen looks like the same game.

#include "engine/Color.h"

namespace content::style {

using engine::Color;

// Ink: outlines of labels and icons.
inline constexpr Color kInk = Color::hex(0x24344d);
inline constexpr Color kInkSoft = Color::hex(0x3a5070);

// Sky of the backdrop, top to horizon.
inline constexpr Color kSkyTop = Color::hex(0x3f8fe0);
inline constexpr Color kSkyMid = Color::hex(0x8cc8f5);
inline constexpr Color kSkyLow = Color::hex(0xd8f0ff);

// Buttons: a face and the darker edge under it.
inline constexpr Color kGreen = Color::hex(0x4cc35a);
inline constexpr Color kGreenEdge = Color::hex(0x2e8c3c);
inline constexpr Color kOrange = Color::hex(0xffa62b);
inline constexpr Color kOrangeEdge = Color::hex(0xd9761a);
inline constexpr Color kBlue = Color::hex(0x3d8bff);
inline constexpr Color kBlueEdge = Color::hex(0x2357b8);
inline constexpr Color kPurple = Color::hex(0x9b6bff);
inline constexpr Color kPurpleEdge = Color::hex(0x6540c2);
inline constexpr Color kRed = Color::hex(0xff5a5a);
inline constexpr Color kRedEdge = Color::hex(0xc0353d);
inline constexpr Color kTeal = Color::hex(0x2ec4b6);
inline constexpr Color kTealEdge = Color::hex(0x1b8a80);

// Coins and stars.
inline constexpr Color kGold = Color::hex(0xffc93c);
inline constexpr Color kCoinEdge = Color::hex(0x9a5b06);
inline constexpr Color kStarEdge = Color::hex(0xb8690b);

// The advertising banner's strip along the top edge, canvas units tall; the controls at
// the top move down by as much while it is shown.
inline constexpr float kBannerHeight = 112;

// Panels and pills.
inline constexpr Color kCard = Color::hex(0xf7f9fc);
inline constexpr Color kCardLine = Color::hex(0xdfe6ee);
inline constexpr Color kPill = Color{0.08f, 0.14f, 0.26f, 0.45f};
inline constexpr Color kDim = Color{0.04f, 0.08f, 0.16f, 0.55f};

// Bars.
inline constexpr Color kBarBack = Color{0.08f, 0.12f, 0.22f, 0.6f};
inline constexpr Color kHpPlayer = Color::hex(0x5fd35b);
inline constexpr Color kHpEnemy = Color::hex(0xff4d4d);
inline constexpr Color kEnergy = Color::hex(0x38d6ff);
inline constexpr Color kProgress = Color::hex(0xffc93c);

// Type sizes, canvas units.
inline constexpr float kTitleSize = 104;
inline constexpr float kHeadingSize = 56;
inline constexpr float kBodySize = 40;
inline constexpr float kSmallSize = 30;
inline constexpr float kOutline = 4;

}  // namespace content::style

#pragma once
// The game's canvas: every screen is laid out on 720 x 1280 canvas units (9:16, portrait),
// scaled to the screen by its height.

inline constexpr float kCanvasWidth = 720;
inline constexpr float kCanvasHeight = 1280;

#pragma once
// How the automatic players (the campaign's and the two-player duel's) aim like a person:
// the error their skill leaves, when they go for the head, how long a screen must have been
// up before they press its buttons, and how they hold a draw until the bow points along
// the solved shot. One set of numbers, so both play by the same hand.

#include <cstdint>

#include "engine/Math.h"

namespace bot::aim {

inline constexpr float kDeg = engine::kPi / 180.0f;
// The aim error's spread at skill 0, radians; it shrinks as (1 - skill)^1.5 to none at 1.
inline constexpr float kWorstAimSpread = 15 * kDeg;
// At this skill and above the player goes for the head.
inline constexpr float kHeadSkill = 0.95f;
// Frames a panel must have been up before its buttons are tapped (its pop-in is over).
inline constexpr int64_t kPanelSettleFrames = 30;
// The aim is held until the nocked arrow points this close to the solution...
inline constexpr float kAimTolerance = 0.05f * kDeg;
// ...for this many frames running, and for at least this many frames in all; it lets go
// after the longest hold whatever the aim.
inline constexpr int kSettledFrames = 2;
inline constexpr int kShortestHold = 4;
inline constexpr int kLongestHold = 45;
// Share of the aim error the drag turns by per frame (the bow follows the drag at once,
// the whole error would overshoot when it lags).
inline constexpr float kSteerGain = 0.8f;

}  // namespace bot::aim

#pragma once
// The layout tests' words for canvas rectangles: whether two overlap, and one as text.

#include <string>

#include "engine/ui/UiRect.h"

namespace uitest {

// Their insides share a point (touching edges do not count).
inline bool overlap(const engine::UiBounds& a, const engine::UiBounds& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

inline std::string show(const engine::UiBounds& b) {
    return "(" + std::to_string(b.min.x) + ", " + std::to_string(b.min.y) + ")-(" +
           std::to_string(b.max.x) + ", " + std::to_string(b.max.y) + ")";
}

}  // namespace uitest

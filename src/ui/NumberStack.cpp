/*
 * Places floating numbers without drawing them: the static helpers estimate a text's box and clamp
 * it to the canvas, while take hands out stacking slots from a list of the numbers still showing.
 * The list is pruned only when take runs, so live checks each entry again.
 */
#include "ui/NumberStack.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

namespace {

// Advance of a digit in the bold font, in ems; the widest glyph a number uses.
constexpr float kDigitAdvance = 0.7f;
// Height of a line of the bold font, in ems.
constexpr float kLineHeight = 1.2f;

}  // namespace

// "25" at size 40 with outline 2 gives 2 * 0.7 * 40 + 4 = 60 wide and 1.2 * 40 + 4 = 52 high.
engine::Vec2 NumberStack::textExtent(std::string_view text, float fontSize, float outline) {
    const auto glyphs = static_cast<float>(text.size());
    return {glyphs * kDigitAdvance * fontSize + 2 * outline, kLineHeight * fontSize + 2 * outline};
}

engine::Vec3 NumberStack::keepInside(engine::Vec3 foot, engine::Vec2 extent, float scale) {
    const float half = extent.x * std::fabs(scale) * 0.5f;
    const float height = extent.y * std::fabs(scale);
    const float roomX = kHalfWidth - kMargin - half;
    foot.x = roomX > 0 ? std::clamp(foot.x, -roomX, roomX) : 0.0f;
    const float top = kHalfHeight - kMargin - height;
    const float bottom = -kHalfHeight + kMargin;
    foot.y = top > bottom ? std::clamp(foot.y, bottom, top) : bottom;
    return foot;
}

bool NumberStack::showing(const Entry& e) {
    const engine::GameObject* o = e.number.get();
    return o && o->activeSelf() && !o->destroyPending();
}

int NumberStack::take(engine::GameObject& number, bool player, float homeX) {
    std::erase_if(entries_, [](const Entry& e) { return !showing(e); });
    const auto held = [&](int slot) {
        return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
            return e.slot == slot && e.player == player && std::fabs(e.homeX - homeX) < kTogether;
        });
    };
    // Gaps are filled first: with slots 0 and 2 held nearby, the new number gets 1.
    int slot = 0;
    while (held(slot)) ++slot;
    entries_.push_back({&number, player, homeX, slot});
    return slot;
}

int NumberStack::live() const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), showing));
}

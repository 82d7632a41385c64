#pragma once
// The floating damage numbers on the game screen: which spot each one takes, so that numbers
// that come together stack above each other instead of printing over each other, and where
// each must sit to stay whole inside the canvas while it grows and rises.

#include <string_view>
#include <vector>

#include "engine/LifeRef.h"
#include "engine/Math.h"

namespace engine {
class GameObject;
}

class NumberStack {
  public:
    // Canvas units: the canvas's half extent, the room kept free at its edges, and how near,
    // side to side, two numbers' own spots must be to count as together.
    static constexpr float kHalfWidth = 360;
    static constexpr float kHalfHeight = 640;
    static constexpr float kMargin = 8;
    static constexpr float kTogether = 220;
    // The scale a number grows to at 60 frames a second (a tenth per frame for a quarter
    // second): stacked numbers are this many of their heights apart.
    static constexpr float kGrownScale = 2.6f;

    // The size at scale 1 of `text` in the bold font at `fontSize` with an outline of
    // `outline`, both in canvas units; on the generous side (every glyph as wide as a
    // digit), worked out without drawing so that a headless run places numbers the same.
    [[nodiscard]] static engine::Vec2 textExtent(std::string_view text, float fontSize,
                                                 float outline);
    // `foot` (the bottom centre of a box of `extent` × `scale`) moved the least that puts
    // the whole box inside the canvas, `kMargin` from its edges. A box too wide for the
    // canvas is centred.
    [[nodiscard]] static engine::Vec3 keepInside(engine::Vec3 foot, engine::Vec2 extent,
                                                 float scale);

    // The slot a new number over canvas x `homeX` takes (0 = its own spot; slot k sits k
    // steps higher): the lowest one that no number of the same archer (`player` or an
    // enemy) still on screen near `homeX` holds. The number is counted until it is hidden
    // or handed out again by the pool.
    int take(engine::GameObject& number, bool player, float homeX);
    // Numbers counted as on screen.
    [[nodiscard]] int live() const;

  private:
    struct Entry {
        engine::LifeRef<engine::GameObject> number;
        bool player = false;
        float homeX = 0;
        int slot = 0;
    };
    [[nodiscard]] static bool showing(const Entry& e);
    std::vector<Entry> entries_;
};

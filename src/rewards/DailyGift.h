#pragma once
// The daily gift screen: a week of seven gift cards, Monday to Sunday. Every card can be
// claimed once per gift week; a claimed card shows its tick and "Done". The week is renewed
// when the screen is first shown in a new week (a fresh install leaves only today open).
//
// Each day card (child i of listDayOfWeek, 0 = Monday) holds: its child 2, shown while the
// day is today or earlier in the week; a child "Image" whose child 1 is the amount label and
// whose child 2 is the claimed tick; a child "Button" whose child 0 is its label.

#include <array>

#include "engine/Clock.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
}

class DailyGift : public engine::Component {
  public:
    // The coins of each day's card, Monday first.
    std::array<int, 7> valueCoins{100, 120, 220, 240, 250, 260, 300};
    // Parent of the seven day cards.
    engine::GameObject* listDayOfWeek = nullptr;
    // The Monday that starts the stored gift week, worked out before the first frame.
    engine::DateTime lastDT;

    // Whole days from d1 to d2, truncated toward zero.
    [[nodiscard]] static int DaysBetween(const engine::DateTime& d1, const engine::DateTime& d2);
    // Every card open.
    void resetAllGift();
    // Only day `index` open, every other card counted as claimed.
    void setGift(int index);

    // Today's index in the gift week: Monday 0 ... Sunday 6.
    [[nodiscard]] static int dayIndex(const engine::DateTime& t);

    [[nodiscard]] std::string typeName() const override { return "DailyGift"; }
    void dump(nlohmann::json& out) const override;
    void onStart() override;

  private:
    void claim(int day);
};

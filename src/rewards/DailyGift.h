#pragma once
// The daily gift screen: a week of seven gift cards, Monday to Sunday. Today's card can be
// claimed once and pays once; a day not yet come is locked; a past day left unclaimed is
// missed. The week renews at the first opening in a new week, however often the play scene
// is loaded in it. The saved "datetime" is the latest day the gift was opened on: the gift
// never goes back with a clock set back (today is the later of the clock's day and that
// one), unless the saved day is more than a week ahead, which a wrong clock left behind.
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
    // The Monday that starts the gift week, worked out before the first frame.
    engine::DateTime lastDT;
    // Today's index in the gift week (0 = Monday), worked out with lastDT.
    int today = 0;

    // What a card's button says.
    static constexpr const char* kClaim = "CLAIM";
    static constexpr const char* kDone = "Done";
    static constexpr const char* kMissed = "MISSED";
    static constexpr const char* kLocked = "LOCKED";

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
    void drawCard(int day);
};

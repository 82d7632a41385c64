#pragma once
// The video wheel's daily allowance: a spin for each rewarded video watched to the end, up to
// spinsPerDay a day. The spins used and their day live in the store ("videospins",
// "videospinday"); a new day gives them all back (a clock set back gives nothing back). The
// label says how many are left and the video button rests once they are all used. A video
// that did not finish uses no spin and the message box says so.

#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "services/ResultAds.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class DelayEnableSpin;
class SpinLucky;

class VideoSpins : public engine::Component {
  public:
    int spinsPerDay = 5;
    engine::Text* textSpinsLeft = nullptr;
    engine::Button* btnVideo = nullptr;
    DelayEnableSpin* spinner = nullptr;
    SpinLucky* spinLucky = nullptr;

    // Spins left today (after the day's renewal, which it saves).
    [[nodiscard]] int spinsLeft();
    // The video button: asks for a video when a spin is left and the wheel is still.
    void clickWatchVideo();
    void callbackRewardAds(ResultAds result);

    // "3 OF 5 SPINS LEFT TODAY", or the come-back line when none is left.
    [[nodiscard]] static std::string spinsText(int left, int perDay);

    [[nodiscard]] std::string typeName() const override { return "VideoSpins"; }
    void dump(nlohmann::json& out) const override;
    void onEnable() override;
    void onUpdate() override;

  private:
    void refresh();
    int64_t shownDay_ = 0;
};

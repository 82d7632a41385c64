#pragma once
// The game's own stand-in for the ad networks' screens: a full-screen house ad "video" for
// the game's bows, with a countdown and a skip button that appears after `skipAfter`
// seconds, and a house banner strip at the top of the screen. Everything runs on real
// time, so a video plays while the game is paused. The music is ducked while a video
// plays. Lives on the overlay canvas kept across scene loads, above every other canvas.

#include <functional>
#include <vector>

#include "data/AdsMode.h"
#include "engine/Component.h"
#include "services/RewardedVideoListener.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class HouseAdPlayer : public engine::Component {
  public:
    static inline HouseAdPlayer* instance = nullptr;

    AdsMode mode = AdsMode::Finished;
    float videoSeconds = 5;  // length of a video, real seconds
    float skipAfter = 2;     // the skip button appears after this many real seconds
    float duckTo = 0.25f;    // share of the music volume left while a video plays

    // Scene content.
    engine::GameObject* panelVideo = nullptr;
    engine::Text* textCountdown = nullptr;
    engine::GameObject* btnSkip = nullptr;
    engine::Image* imgProgress = nullptr;       // filled over the length of the video
    engine::GameObject* flyingArrow = nullptr;  // crosses the ad again and again
    engine::GameObject* bowArt = nullptr;       // sways with the draw
    engine::GameObject* bannerStrip = nullptr;

    // Starts a video; `done` hears how it ended. False (and nothing happens) while
    // another video is up.
    bool playVideo(std::function<void(VideoResult)> done);
    // The skip button: ends the video as skipped once the button is up.
    void clickSkip();
    [[nodiscard]] bool videoPlaying() const { return playing_; }
    [[nodiscard]] float videoElapsed() const { return elapsed_; }

    // Runs `fn` at the start of the next frame's update (an answer that takes a moment).
    void later(std::function<void()> fn);

    void showBanner();
    void hideBanner();
    [[nodiscard]] bool bannerShown() const;

    [[nodiscard]] std::string typeName() const override { return "HouseAdPlayer"; }
    void dump(nlohmann::json& out) const override;
    void onCreate() override;
    void onUpdate() override;
    void onDestroy() override;

  private:
    void close(VideoResult result);
    void animate();

    std::function<void(VideoResult)> done_;
    std::vector<std::function<void()>> later_;
    std::vector<std::function<void()>> running_;
    bool playing_ = false;
    float elapsed_ = 0;
    float musicBefore_ = 1;
};

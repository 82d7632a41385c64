#pragma once
// What a rewarded-video service tells the game about its videos. Any handler may be empty.

#include <functional>
#include <string>

// How a rewarded video ended.
enum class VideoResult { Failed, Skipped, Finished };

struct RewardedVideoListener {
    // A video for the placement can be shown.
    std::function<void(const std::string& placement)> onReady;
    // The service met an error outside a show request.
    std::function<void(const std::string& message)> onError;
    // A video began to play.
    std::function<void(const std::string& placement)> onStart;
    // A show request ended: failed (nothing was shown), skipped or finished.
    std::function<void(const std::string& placement, VideoResult result)> onFinish;
};

#pragma once
// How the game's own stand-in for the ad networks behaves (the --ads flag and the "ads"
// setting):
//   finished  videos play (about 5 s, skippable after 2 s) and pay when watched to the end
//   skipped   videos play and close themselves at the skip point: nothing is paid
//   failed    the video service reports an error; the interstitial never loads
//   none      no ad at all: the video service reports an error, the interstitial never
//             becomes ready (showAdsReward shows nothing and calls nobody)

#include <optional>
#include <string_view>

enum class AdsMode { Finished, Skipped, Failed, None };

[[nodiscard]] std::optional<AdsMode> adsModeFromName(std::string_view name);
[[nodiscard]] const char* adsModeName(AdsMode mode);

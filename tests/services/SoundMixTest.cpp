// The game's sound mix at its busiest, through the real mixer writing to a file instead of a
// sound card: a head shot that fells an enemy with the music on, both sliders at full, and
// the coins of the kill reaching the counter all at once. No sample of the output may sit
// at full scale (a clipped, squared-off wave); and the mix must still be loud, so that
// silence cannot pass.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <SDL_mixer.h>
#include "ScopedEnv.h"
#include "TempFolder.h"
#include "content/Game.h"
#include "content/SoundPlayer.h"

#include "engine/Audio.h"
#include "engine/Runtime.h"
#include "services/SoundManager.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ScopedEnv;

uintmax_t sizeOf(const fs::path& p) {
    std::error_code ec;
    const uintmax_t n = fs::file_size(p, ec);
    return ec ? 0 : n;
}

TEST(SoundMixTest, ABusyMomentAtFullVolumeHasNoSampleAtFullScale) {
    const testsupport::TempFolder dir("sound-mix");
    const fs::path out = dir.path() / "mix.raw";
    const ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    const ScopedEnv file("SDL_DISKAUDIOFILE", out.string());
    // Milliseconds between buffers: the file fills faster than real time.
    const ScopedEnv pace("SDL_DISKAUDIODELAY", "2");
    engine::RuntimeConfig cfg = game::runtimeConfig();
    cfg.headless = false;
    std::optional<engine::Runtime> rt;
    rt.emplace(cfg);
    engine::Audio& audio = rt->system<engine::Audio>();
    if (!audio.hasDevice()) GTEST_SKIP() << "SDL has no disk audio driver";
    ASSERT_TRUE(audio.limiting());
    int frequency = 0, channels = 0;
    {
        // The device's rate and channels, as the mixer opened it.
        uint16_t format = 0;
        ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    }

    SoundManager& sm = content::ensureSoundPlayer(*rt);
    sm.setSoundVolume(1);
    sm.setMusicVolume(1);
    const uintmax_t from = sizeOf(out);
    sm.playBGMusic();
    // The kill: the head shot and the hit, the fire and triple arrows that made it, then the
    // five coins at the counter in the same moment, the reward and the win.
    sm.playHeadShot();
    sm.playH1();
    sm.playH2();
    sm.playFirer();
    sm.playThunder();
    for (int i = 0; i < 5; ++i) sm.playCoin();
    sm.playReward();
    sm.playWin();
    sm.playBGMusic();

    // Two seconds of output after the moment.
    const uintmax_t frameBytes = static_cast<uintmax_t>(channels) * sizeof(int16_t);
    const uintmax_t want = from + static_cast<uintmax_t>(2 * frequency) * frameBytes;
    for (int i = 0; i < 4000 && sizeOf(out) < want; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    rt.reset();  // closes the device: the file is complete
    ASSERT_GE(sizeOf(out), want) << "the mixer wrote too little";

    std::ifstream in(out, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(from - from % frameBytes));
    std::vector<int16_t> samples((want - from) / sizeof(int16_t));
    in.read(reinterpret_cast<char*>(samples.data()),
            static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
    ASSERT_TRUE(in);
    int clipped = 0;
    int peak = 0;
    for (const int16_t s : samples) {
        if (s == INT16_MAX || s == INT16_MIN) ++clipped;
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    RecordProperty("peak", peak);
    RecordProperty("clipped", clipped);
    EXPECT_EQ(clipped, 0) << "samples at full scale; the peak is " << peak;
    EXPECT_GT(peak, 32768 / 2) << "the busy moment came out quiet: did it play?";
}

}  // namespace

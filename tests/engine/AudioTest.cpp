/*
 * Plays generated WAV files through AudioSource components on a Runtime and checks what the source
 * and the Audio system report. Without a device, in headless mode or with SDL's dummy driver,
 * sounds are only tracked, and their time passes as the tests step frames. Other tests cover clips
 * that can't be loaded and the single log line that says sound is off. The last group uses SDL's
 * disk driver, so a real mixer runs without a sound card. SDL takes the driver from the
 * environment, so each test that picks one sets it before it builds its Runtime.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "QuietLog.h"
#include "ScopedEnv.h"
#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace {

namespace fs = std::filesystem;
using engine::Audio;
using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using engine::Runtime;
using engine::RuntimeConfig;

// Lowest byte first, as WAV requires, whatever the byte order of the machine.
void put32(std::ofstream& f, uint32_t v) {
    for (int i = 0; i < 4; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xff));
}
// For example 22050 is 0x5622 and is written as the bytes 22 56.
void put16(std::ofstream& f, uint16_t v) {
    f.put(static_cast<char>(v & 0xff));
    f.put(static_cast<char>(v >> 8));
}

// A 16-bit mono PCM WAV of a soft tone.
void writeWav(const fs::path& path, double seconds, uint32_t rate = 22050) {
    // One frame is one 2-byte sample here: 0.5 s at 22050 gives 11025 frames and 22050 bytes of
    // sound.
    const auto frames = static_cast<uint32_t>(seconds * rate);
    std::ofstream f(path, std::ios::binary);
    f.write("RIFF", 4);
    // The size of all that follows this field: 4 bytes for WAVE, 24 for the format chunk, 8 for
    // the data chunk's header, then the samples.
    put32(f, 36 + frames * 2);
    f.write("WAVEfmt ", 8);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, rate);
    // Bytes per second, followed by bytes per frame and bits per sample. All three must agree with
    // 16-bit mono, so they change together.
    put32(f, rate * 2);
    put16(f, 2);
    put16(f, 16);
    f.write("data", 4);
    put32(f, frames * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        // Goes through int16_t first because converting a negative floating-point value straight
        // to an unsigned type is undefined.
        put16(f, static_cast<uint16_t>(
                     static_cast<int16_t>(3000 * std::sin(2 * 3.14159265 * 440 * i / rate))));
    }
}

using testsupport::ScopedEnv;

// Owns a folder of test sounds for as long as the object lives. The object must therefore outlive
// whatever still reads from the folder.
struct SoundFiles {
    fs::path dir;
    SoundFiles() {
        // The process id and the object's address keep apart test programs running side by side
        // and several SoundFiles in one program.
        dir = fs::temp_directory_path() / ("archer-audio-" + std::to_string(::getpid()) + "-" +
                                           std::to_string(reinterpret_cast<uintptr_t>(this)));
        fs::create_directories(dir);
        writeWav(dir / "hit.wav", 0.5);
        writeWav(dir / "run.wav", 1.0);
        // Long enough to keep playing through a whole test; the low rate keeps it to 320000 bytes
        // of samples.
        writeWav(dir / "music.wav", 20.0, 8000);
        std::ofstream(dir / "broken.wav") << "RIFF this is not a sound";
    }
    ~SoundFiles() {
        // Uses the overload that reports through `ec`, since an exception leaving a destructor
        // would end the program.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    [[nodiscard]] std::string operator()(const char* name) const { return (dir / name).string(); }
};

// ---- no sound device: everything is tracked silently ----

struct SilentCase {
    const char* name;
    bool headless;
};
// GoogleTest finds this by argument lookup and prints the case's name in place of its raw bytes.
void PrintTo(const SilentCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs each test twice, once headless and once with a runtime that asks for sound but gets SDL's
// dummy driver; both must behave alike.
class AudioSilentTest : public ::testing::TestWithParam<SilentCase> {
  protected:
    void SetUp() override {
        RuntimeConfig cfg;
        cfg.headless = GetParam().headless;
        rt = std::make_unique<Runtime>(cfg);
        source = &rt->activeScene().createObject("sound").addComponent<AudioSource>();
        hit = audio().loadClip(files("hit.wav"));
        run = audio().loadClip(files("run.wav"));
        ASSERT_TRUE(hit && run);
    }
    Audio& audio() { return rt->system<Audio>(); }
    // Advances in frames of at most 0.1 s, so 0.25 becomes 0.1, 0.1 and 0.05. The small limit
    // stops rounding left over from the subtraction from adding one more tiny frame.
    void step(float seconds) {
        for (; seconds > 1e-6f; seconds -= 0.1f) rt->frame(std::min(seconds, 0.1f));
    }

    // Declared before `rt`, as is `files`, so both are in place before the runtime is built and
    // still there when it is destroyed.
    ScopedEnv driver{"SDL_AUDIODRIVER", "dummy"};
    SoundFiles files;
    std::unique_ptr<Runtime> rt;
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> hit, run;
};

TEST_P(AudioSilentTest, ThereIsNoDeviceAndClipsKnowTheirLength) {
    EXPECT_FALSE(audio().hasDevice());
    EXPECT_NEAR(hit->length(), 0.5, 1e-3);
    EXPECT_EQ(hit->name(), "hit");
    // Compares the pointers: the second load must hand back the same clip object, not an equal
    // copy.
    EXPECT_EQ(audio().loadClip(files("hit.wav")), hit) << "a clip is loaded once";
    EXPECT_EQ(audio().findClip("run"), run);
}

TEST_P(AudioSilentTest, AClipPlaysForItsLengthThenEnds) {
    source->setClip(hit);
    EXPECT_FALSE(source->isPlaying());
    source->play();
    EXPECT_TRUE(source->isPlaying());
    step(0.4f);
    EXPECT_TRUE(source->isPlaying());
    // Now 0.6 s have passed for a clip of 0.5 s.
    step(0.2f);
    EXPECT_FALSE(source->isPlaying());
}

TEST_P(AudioSilentTest, ALoopPlaysUntilStoppedAndPlayRestarts) {
    source->setClip(run);
    source->setLoop(true);
    source->play();
    // Three times the clip's length, so only the loop can still be sounding.
    step(3.0f);
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying());

    source->setLoop(false);
    source->play();
    step(0.8f);
    // Without the restart the sound would end at 1.0 s, before the 1.6 s reached below. With it,
    // 0.2 s are left.
    source->play();  // from the start again: a whole second to go
    step(0.8f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_P(AudioSilentTest, OneShotsOverlapOnTopOfTheSourcesOwnSound) {
    source->setClip(run);
    source->setLoop(true);
    source->play();
    source->playOneShot(hit);
    source->playOneShot(hit);  // same frame: both sound
    EXPECT_EQ(source->oneShotsPlaying(), 2);
    EXPECT_TRUE(source->isPlaying());

    source->stop();  // the loop stops; the effects already fired play out
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->oneShotsPlaying(), 2);
    // The first two effects are now 0.3 s into their 0.5 s, and the third starts here. After the
    // next step they stand at 0.6 s and 0.3 s, so only the third is left.
    step(0.3f);
    source->playOneShot(hit);
    EXPECT_EQ(source->oneShotsPlaying(), 3);
    step(0.3f);
    EXPECT_EQ(source->oneShotsPlaying(), 1);
    // Unlike stop(), this also cuts off effects already fired.
    source->stopAll();
    EXPECT_EQ(source->oneShotsPlaying(), 0);
}

TEST_P(AudioSilentTest, VolumeIsClampedAndAppliesLiveToEverythingPlaying) {
    struct Row {
        float set;
        float expected;
    };
    // NAN has a row of its own because it compares false with everything and can slip through a
    // plain range check; it must give silence. The last row leaves the volume at 0.5 for the
    // checks below.
    for (Row row : {Row{0.3f, 0.3f}, Row{-1, 0}, Row{2, 1}, Row{NAN, 0}, Row{0.5f, 0.5f}}) {
        source->setVolume(row.set);
        EXPECT_FLOAT_EQ(source->volume(), row.expected) << row.set;
    }
    source->setClip(run);
    source->setLoop(true);
    source->play();
    // An effect's own volume is multiplied by the source's: 0.5 * 0.5 = 0.25 now, and 0.8 * 0.5 =
    // 0.4 once the source is turned up.
    source->playOneShot(hit, 0.5f);
    EXPECT_FLOAT_EQ(audio().volumeOf(source->voice()), 0.5f);
    EXPECT_FLOAT_EQ(audio().volumeOf(source->oneShots()[0]), 0.25f);
    source->setVolume(0.8f);
    EXPECT_FLOAT_EQ(audio().volumeOf(source->voice()), 0.8f);
    EXPECT_FLOAT_EQ(audio().volumeOf(source->oneShots()[0]), 0.4f);
}

TEST_P(AudioSilentTest, HidingTheSourceStopsItsSounds) {
    source->setClip(run);
    source->setLoop(true);
    source->play();
    source->playOneShot(hit);
    source->gameObject().setActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->oneShotsPlaying(), 0);
}

// The last argument names each run after its case. GoogleTest allows only letters, digits and
// underscores there.
INSTANTIATE_TEST_SUITE_P(NoDevice, AudioSilentTest,
                         ::testing::Values(SilentCase{"headless", true},
                                           SilentCase{"dummyDriver", false}),
                         [](const auto& row) { return std::string(row.param.name); });

// ---- faults in what is asked for ----

TEST(AudioTest, AMissingOrBrokenClipIsOneWarningNotACrash) {
    SoundFiles files;
    Runtime rt;
    auto& source = rt.activeScene().createObject("sound").addComponent<AudioSource>();
    Audio& audio = rt.system<Audio>();
    for (const std::string& path :
         {std::string("sounds/no-such-sound.wav"), files("broken.wav"), files("none.wav")}) {
        // Reset for each path, so the single warning counted after two loads shows that a failed
        // load is remembered too.
        engine::resetLogCounters();
        EXPECT_EQ(audio.loadClip(path), nullptr) << path;
        EXPECT_EQ(audio.loadClip(path), nullptr) << path;
        EXPECT_EQ(engine::logCounters().warnings, 1) << path << ": warns once";
    }
    engine::resetLogCounters();
    // This path was already warned about above, so the two warnings expected below are for playing
    // without a clip and for the null effect.
    source.setClip(audio.loadClip("sounds/no-such-sound.wav"));
    source.play();
    source.playOneShot(nullptr);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.oneShotsPlaying(), 0);
    EXPECT_EQ(engine::logCounters().warnings, 2);
}

TEST(AudioTest, OneLogLineSaysSoundIsOff) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    SoundFiles files;
    // The line has to reach stderr to be counted. The suite's own setting is put back at the end
    // for the tests that follow.
    engine::setLogQuiet(false);
    ::testing::internal::CaptureStderr();
    {
        RuntimeConfig cfg;
        cfg.headless = false;
        Runtime rt(cfg);
        auto& a = rt.activeScene().createObject("a").addComponent<AudioSource>();
        auto& b = rt.activeScene().createObject("b").addComponent<AudioSource>();
        a.setClip(rt.system<Audio>().loadClip(files("hit.wav")));
        a.play();
        // A second source playing in the same runtime gives the message a chance to repeat, which
        // it must not take.
        b.playOneShot(a.clip());
        rt.frame(0.1f);
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    size_t count = 0;
    // Counts each occurrence by searching on from one past the last match.
    for (size_t at = err.find("sound is off"); at != std::string::npos;
         at = err.find("sound is off", at + 1)) {
        ++count;
    }
    EXPECT_EQ(count, 1u) << err;
    engine::setLogQuiet(testsupport::suiteLogQuiet());
}

// Without a sound card ALSA has its own say (nine "ALSA lib ..." lines on a plain machine)
// unless the game catches it: the game's one line says sound is off and why. An ALSA set-up
// that knows no device at all stands for a machine without a card, whatever this one has.
TEST(AudioTest, WithoutASoundCardTheGameAloneSaysSoundIsOff) {
    ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
    SoundFiles files;
    const fs::path config = files.dir / "no-devices.conf";
    std::ofstream(config) << "# no card, no default device\n";
    ScopedEnv alsaConfig("ALSA_CONFIG_PATH", config.c_str());
    engine::setLogQuiet(false);
    ::testing::internal::CaptureStderr();
    // Starts as true so that the false expected below must come from the runtime.
    bool device = true;
    {
        RuntimeConfig cfg;
        cfg.headless = false;
        Runtime rt(cfg);
        device = rt.system<Audio>().hasDevice();
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    engine::setLogQuiet(testsupport::suiteLogQuiet());
    EXPECT_FALSE(device);
    EXPECT_EQ(err.find("ALSA lib"), std::string::npos) << err;
    const size_t line = err.find("sound is off: no audio device (");
    ASSERT_NE(line, std::string::npos) << err;
    EXPECT_EQ(err.find("sound is off", line + 1), std::string::npos) << err;
    // One line in total, so neither the library nor the game may add anything else, even at
    // shutdown.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// ---- a real mixer, writing to a file instead of a sound card ----

class AudioDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RuntimeConfig cfg;
        cfg.headless = false;
        rt = std::make_unique<Runtime>(cfg);
        // Skipping in SetUp also skips the test body, which would otherwise use the null `source`
        // and `music`.
        if (!rt->system<Audio>().hasDevice()) GTEST_SKIP() << "SDL has no disk audio driver";
        source = &rt->activeScene().createObject("sound").addComponent<AudioSource>();
        music = rt->system<Audio>().loadClip(files("music.wav"));
        ASSERT_TRUE(music);
    }
    // Ends the runtime while the folder and the environment settings still exist.
    void TearDown() override { rt.reset(); }

    SoundFiles files;
    ScopedEnv driver{"SDL_AUDIODRIVER", "disk"};
    // Built from `files.dir`, so `files` must stay declared above it: members are initialised in
    // order of declaration.
    ScopedEnv out{"SDL_DISKAUDIOFILE", (files.dir / "out.raw").c_str()};
    std::unique_ptr<Runtime> rt;
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> music;
};

TEST_F(AudioDeviceTest, VolumeChangesReachTheMixerChannelsAtOnce) {
    Audio& audio = rt->system<Audio>();
    EXPECT_NEAR(music->length(), 20.0, 0.01);
    source->setVolume(0.5f);
    source->setClip(music);
    source->setLoop(true);
    source->play();
    source->playOneShot(music, 0.5f);
    ASSERT_TRUE(source->isPlaying());
    // SDL_mixer keeps volume in whole steps from 0 to 128, so a value read back may be off by up
    // to one step.
    EXPECT_NEAR(audio.volumeOf(source->voice()), 0.5f, 1.0f / 128);
    EXPECT_NEAR(audio.volumeOf(source->oneShots()[0]), 0.25f, 1.0f / 128);
    source->setVolume(1.0f);
    EXPECT_NEAR(audio.volumeOf(source->voice()), 1.0f, 1.0f / 128);
    EXPECT_NEAR(audio.volumeOf(source->oneShots()[0]), 0.5f, 1.0f / 128);
    EXPECT_NE(source->voice().channel, source->oneShots()[0].channel);
}

TEST_F(AudioDeviceTest, OneShotsTakeFreeChannelsAndThePoolGrows) {
    Audio& audio = rt->system<Audio>();
    const int first = audio.channelCount();
    // Four more than the pool holds. No clip ends meanwhile, as each lasts 20 s, so the pool has
    // to grow for all of them to sound.
    const int wanted = first + 4;
    for (int i = 0; i < wanted; ++i) source->playOneShot(music);
    EXPECT_EQ(source->oneShotsPlaying(), wanted);
    EXPECT_GT(audio.channelCount(), first);
    source->stopAll();
    EXPECT_EQ(source->oneShotsPlaying(), 0);
    source->playOneShot(music);  // a halted channel is free again
    // With everything halted the lowest channel is free, so it is used again instead of a new one
    // being added.
    EXPECT_EQ(source->oneShots()[0].channel, 0);
}

}  // namespace

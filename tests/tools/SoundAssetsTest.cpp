// The committed sound clips: every clip the game plays is there and is a clean 16-bit mono WAV
// that the sound player can load and fire without clicks, clipping or silence.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "services/SoundClips.h"

// Names the clip in test output instead of dumping its bytes.
static void PrintTo(const SoundClipInfo& clip, std::ostream* os) {
    *os << clip.file;
}

namespace {

// What readWav found in a file. When error is set, reading stopped early and the other fields may
// be empty or partly filled, so error has to be checked first.
struct Wav {
    uint16_t format = 0;
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bits = 0;
    std::vector<int16_t> samples;
    size_t fileSize = 0;
    std::string error;  // empty when the file parsed
};

// Reads four bytes with the lowest first, starting from the highest so that each step shifts the
// earlier ones up. The bytes 44 AC 00 00 (hex) give 0xAC44, which is 44100. The caller makes sure
// that at + 3 is inside the string.
uint32_t le32(const std::string& b, size_t at) {
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k)
        v = (v << 8) | static_cast<uint8_t>(b[at + static_cast<size_t>(k)]);
    return v;
}

// The two-byte form of le32: the bytes 22 56 (hex) give 0x5622, which is 22050. The casts to
// uint8_t matter where char is signed, as a byte of 0x80 or more would otherwise turn negative and
// spoil the upper bits.
uint16_t le16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) |
                                 (static_cast<uint8_t>(b[at + 1]) << 8));
}

// Walks the file chunk by chunk and stops at the first fault, returning the reason in error. It
// makes no test assertions itself; the caller decides what a fault means.
Wav readWav(const std::string& path) {
    Wav w;
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        w.error = "cannot open " + path;
        return w;
    }
    const std::string b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    w.fileSize = b.size();
    // The length is tested first, so the comparison at offset 8 is never reached for a file too
    // short to have one, where std::string::compare could throw.
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        w.error = "not a RIFF/WAVE file";
        return w;
    }
    // The RIFF size leaves out the 8 bytes of its own header, so a file of 1044 bytes must state
    // 1036.
    if (le32(b, 4) + 8 != b.size()) {
        w.error = "RIFF size does not match the file size";
        return w;
    }
    bool haveFmt = false;
    bool haveData = false;
    size_t at = 12;
    // A chunk header takes 8 bytes, four for the id and four for the size. The walk ends when
    // fewer than that remain.
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        const size_t size = le32(b, at + 4);
        const size_t body = at + 8;
        if (body + size > b.size()) {
            w.error = "chunk '" + id + "' runs past the end of the file";
            return w;
        }
        if (id == "fmt ") {
            // The six fields read below take up 16 bytes. A longer fmt chunk is accepted and its
            // extra bytes are skipped.
            if (size < 16) {
                w.error = "fmt chunk too short";
                return w;
            }
            w.format = le16(b, body);
            w.channels = le16(b, body + 2);
            w.rate = le32(b, body + 4);
            w.byteRate = le32(b, body + 8);
            w.blockAlign = le16(b, body + 12);
            w.bits = le16(b, body + 14);
            haveFmt = true;
        } else if (id == "data") {
            if (!haveFmt) {
                w.error = "data chunk before fmt chunk";
                return w;
            }
            if (size % 2 != 0) {
                w.error = "data chunk holds half a sample";
                return w;
            }
            // Samples are decoded as 16-bit whatever the fmt chunk says; the test compares the
            // stated bit depth separately.
            w.samples.resize(size / 2);
            for (size_t i = 0; i < w.samples.size(); ++i) {
                w.samples[i] = static_cast<int16_t>(le16(b, body + 2 * i));
            }
            haveData = true;
        }
        // Chunks start on even offsets, so an odd size is followed by one padding byte: a body of
        // 5 bytes moves on by 6. Chunks with other ids are passed over here too.
        at = body + size + (size & 1);
    }
    if (!haveFmt || !haveData) w.error = "missing fmt or data chunk";
    return w;
}

std::string clipPath(const SoundClipInfo& clip) {
    return std::string(ARCHER_ASSET_DIR) + "/" + std::string(kSoundDir) + "/" +
           std::string(clip.file);
}

// Turns a level where 1.0 is full scale into decibels, so 0.5 gives about -6. The floor of 1e-12
// makes pure silence come out as -240 instead of minus infinity.
double dbfs(double linear) {
    return 20.0 * std::log10(std::max(linear, 1e-12));
}

// Root mean square of the samples from `from` up to but not including `to`, scaled so that full
// scale is 1.0. An empty range gives 0, because the divisor is at least 1; `from` must not be
// larger than `to`.
double rmsOf(const std::vector<int16_t>& s, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += (s[i] / 32768.0) * (s[i] / 32768.0);
    return std::sqrt(sum / static_cast<double>(std::max<size_t>(1, to - from)));
}

TEST(SoundClipList, HoldsEveryClipTheSoundPlayerCarries) {
    // The sound player's clip fields, plus the clips the game adds for arrows hitting wood and
    // metal, buttons and the background music.
    const std::vector<std::string> needed{
        "bowRelease", "archerShoot", "clip",  "tick",    "fire",     "shield",   "powerUp",
        "run",        "jump",        "h1",    "h2",      "coin",     "headshot", "reward",
        "thunder",    "win",         "loser", "hitWood", "hitMetal", "click",    "music"};
    for (const std::string& name : needed) {
        EXPECT_NE(findSoundClip(name), nullptr) << name;
    }
    EXPECT_EQ(findSoundClip("noSuchClip"), nullptr);
    EXPECT_EQ(findSoundClip("run")->use, SoundClipUse::Loop);
    EXPECT_EQ(findSoundClip("music")->use, SoundClipUse::Music);
}

TEST(SoundClipList, NamesAndFilesAreUniqueWavFiles) {
    std::set<std::string_view> names;
    std::set<std::string_view> files;
    for (const SoundClipInfo& c : kSoundClips) {
        EXPECT_TRUE(names.insert(c.name).second) << "duplicate name " << c.name;
        EXPECT_TRUE(files.insert(c.file).second) << "duplicate file " << c.file;
        EXPECT_TRUE(c.file.ends_with(".wav")) << c.file;
        // clipPath puts the sound folder in front, so the table holds bare file names.
        EXPECT_EQ(c.file.find('/'), std::string_view::npos) << c.file;
    }
    EXPECT_EQ(std::count_if(kSoundClips.begin(), kSoundClips.end(),
                            [](const SoundClipInfo& c) { return c.use == SoundClipUse::Music; }),
              1);
}

class SoundAsset : public testing::TestWithParam<SoundClipInfo> {};

TEST_P(SoundAsset, IsAWellFormedCleanClip) {
    const SoundClipInfo& clip = GetParam();
    const Wav w = readWav(clipPath(clip));
    // A fatal check, because the fields of a half-read file would only produce misleading failures
    // below.
    ASSERT_EQ(w.error, "") << clip.file;

    // 16-bit PCM mono at a rate the mixer takes without resampling trouble.
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 1);
    EXPECT_EQ(w.bits, 16);
    EXPECT_TRUE(w.rate == 22050 || w.rate == 44100) << w.rate;
    // One channel of two bytes makes a 2-byte block, and the byte rate follows from it: 22050
    // samples a second are 44100 bytes.
    EXPECT_EQ(w.blockAlign, 2);
    EXPECT_EQ(w.byteRate, w.rate * 2);
    // Also fatal: the code below divides by the sample count and takes the first and last sample.
    ASSERT_FALSE(w.samples.empty());

    const std::vector<int16_t>& s = w.samples;
    const size_t n = s.size();
    const double seconds = static_cast<double>(n) / w.rate;
    switch (clip.use) {
        case SoundClipUse::OneShot:
            EXPECT_GE(seconds, 0.03);
            EXPECT_LE(seconds, 4.0);
            break;
        case SoundClipUse::Loop:
            EXPECT_GE(seconds, 0.3);
            EXPECT_LE(seconds, 5.0);
            break;
        case SoundClipUse::Music:
            EXPECT_GE(seconds, 20.0);
            EXPECT_LE(seconds, 40.0);
            EXPECT_LT(w.fileSize, 2'500'000u);
            break;
    }

    int peak = 0;
    double mean = 0.0;
    for (int16_t v : s) {
        // Worked out as int because the magnitude of -32768 is 32768, one more than int16_t can
        // hold.
        peak = std::max(peak, std::abs(static_cast<int>(v)));
        mean += v;
    }
    mean /= static_cast<double>(n);
    // Loud enough to be heard, never touching full scale, no DC offset.
    EXPECT_GT(dbfs(peak / 32768.0), -9.0) << "peak too low";
    // Together with the lower bound of -9 dB, this leaves peaks from about 11627 to 29204 out of
    // 32768.
    EXPECT_LT(dbfs(peak / 32768.0), -1.0) << "peak at or near full scale";
    EXPECT_GT(dbfs(rmsOf(s, 0, n)), -40.0) << "clip is next to silent";
    EXPECT_LT(std::abs(mean), 0.005 * 32768.0) << "DC offset";

    if (clip.use == SoundClipUse::OneShot) {
        // Starts and ends at rest, and has died away by the end rather than being cut off.
        EXPECT_LE(std::abs(static_cast<int>(s.front())), 328);
        EXPECT_LE(std::abs(static_cast<int>(s.back())), 328);
        // The last 10 ms: 441 samples at 44100 Hz or 220 at 22050 Hz. The shortest one-shot
        // allowed, 0.03 s, is three times as long.
        const size_t tail = w.rate / 100;
        EXPECT_LT(dbfs(rmsOf(s, n - tail, n)), -30.0) << "clip is cut off while still sounding";
    } else {
        // A loop's seam is no bigger a step than the clip itself commonly makes.
        std::vector<int> steps;
        steps.reserve(n);
        for (size_t i = 1; i < n; ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        // With 1001 samples there are 1000 steps, and this points at index 990. nth_element puts
        // there the value a full sort would, so about 99% of the steps are no larger.
        const auto p99 = steps.begin() + static_cast<long>(steps.size() * 99 / 100);
        std::nth_element(steps.begin(), p99, steps.end());
        // When the clip repeats, its last sample is followed by its first. A clip ending on 250
        // and starting on -300 has a seam of 550, which passes only if the 99th percentile step is
        // at least that.
        EXPECT_LE(std::abs(s.back() - s.front()), *p99) << "audible jump at the loop seam";
    }
}

INSTANTIATE_TEST_SUITE_P(Committed, SoundAsset, testing::ValuesIn(kSoundClips),
                         [](const testing::TestParamInfo<SoundClipInfo>& p) {
                             return std::string(p.param.name);
                         });

}  // namespace

// gen_sounds: synthesises every sound clip of the game and writes them as 16-bit PCM mono WAV
// files. Usage: gen_sounds <output-dir>. Every random choice comes from fixed seeds, so the same
// build writes the same bytes. Effects are 44100 Hz; the music loop is 22050 Hz to stay small.
//
// The clips are built from a handful of voices (tones with pitch glides, inharmonic partials,
// filtered noise, plucked strings) mixed into a track. One-shots get a DC block, a short fade at
// both ends and a peak of -3 dBFS; loops are rendered on a circular track so that notes and
// echoes running past the end come back in at the start and the seam is inaudible.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "services/SoundClips.h"

namespace {

// The rate is stored in each Track and read back from there by the voices, the finishing steps and
// the WAV header, so a clip can use another rate, as the music does, without touching any of them.
constexpr int kRate = 44100;
constexpr int kMusicRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
// As a linear factor this is about 0.708 of full scale.
const double kTargetPeak = std::pow(10.0, -3.0 / 20.0);  // -3 dBFS
// Sustained one-shots would sound far louder than the rest at the same peak; they are held
// down to this RMS instead.
const double kMaxRms = std::pow(10.0, -13.0 / 20.0);

// ---------------------------------------------------------------------------------------------
// Random numbers: xorshift64*, so the output does not depend on the standard library's engines
// or distributions.

class Rng {
  public:
    // Xorshift maps a state of zero to zero for good, so a zero seed is replaced by a fixed
    // non-zero constant.
    explicit Rng(uint64_t seed) : state_(seed ? seed : 0x9e3779b97f4a7c15ULL) {}
    // The shifts scramble the state; the final multiplication changes only the returned value.
    // Each call moves the state on, so a clip depends on the order of its draws: adding, removing
    // or swapping one in a maker changes every sound drawn after it from the same Rng.
    uint64_t next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545f4914f6cdd1dULL;
    }
    // Uniform in [0, 1).
    double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
    // Uniform in [lo, hi].
    double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
    // Uniform in [-1, 1).
    double white() { return 2.0 * unit() - 1.0; }

  private:
    // Must stay non-zero; the constructor ensures it and the shift steps keep it so, since each
    // can be undone.
    uint64_t state_;
};

// ---------------------------------------------------------------------------------------------
// A mono track. A looping track wraps writes past its end back to its start.

struct Track {
    int rate;
    bool wrap;
    std::vector<double> s;

    // The length is rounded to whole samples and starts silent: 1.26 s at 44100 Hz gives 55566
    // samples. A looping track needs at least one sample, because add() takes indices modulo the
    // length.
    Track(double seconds, int sampleRate, bool loops)
        : rate(sampleRate),
          wrap(loops),
          s(static_cast<size_t>(std::lround(seconds * sampleRate)), 0.0) {}

    // Rounds to the nearest sample and does not check the range; add() decides what happens to an
    // index outside the track.
    [[nodiscard]] long index(double t) const { return std::lround(t * rate); }
    [[nodiscard]] double seconds() const { return static_cast<double>(s.size()) / rate; }

    // Voices are mixed by adding, with no limit on the sum, since normalise() sets the level at
    // the end. Outside the track, a one-shot drops the sample and a loop folds it back.
    void add(long i, double v) {
        const long n = static_cast<long>(s.size());
        if (wrap) {
            // The remainder keeps the sign of i in C++, hence the correction on the next line.
            // With n = 55566, index 55571 becomes 5, and -1 stays -1 until n is added, giving
            // 55565.
            i %= n;
            if (i < 0) i += n;
        } else if (i < 0 || i >= n) {
            return;
        }
        s[static_cast<size_t>(i)] += v;
    }
};

// Eases from 0 to 1 with zero slope at both ends, so fades have no corner that could be heard as a
// click. The clamp lets callers pass times beyond the ramp. An input of 0.25 gives 0.0625 * 2.5 =
// 0.156.
double smoothstep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

// Attack (smooth rise from exactly 0), exponential decay after the attack (0 = hold) and a
// smooth release over the last `release` seconds of `length`.
double envelope(double t, double attack, double decay, double length, double release) {
    // The end is exclusive: a sample at exactly `length` is already silent.
    if (t < 0.0 || t >= length) return 0.0;
    // The three parts multiply, so they may overlap; a note shorter than its attack plus release
    // never reaches full level. With length 0.2 and release 0.06 the fade starts at 0.14 s, on top
    // of whatever the decay has left.
    double e = 1.0;
    if (attack > 0.0 && t < attack) e *= smoothstep(t / attack);
    // The decay is a time constant, not a duration: the level falls to about 37% after each
    // `decay` seconds. It counts from the end of the attack, where the level is 1, so the two
    // parts join without a step.
    if (decay > 0.0 && t > attack) e *= std::exp(-(t - attack) / decay);
    const double left = length - t;
    if (release > 0.0 && left < release) e *= smoothstep(left / release);
    return e;
}

// ---------------------------------------------------------------------------------------------
// Filters (RBJ biquads), with coefficients that may move sample by sample for sweeps.

enum class Filter { None, Low, High, Band };

// One second-order filter section. The coefficients and the past samples are separate, so set()
// can be called in the middle of a sound to move the filter while the signal carries on from its
// history. A default-constructed one passes its input through unchanged.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;

    // Recomputes the coefficients only, never the history. `q` must be above zero because it
    // divides.
    void set(Filter kind, double freq, double q, int rate) {
        // Keeps the corner below half the sample rate, where the formulas stop making sense: at
        // 44100 Hz the top is 19845 Hz, at the music rate 9922.5 Hz.
        freq = std::clamp(freq, 10.0, 0.45 * rate);
        const double w0 = kTwoPi * freq / rate;
        const double c = std::cos(w0);
        const double alpha = std::sin(w0) / (2.0 * q);
        double n0 = 1, n1 = 0, n2 = 0;
        switch (kind) {
            case Filter::None:
                b0 = 1;
                b1 = b2 = a1 = a2 = 0;
                return;
            case Filter::Low:
                // The three terms add up to 2(1 - c), the same as the denominator's sum at 0 Hz,
                // so a steady signal passes at gain 1.
                n0 = (1 - c) / 2;
                n1 = 1 - c;
                n2 = (1 - c) / 2;
                break;
            case Filter::High:
                // These terms cancel for a steady input, so 0 Hz is removed completely.
                n0 = (1 + c) / 2;
                n1 = -(1 + c);
                n2 = (1 + c) / 2;
                break;
            case Filter::Band:
                // This form has gain 1 at the centre frequency whatever q is. A higher q therefore
                // narrows the band and lets less of the noise through, rather than making the
                // centre louder.
                n0 = alpha;
                n1 = 0;
                n2 = -alpha;
                break;
        }
        // Every coefficient is divided by a0 so that process() can leave out the division by it.
        const double a0 = 1 + alpha;
        b0 = n0 / a0;
        b1 = n1 / a0;
        b2 = n2 / a0;
        a1 = -2 * c / a0;
        a2 = (1 - alpha) / a0;
    }

    // The older sample of each pair must be overwritten before the newer one; the other order
    // would lose the value from two samples ago.
    double process(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// ---------------------------------------------------------------------------------------------
// Voices.

enum class Wave { Sine, Soft, Square, Saw };

// Makers fill this with designated initialisers, which C++ requires in declaration order, so
// moving a field breaks those that name it. Fields left out keep the defaults below.
struct Tone {
    double freq = 440;    // Hz at the start
    double freqEnd = 0;   // Hz it moves to; 0 keeps the pitch
    double glide = 0.05;  // seconds: time constant of the approach, or length of the sweep
    bool sweep = false;   // true: exponential sweep over `glide`; false: exponential approach
    Wave wave = Wave::Sine;
    // Only the balance between the voices of a clip matters, because finish() rescales the whole
    // track.
    double amp = 1;
    double attack = 0.002;
    double decay = 0;  // time constant after the attack; 0 holds
    double length = 0.5;
    double release = 0.01;
    // Has no effect while vibratoDepth is 0.
    double vibratoHz = 0;
    double vibratoDepth = 0;  // fraction of the frequency
    double vibratoDelay = 0;  // seconds before the vibrato fades in
    double brightDecay = 0;   // > 0: harmonic n fades with exp(-t (n - 1) / brightDecay)
};

// Gives the level of harmonic n relative to the fundamental, cut off early to keep the waves
// mellow. The highest harmonic used is 10, which is also where the loop in addTone() stops; a
// longer series needs both changed.
double harmonicAmp(Wave wave, int n) {
    switch (wave) {
        case Wave::Sine:
            return n == 1 ? 1.0 : 0.0;
        case Wave::Soft:
            return n <= 6 ? 1.0 / (n * n) : 0.0;
        case Wave::Square:
            return (n % 2 == 1 && n <= 9) ? 1.0 / n : 0.0;
        case Wave::Saw:
            return n <= 10 ? 1.0 / n : 0.0;
    }
    return 0.0;
}

// Builds the tone sample by sample from a running phase. The frequency may change at each sample,
// so the phase is summed up from it rather than computed as frequency times time, which would make
// the pitch jump during glides and vibrato.
void addTone(Track& tr, double t0, const Tone& v) {
    const long start = tr.index(t0);
    const long count = std::lround(v.length * tr.rate);
    const double dt = 1.0 / tr.rate;
    double phase = 0.0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) * dt;
        double f = v.freq;
        if (v.freqEnd > 0.0) {
            if (v.sweep) {
                // Interpolates by ratio, so equal times cover equal musical intervals, then holds
                // the end pitch once t passes `glide`. From 180 to 640 Hz over 0.18 s, the pitch
                // at 0.09 s is sqrt(180 * 640), about 339 Hz.
                f = v.freq * std::pow(v.freqEnd / v.freq, std::min(t / v.glide, 1.0));
            } else {
                // Falls fast at first and then levels off, like a struck skin. From 170 to 70 Hz
                // with a glide of 0.03, the pitch after 0.03 s is 70 + 100 * 0.37, about 107 Hz.
                f = v.freqEnd + (v.freq - v.freqEnd) * std::exp(-t / v.glide);
            }
        }
        // The depth fades in over 0.15 s after the delay, since the sine is timed from the start
        // of the tone and could be anywhere in its swing when the vibrato begins.
        if (v.vibratoDepth > 0.0 && t > v.vibratoDelay) {
            const double fadeIn = smoothstep((t - v.vibratoDelay) / 0.15);
            f *= 1.0 + v.vibratoDepth * fadeIn * std::sin(kTwoPi * v.vibratoHz * t);
        }
        double x = 0.0;
        for (int n = 1; n <= 10; ++n) {
            double a = harmonicAmp(v.wave, n);
            // Harmonics close to half the sample rate or above would fold back as false pitches,
            // so they are left out. The test runs for each sample because f moves. At the music
            // rate a 1175 Hz note keeps harmonic 8 (9397 Hz) and loses harmonic 9 (10572 Hz).
            if (a == 0.0 || n * f >= 0.45 * tr.rate) continue;
            // The fundamental is untouched because n - 1 is 0. With brightDecay 0.06, after 0.06 s
            // harmonic 2 is down to 37% and harmonic 3 to 14%, so the tone starts bright and
            // mellows.
            if (v.brightDecay > 0.0) a *= std::exp(-t * (n - 1) / v.brightDecay);
            // All harmonics share one phase and n is whole, so wrapping the phase at a full turn
            // below leaves each of them continuous.
            x += a * std::sin(n * phase);
        }
        tr.add(start + i, v.amp * envelope(t, v.attack, v.decay, v.length, v.release) * x);
        // Advanced after the sample is written, so every tone starts at phase 0. The wrap keeps
        // the number small and its precision even over long notes.
        phase = std::fmod(phase + kTwoPi * f * dt, kTwoPi);
    }
}

// A struck body: partials at fixed ratios of a base frequency, each with its own decay.
struct Partial {
    // Multiplies the base frequency and need not be whole; uneven ratios are what make a sound
    // read as wood or metal rather than as a note.
    double ratio;
    double amp;
    double decay;
};

// All partials share the attack, length and release and differ in level and decay. With short
// decays on the high ones, the sound dulls as it rings. The caller picks t0 + length to fit the
// track, as a one-shot cuts off whatever runs over.
void addPartials(Track& tr, double t0, double f0, std::span<const Partial> parts, double amp,
                 double attack, double length, double release = 0.02) {
    const long start = tr.index(t0);
    const long count = std::lround(length * tr.rate);
    for (const Partial& p : parts) {
        const double f = f0 * p.ratio;
        // A partial too high for the sample rate is dropped whole, so it cannot fold back as a
        // wrong pitch.
        if (f >= 0.45 * tr.rate) continue;
        const double w = kTwoPi * f / tr.rate;
        for (long i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / tr.rate;
            const double e = envelope(t, attack, p.decay, length, release);
            // The frequency is fixed here, so the phase can be computed straight from the sample
            // number, without the running sum addTone() needs.
            tr.add(start + i, amp * p.amp * e * std::sin(w * static_cast<double>(i)));
        }
    }
}

// Filtered noise, optionally with the filter frequency sweeping (exponentially) over the length.
struct Noise {
    // As with Tone, the field order is the order in which designated initialisers must name them.
    Filter filter = Filter::Band;
    double freq = 1000;
    double freqEnd = 0;  // 0 keeps the frequency
    double q = 0.707;
    int stages = 1;  // cascaded filters, for a steeper slope
    double amp = 1;
    double attack = 0.001;
    double decay = 0.05;
    double length = 0.3;
    double release = 0.01;
    bool brown = false;  // integrated noise, for rumbles
    // The same seed gives the same noise, so makers draw a new one for each layer; two layers
    // sharing a seed would add up as one louder sound instead of blending.
    uint64_t seed = 1;
};

// Uses its own generator, so the length of one noise never shifts the random draws of the clip
// around it.
void addNoise(Track& tr, double t0, const Noise& v) {
    Rng rng(v.seed);
    const long start = tr.index(t0);
    const long count = std::lround(v.length * tr.rate);
    std::array<Biquad, 3> fs{};
    // The array holds three filters, so a larger request is cut to 3, and 0 or less still gives
    // one.
    const int stages = std::clamp(v.stages, 1, 3);
    double brown = 0.0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / tr.rate;
        // The coefficients are refreshed every 16 samples, about 0.36 ms at 44100 Hz, which saves
        // work while a sweep still sounds smooth. Sample 0 must be included, because until set()
        // runs the filters let raw noise through.
        if (i % 16 == 0) {
            double f = v.freq;
            // The sweep spans the whole length and moves by ratio. From 400 to 3200 Hz, which is
            // three octaves, over 0.45 s, it reaches 800 Hz at 0.15 s.
            if (v.freqEnd > 0.0) f = v.freq * std::pow(v.freqEnd / v.freq, t / v.length);
            for (int k = 0; k < stages; ++k)
                fs[static_cast<size_t>(k)].set(v.filter, f, v.q, tr.rate);
        }
        double x = rng.white();
        if (v.brown) {
            // Sums up the noise, which favours low frequencies. The factor 0.995 leaks a little
            // away at each step, so the sum cannot drift without limit: with input within 1 it
            // stays within 0.1 / 0.005 = 20.
            brown = 0.995 * brown + 0.1 * x;
            x = brown;
        }
        // Each stage filters the output of the one before it, and each keeps its own history.
        for (int k = 0; k < stages; ++k) x = fs[static_cast<size_t>(k)].process(x);
        tr.add(start + i, v.amp * envelope(t, v.attack, v.decay, v.length, v.release) * x);
    }
}

// A plucked string (Karplus-Strong): a noise burst circulating in a delay line one period long,
// averaged on every pass so the highs die first.
struct Pluck {
    double freq = 110;
    double amp = 1;
    double length = 0.5;
    double feedback = 0.996;  // loop gain per period; lower dies sooner
    double brightness = 0.6;  // 0..1, smoothing of the initial burst (1 = raw noise)
    double release = 0.03;
    uint64_t seed = 1;
};

// The burst is smoothed and centred, then read round and round; each pass through the line is one
// period of the note. The loop itself makes the note die away, so the envelope only shapes its two
// ends.
void addPluck(Track& tr, double t0, const Pluck& v) {
    Rng rng(v.seed);
    // The period is a whole number of samples, so the pitch is only approximate for high notes: 98
    // Hz gives exactly 450 samples, while 196.98 Hz gives 223.9, rounded to 224. At least 2 are
    // needed so that each sample has a different neighbour to be averaged with.
    const size_t period = static_cast<size_t>(std::max(2L, std::lround(tr.rate / v.freq)));
    std::vector<double> line(period);
    double smooth = 0.0;
    double mean = 0.0;
    for (double& x : line) {
        // A one-pole low-pass over the burst: a brightness of 1 keeps the raw noise, lower values
        // follow it more slowly and start the string duller.
        smooth += v.brightness * (rng.white() - smooth);
        x = smooth;
        mean += x;
    }
    mean /= static_cast<double>(period);
    // Averaging neighbours does not weaken a constant offset, so one left in the burst would fade
    // only by the feedback and lie under the whole note.
    for (double& x : line) x -= mean;
    const long start = tr.index(t0);
    const long count = std::lround(v.length * tr.rate);
    size_t at = 0;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / tr.rate;
        const double out = line[at];
        const size_t nextAt = (at + 1) % period;
        // line[at] is the sample being played and line[nextAt] the one after it; their average
        // goes back in to be played one period later. At 98 Hz with feedback 0.990, half a second
        // makes 49 passes and leaves at most 0.990^49, about 61%.
        line[at] = v.feedback * 0.5 * (line[at] + line[nextAt]);
        at = nextAt;
        // The fixed 1.5 ms attack hides the jump into the burst, and a decay of 0 leaves the
        // fading to the feedback.
        tr.add(start + i, v.amp * envelope(t, 0.0015, 0.0, v.length, v.release) * out);
    }
}

// Sparse pops: tiny high-passed noise clicks, bunched towards the start when `bunch` > 1.
void addCrackle(Track& tr, Rng& rng, double t0, double span, int count, double ampLo, double ampHi,
                double highPass, double bunch = 1.0) {
    // Draws come from the caller's generator, so changing `count` also changes everything the
    // caller draws afterwards.
    for (int k = 0; k < count; ++k) {
        // Braced initialisers run from left to right, so the draws happen in a fixed order:
        // frequency, level, decay, seed, and then the position below.
        const Noise pop{.filter = Filter::High,
                        .freq = highPass * rng.range(0.8, 1.4),
                        .q = 0.9,
                        .amp = rng.range(ampLo, ampHi),
                        .attack = 0.0003,
                        .decay = rng.range(0.0006, 0.0025),
                        .length = 0.02,
                        .release = 0.005,
                        .seed = rng.next()};
        // Raising a number in [0, 1) to a power above 1 pulls it towards 0. With bunch 2, a draw
        // of 0.5 lands at 0.25, so about half the pops fall in the first quarter of the span.
        addNoise(tr, t0 + span * std::pow(rng.unit(), bunch), pop);
    }
}

// Equal temperament around note 69 = 440 Hz: 12 steps double the frequency, so 81 gives 880 Hz and
// 60 gives 261.6 Hz.
double midiHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// ---------------------------------------------------------------------------------------------
// Finishing.

// One-pole high-pass at about 12 Hz. A loop is filtered twice round so that the state at its
// start is what the end of the loop leaves behind.
void dcBlock(Track& tr) {
    // The pole depends on the rate, to keep the corner at the same frequency: about 0.9983 at
    // 44100 Hz and 0.9966 at 22050 Hz.
    const double r = 1.0 - kTwoPi * 12.0 / tr.rate;
    double x1 = 0.0;
    double y1 = 0.0;
    const int passes = tr.wrap ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        // Only the last pass writes. The first pass over a loop just warms up x1 and y1 and must
        // leave the samples alone, or the second would filter material that is already filtered.
        const bool write = pass == passes - 1;
        for (double& x : tr.s) {
            const double y = x - x1 + r * y1;
            // Takes the unfiltered sample, so it has to come before x is overwritten.
            x1 = x;
            y1 = y;
            if (write) x = y;
        }
    }
}

void normalise(Track& tr, double peak, double maxRms) {
    double m = 0.0;
    double sum = 0.0;
    for (double x : tr.s) {
        m = std::max(m, std::abs(x));
        sum += x * x;
    }
    // A silent or empty track has no level to scale to and would lead to a division by zero, so it
    // is left as it is.
    if (m <= 0.0) return;
    const double rms = std::sqrt(sum / static_cast<double>(tr.s.size()));
    // The stricter of the two limits wins. With peak 1.0 and RMS 0.5, the peak allows a gain of
    // 0.708 but an RMS limit of 0.224 allows only 0.448, so the clip ends up with its peak below
    // the target.
    const double g = std::min(peak / m, maxRms / rms);
    for (double& x : tr.s) x *= g;
}

// The order matters: the DC block shifts levels and edges, so it comes before the fades, and the
// gain is measured last, on the samples that will be written. Call it once per track, since a
// second call would filter and fade again.
void finish(Track& tr) {
    dcBlock(tr);
    // A loop gets no fades, which would leave a dip at the seam on every round.
    if (!tr.wrap) {
        const size_t n = tr.s.size();
        // The fades last 2 ms and 12 ms, or 88 and 529 samples at 44100 Hz. The cap of a quarter
        // of the track keeps them from overlapping in a very short clip.
        const size_t in = std::min(n / 4, static_cast<size_t>(0.002 * tr.rate));
        const size_t out = std::min(n / 4, static_cast<size_t>(0.012 * tr.rate));
        const auto ramp = [](size_t i, size_t len) {
            return smoothstep(static_cast<double>(i) / static_cast<double>(len));
        };
        // ramp(0) is 0, so the first and last samples end up exactly silent. The fade comes on top
        // of the voices' own attacks, so anything in the first 2 ms of a clip is softened by it,
        // however sharp its attack.
        for (size_t i = 0; i < in; ++i) tr.s[i] *= ramp(i, in);
        for (size_t i = 0; i < out; ++i) tr.s[n - 1 - i] *= ramp(i, out);
    }
    // An RMS limit of 1.0 never takes effect, because RMS cannot exceed the peak; loops are thus
    // levelled by their peak alone.
    normalise(tr, kTargetPeak, tr.wrap ? 1.0 : kMaxRms);
}

// ---------------------------------------------------------------------------------------------
// The clips.

Track bowTwang(double seconds, double stringHz, double whooshAmp, uint64_t seed) {
    // Each layer gets its own seed from this generator, so the single `seed` argument fixes the
    // whole clip, and two calls with different seeds share no noise.
    Rng rng(seed);
    Track tr(seconds, kRate, false);
    const Pluck string{.freq = stringHz,
                       .amp = 0.8,
                       .length = seconds * 0.9,
                       .feedback = 0.990,
                       .brightness = 0.75,
                       .release = 0.12,
                       .seed = rng.next()};
    addPluck(tr, 0.0, string);
    // Copies the string to share its length, brightness and release. The ratio is slightly off a
    // true octave so that the two drift against each other, and the new seed gives it a different
    // burst.
    Pluck overtone = string;
    overtone.freq = stringHz * 2.01;
    overtone.amp = 0.25;
    overtone.feedback = 0.985;
    overtone.seed = rng.next();
    addPluck(tr, 0.0, overtone);
    // The bow limbs snapping forward
    const Tone limb{.freq = 170,
                    .freqEnd = 70,
                    .glide = 0.03,
                    .amp = 0.5,
                    .attack = 0.001,
                    .decay = 0.045,
                    .length = 0.2};
    addTone(tr, 0.0, limb);
    // The arrow leaving
    const Noise whoosh{.filter = Filter::Band,
                       .freq = 3200,
                       .freqEnd = 700,
                       .q = 1.3,
                       .amp = whooshAmp,
                       .attack = 0.035,
                       .decay = 0.11,
                       .length = seconds * 0.85,
                       .release = 0.08,
                       .seed = rng.next()};
    // Starts 5 ms after the string and swells over 35 ms, so the snap is heard before the rush of
    // air.
    addNoise(tr, 0.005, whoosh);
    return tr;
}

// Of the two bow sounds, this one has the lower string and nearly twice the air noise; the other
// is a little longer and leaves the string more exposed.
Track makeArcherShoot() {
    return bowTwang(0.5, 98.0, 1.7, 101);
}
Track makeBowRelease() {
    return bowTwang(0.6, 123.5, 0.9, 102);
}

Track makeBodyHit(double thudHz, double slapHz, uint64_t seed) {
    // The thud drops towards 36% of its starting pitch, so a caller sets the whole fall with one
    // number: 160 Hz sinks towards 57.6 Hz, 205 Hz towards 73.8 Hz.
    Rng rng(seed);
    Track tr(0.32, kRate, false);
    const Tone thud{.freq = thudHz,
                    .freqEnd = thudHz * 0.36,
                    .glide = 0.04,
                    .amp = 1.0,
                    .attack = 0.001,
                    .decay = 0.075,
                    .length = 0.3};
    addTone(tr, 0.0, thud);
    const Noise body{.filter = Filter::Low,
                     .freq = 1800,
                     .amp = 1.2,
                     .attack = 0.0008,
                     .decay = 0.022,
                     .length = 0.15,
                     .seed = rng.next()};
    addNoise(tr, 0.0, body);
    const Noise slap{.filter = Filter::Band,
                     .freq = slapHz,
                     .q = 2.0,
                     .amp = 1.6,
                     .attack = 0.0005,
                     .decay = 0.03,
                     .length = 0.15,
                     .seed = rng.next()};
    addNoise(tr, 0.0, slap);
    return tr;
}

// The two hits differ only in pitch and seed, which keeps them recognisable as variants of one
// sound.
Track makeH1() {
    return makeBodyHit(160, 900, 201);
}
Track makeH2() {
    return makeBodyHit(205, 1250, 202);
}

Track makeHitWood() {
    Rng rng(301);
    Track tr(0.42, kRate, false);
    const Tone thud{.freq = 120,
                    .freqEnd = 75,
                    .glide = 0.03,
                    .amp = 0.6,
                    .attack = 0.001,
                    .decay = 0.06,
                    .length = 0.25};
    addTone(tr, 0.0, thud);
    static constexpr std::array<Partial, 4> wood{{
        {1.0, 1.0, 0.060},
        {2.32, 0.6, 0.035},
        {4.25, 0.35, 0.020},
        {6.63, 0.2, 0.012},
    }};
    // The decays of 12 to 60 ms are what make this wood; the metal hit uses the same method with
    // decays several times longer.
    addPartials(tr, 0.0, 390.0, wood, 0.5, 0.0008, 0.3);
    const Noise knock{.filter = Filter::Band,
                      .freq = 2200,
                      .q = 1.2,
                      .amp = 1.5,
                      .attack = 0.0004,
                      .decay = 0.005,
                      .length = 0.05,
                      .seed = rng.next()};
    addNoise(tr, 0.0, knock);
    // The shaft shaking in the wood
    const Tone quiver{.freq = 165,
                      .wave = Wave::Soft,
                      .amp = 0.18,
                      .attack = 0.01,
                      .decay = 0.09,
                      .length = 0.4,
                      .release = 0.05,
                      .vibratoHz = 28,
                      .vibratoDepth = 0.02};
    // The pitch shakes by 2%, about 3 Hz either way, 28 times a second. It starts at 0.01 s and
    // lasts 0.4 s, so it ends just inside the 0.42 s track.
    addTone(tr, 0.01, quiver);
    return tr;
}

Track makeHitMetal() {
    Rng rng(302);
    Track tr(0.75, kRate, false);
    const Noise tick{.filter = Filter::High,
                     .freq = 3000,
                     .amp = 0.9,
                     .attack = 0.0003,
                     .decay = 0.004,
                     .length = 0.04,
                     .seed = rng.next()};
    addNoise(tr, 0.0, tick);
    static constexpr std::array<Partial, 6> metal{{
        {1.0, 1.0, 0.30},
        {1.51, 0.4, 0.26},
        {2.756, 0.7, 0.22},
        {3.93, 0.3, 0.15},
        {5.404, 0.45, 0.12},
        {8.933, 0.25, 0.08},
    }};
    // Rings for 0.73 s of the 0.75 s track, and its 60 ms release brings the longest partial down
    // before the end.
    addPartials(tr, 0.0, 620.0, metal, 0.35, 0.0005, 0.73, 0.06);
    const Tone thud{.freq = 190,
                    .freqEnd = 95,
                    .glide = 0.02,
                    .amp = 0.4,
                    .attack = 0.0008,
                    .decay = 0.03,
                    .length = 0.15};
    addTone(tr, 0.0, thud);
    return tr;
}

Track makeShield() {
    Rng rng(401);
    Track tr(1.15, kRate, false);
    // The field rising
    const Noise swell{.filter = Filter::Band,
                      .freq = 400,
                      .freqEnd = 3200,
                      .q = 2.5,
                      .amp = 1.4,
                      .attack = 0.16,
                      .decay = 0.0,
                      .length = 0.45,
                      .release = 0.28,
                      .seed = rng.next()};
    // The release of 0.28 s begins at 0.17 s, right after the attack ends at 0.16 s, so the swell
    // peaks about there and then sinks under the plate.
    addNoise(tr, 0.0, swell);
    // A ringing plate; the near-doubled partials beat against each other for a shimmer.
    static constexpr std::array<Partial, 8> plate{{
        {1.0, 1.0, 0.55},
        {1.004, 0.6, 0.55},
        {1.5, 0.45, 0.45},
        {2.0, 0.5, 0.40},
        {2.013, 0.35, 0.40},
        {2.76, 0.3, 0.30},
        {3.3, 0.2, 0.22},
        {4.1, 0.12, 0.15},
    }};
    // The pair at 440 and 441.8 Hz beats slightly under twice a second, the pair an octave up
    // nearly six times. The plate and the strike below share the start time 0.12, so move them
    // together.
    addPartials(tr, 0.12, 440.0, plate, 0.28, 0.01, 1.02, 0.2);
    const Noise strike{.filter = Filter::High,
                       .freq = 2500,
                       .amp = 0.6,
                       .attack = 0.0005,
                       .decay = 0.006,
                       .length = 0.05,
                       .seed = rng.next()};
    addNoise(tr, 0.12, strike);
    return tr;
}

Track makeCoin() {
    Track tr(0.5, kRate, false);
    static constexpr std::array<Partial, 4> bell{{
        {1.0, 1.0, 0.30},
        {2.0, 0.35, 0.15},
        {3.0, 0.15, 0.08},
        {4.2, 0.08, 0.05},
    }};
    addPartials(tr, 0.0, 987.77, bell, 0.6, 0.001, 0.09, 0.012);  // B5, cut short
    // A copy, because the table is constant and the second note needs shorter decays: the
    // fundamental goes from 0.30 to 0.18 s. The second note starts at 0.075 s, 15 ms before the
    // first one ends, so there is no gap between them.
    std::array<Partial, 4> ring = bell;
    for (Partial& p : ring) p.decay *= 0.6;
    addPartials(tr, 0.075, 1318.51, ring, 0.6, 0.001, 0.42, 0.05);  // E6, left ringing
    return tr;
}

Track makeJump() {
    Rng rng(501);
    Track tr(0.32, kRate, false);
    const Tone chirp{.freq = 180,
                     .freqEnd = 640,
                     .glide = 0.18,
                     .sweep = true,
                     .wave = Wave::Square,
                     .amp = 0.35,
                     .attack = 0.006,
                     .decay = 0.11,
                     .length = 0.3,
                     .release = 0.04,
                     .brightDecay = 0.08};
    // The sweep is over at 0.18 s, and the remaining 0.12 s hold 640 Hz while the tone dies away.
    addTone(tr, 0.0, chirp);
    const Noise air{.filter = Filter::Band,
                    .freq = 800,
                    .freqEnd = 2400,
                    .q = 1.0,
                    .amp = 0.5,
                    .attack = 0.02,
                    .decay = 0.07,
                    .length = 0.25,
                    .seed = rng.next()};
    addNoise(tr, 0.0, air);
    // The feet leaving the ramp
    const Tone push{.freq = 110,
                    .freqEnd = 50,
                    .glide = 0.03,
                    .amp = 0.5,
                    .attack = 0.001,
                    .decay = 0.035,
                    .length = 0.15};
    addTone(tr, 0.0, push);
    return tr;
}

Track makeRun() {
    // Four steps at about 190 a minute; the track wraps so the last step's tail meets the first.
    Rng rng(601);
    // Keep this even: left and right steps alternate, and an odd count would put two left steps
    // next to each other at the seam.
    constexpr int kSteps = 4;
    constexpr double kStep = 0.315;
    Track tr(kSteps * kStep, kRate, true);
    for (int k = 0; k < kSteps; ++k) {
        const bool left = k % 2 == 0;
        // Each step is moved by up to 6 ms so that the loop does not sound mechanical. The 20 ms
        // lead keeps the first step after the start of the track even when it is moved early.
        const double t = 0.02 + k * kStep + rng.range(-0.006, 0.006);
        const Tone thump{.freq = (left ? 95.0 : 105.0) * rng.range(0.97, 1.03),
                         .freqEnd = 45,
                         .glide = 0.03,
                         .amp = left ? 0.9 : 0.75,
                         .attack = 0.002,
                         .decay = 0.045,
                         .length = 0.2,
                         .release = 0.04};
        addTone(tr, t, thump);
        const Noise scuff{.filter = Filter::Low,
                          .freq = 1200 * rng.range(0.9, 1.1),
                          .amp = left ? 0.55 : 0.45,
                          .attack = 0.003,
                          .decay = 0.03,
                          .length = 0.15,
                          .release = 0.03,
                          .seed = rng.next()};
        addNoise(tr, t, scuff);
        const Noise grit{.filter = Filter::Band,
                         .freq = 2600 * rng.range(0.9, 1.1),
                         .q = 1.0,
                         .amp = 0.2,
                         .attack = 0.002,
                         .decay = 0.012,
                         .length = 0.08,
                         .release = 0.02,
                         .seed = rng.next()};
        // Comes 4 ms after the thump and scuff, as grit thrown up by the foot that has just
        // landed.
        addNoise(tr, t + 0.004, grit);
    }
    return tr;
}

Track makeHeadshot() {
    Rng rng(701);
    Track tr(0.9, kRate, false);
    const Noise crack{.filter = Filter::High,
                      .freq = 2000,
                      .amp = 1.6,
                      .attack = 0.0004,
                      .decay = 0.006,
                      .length = 0.05,
                      .seed = rng.next()};
    addNoise(tr, 0.0, crack);
    const Tone thud{.freq = 180,
                    .freqEnd = 60,
                    .glide = 0.03,
                    .amp = 0.6,
                    .attack = 0.001,
                    .decay = 0.06,
                    .length = 0.25};
    addTone(tr, 0.0, thud);
    static constexpr std::array<Partial, 4> ding{{
        {1.0, 1.0, 0.45},
        {2.0, 0.3, 0.25},
        {3.0, 0.15, 0.12},
        {4.07, 0.1, 0.08},
    }};
    // Rings from 0.03 to 0.89 s, just after the crack. The second ding enters at 0.11 s, about a
    // fifth higher, and its shorter length ends it at the same moment.
    addPartials(tr, 0.03, 1760.0, ding, 0.45, 0.001, 0.86, 0.1);
    static constexpr std::array<Partial, 2> ding2{{{1.0, 0.7, 0.4}, {2.0, 0.2, 0.2}}};
    addPartials(tr, 0.11, 2637.0, ding2, 0.45, 0.001, 0.78, 0.1);
    return tr;
}

Track makeWin() {
    // C5 E5 G5 up to a held C6 over the C major chord.
    Track tr(1.8, kRate, false);
    const std::array<int, 3> run{72, 76, 79};
    for (size_t k = 0; k < run.size(); ++k) {
        const Tone n{.freq = midiHz(run[k]),
                     .wave = Wave::Saw,
                     .amp = 0.3,
                     .attack = 0.012,
                     .decay = 0.25,
                     .length = 0.2,
                     .release = 0.06,
                     .brightDecay = 0.3};
        // Notes start 0.11 s apart but last 0.2 s, so each one fades under the next and the run
        // sounds joined.
        addTone(tr, 0.11 * static_cast<double>(k), n);
    }
    // The first entry is the melody's top note and gets twice the level of the three below it, so
    // the order of the list matters here.
    const std::array<int, 4> chord{84, 72, 76, 79};
    for (size_t k = 0; k < chord.size(); ++k) {
        const Tone n{.freq = midiHz(chord[k]),
                     .wave = Wave::Saw,
                     .amp = k == 0 ? 0.32 : 0.16,
                     .attack = 0.02,
                     .decay = 0.55,
                     .length = 1.45,
                     .release = 0.4,
                     .vibratoHz = 5.5,
                     .vibratoDepth = 0.004,
                     .vibratoDelay = 0.2,
                     .brightDecay = 0.5};
        // 0.33 is three steps of 0.11, exactly where a fourth note of the run would fall. With a
        // length of 1.45 the chord ends at 1.78 s, inside the 1.8 s track.
        addTone(tr, 0.33, n);
    }
    static constexpr std::array<Partial, 2> sparkle{{{1.0, 1.0, 0.3}, {2.0, 0.3, 0.15}}};
    // Note 96 lies an octave above the chord's top note, adding a glint without a new harmony.
    addPartials(tr, 0.33, midiHz(96), sparkle, 0.12, 0.002, 1.0, 0.2);
    return tr;
}

Track makeLoser() {
    // G4 Eb4 D4, then C4 held and sagging.
    Track tr(1.75, kRate, false);
    const std::array<int, 3> fall{67, 63, 62};
    for (size_t k = 0; k < fall.size(); ++k) {
        const Tone n{.freq = midiHz(fall[k]),
                     .wave = Wave::Soft,
                     .amp = 0.5,
                     .attack = 0.02,
                     .decay = 0.22,
                     .length = 0.3,
                     .release = 0.08};
        // The notes are 0.28 s apart and 0.3 s long, overlapping by 20 ms.
        addTone(tr, 0.28 * static_cast<double>(k), n);
    }
    const Tone last{.freq = midiHz(60),
                    .freqEnd = midiHz(60) * 0.95,
                    .glide = 0.7,
                    .sweep = true,
                    .wave = Wave::Soft,
                    .amp = 0.55,
                    .attack = 0.03,
                    .decay = 0.45,
                    .length = 0.9,
                    .release = 0.35,
                    .vibratoHz = 5.0,
                    .vibratoDepth = 0.008,
                    .vibratoDelay = 0.15};
    // Takes the place of a fourth note at 3 * 0.28 s. Its end pitch of 95% is a sag of nearly a
    // semitone, from 261.6 to 248.5 Hz over 0.7 s.
    addTone(tr, 0.84, last);
    return tr;
}

Track makeTick() {
    Rng rng(801);
    Track tr(0.07, kRate, false);
    static constexpr std::array<Partial, 3> click{{
        {1.0, 1.0, 0.012},
        {1.87, 0.5, 0.008},
        {3.1, 0.3, 0.005},
    }};
    // All decays are 12 ms or less, so the pitch is barely heard and the sound stays a click.
    addPartials(tr, 0.0, 2200.0, click, 0.6, 0.0004, 0.066, 0.01);
    const Noise edge{.filter = Filter::High,
                     .freq = 4000,
                     .amp = 0.5,
                     .attack = 0.0003,
                     .decay = 0.0015,
                     .length = 0.02,
                     .seed = rng.next()};
    addNoise(tr, 0.0, edge);
    const Tone body{.freq = 600, .amp = 0.3, .attack = 0.0005, .decay = 0.01, .length = 0.066};
    addTone(tr, 0.0, body);
    return tr;
}

Track makeWheelTick() {
    Rng rng(802);
    Track tr(0.05, kRate, false);
    static constexpr std::array<Partial, 3> peg{{
        {1.0, 1.0, 0.008},
        {2.3, 0.5, 0.005},
        {3.9, 0.3, 0.003},
    }};
    // Lower and shorter than the other tick, with decays of 8 ms at most, so that quick repeats
    // stay apart.
    addPartials(tr, 0.0, 1400.0, peg, 0.6, 0.0004, 0.048, 0.008);
    const Noise snap{.filter = Filter::Band,
                     .freq = 3000,
                     .q = 1.0,
                     .amp = 1.2,
                     .attack = 0.0003,
                     .decay = 0.001,
                     .length = 0.015,
                     .seed = rng.next()};
    addNoise(tr, 0.0, snap);
    return tr;
}

Track makeClick() {
    Rng rng(803);
    Track tr(0.09, kRate, false);
    const Tone pop{.freq = 1200,
                   .freqEnd = 700,
                   .glide = 0.012,
                   .amp = 0.8,
                   .attack = 0.0006,
                   .decay = 0.02,
                   .length = 0.088};
    // The pitch falls quickly from 1200 towards 700 Hz, which gives the click its rounded, popping
    // start.
    addTone(tr, 0.0, pop);
    const Noise tip{.filter = Filter::Band,
                    .freq = 3500,
                    .q = 1.0,
                    .amp = 0.6,
                    .attack = 0.0003,
                    .decay = 0.0015,
                    .length = 0.02,
                    .seed = rng.next()};
    addNoise(tr, 0.0, tip);
    const Tone body{.freq = 300, .amp = 0.3, .attack = 0.0008, .decay = 0.015, .length = 0.088};
    addTone(tr, 0.0, body);
    return tr;
}

Track makeThunder() {
    Rng rng(901);
    Track tr(3.2, kRate, false);
    // The crack: a few bright bursts close together.
    for (int k = 0; k < 4; ++k) {
        const Noise burst{.filter = Filter::High,
                          .freq = rng.range(1200, 2200),
                          .amp = rng.range(0.6, 1.0),
                          .attack = 0.0005,
                          .decay = rng.range(0.015, 0.045),
                          .length = 0.2,
                          .release = 0.03,
                          .seed = rng.next()};
        // The first burst is pinned to time 0 so that the clip opens with the crack; the others
        // scatter over the next 0.2 s. The first one draws no random number for its position.
        addNoise(tr, k == 0 ? 0.0 : rng.range(0.01, 0.2), burst);
    }
    const Noise boom{.filter = Filter::Low,
                     .freq = 600,
                     .stages = 2,
                     .amp = 1.0,
                     .attack = 0.004,
                     .decay = 0.35,
                     .length = 1.5,
                     .release = 0.4,
                     .seed = rng.next()};
    addNoise(tr, 0.01, boom);
    // The rumble: rolls of low brown noise, each later one softer and slower.
    const std::array<double, 4> rollAt{0.0, 0.35, 0.9, 1.6};
    for (size_t k = 0; k < rollAt.size(); ++k) {
        const double kd = static_cast<double>(k);
        // From the first roll to the last, the filter goes from 190 down to 115 Hz and the level
        // from 2.2 to 0.82, while attack and decay grow. The length limit ends every roll by 3.15
        // s: the last starts at 1.6 and gets 1.55 s, the first keeps the full 2.4.
        const Noise roll{.filter = Filter::Low,
                         .freq = 190 - 25 * kd,
                         .stages = 2,
                         .amp = 2.2 * std::pow(0.72, kd),
                         .attack = 0.06 + 0.08 * kd,
                         .decay = 0.45 + 0.15 * kd,
                         .length = std::min(3.15 - rollAt[k], 2.4),
                         .release = 0.6,
                         .brown = true,
                         .seed = rng.next()};
        addNoise(tr, rollAt[k], roll);
    }
    // With a bunch of 2, about half of the 60 pops fall in the first 0.225 s, around the crack.
    addCrackle(tr, rng, 0.0, 0.9, 60, 0.1, 0.6, 2000, 2.0);
    return tr;
}

Track makeFire() {
    Rng rng(902);
    Track tr(1.3, kRate, false);
    const Noise whoosh{.filter = Filter::Band,
                       .freq = 250,
                       .freqEnd = 1400,
                       .q = 0.8,
                       .amp = 1.2,
                       .attack = 0.12,
                       .decay = 0.7,
                       .length = 1.28,
                       .release = 0.45,
                       .seed = rng.next()};
    addNoise(tr, 0.0, whoosh);
    const Noise roar{.filter = Filter::Low,
                     .freq = 300,
                     .stages = 2,
                     .amp = 1.2,
                     .attack = 0.1,
                     .decay = 0.8,
                     .length = 1.28,
                     .release = 0.5,
                     .seed = rng.next()};
    // Whoosh and roar end together at 1.28 s; the roar fills in the lows that the whoosh leaves as
    // its band sweeps upwards.
    addNoise(tr, 0.0, roar);
    // Starts a little after the whoosh, as if the flame had just caught, and is only slightly
    // crowded towards the beginning.
    addCrackle(tr, rng, 0.08, 1.0, 45, 0.15, 0.7, 1500, 1.3);
    return tr;
}

Track makePowerUp() {
    Rng rng(903);
    Track tr(1.0, kRate, false);
    for (int k = 0; k < 2; ++k) {
        // `rise.freq` is read while `rise` is still being built. That works because members are
        // initialised in declaration order and freq comes first.
        const Tone rise{.freq = k == 0 ? 220.0 : 330.0,
                        .freqEnd = rise.freq * 6.0,
                        .glide = 0.6,
                        .sweep = true,
                        .wave = Wave::Square,
                        .amp = k == 0 ? 0.3 : 0.15,
                        .attack = 0.02,
                        .decay = 0.0,
                        .length = 0.75,
                        .release = 0.18,
                        .vibratoHz = 14,
                        .vibratoDepth = 0.03};
        // Both voices climb by the same factor over the same time, 220 to 1320 Hz and 330 to 1980
        // Hz, so they stay a fifth apart all the way up.
        addTone(tr, 0.0, rise);
    }
    const Noise riser{.filter = Filter::Band,
                      .freq = 500,
                      .freqEnd = 4500,
                      .q = 2.0,
                      .amp = 0.6,
                      .attack = 0.3,
                      .decay = 0.0,
                      .length = 0.7,
                      .release = 0.2,
                      .seed = rng.next()};
    addNoise(tr, 0.0, riser);
    static constexpr std::array<Partial, 3> chime{{
        {1.0, 1.0, 0.3},
        {2.0, 0.3, 0.15},
        {3.0, 0.12, 0.08},
    }};
    // Enters at 0.55 s, just before the rising voices begin their release at 0.57 s, so the chime
    // takes over from them. The second chime starts later and is shorter by the same 0.07 s,
    // ending both at 0.99 s.
    addPartials(tr, 0.55, midiHz(93), chime, 0.3, 0.002, 0.44, 0.1);
    addPartials(tr, 0.62, midiHz(100), chime, 0.22, 0.002, 0.37, 0.1);
    return tr;
}

Track makeReward() {
    Rng rng(904);
    Track tr(1.1, kRate, false);
    static constexpr std::array<Partial, 4> bell{{
        {1.0, 1.0, 0.45},
        {2.0, 0.25, 0.2},
        {3.0, 0.1, 0.1},
        {4.16, 0.08, 0.06},
    }};
    const std::array<int, 6> notes{84, 88, 91, 93, 96, 100};  // C6 E6 G6 A6 C7 E7
    for (size_t k = 0; k < notes.size(); ++k) {
        // The random delay of up to 8 ms is small beside the 60 ms spacing, so the notes never
        // change order.
        const double t = 0.06 * static_cast<double>(k) + rng.range(0.0, 0.008);
        // Later notes are softer, down to 70% for the sixth, and their length is what is left
        // until 1.08 s, so all of them stop together just inside the track.
        addPartials(tr, t, midiHz(notes[k]), bell, 0.3 * (1.0 - 0.06 * static_cast<double>(k)),
                    0.0015, 1.08 - t, 0.2);
    }
    const Noise glitter{.filter = Filter::High,
                        .freq = 6000,
                        .amp = 0.12,
                        .attack = 0.08,
                        .decay = 0.3,
                        .length = 0.9,
                        .release = 0.3,
                        .seed = rng.next()};
    addNoise(tr, 0.0, glitter);
    return tr;
}

// ---------------------------------------------------------------------------------------------
// The music: 16 bars at 120 beats a minute in C major (C G Am F | C G F G | Am F C G | F G C G),
// a bouncing bass, off-beat chord stabs, a soft pad, a plucked lead with a dotted-eighth echo,
// and light drums. The last bar leads back into the first.

struct Note {
    int slot;  // eighth note within the bar
    // A MIDI note number in the melody, but a number of semitones above the chord's root in the
    // bass line.
    int midi;
    int len;  // in eighths
};

Track makeMusic() {
    constexpr int kBars = 16;
    // Seconds per beat; the other times derive from it, making a bar 2 s and the loop 32 s, or
    // 705600 samples. The voices' own attacks and decays are plain seconds and do not follow a
    // change of tempo.
    constexpr double kBeat = 0.5;
    constexpr double kEighth = kBeat / 2;
    constexpr double kBar = 4 * kBeat;
    Rng rng(1001);
    // The lead gets a track of its own because only it passes through the echo; it is added to the
    // mix at the end. Both must have the same length and rate, as they are summed sample by
    // sample.
    Track mix(kBars * kBar, kMusicRate, true);
    Track lead(kBars * kBar, kMusicRate, true);

    struct Chord {
        int bass;  // root, in the bass octave
        // Voiced so that all four chords stay between notes 57 and 67; the inner parts then move
        // by small steps when the chord changes.
        std::array<int, 3> tones;
    };
    const Chord kC{48, {60, 64, 67}};
    const Chord kG{43, {59, 62, 67}};
    const Chord kAm{45, {57, 60, 64}};
    const Chord kF{41, {57, 60, 65}};
    // One chord per bar, read with the same index as the melody, so the two tables have to be
    // changed together.
    const std::array<Chord, kBars> chords{kC,  kG, kAm, kF, kC, kG, kF, kG,
                                          kAm, kF, kC,  kG, kF, kG, kC, kG};

    const std::array<std::vector<Note>, kBars> melody{{
        {{0, 76, 2}, {2, 79, 2}, {4, 84, 2}, {6, 79, 1}, {7, 76, 1}},
        {{0, 74, 2}, {2, 79, 2}, {4, 83, 1}, {5, 81, 1}, {6, 79, 2}},
        {{0, 84, 2}, {2, 83, 1}, {3, 81, 1}, {4, 76, 2}, {6, 81, 2}},
        {{0, 81, 2}, {2, 79, 1}, {3, 77, 1}, {4, 72, 2}, {6, 77, 1}, {7, 79, 1}},
        {{0, 76, 2}, {2, 79, 2}, {4, 84, 2}, {6, 86, 2}},
        {{0, 83, 2}, {2, 81, 1}, {3, 79, 1}, {4, 74, 2}, {6, 79, 2}},
        {{0, 81, 2}, {2, 84, 2}, {4, 77, 2}, {6, 81, 1}, {7, 79, 1}},
        {{0, 79, 4}, {4, 77, 1}, {5, 76, 1}, {6, 74, 2}},
        {{0, 81, 3}, {3, 84, 1}, {4, 83, 2}, {6, 81, 2}},
        {{0, 81, 2}, {2, 77, 2}, {4, 84, 3}, {7, 81, 1}},
        {{0, 79, 2}, {2, 76, 2}, {4, 79, 1}, {5, 81, 1}, {6, 79, 2}},
        {{0, 86, 2}, {2, 83, 2}, {4, 79, 2}, {6, 81, 1}, {7, 83, 1}},
        {{0, 84, 2}, {2, 81, 2}, {4, 77, 2}, {6, 81, 1}, {7, 84, 1}},
        {{0, 86, 2}, {2, 83, 2}, {4, 79, 1}, {5, 81, 1}, {6, 83, 2}},
        {{0, 84, 4}, {4, 79, 2}, {6, 76, 2}},
        {{0, 74, 2}, {2, 79, 2}, {4, 83, 2}, {6, 86, 1}, {7, 83, 1}},
    }};

    // Bass: root, root on the "and" of two, fifth on three, octave and fifth on the last beat.
    const std::array<Note, 5> bassLine{{{0, 0, 3}, {3, 0, 1}, {4, 7, 2}, {6, 12, 1}, {7, 7, 1}}};

    // Everything is placed from the start of the bar, and notes may ring past its end. For the
    // last bar that means past the end of the track, where the wrap carries them into the first
    // bar.
    for (int bar = 0; bar < kBars; ++bar) {
        const double t0 = bar * kBar;
        const Chord& ch = chords[static_cast<size_t>(bar)];

        for (const Note& b : bassLine) {
            // For C the root is note 48, so the offsets 7 and 12 give 55 and 60. The five entries
            // fill the eight eighths of the bar without a gap.
            const Tone n{.freq = midiHz(ch.bass + b.midi),
                         .wave = Wave::Soft,
                         .amp = 0.42,
                         .attack = 0.006,
                         .decay = 0.28,
                         .length = b.len * kEighth,
                         .release = 0.04,
                         .brightDecay = 0.15};
            addTone(mix, t0 + b.slot * kEighth, n);
        }

        for (int slot = 1; slot < 8; slot += 2) {  // off-beat stabs
            for (int m : ch.tones) {
                const Tone n{.freq = midiHz(m),
                             .wave = Wave::Soft,
                             .amp = 0.07,
                             .attack = 0.004,
                             .decay = 0.07,
                             .length = 0.2,
                             .release = 0.05,
                             .brightDecay = 0.05};
                addTone(mix, t0 + slot * kEighth, n);
            }
        }

        for (int m : ch.tones) {  // pad, an octave down, breathing in under the bar
            const Tone n{.freq = midiHz(m - 12) * 1.002,
                         .amp = 0.05,
                         .attack = 0.35,
                         .length = kBar + 0.25,
                         .release = 0.4};
            // Lasts a quarter of a second longer than the bar, so its release overlaps the slow
            // attack of the next pad and the harmony never drops out.
            addTone(mix, t0, n);
        }

        for (const Note& m : melody[static_cast<size_t>(bar)]) {
            const double len = m.len * kEighth;
            Tone n{.freq = midiHz(m.midi),
                   .wave = Wave::Saw,
                   .amp = 0.22,
                   .attack = 0.003,
                   .decay = 0.22,
                   .length = len + 0.25,
                   .release = 0.15,
                   .brightDecay = 0.06};
            // Both melody voices go to the lead track rather than the mix, or they would miss the
            // echo. The extra 0.25 s of length lets each note ring under the next.
            addTone(lead, t0 + m.slot * kEighth, n);
            n.freq *= 1.005;  // a second voice a hair sharp, for width
            n.wave = Wave::Sine;
            n.amp = 0.08;
            addTone(lead, t0 + m.slot * kEighth, n);
        }

        // Drums.
        std::vector<int> kicks{0, 4};
        if (bar % 4 == 3) kicks.push_back(7);  // a pickup into each four-bar phrase
        for (int slot : kicks) {
            const Tone kick{.freq = 150,
                            .freqEnd = 48,
                            .glide = 0.025,
                            .amp = 0.45,
                            .attack = 0.001,
                            .decay = 0.12,
                            .length = 0.3,
                            .release = 0.05};
            addTone(mix, t0 + slot * kEighth, kick);
        }
        for (int slot : {2, 6}) {
            const Noise snare{.filter = Filter::Band,
                              .freq = 1800,
                              .q = 0.9,
                              .amp = 0.4,
                              .attack = 0.0008,
                              .decay = 0.07,
                              .length = 0.25,
                              .release = 0.05,
                              .seed = rng.next()};
            // Slots 2 and 6 are beats two and four, between the kicks on one and three. The
            // pitched body added below gives the noise the weight of a drum.
            addNoise(mix, t0 + slot * kEighth, snare);
            const Tone body{.freq = 220,
                            .freqEnd = 180,
                            .glide = 0.03,
                            .amp = 0.12,
                            .attack = 0.001,
                            .decay = 0.03,
                            .length = 0.12};
            addTone(mix, t0 + slot * kEighth, body);
        }
        for (int slot = 0; slot < 8; ++slot) {
            const bool off = slot % 2 == 1;
            // The off-beat hats are louder and ring longer than those on the beat, which gives the
            // pattern its swing along with the off-beat chords.
            const Noise hat{.filter = Filter::High,
                            .freq = 7000,
                            .amp = off ? 0.16 : 0.1,
                            .attack = 0.0005,
                            .decay = off ? 0.03 : 0.018,
                            .length = 0.1,
                            .release = 0.03,
                            .seed = rng.next()};
            // Shifted by up to 4 ms, and only ever later, to loosen the rhythm.
            addNoise(mix, t0 + slot * kEighth + rng.range(0.0, 0.004), hat);
        }
    }

    // Dotted-eighth echo on the lead, with a gentle low-pass in the loop. Run twice round the
    // circular track so that the echoes of the last bars land on the first ones.
    const size_t n = lead.s.size();
    // One and a half eighths are 0.375 s, or 8268.75 samples at the music rate, rounded to 8269.
    const size_t delay = static_cast<size_t>(std::lround(3 * kEighth / 2 * kMusicRate));
    std::vector<double> wet = lead.s;
    double lp = 0.0;
    // The first pass starts reading from a tail that has no echoes yet; the second reads the tail
    // the first one left, so the start of the loop gets the echoes it needs.
    for (size_t k = 0; k < 2 * n; ++k) {
        const size_t i = k % n;
        // Adding n before subtracting the delay keeps the unsigned index from going below zero.
        // The low-pass sits inside the loop, so each repeat is duller than the last.
        lp += 0.35 * (wet[(i + n - delay) % n] - lp);
        // Starts again from the dry lead each time instead of adding to `wet`, so the second pass
        // replaces the first rather than doubling it. With a gain of 0.32, a second echo is at
        // most about a tenth of the note.
        wet[i] = lead.s[i] + 0.32 * lp;
    }
    // `wet` already contains the dry lead, so the lead is not added separately.
    for (size_t i = 0; i < n; ++i) mix.s[i] += wet[i];
    return mix;
}

// ---------------------------------------------------------------------------------------------
// Output.

void put16(std::string& out, uint16_t v) {
    // WAV numbers are little-endian, and writing byte by byte gives that order on any machine.
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((v >> (8 * k)) & 0xff));
}

// Scales by 32767 on both sides, so -32768 never occurs and the range is symmetric. A finished
// clip with its peak at -3 dBFS reaches about 23197.
std::vector<int16_t> quantise(const Track& tr) {
    std::vector<int16_t> pcm;
    pcm.reserve(tr.s.size());
    for (double x : tr.s) {
        const long v = std::lround(std::clamp(x, -1.0, 1.0) * 32767.0);
        pcm.push_back(static_cast<int16_t>(std::clamp(v, -32767L, 32767L)));
    }
    return pcm;
}

// Builds the entire file in memory and writes it in one go, replacing any file already at the
// path.
bool writeWav(const std::filesystem::path& path, int rate, const std::vector<int16_t>& pcm) {
    const auto dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // This size counts everything after its own field: the 44-byte header less the first 8 bytes,
    // plus the samples. For the music, 705600 samples make 1411200 data bytes, and the value is
    // 1411236.
    put32(out, 36 + dataBytes);
    out += "WAVE";
    out += "fmt ";
    // The length of the format fields that follow, up to and including the bits per sample.
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<uint32_t>(rate));
    put32(out, static_cast<uint32_t>(rate * 2));  // bytes per second
    put16(out, 2);                                // bytes per frame
    put16(out, 16);                               // bits per sample
    out += "data";
    put32(out, dataBytes);
    // The cast keeps the bit pattern, so negative samples go out in two's complement, as 16-bit
    // PCM expects.
    for (int16_t v : pcm) put16(out, static_cast<uint16_t>(v));
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
}

// A level in dBFS, as text; digital silence reads "-inf".
std::string dbfs(double linear) {
    // The logarithm of 0 is not a finite number; the text is padded to the width of the numeric
    // form so that the columns line up.
    if (linear <= 0.0) return "  -inf";
    std::array<char, 16> buf{};
    std::snprintf(buf.data(), buf.size(), "%6.1f", 20.0 * std::log10(linear));
    return buf.data();
}

// Measures the rounded samples, not the track, so the figures describe what is in the file. `pcm`
// must not be empty, because the averages divide by its size.
void report(std::string_view file, int rate, const std::vector<int16_t>& pcm) {
    double peak = 0.0;
    double sum = 0.0;
    for (int16_t v : pcm) {
        const double x = v / 32768.0;
        peak = std::max(peak, std::abs(x));
        sum += x * x;
    }
    const double rms = std::sqrt(sum / static_cast<double>(pcm.size()));
    // 441 samples at 44100 Hz and 220 at the music rate. A one-shot should be very quiet here, as
    // this stretch lies within its 12 ms closing fade; a loop need not be.
    const size_t tailN = std::min(pcm.size(), static_cast<size_t>(rate / 100));  // last 10 ms
    double tail = 0.0;
    for (size_t i = pcm.size() - tailN; i < pcm.size(); ++i) {
        const double x = pcm[i] / 32768.0;
        tail += x * x;
    }
    tail = std::sqrt(tail / static_cast<double>(tailN));
    std::printf("%-16s %5d Hz %7.3f s  peak %s dBFS  rms %s dBFS  last 10 ms %s dBFS\n",
                std::string(file).c_str(), rate, static_cast<double>(pcm.size()) / rate,
                dbfs(peak).c_str(), dbfs(rms).c_str(), dbfs(tail).c_str());
}

// Ties a clip name to the function that renders it. The function runs only when main() reaches
// that clip, so the table itself costs no synthesis.
struct Maker {
    std::string_view name;
    std::function<Track()> make;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output-dir>\n", argc > 0 ? argv[0] : "gen_sounds");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // A folder that already exists is not an error here; one that cannot be made ends the run
    // before any clip is rendered.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }

    // Looked up by name, so the order is free. When adding an entry, raise the array size too, and
    // use the exact name from kSoundClips.
    const std::array<Maker, 21> makers{{
        {"bowRelease", makeBowRelease},
        {"archerShoot", makeArcherShoot},
        {"clip", makeWheelTick},
        {"tick", makeTick},
        {"fire", makeFire},
        {"shield", makeShield},
        {"powerUp", makePowerUp},
        {"run", makeRun},
        {"jump", makeJump},
        {"h1", makeH1},
        {"h2", makeH2},
        {"coin", makeCoin},
        {"headshot", makeHeadshot},
        {"reward", makeReward},
        {"thunder", makeThunder},
        {"win", makeWin},
        {"loser", makeLoser},
        {"hitWood", makeHitWood},
        {"hitMetal", makeHitMetal},
        {"click", makeClick},
        {"music", makeMusic},
    }};

    // Counts clips that went wrong. The loop carries on after each one, so a single run reports
    // every problem and still writes the other clips.
    int failures = 0;
    // The clip list decides what is written; an entry in `makers` that the list does not name is
    // never rendered.
    for (const SoundClipInfo& clip : kSoundClips) {
        const auto it = std::find_if(makers.begin(), makers.end(),
                                     [&](const Maker& m) { return m.name == clip.name; });
        if (it == makers.end()) {
            std::fprintf(stderr, "no synthesis for clip %s\n", std::string(clip.name).c_str());
            ++failures;
            continue;
        }
        Track tr = it->make();
        // The maker fixes at construction whether a track wraps, while the list says how the clip
        // is used. If they disagree, the clip is refused, since a loop would get fades at its seam
        // or a one-shot would have its tail folded onto its start.
        if (tr.wrap != (clip.use != SoundClipUse::OneShot)) {
            std::fprintf(stderr, "clip %s: looping does not match its use\n",
                         std::string(clip.name).c_str());
            ++failures;
            continue;
        }
        // Has to come before quantise(), which clips anything beyond full scale; raw mixes can go
        // well past it.
        finish(tr);
        const std::vector<int16_t> pcm = quantise(tr);
        const std::filesystem::path path = dir / std::string(clip.file);
        if (!writeWav(path, tr.rate, pcm)) {
            std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
            ++failures;
            continue;
        }
        report(clip.file, tr.rate, pcm);
    }
    // Exit code 1 covers both an output folder that could not be made and at least one failed
    // clip; 2 is kept for wrong arguments.
    return failures == 0 ? 0 : 1;
}

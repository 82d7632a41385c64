/*
 * Paints the ramp's cross-section, its decorations and the effect sprites in code, and hands them
 * to the graphics system as named textures. Each public function passes its painter and picture
 * size to the picture template, which returns the texture already held under that name or has it
 * created from the painter's pixels. The ground is worked out in world units, with y up from the
 * surface, and then mapped to pixel rows that run down. The other painters draw straight in
 * pixels, back to front, so the order of their calls decides what covers what. Scattered details
 * take their hash values from a cell or loop index, so neighbouring pixels agree about the same
 * blade, drip or stone.
 */
#include "art/RampArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "art/Paint.h"
#include "engine/Graphics.h"

namespace content::RampArt {
namespace {

using engine::Color;
using paint::Canvas;
using paint::fbm;
using paint::hash;
using paint::mixed;
using paint::noise;
using paint::scaled;
using paint::smoothstep;

constexpr float kPpu = kPixelsPerUnit;

// Pictures are made once per graphics system and painted once per run of the program,
// when one of them is first drawn.
template <Canvas (*Paint)()>
const engine::Texture& picture(engine::Graphics& g, const std::string& name, int w, int h) {
    // The name alone decides a hit: neither the size nor the painter is compared, so two pictures
    // must not share a name.
    if (const engine::Texture* t = g.texture(name)) return *t;
    return g.createPaintedTexture(name, w, h, [] {
        // Each Paint argument makes its own instance of this template, so every painter has its
        // own static. It is filled on the first run, kept until the program ends and returned as a
        // copy, so a second graphics system gets the same pixels without painting again.
        static const std::vector<uint32_t> painted = Paint().pixels();
        return painted;
    });
}

// ---- the ramp's cross-section ----

constexpr Color kGrassLight{0.60f, 0.86f, 0.33f};
constexpr Color kGrassMid{0.38f, 0.70f, 0.23f};
constexpr Color kGrassDark{0.21f, 0.47f, 0.16f};
constexpr Color kEarthTop{0.62f, 0.42f, 0.25f};
constexpr Color kEarthDeep{0.46f, 0.30f, 0.19f};
constexpr Color kRockBand{0.38f, 0.30f, 0.26f};

// A bell-shaped bulge of the underside: deepest at x, and down to about 37% of its depth at one
// width to either side.
struct Lump {
    float x, depth, width;
};
constexpr std::array<Lump, 6> kLumps{{{-5.6f, 0.38f, 0.8f},
                                      {-3.1f, 0.18f, 0.6f},
                                      {-0.9f, 0.46f, 1.0f},
                                      {1.9f, 0.26f, 0.7f},
                                      {4.3f, 0.42f, 0.9f},
                                      {6.4f, 0.2f, 0.5f}}};

// Height of the underside at x (negative, below the surface).
float undersideAt(float x) {
    // The mean level is -2.8. With fbm in 0..1 the noise shifts it by at most 0.22 either way.
    float y = -(kBodyDepth - 0.25f) - 0.22f * (fbm(x * 0.7f, 3.1f, 41) - 0.5f) * 2.0f;
    for (const Lump& l : kLumps) {
        const float q = (x - l.x) / l.width;
        // Lumps only ever push the outline down. At x = -0.9 the third lump has q = 0 and takes
        // the full 0.46, giving about -3.26 before noise, still above the picture's lower edge at
        // -3.6.
        y -= l.depth * std::exp(-q * q);
    }
    return y;
}

// Half the ground's length at height y: the ends lean in towards the underside.
float halfLengthAt(float y) {
    // t stays 0 down to y = -0.35, so the rounded top corners sit on upright sides, and reaches 1
    // at y = -3.45. Halfway, at y = -1.9, t is 0.5 and the half length is 7.9 - 0.275 = 7.625.
    const float t = engine::clamp01((-0.35f - y) / 3.1f);
    return kSurfaceHalfLength - 1.1f * t * t;
}

// How far below the surface the grass reaches at x, drips included.
float grassDepthAt(float x) {
    float d = 0.34f + 0.05f * std::sin(x * 2.7f) + 0.07f * fbm(x * 1.6f, 7.0f, 5);
    const float cellW = 0.3f;
    // floor, not a plain cast, keeps the cells even across zero: x = -0.1 belongs to cell -1,
    // while a cast would put it in cell 0 and make that cell twice as wide.
    const float cellF = std::floor(x / cellW);
    const int cell = static_cast<int>(cellF);
    // A drip's middle can shift 0.05 and its half width can be 0.11, so it may reach 0.16 from the
    // middle of a cell whose edge is at 0.15. Without the neighbouring cells such a drip would be
    // cut off straight.
    for (int c = cell - 1; c <= cell + 1; ++c) {
        if (hash(c, 11, 3) < 0.6f) continue;
        const float cx = (static_cast<float>(c) + 0.5f) * cellW + (hash(c, 12, 3) - 0.5f) * 0.1f;
        const float hw = 0.06f + 0.05f * hash(c, 13, 3);
        const float len = 0.08f + 0.2f * hash(c, 14, 3);
        const float q = (x - cx) / hw;
        // The drip ends in a half ellipse, and the test on q also keeps the square root's argument
        // positive. Taking the larger depth means a drip can lengthen the grass but never shorten
        // it.
        if (std::fabs(q) < 1) d = std::max(d, 0.3f + len * std::sqrt(1 - q * q));
    }
    return d;
}

// A grass blade sticking up above the surface at (x, y), or 0 coverage.
float bladeCover(float x, float y, float halfLen) {
    // Blades stop 0.25 short of the ends, because the ground's corners are rounded off there and
    // blades would hang in the air.
    if (y <= 0 || std::fabs(x) > halfLen - 0.25f) return 0;
    const float cellW = 0.075f;
    const int cell = static_cast<int>(std::floor(x / cellW));
    float cover = 0;
    // Two cells to each side are enough: jitter, lean and width carry a blade about 0.1 from its
    // cell's middle at most, and the third cell's middle is at least 0.1875 away.
    for (int c = cell - 2; c <= cell + 2; ++c) {
        const float hb = hash(c, 21, 9);
        // Squaring favours short blades: a hash of 0.5 gives 0.11 and a hash of 1 gives 0.28,
        // which still fits under the picture's top at 0.4.
        const float h = 0.05f + 0.23f * hb * hb;
        const float cx = (static_cast<float>(c) + 0.5f) * cellW + (hash(c, 22, 9) - 0.5f) * 0.06f;
        const float lean = (hash(c, 23, 9) - 0.5f) * 0.12f;
        // Skipping here also keeps t below 1, so the half width below stays positive.
        if (y >= h) continue;
        const float t = y / h;
        // The lean grows with the square of the height, so a blade leaves the ground upright and
        // bends towards its tip.
        const float centre = cx + lean * t * t;
        const float halfW = 0.035f * (1 - t);
        // The distance to the blade's edge is turned into pixels, and the added 0.5 puts half
        // coverage on the edge itself, for a soft edge one pixel wide. Overlapping blades take the
        // larger cover instead of adding up.
        cover = std::max(cover, engine::clamp01((halfW - std::fabs(x - centre)) * kPpu + 0.5f));
    }
    return cover;
}

// An ellipse in world units with its middle at (x, y) and radii rx and ry; tone picks its colour
// between two greys.
struct Stone {
    float x, y, rx, ry, tone;
};

// Picks stones by trial: each index gives one candidate, and those too near the grass, the
// underside or the ends are dropped. It stops at 26 stones or after 400 candidates, so tighter
// margins give fewer stones rather than an endless loop.
std::vector<Stone> stonesInBody() {
    std::vector<Stone> out;
    for (int i = 0; out.size() < 26 && i < 400; ++i) {
        const float x = -7.0f + 14.0f * hash(i, 1, 77);
        const float depth = 0.75f + 2.0f * hash(i, 2, 77);
        // Multiplying two hashes makes large stones rare: 0.5 and 0.5 give a radius of 0.18, and
        // only values near 1 approach 0.36.
        const float r = 0.12f + 0.24f * hash(i, 3, 77) * hash(i, 3, 78);
        const float ry = r * (0.5f + 0.3f * hash(i, 4, 77));
        const float y = -depth;
        // The rocky band fades in 0.6 above the underside, so 0.62 keeps the stones in plain
        // earth.
        if (y - ry < undersideAt(x) + 0.62f) continue;
        // The grass depth is taken at the stone's middle only; the 0.18 leaves some room for drips
        // beside it.
        if (y + ry > -grassDepthAt(x) - 0.18f) continue;
        if (std::fabs(x) + r > halfLengthAt(y) - 0.35f) continue;
        out.push_back({x, y, r, ry, hash(i, 5, 77)});
    }
    return out;
}

// What a column of the ground at x has the same all the way down.
struct GroundColumn {
    float grass;      // grassDepthAt(x)
    float bottom;     // undersideAt(x)
    float bandShift;  // the wobble of the earth's bands
};
GroundColumn groundColumn(float x) {
    return {grassDepthAt(x), undersideAt(x), (fbm(x * 0.35f, 2.0f, 8) - 0.5f) * 6.0f};
}

// Returns the colour at (x, y) and sets alpha to how much of the pixel the ground covers. The
// column must have been made for the same x. A colour comes back even outside the outline, where
// alpha is 0.
Color groundPixel(float x, float y, const GroundColumn& column, float& alpha) {
    const float halfLen = halfLengthAt(std::min(y, 0.0f));
    const float bottom = column.bottom;
    const float ax = std::fabs(x);
    // Signed distance (units) to the outline, positive inside; top corners rounded.
    const float rc = 0.32f;
    // Near a top corner the distance is measured from a circle of radius 0.32. At ax = 7.85, y =
    // -0.05 the offsets from its centre are 0.27 each, 0.38 in all, so dist is -0.06 and the pixel
    // is empty, though a square corner would have covered it.
    float dist;
    if (ax > halfLen - rc && y > -rc) {
        dist = rc - std::hypot(ax - (halfLen - rc), y + rc);
    } else {
        dist = std::min(-y, halfLen - ax);
    }
    // The underside is measured straight down rather than at right angles to the outline, which is
    // enough for a narrow soft edge.
    dist = std::min(dist, y - bottom);
    alpha = engine::clamp01(dist * kPpu + 0.5f);

    const float s = -y;
    const float grass = column.grass;
    Color c;
    if (s < grass) {
        const float t = s / grass;
        c = mixed(kGrassLight, kGrassMid, smoothstep(0.0f, 0.4f, t));
        c = mixed(c, kGrassDark, smoothstep(0.55f, 1.0f, t));
        // The noise runs about ten times faster across than down, which draws it out into upright
        // blades.
        c = scaled(c, 0.86f + 0.26f * noise(x * 24.0f, s * 2.5f, 5));
        // The top 0.045 units, about three pixels, are a bright rim.
        if (s < 0.045f) c = mixed(c, Color{0.78f, 0.95f, 0.48f}, 0.7f);
        // This replaces the colour instead of mixing, so the lowest two pixels or so of grass form
        // an even dark line, without streaks, that also follows the drips.
        if (grass - s < 0.035f) c = scaled(kGrassDark, 0.75f);
    } else {
        const float e = s - grass;
        c = mixed(kEarthTop, kEarthDeep, s / kBodyDepth);
        // The bands repeat about every unit of depth. The column's shift of up to 3 radians moves
        // them by nearly half a unit, so they wave instead of lying flat.
        const float band = std::sin(y * 6.2f + column.bandShift);
        c = scaled(c, 0.94f + 0.06f * band);
        c = scaled(c, 0.88f + 0.24f * fbm(x * 9.0f, y * 9.0f, 3));
        // The grass's shadow on the earth: half brightness right under it and about 82% at 0.12
        // below.
        c = scaled(c, 1.0f - 0.5f * std::exp(-e / 0.12f));
        // The rocky band along the underside.
        const float db = y - bottom;
        // The edges are given high to low, so rockT grows towards the underside: none from 0.6
        // above it, full from 0.42 down.
        const float rockT = smoothstep(0.6f, 0.42f, db);
        if (rockT > 0) {
            Color rockC = scaled(kRockBand, 0.8f + 0.35f * fbm(x * 3.5f, y * 3.5f, 12));
            // A lighter ledge four or five pixels high near the top of the rock.
            if (db > 0.4f && db < 0.47f) rockC = scaled(rockC, 1.25f);
            c = mixed(c, rockC, rockT);
        }
        // The sides and the underside darken towards the outline. The max with 0 matters for edge
        // pixels just outside it, where a negative distance would make the exponential exceed 1.
        c = scaled(c, 1.0f - 0.3f * std::exp(-std::max(0.0f, halfLen - ax) / 0.3f));
        c = scaled(c, 1.0f - 0.3f * std::exp(-std::max(0.0f, db) / 0.22f));
    }
    return c;
}

}  // namespace

namespace {
// 16 by 4 world units at 64 pixels each: 1024 by 256 pixels.
constexpr int kGroundWidthPx = static_cast<int>(2 * kGroundHalfWidth * kPpu);
constexpr int kGroundHeightPx = static_cast<int>((kGroundTop - kGroundBottom) * kPpu);

Canvas paintGround() {
    const int w = kGroundWidthPx;
    const int h = kGroundHeightPx;
    Canvas c(w, h);
    // The added half samples pixel centres: column 0 is x = -7.992, and row 0, the top one, is y =
    // 0.392.
    auto worldX = [](int px) { return -kGroundHalfWidth + (static_cast<float>(px) + 0.5f) / kPpu; };
    auto worldY = [](int py) { return kGroundTop - (static_cast<float>(py) + 0.5f) / kPpu; };
    // Worked out once a column rather than once a pixel.
    std::vector<GroundColumn> columns;
    columns.reserve(static_cast<size_t>(w));
    for (int px = 0; px < w; ++px) columns.push_back(groundColumn(worldX(px)));
    for (int py = 0; py < h; ++py) {
        const float y = worldY(py);
        for (int px = 0; px < w; ++px) {
            const float x = worldX(px);
            // Rows above the surface, 0 to 25, hold nothing but grass blades and stay clear
            // between them.
            if (y > 0) {
                const float cover = bladeCover(x, y, kSurfaceHalfLength);
                if (cover > 0) {
                    const Color blade = scaled(kGrassLight, 0.85f + 0.3f * hash(px, 3, 2));
                    c.blend(px, py, blade, cover);
                }
                continue;
            }
            float alpha = 0;
            const GroundColumn& column = columns[static_cast<size_t>(px)];
            Color col = groundPixel(x, y, column, alpha);
            // Fine speckles of grit in the earth.
            const float sp = hash(px, py, 9);
            if (y < -column.grass - 0.05f) {
                // The stricter limit has to be tested first, as values above 0.985 also pass the
                // second test.
                if (sp > 0.985f)
                    col = scaled(col, 0.7f);
                else if (sp > 0.975f)
                    col = scaled(col, 1.18f);
            }
            c.blend(px, py, col, alpha);
        }
    }
    // Stones set in the earth, lit from the top left.
    for (const Stone& s : stonesInBody()) {
        const float cx = (s.x + kGroundHalfWidth) * kPpu;
        const float cy = (kGroundTop - s.y) * kPpu;
        const Color base = mixed(Color{0.66f, 0.62f, 0.56f}, Color{0.55f, 0.47f, 0.40f}, s.tone);
        // A dark rim first, then the lit stone.
        c.ellipse(cx + 1.5f, cy + 2.0f, s.rx * kPpu + 1.5f, s.ry * kPpu + 1.5f, [](float, float) {
            return Color{0.25f, 0.17f, 0.11f, 0.7f};
        });
        c.ellipse(cx, cy, s.rx * kPpu, s.ry * kPpu, [base](float u, float v) {
            // u and v run from -1 to 1 across the stone, v downwards. At (-0.7, -0.7) the light
            // reaches its full 1; at (0.7, 0.7) it is about 0.03.
            const float light = engine::clamp01(0.55f - 0.3f * u - 0.45f * v);
            Color col = scaled(base, 0.7f + 0.55f * light);
            if (u * u + v * v > 0.7f) col = scaled(col, 0.82f);
            return col;
        });
    }
    return c;
}
}  // namespace

const engine::Texture& ground(engine::Graphics& g) {
    return picture<paintGround>(g, "world/ramp/ground", kGroundWidthPx, kGroundHeightPx);
}

namespace {

// A leafy blob lit from the top left, with a darker underside.
template <class C>
void foliage(C& c, float cx, float cy, float r, Color base) {
    c.ellipse(cx + r * 0.12f, cy + r * 0.16f, r, r * 0.94f,
              [base](float, float) { return scaled(base, 0.62f); });
    c.ellipse(cx, cy, r * 0.92f, r * 0.86f, [base](float u, float v) {
        const float light = engine::clamp01(0.5f - 0.4f * u - 0.5f * v);
        return scaled(base, 0.78f + 0.45f * light);
    });
    c.ellipse(cx - r * 0.3f, cy - r * 0.32f, r * 0.34f, r * 0.26f, [base](float, float) {
        return mixed(base, Color{0.9f, 1.0f, 0.6f}, 0.35f);
    });
}

}  // namespace

namespace {
constexpr int kTreeWidthPx = 160, kTreeHeightPx = 224;

Canvas paintTree() {
    const int w = kTreeWidthPx, h = kTreeHeightPx;
    Canvas c(w, h);
    const Color bark{0.47f, 0.31f, 0.19f};
    const float baseX = 80, baseY = 220;
    // Trunk and two branches.
    c.stroke(baseX, baseY, baseX + 2, 100, 9, 5, scaled(bark, 0.8f));
    c.stroke(baseX - 2, baseY, baseX, 100, 7, 4, bark);
    c.stroke(baseX, 140, baseX - 30, 105, 4, 2, bark);
    c.stroke(baseX + 1, 130, baseX + 32, 98, 4, 2, bark);
    const Color leafA{0.33f, 0.66f, 0.24f};
    const Color leafB{0.27f, 0.58f, 0.22f};
    struct Blob {
        float x, y, r;
        bool alt;
    };
    const Blob blobs[] = {{80, 96, 46, false}, {44, 104, 32, true},  {116, 102, 34, true},
                          {58, 64, 34, false}, {104, 62, 36, false}, {80, 40, 32, true},
                          {34, 80, 22, false}, {128, 78, 22, false}};
    // The leaves follow the trunk to hide its upper end and the branches' tips. Later blobs cover
    // earlier ones, so the order of the table shapes the crown.
    for (const Blob& b : blobs) foliage(c, b.x, b.y, b.r, b.alt ? leafB : leafA);
    // A few fruit-like dots of light.
    const float dots[][2] = {{62, 84}, {98, 50}, {116, 92}, {76, 110}};
    for (const auto& d : dots) c.disc(d[0], d[1], 3.2f, Color{0.95f, 0.55f, 0.35f});
    return c;
}
}  // namespace

const engine::Texture& tree(engine::Graphics& g) {
    return picture<paintTree>(g, "world/ramp/tree", kTreeWidthPx, kTreeHeightPx);
}

namespace {
constexpr int kBushWidthPx = 112, kBushHeightPx = 64;

Canvas paintBush() {
    const int w = kBushWidthPx, h = kBushHeightPx;
    Canvas c(w, h);
    const Color leafA{0.30f, 0.62f, 0.24f};
    const Color leafB{0.36f, 0.70f, 0.26f};
    // The two side blobs go behind the middle ones. Their shadows end at 42 + 3.2 + 18.8 = 64,
    // right on the picture's lower edge, so the bush stands on the ground.
    foliage(c, 30, 42, 20, leafA);
    foliage(c, 82, 42, 20, leafA);
    foliage(c, 56, 32, 26, leafB);
    foliage(c, 42, 24, 15, leafB);
    c.disc(46, 30, 3, Color{1.0f, 0.85f, 0.35f});
    c.disc(70, 22, 3, Color{1.0f, 0.55f, 0.65f});
    return c;
}
}  // namespace

const engine::Texture& bush(engine::Graphics& g) {
    return picture<paintBush>(g, "world/ramp/bush", kBushWidthPx, kBushHeightPx);
}

namespace {
constexpr int kRockWidthPx = 80, kRockHeightPx = 52;

Canvas paintRock() {
    const int w = kRockWidthPx, h = kRockHeightPx;
    Canvas c(w, h);
    const Color stone{0.66f, 0.64f, 0.60f};
    // This dark ellipse shares its left edge (6) and top edge (12) with the stone drawn over it
    // but reaches 4 pixels further right, so it shows as shade on that side.
    c.ellipse(42, 34, 36, 22, [](float, float) { return Color{0.28f, 0.26f, 0.25f}; });
    c.ellipse(40, 32, 34, 20, [stone](float u, float v) {
        const float light = engine::clamp01(0.55f - 0.35f * u - 0.55f * v);
        Color col = scaled(stone, 0.68f + 0.5f * light);
        // Adding 1 to u and v moves the noise coordinates to 0..8 instead of straddling zero.
        col = scaled(col, 0.92f + 0.16f * noise((u + 1) * 4, (v + 1) * 4, 4));
        return col;
    });
    c.ellipse(60, 38, 14, 11, [stone](float u, float v) {
        return scaled(stone, 0.72f + 0.3f * engine::clamp01(0.5f - 0.4f * u - 0.5f * v));
    });
    // Moss on the crown.
    c.ellipse(34, 16, 20, 6, [](float u, float) {
        return Color{0.42f, 0.68f, 0.26f, 0.9f - 0.3f * std::fabs(u)};
    });
    return c;
}
}  // namespace

const engine::Texture& rock(engine::Graphics& g) {
    return picture<paintRock>(g, "world/ramp/rock", kRockWidthPx, kRockHeightPx);
}

namespace {
constexpr int kFlowersWidthPx = 96, kFlowersHeightPx = 48;

Canvas paintFlowers() {
    const int w = kFlowersWidthPx, h = kFlowersHeightPx;
    Canvas c(w, h);
    // The stems stand at scattered places from 10 to 86, independent of the four flower heads, and
    // all start near the lower edge.
    for (int i = 0; i < 14; ++i) {
        const float x = 10 + 76 * hash(i, 1, 31);
        const float top = 14 + 18 * hash(i, 2, 31);
        c.stroke(x, 47, x + (hash(i, 3, 31) - 0.5f) * 8, top, 2.2f, 0.8f,
                 scaled(kGrassMid, 0.9f + 0.2f * hash(i, 4, 31)));
    }
    const Color petals[] = {{1.0f, 0.95f, 0.9f}, {1.0f, 0.82f, 0.3f}, {0.98f, 0.55f, 0.68f}};
    const float heads[][2] = {{22, 16}, {44, 10}, {64, 18}, {80, 12}};
    for (int i = 0; i < 4; ++i) {
        // There are three colours for four heads, so the last head repeats the first colour.
        const Color p = petals[i % 3];
        for (int k = 0; k < 5; ++k) {
            // 1.2566 is a fifth of a full turn in radians. Petals lie about 5.3 pixels apart with
            // a radius of 3.6, so they overlap into a closed ring.
            const float a = static_cast<float>(k) * 1.2566f;
            c.disc(heads[i][0] + 4.5f * std::cos(a), heads[i][1] + 4.5f * std::sin(a), 3.6f, p);
        }
        c.disc(heads[i][0], heads[i][1], 2.8f, Color{1.0f, 0.75f, 0.2f});
    }
    return c;
}
}  // namespace

const engine::Texture& flowers(engine::Graphics& g) {
    return picture<paintFlowers>(g, "world/ramp/flowers", kFlowersWidthPx, kFlowersHeightPx);
}

// ---- effect sprites ----

namespace {
constexpr int kSmokePuffPx = 64;

Canvas paintSmokePuff() {
    const int n = kSmokePuffPx;
    Canvas c(n, n);
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // 32 is half of the 64 pixel size, which maps the picture to -1..1; it has to change
            // along with the size.
            const float u = (static_cast<float>(x) + 0.5f) / 32.0f - 1;
            const float v = (static_cast<float>(y) + 0.5f) / 32.0f - 1;
            const float r = std::sqrt(u * u + v * v);
            const float wobble = 0.18f * (fbm(u * 2.5f + 3, v * 2.5f + 3, 6) - 0.5f);
            // Opaque inside radius 0.55 and fading to nothing at 1. The noise moves that radius by
            // up to 0.09, so the puff isn't a plain disc.
            const float a = smoothstep(1.0f, 0.55f, r + wobble);
            const float shade = 0.82f + 0.18f * engine::clamp01(0.5f - 0.5f * v - 0.3f * u);
            // Set directly rather than blended, so the colour and alpha are stored as given even
            // where alpha is 0.
            c.at(x, y) = Color{shade, shade, shade, a};
        }
    }
    return c;
}
}  // namespace

const engine::Texture& smokePuff(engine::Graphics& g) {
    return picture<paintSmokePuff>(g, "world/fx/smoke", kSmokePuffPx, kSmokePuffPx);
}

namespace {
constexpr int kLeafPx = 40;

Canvas paintLeaf() {
    const int n = kLeafPx;
    Canvas c(n, n);
    // An almond shape along the diagonal, with a central vein.
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            const float px = (static_cast<float>(x) + 0.5f) / 20.0f - 1;
            const float py = (static_cast<float>(y) + 0.5f) / 20.0f - 1;
            // A turn by 45 degrees: a runs from upper left to lower right and b at right angles to
            // it.
            const float a = (px + py) * 0.7071f;  // along the leaf
            const float b = (px - py) * 0.7071f;  // across it
            const float halfW = 0.42f * (1 - a * a);
            // The first factor is a one-pixel soft edge at 20 pixels per unit. The second cuts the
            // tips at 0.95, where the half width is almost 0 and the added 0.5 would still leave a
            // thin line.
            const float cover = engine::clamp01((halfW - std::fabs(b)) * 20 + 0.5f) *
                                (std::fabs(a) < 0.95f ? 1.0f : 0.0f);
            if (cover <= 0) continue;
            float k = 0.85f + 0.15f * (b / 0.42f);
            // The vein replaces the shading across the leaf with one darker grey.
            if (std::fabs(b) < 0.04f) k = 0.7f;
            c.blend(x, y, Color{k, k, k, 1}, cover);
        }
    }
    c.stroke(8, 32, 3, 38, 1.2f, 1.0f, Color{0.7f, 0.7f, 0.7f});
    return c;
}
}  // namespace

const engine::Texture& leaf(engine::Graphics& g) {
    return picture<paintLeaf>(g, "world/fx/leaf", kLeafPx, kLeafPx);
}

namespace {
constexpr int kSkullPx = 64;

Canvas paintSkull() {
    const int n = kSkullPx;
    Canvas c(n, n);
    const Color bone{0.96f, 0.94f, 0.88f};
    const Color dark{0.16f, 0.10f, 0.20f};
    c.ellipse(32, 28, 22, 21, [bone](float u, float v) {
        return scaled(bone, 0.85f + 0.15f * engine::clamp01(0.5f - 0.4f * u - 0.5f * v));
    });
    c.ellipse(32, 46, 13, 9, [bone](float, float) { return scaled(bone, 0.9f); });
    // Sockets, nose and teeth gaps come after both bone ellipses, or the bone would cover them.
    c.ellipse(23, 30, 6.5f, 7.5f, [dark](float, float) { return dark; });
    c.ellipse(41, 30, 6.5f, 7.5f, [dark](float, float) { return dark; });
    c.ellipse(32, 40, 2.5f, 3.5f, [dark](float, float) { return dark; });
    for (int i = 0; i < 4; ++i) {
        const float x = 25.5f + static_cast<float>(i) * 4.4f;
        c.ellipse(x, 50, 0.9f, 3.2f, [dark](float, float) { return dark; });
    }
    return c;
}
}  // namespace

const engine::Texture& skull(engine::Graphics& g) {
    return picture<paintSkull>(g, "world/fx/skull", kSkullPx, kSkullPx);
}

namespace {
constexpr int kSparkPx = 48;

Canvas paintSpark() {
    const int n = kSparkPx;
    Canvas c(n, n);
    // A four-pointed star with a soft core.
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x < n; ++x) {
            // Folding with fabs makes the four quarters mirror images, so one formula draws all
            // four points.
            const float u = std::fabs((static_cast<float>(x) + 0.5f) / 24.0f - 1);
            const float v = std::fabs((static_cast<float>(y) + 0.5f) / 24.0f - 1);
            // The square roots pull the shape in between the axes: on the diagonal it ends at
            // about 0.31, while along an axis it still has 0.1 left at the picture's edge.
            const float star = std::max(0.0f, 1 - (std::sqrt(u) + std::sqrt(v)) * 0.9f);
            const float core = std::exp(-(u * u + v * v) * 9);
            // The factor 2.2 makes the middle of the star solid, and the clamp limits the sum with
            // the core to 1.
            const float a = engine::clamp01(star * 2.2f + core);
            c.at(x, y) = Color{1, 1, 1, a};
        }
    }
    return c;
}
}  // namespace

const engine::Texture& spark(engine::Graphics& g) {
    return picture<paintSpark>(g, "world/fx/spark", kSparkPx, kSparkPx);
}

namespace {
constexpr int kRaindropWidthPx = 8, kRaindropHeightPx = 32;

Canvas paintRaindrop() {
    const int w = kRaindropWidthPx, h = kRaindropHeightPx;
    Canvas c(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float u = std::fabs((static_cast<float>(x) + 0.5f) / 4.0f - 1);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
            // Opacity falls off to both sides, reaching 0 at u = 0.77, and grows from nothing at
            // the top to its full value 70% of the way down, so the drop trails a tail upwards.
            const float a = engine::clamp01(1 - u * 1.3f) * smoothstep(0.0f, 0.7f, v);
            c.at(x, y) = Color{1, 1, 1, a};
        }
    }
    return c;
}
}  // namespace

const engine::Texture& raindrop(engine::Graphics& g) {
    return picture<paintRaindrop>(g, "world/fx/rain", kRaindropWidthPx, kRaindropHeightPx);
}

}  // namespace content::RampArt

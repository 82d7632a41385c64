/*
 * Paints the archers, bows, arrows, paddle and shield at run time from signed distance shapes,
 * without image files. A draw function sets up a canvas in world units around the picture's pivot,
 * fills shapes on it from back to front, and uploads the result as a named texture. The pixels and
 * pivot also go into a map shared by the whole program. archerSprite goes through ensureArcherArt,
 * which draws everything on first use and later refills a new Graphics from that map. The tables
 * of looks, bows and arrows supply the colours and proportions.
 */
#include "content/ArcherArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "content/Sdf.h"
#include "engine/Graphics.h"
#include "engine/Math.h"

namespace content {
namespace {

using engine::Color;
using engine::Vec2;

// Texture pixels per world unit of every archer picture.
constexpr float kPpu = 100.0f;
// Outline width of the stick figures, world units.
constexpr float kLine = 0.028f;
const Color kInk{0.11f, 0.09f, 0.12f, 1};

Vec2 rotated(Vec2 v, float deg) {
    return engine::rotate(v, deg);
}

// Scales the brightness and leaves alpha alone. Channels stop at 1, so a strong k on a bright
// colour shifts its hue: 0.9 times 1.3 stays at 1 while darker channels keep growing.
Color shade(Color c, float k) {
    return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f),
            std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}
Color mixc(Color a, Color b, float t) {
    return engine::lerp(a, b, std::clamp(t, 0.0f, 1.0f));
}

// Every picture once drawn, kept so that another Graphics (a reloaded game, a test) gets
// its textures without drawing them again.
struct Drawn {
    // Each element of rgba holds one pixel with its bytes in the order red, green, blue, alpha.
    // The pivot is a fraction of the picture's size, not pixels.
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgba;  // RGBA8, row 0 at the top
    Vec2 pivot;
};
// Declared ahead of its definition because Canvas::upload stores into the map.
std::unordered_map<std::string, Drawn>& drawnPictures();

using Shape = std::function<float(Vec2)>;
using Paint = std::function<Color(Vec2)>;

// A picture in world units around its pivot (the bone it hangs from).
class Canvas {
  public:
    // The box from lo to hi must contain the origin's surroundings and the outlines too, since
    // whatever falls outside is cut off. Sizes are rounded up to whole pixels: the bow's box, 1.9
    // units tall, gives 190 rows. Empty pixels are ink with alpha 0, so colour that bleeds in from
    // them at a filtered edge is dark like the outline.
    Canvas(Vec2 lo, Vec2 hi)
        : lo_(lo),
          w_(std::max(1, static_cast<int>(std::ceil((hi.x - lo.x) * kPpu)))),
          h_(std::max(1, static_cast<int>(std::ceil((hi.y - lo.y) * kPpu)))),
          px_(static_cast<size_t>(w_) * static_cast<size_t>(h_), Color{kInk.r, kInk.g, kInk.b, 0}) {
    }

    void fill(const Shape& shape, const Paint& paint) {
        // Blocks whose centre lies well outside the shape are skipped whole: the distances
        // grow no faster than about one unit per unit, with a margin for the approximate
        // ones (tapers, ellipses).
        constexpr int kBlock = 8;
        // Half the diagonal of an 8 pixel block is about 5.7 pixels. With the factor 1.6 for
        // imprecise distances and one pixel of edge, the limit comes to about 0.1 units. A shape
        // whose distance grows faster than that factor allows could lose whole blocks near its
        // border.
        const float skip = (kBlock * 0.7072f * 1.6f + 1.0f) / kPpu;
        for (int by = 0; by < h_; by += kBlock) {
            for (int bx = 0; bx < w_; bx += kBlock) {
                // at gives the centre of the block's first pixel; the middle of the block is 3.5
                // pixels further right and down, and down is negative y.
                const Vec2 centre =
                    at(bx, by) + Vec2{kBlock * 0.5f - 0.5f, -(kBlock * 0.5f - 0.5f)} / kPpu;
                if (shape(centre) > skip) continue;
                for (int y = by; y < std::min(by + kBlock, h_); ++y) {
                    for (int x = bx; x < std::min(bx + kBlock, w_); ++x) {
                        const Vec2 p = at(x, y);
                        // Turns distance into coverage over one pixel, which smooths the edge. A
                        // pixel centre exactly on the border gets 0.5, half a pixel (0.005 units)
                        // inside gets 1, and half a pixel outside gets 0.
                        const float cover = std::clamp(0.5f - shape(p) * kPpu, 0.0f, 1.0f);
                        if (cover <= 0) continue;
                        Color c = paint(p);
                        // Coverage goes into alpha, so a translucent paint keeps its own
                        // transparency inside the shape and fades out from there at the edge.
                        c.a *= cover;
                        blend(px_[index(x, y)], c);
                    }
                }
            }
        }
    }
    void fill(const Shape& shape, Color color) {
        fill(shape, [color](Vec2) { return color; });
    }
    // The shape with an ink line around it.
    void inked(const Shape& shape, const Paint& paint, float line = kLine) {
        // The ink is laid down first over the grown shape and then covered, so the line lies
        // outside the shape: 0.028 units is 2.8 pixels more on each side. Ink lies under the whole
        // shape as well, and a translucent paint would show it.
        fill([&shape, line](Vec2 p) { return shape(p) - line; }, kInk);
        fill(shape, paint);
    }
    void inked(const Shape& shape, Color color, float line = kLine) {
        inked(
            shape, [color](Vec2) { return color; }, line);
    }

    // A costly shape evaluated once per pixel, then looked up at the nearest pixel.
    [[nodiscard]] Shape bake(const Shape& shape) const {
        // Far from the shape a block keeps the distance of its centre: nothing is drawn
        // there, and the value stays far enough to keep it so.
        constexpr int kBlock = 8;
        // About 0.32 units. If a block's centre is further away than this, its pixels are still
        // roughly 0.25 from the shape, well beyond the 0.06 halo and the outlines that drawBow
        // adds to a baked shape. Drawing with a much larger margin would need a larger limit.
        const float far = (kBlock * 0.7072f + 1.0f) / kPpu + 0.25f;
        // Shared ownership lets the returned function be copied freely: the copies read one field,
        // which lives as long as any of them.
        auto field = std::make_shared<std::vector<float>>(px_.size());
        for (int by = 0; by < h_; by += kBlock) {
            for (int bx = 0; bx < w_; bx += kBlock) {
                const Vec2 centre =
                    at(bx, by) + Vec2{kBlock * 0.5f - 0.5f, -(kBlock * 0.5f - 0.5f)} / kPpu;
                const float dc = shape(centre);
                for (int y = by; y < std::min(by + kBlock, h_); ++y) {
                    for (int x = bx; x < std::min(bx + kBlock, w_); ++x) {
                        (*field)[index(x, y)] = dc > far ? dc : shape(at(x, y));
                    }
                }
            }
        }
        const Vec2 lo = lo_;
        const int w = w_;
        const int h = h_;
        // Captures the corner and size by value instead of the canvas itself. Points outside the
        // picture are clamped to the nearest border pixel, and a pixel's centre reads back exactly
        // the value computed for that pixel.
        return [field, lo, w, h](Vec2 p) {
            const float hu = static_cast<float>(h) / kPpu;
            const int x = std::clamp(static_cast<int>((p.x - lo.x) * kPpu), 0, w - 1);
            const int y = std::clamp(static_cast<int>((lo.y + hu - p.y) * kPpu), 0, h - 1);
            return (
                *field)[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
        };
    }

    // Creates the texture and keeps a copy of its pixels under the same name, so uploading a name
    // again replaces the saved picture.
    engine::Sprite upload(engine::Graphics& g, const std::string& name) const {
        Drawn d;
        d.width = w_;
        d.height = h_;
        // The origin of the world box as a fraction of the picture, counted from its left and
        // lower edges. The bow's box runs from -0.95 to 0.95 in height, so its pivot is at 0.5.
        d.pivot = {-lo_.x * kPpu / static_cast<float>(w_), -lo_.y * kPpu / static_cast<float>(h_)};
        d.rgba.resize(px_.size());
        for (size_t i = 0; i < px_.size(); ++i) {
            auto byte = [](float v) {
                return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            };
            const uint8_t b[4] = {byte(px_[i].r), byte(px_[i].g), byte(px_[i].b), byte(px_[i].a)};
            // Copying bytes keeps the channel order in memory the same whatever the machine's byte
            // order.
            std::memcpy(&d.rgba[i], b, 4);
        }
        engine::Texture& t = g.createTexture(name, w_, h_, d.rgba.data());
        const engine::Sprite sprite = engine::Sprite::of(t, kPpu, d.pivot);
        // The move has to come last, as the texture is created from d's pixels and the sprite from
        // its pivot.
        drawnPictures()[name] = std::move(d);
        return sprite;
    }

  private:
    // Gives the world position of a pixel's centre. Row 0 is at the top, so y falls as the row
    // grows: pixel (0, 0) of the bow's canvas lies at (-0.415, 0.945).
    [[nodiscard]] Vec2 at(int x, int y) const {
        const float hu = static_cast<float>(h_) / kPpu;
        return {lo_.x + (static_cast<float>(x) + 0.5f) / kPpu,
                lo_.y + hu - (static_cast<float>(y) + 0.5f) / kPpu};
    }
    [[nodiscard]] size_t index(int x, int y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(w_) + static_cast<size_t>(x);
    }
    // Ordinary source over destination for colours not multiplied by alpha, hence the division by
    // the resulting alpha. Over an empty pixel the result is the source colour unchanged. The
    // early return avoids dividing by zero when both are transparent.
    static void blend(Color& dst, const Color& src) {
        const float a = src.a + dst.a * (1 - src.a);
        if (a <= 1e-6f) return;
        auto ch = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
        dst = {ch(src.r, dst.r), ch(src.g, dst.g), ch(src.b, dst.b), a};
    }

    Vec2 lo_;
    // The width and height must stay declared before px_: members are initialised in this order,
    // and the constructor sizes px_ from them.
    int w_;
    int h_;
    std::vector<Color> px_;
};

// Rounded shading across a limb: `lit` is the side the light comes from (+1 = +y).
Paint limbPaint(Color base, Vec2 a, Vec2 b, float r, float lit) {
    // Measures how far a point lies across the limb, from -1 on one edge to 1 on the other, and
    // brightens from 0.84 to 1.08 towards the lit edge. The centre line gets 0.96, and the band
    // between 0.35 and 0.62 gets 0.1 more. Values are captured by copy, so the paint can outlive
    // the caller's variables.
    return [=](Vec2 p) {
        const Vec2 ab = b - a;
        const Vec2 n = Vec2{-ab.y, ab.x}.normalized();
        const float v = std::clamp(engine::dot(p - a, n) / std::max(r, 1e-4f), -1.0f, 1.0f) * lit;
        float k = 0.84f + 0.24f * (v * 0.5f + 0.5f);
        if (v > 0.35f && v < 0.62f) k += 0.1f;  // the soft highlight along the limb
        return shade(base, k);
    };
}

// A tapered rod from a to b with an ink line. The shading uses the thicker end's radius, so the
// thin end does not reach the full range of light and dark.
void limb(Canvas& cv, Vec2 a, Vec2 b, float ra, float rb, Color base, float lit) {
    cv.inked([=](Vec2 p) { return sdf::taper(p, a, b, ra, rb); },
             limbPaint(base, a, b, std::max(ra, rb), lit));
}

// ---- the twelve looks ----

const std::array<ArcherLook, kArcherLookCount> kLooks = {{
    {"Bandit",
     {0.96f, 0.78f, 0.62f},
     {0.58f, 0.38f, 0.22f},
     {0.50f, 0.33f, 0.20f},
     {0.38f, 0.32f, 0.27f},
     {0.28f, 0.20f, 0.14f},
     {0.86f, 0.17f, 0.17f},
     {0.80f, 0.64f, 0.32f},
     Headgear::Bandana,
     0.9f,
     1.0f,
     false},
    {"Woodsman",
     {0.94f, 0.76f, 0.60f},
     {0.44f, 0.54f, 0.24f},
     {0.36f, 0.44f, 0.20f},
     {0.48f, 0.37f, 0.24f},
     {0.32f, 0.23f, 0.15f},
     {0.52f, 0.34f, 0.18f},
     {0.84f, 0.72f, 0.40f},
     Headgear::Hood,
     1.0f,
     1.0f,
     false},
    {"Soldier",
     {0.93f, 0.75f, 0.60f},
     {0.20f, 0.40f, 0.78f},
     {0.62f, 0.66f, 0.72f},
     {0.28f, 0.30f, 0.40f},
     {0.26f, 0.22f, 0.22f},
     {0.74f, 0.78f, 0.83f},
     {0.97f, 0.82f, 0.25f},
     Headgear::Helmet,
     1.05f,
     1.0f,
     false},
    {"Nomad",
     {0.74f, 0.52f, 0.36f},
     {0.92f, 0.82f, 0.58f},
     {0.86f, 0.74f, 0.50f},
     {0.88f, 0.46f, 0.18f},
     {0.46f, 0.30f, 0.18f},
     {0.12f, 0.62f, 0.64f},
     {0.98f, 0.78f, 0.22f},
     Headgear::Turban,
     0.95f,
     1.0f,
     false},
    {"Ninja",
     {0.95f, 0.80f, 0.66f},
     {0.17f, 0.17f, 0.22f},
     {0.22f, 0.22f, 0.28f},
     {0.17f, 0.17f, 0.22f},
     {0.11f, 0.11f, 0.13f},
     {0.15f, 0.15f, 0.19f},
     {0.92f, 0.12f, 0.16f},
     Headgear::NinjaMask,
     0.85f,
     0.96f,
     false},
    {"Viking",
     {0.96f, 0.80f, 0.68f},
     {0.64f, 0.22f, 0.16f},
     {0.56f, 0.42f, 0.30f},
     {0.36f, 0.40f, 0.45f},
     {0.52f, 0.42f, 0.32f},
     {0.68f, 0.70f, 0.73f},
     {0.94f, 0.52f, 0.14f},
     Headgear::HornedHelmet,
     1.25f,
     1.08f,
     false},
    {"Knight",
     {0.93f, 0.76f, 0.62f},
     {0.46f, 0.20f, 0.62f},
     {0.72f, 0.74f, 0.80f},
     {0.64f, 0.66f, 0.72f},
     {0.46f, 0.48f, 0.54f},
     {0.84f, 0.86f, 0.90f},
     {0.97f, 0.79f, 0.20f},
     Headgear::GreatHelm,
     1.15f,
     1.02f,
     false},
    {"Shade",
     {0.76f, 0.73f, 0.80f},
     {0.28f, 0.17f, 0.36f},
     {0.21f, 0.14f, 0.27f},
     {0.17f, 0.14f, 0.21f},
     {0.12f, 0.10f, 0.14f},
     {0.32f, 0.17f, 0.44f},
     {0.42f, 1.00f, 0.52f},
     Headgear::DarkHood,
     0.95f,
     1.0f,
     true},
    {"Samurai",
     {0.95f, 0.79f, 0.64f},
     {0.80f, 0.14f, 0.12f},
     {0.17f, 0.15f, 0.17f},
     {0.18f, 0.21f, 0.34f},
     {0.12f, 0.10f, 0.10f},
     {0.22f, 0.19f, 0.21f},
     {0.99f, 0.79f, 0.20f},
     Headgear::Kabuto,
     1.05f,
     1.0f,
     false},
    {"Hero",
     {0.98f, 0.82f, 0.68f},
     {0.20f, 0.62f, 0.29f},
     {0.15f, 0.50f, 0.24f},
     {0.52f, 0.35f, 0.20f},
     {0.33f, 0.21f, 0.12f},
     {0.25f, 0.68f, 0.31f},
     {0.92f, 0.20f, 0.20f},
     Headgear::FeatherCap,
     1.0f,
     1.0f,
     false},
    {"Orc",
     {0.46f, 0.68f, 0.30f},
     {0.48f, 0.31f, 0.18f},
     {0.46f, 0.68f, 0.30f},
     {0.33f, 0.27f, 0.20f},
     {0.23f, 0.17f, 0.12f},
     {0.37f, 0.37f, 0.41f},
     {0.93f, 0.89f, 0.77f},
     Headgear::SpikedHelmet,
     1.3f,
     1.06f,
     false},
    {"King",
     {0.96f, 0.80f, 0.67f},
     {0.72f, 0.10f, 0.15f},
     {0.95f, 0.93f, 0.89f},
     {0.20f, 0.21f, 0.46f},
     {0.32f, 0.21f, 0.13f},
     {1.00f, 0.80f, 0.20f},
     {0.96f, 0.96f, 0.96f},
     Headgear::Crown,
     1.15f,
     1.04f,
     true},
}};

// ---- body parts (bone space: +x along the bone) ----

// Limb lengths of the rig; the pictures cover them end to end.
constexpr float kUpperArm = 0.50f;
constexpr float kForearm = 0.47f;
constexpr float kThigh = 0.55f;
constexpr float kShin = 0.50f;
constexpr float kTorso = 0.95f;

void drawUpperArm(engine::Graphics& g, const std::string& name, const ArcherLook& l, float dim) {
    const float b = l.build;
    // The margins must hold the stoutest build in the table, 1.3, with its ink line: 0.068 * 1.3 +
    // 0.028 is about 0.116, just under 0.12. A stouter look would be cut off at the sides.
    Canvas cv({-0.12f, -0.12f}, {kUpperArm + 0.12f, 0.12f});
    limb(cv, {0, 0}, {kUpperArm, 0}, 0.068f * b, 0.058f * b, shade(l.shirt, dim), 1);
    cv.upload(g, name);
}

void drawForearm(engine::Graphics& g, const std::string& name, const ArcherLook& l, float dim) {
    const float b = l.build;
    Canvas cv({-0.11f, -0.11f}, {kForearm + 0.11f, 0.11f});
    limb(cv, {0, 0}, {kForearm, 0}, 0.058f * b, 0.05f * b, shade(l.sleeve, dim), 1);
    // A bracer at the wrist.
    cv.fill(
        [=](Vec2 p) {
            // The larger of two distances is the overlap of two shapes. Here it cuts the forearm
            // to a band from about 0.31 to 0.42 along the bone, so the bracer follows the arm's
            // taper and stays inside its outline.
            return std::max(sdf::taper(p, {0, 0}, {kForearm, 0}, 0.058f * b, 0.05f * b),
                            std::fabs(p.x - kForearm * 0.78f) - 0.055f);
        },
        limbPaint(shade(l.accent, 0.8f * dim), {0, 0}, {kForearm, 0}, 0.06f * b, 1));
    cv.upload(g, name);
}

void drawHand(engine::Graphics& g, const std::string& name, const ArcherLook& l, float dim) {
    Canvas cv({-0.1f, -0.12f}, {0.18f, 0.12f});
    // The square root makes hands grow more slowly than limbs: a build of 1.3 enlarges the hand by
    // 14 percent only.
    const float r = 0.066f * std::sqrt(l.build);
    cv.inked(
        [=](Vec2 p) {
            return sdf::circle(p, {0.05f, 0}, r);
        },
        limbPaint(shade(l.skin, dim), {0, 0}, {1, 0}, r, 1));
    cv.upload(g, name);
}

void drawThigh(engine::Graphics& g, const std::string& name, const ArcherLook& l, float dim) {
    const float b = l.build;
    Canvas cv({-0.13f, -0.13f}, {kThigh + 0.12f, 0.13f});
    limb(cv, {0, 0}, {kThigh, 0}, 0.085f * b, 0.072f * b, shade(l.pants, dim), 1);
    cv.upload(g, name);
}

void drawShin(engine::Graphics& g, const std::string& name, const ArcherLook& l, float dim) {
    const float b = l.build;
    Canvas cv({-0.12f, -0.12f}, {kShin + 0.11f, 0.12f});
    const Color boot = shade(l.boots, dim);
    limb(cv, {0, 0}, {kShin, 0}, 0.072f * b, 0.062f * b, shade(l.pants, dim), 1);
    // The boot from mid-shin down, with a turned-down cuff.
    cv.inked(
        [=](Vec2 p) {
            // The second term removes what lies before x = 0.22, which leaves the lower part of
            // the shin. The radii are 0.002 wider than the leg's, so the boot covers the trousers
            // drawn before it.
            return std::max(sdf::taper(p, {0, 0}, {kShin, 0}, 0.074f * b, 0.064f * b), 0.22f - p.x);
        },
        limbPaint(boot, {0, 0}, {kShin, 0}, 0.07f * b, 1));
    cv.fill(
        [=](Vec2 p) {
            // The cuff is centred at 0.25 and reaches from 0.215 to 0.285, so it covers the boot's
            // straight upper edge at 0.22.
            return sdf::box(p, {0.25f, 0}, {0.035f, 0.082f * b}, 0.02f);
        },
        shade(boot, 1.18f));
    cv.upload(g, name);
}

void drawFoot(engine::Graphics& g, const std::string& name, const ArcherLook& l, float dim) {
    const float b = std::sqrt(l.build);
    const Color boot = shade(l.boots, dim);
    Canvas cv({-0.14f, -0.12f}, {0.3f, 0.13f});
    // The smaller of two distances joins two shapes, here the ankle ball at the pivot and a
    // rounded box reaching towards the toes.
    auto shape = [=](Vec2 p) {
        return std::min(sdf::circle(p, {0, 0.0f}, 0.066f * b),
                        sdf::box(p, {0.07f, -0.005f}, {0.135f * b, 0.04f}, 0.04f));
    };
    cv.inked(shape, [=](Vec2 p) {
        return shade(boot, 0.9f + 0.5f * std::clamp(p.y + 0.02f, 0.0f, 0.1f) * 3);
    });
    // Keeps the part of the foot below y = -0.028 and darkens it as a sole. It follows the outline
    // because it reuses the foot's own shape.
    cv.fill([=](Vec2 p) { return std::max(shape(p), p.y + 0.028f); }, shade(kInk, 1.8f));
    cv.upload(g, name);
}

// Paints from back to front: cape, arrows, quiver, torso. The order does the hiding, as the quiver
// covers the arrows' lower ends and the torso covers the inner edges of cape and quiver.
void drawBody(engine::Graphics& g, const std::string& name, const ArcherLook& l) {
    const float b = l.build;
    const float r0 = 0.125f * b;  // hips
    const float r1 = 0.142f * b;  // chest
    Canvas cv({-0.2f, -0.24f}, {kTorso + 0.34f, 0.46f});
    // Bone space: +x up the spine, +y toward the archer's back.
    if (l.cape) {
        // The look with the crown gets a cape colour of its own; other capes take a darker tone of
        // their headgear.
        const Color cape =
            l.headgear == Headgear::Crown ? Color{0.50f, 0.08f, 0.30f} : shade(l.gear, 0.85f);
        std::vector<Vec2> cloth{{kTorso + 0.02f, -0.02f}, {kTorso - 0.05f, 0.2f}, {0.3f, 0.36f},
                                {-0.12f, 0.42f},          {-0.16f, 0.22f},        {0.05f, 0.1f}};
        cv.inked([cloth](Vec2 p) { return sdf::polygon(p, cloth) - 0.02f; },
                 [cape](Vec2 p) {
                     // A sine along the spine makes the folds: the brightness swings between about
                     // 0.83 and 1.08, and a fold repeats each 0.35 units.
                     return shade(cape, 0.8f + 0.25f * std::sin(p.x * 18.0f) * 0.5f + 0.15f);
                 });
    }
    // The quiver on the back, slung so that its arrows stick out behind the shoulder.
    const float qa = 24.0f;
    const Vec2 qc{0.52f, 0.2f};
    // Turns a point back into the quiver's own upright frame, so the box and its bands can be
    // tested without any slant.
    auto inQuiver = [qa, qc](Vec2 p) { return rotated(p - qc, -qa); };
    for (int i = 0; i < 3; ++i) {
        const float off = -0.045f + 0.045f * static_cast<float>(i);
        const Vec2 a = qc + rotated({0.2f, off}, qa);
        // The arrows spread slightly outwards, because the offset at the far end is 1.3 times the
        // one at the near end. The middle one sticks out 0.03 more (0.49 against 0.46).
        const Vec2 t = qc + rotated({0.46f + 0.03f * static_cast<float>(i % 2), off * 1.3f}, qa);
        cv.inked([=](Vec2 p) { return sdf::segment(p, a, t, 0.011f); }, Color{0.62f, 0.45f, 0.28f},
                 0.01f);
        const Color fl = i == 1 ? l.accent : Color{0.97f, 0.96f, 0.92f};
        cv.inked(
            [=](Vec2 p) {
                return sdf::taper(p, t - rotated({0.13f, 0}, qa), t + rotated({0.01f, 0}, qa),
                                  0.034f, 0.014f);
            },
            fl, 0.016f);
    }
    cv.inked(
        [=](Vec2 p) {
            return sdf::box(inQuiver(p), {0, 0}, {0.27f, 0.085f}, 0.07f);
        },
        [=](Vec2 p) {
            const Vec2 q = inQuiver(p);
            const Color leather{0.50f, 0.30f, 0.16f};
            Color c = shade(leather, 0.8f + 0.35f * (q.y / 0.085f * 0.5f + 0.5f));
            // Two trims in the quiver's own frame: the mouth beyond 0.2 and a narrow strap around
            // -0.12.
            if (q.x > 0.2f || std::fabs(q.x + 0.12f) < 0.02f) c = shade(l.accent, 0.85f);
            return c;
        });
    // The torso.
    const Vec2 a{0, 0};
    const Vec2 t{kTorso, 0};
    cv.inked([=](Vec2 p) { return sdf::taper(p, a, t, r0, r1); },
             [=](Vec2 p) {
                 // Light of -1 brightens the front of the torso, because +y points to the back in
                 // this space. The tests that follow overwrite one another in order, so the buckle
                 // lies on the belt and the collar covers whatever reaches it.
                 Color c = limbPaint(l.shirt, a, t, r1, -1)(p);
                 // Belt.
                 if (p.x > 0.1f && p.x < 0.19f) c = shade(Color{0.30f, 0.20f, 0.12f}, 1.0f);
                 if (p.x > 0.115f && p.x < 0.175f && std::fabs(p.y + 0.02f) < 0.035f) c = l.accent;
                 // The quiver strap across the chest.
                 const float strap = std::fabs((p.x - 0.55f) + (p.y) * 1.6f);
                 // The strap is a slanted line: at the middle of the chest it crosses x = 0.55,
                 // and 0.1 towards the back it crosses x = 0.39. The limit at 0.22 stops it above
                 // the belt.
                 if (strap < 0.03f && p.x > 0.22f) c = Color{0.42f, 0.26f, 0.14f};
                 // Trim at the collar.
                 if (p.x > kTorso - 0.05f) c = shade(l.accent, 0.9f);
                 return c;
             });
    cv.upload(g, name);
}

// ---- heads ----

void drawHead(engine::Graphics& g, const std::string& name, const ArcherLook& l) {
    // The pivot is the neck joint at the origin, and the face looks towards +x. Nearly all offsets
    // below are multiples of r from the centre c, so features and headgear grow with headSize,
    // while the canvas has a fixed size.
    const float r = 0.255f * l.headSize;
    const Vec2 c{0.02f, 0.3f * l.headSize};
    Canvas cv({-0.42f, -0.16f}, {0.42f, 0.95f});
    const Color skin = l.skin;
    const Headgear hg = l.headgear;
    const Color gear = l.gear;

    auto head = [=](Vec2 p) { return sdf::circle(p, c, r); };
    // Lit from above and in front: the brightness is 0.9 in the middle, and the two terms add at
    // most 0.18 either way.
    auto face = [=](Vec2 p) {
        const float v = std::clamp((p.y - c.y) / r, -1.0f, 1.0f);
        const float h = std::clamp((p.x - c.x) / r, -1.0f, 1.0f);
        return shade(skin, 0.9f + 0.12f * v + 0.06f * h);
    };

    // Behind the head: neck, back of hoods and capes, tails.
    cv.inked(
        [=](Vec2 p) {
            // The neck reaches 0.1 below the joint, so a gap does not open when the head turns on
            // the torso.
            return sdf::segment(p, {0, -0.1f}, {0, 0.1f}, 0.06f);
        },
        shade(skin, 0.85f));
    if (hg == Headgear::Bandana || hg == Headgear::NinjaMask) {
        const Color tail = hg == Headgear::Bandana ? gear : l.accent;
        // The knot sits at the back of the head and both tails run further back. They are drawn
        // before the head, which hides where they begin.
        const Vec2 knot = c + Vec2{-r * 0.95f, r * 0.35f};
        cv.inked(
            [=](Vec2 p) {
                return sdf::taper(p, knot, knot + Vec2{-0.2f, -0.06f}, 0.04f, 0.02f);
            },
            shade(tail, 0.85f), 0.02f);
        cv.inked(
            [=](Vec2 p) {
                return sdf::taper(p, knot, knot + Vec2{-0.17f, 0.07f}, 0.04f, 0.02f);
            },
            tail, 0.02f);
    }
    if (hg == Headgear::Hood || hg == Headgear::DarkHood) {
        std::vector<Vec2> tip{c + Vec2{-r * 0.6f, r * 0.7f}, c + Vec2{-r * 1.75f, r * 0.05f},
                              c + Vec2{-r * 0.8f, -r * 0.35f}};
        cv.inked(
            [=](Vec2 p) {
                // The back of the hood is a disc 0.06 larger than the head joined to a pointed
                // tip. The head is painted over it later, leaving a border and the tip in view.
                return std::min(sdf::circle(p, c + Vec2{-0.02f, 0.02f}, r + 0.06f),
                                sdf::polygon(p, tip) - 0.03f);
            },
            [=](Vec2 p) {
                return shade(gear, 0.8f + 0.3f * std::clamp((p.y - c.y) / r, -1.0f, 1.0f) * 0.5f);
            });
    }
    if (hg == Headgear::Kabuto) {
        // The flared neck guard.
        std::vector<Vec2> guard{c + Vec2{-r * 0.2f, r * 0.35f}, c + Vec2{-r * 1.45f, -r * 0.35f},
                                c + Vec2{-r * 1.2f, -r * 0.7f}, c + Vec2{-r * 0.1f, -r * 0.25f}};
        cv.inked([guard](Vec2 p) { return sdf::polygon(p, guard) - 0.02f; },
                 [=](Vec2 p) {
                     // Stripes repeat about each 0.045 units, with 18 percent of each in the
                     // accent colour. The absolute value mirrors them above and below the centre
                     // of the head.
                     const float band = std::fmod(std::fabs(p.y - c.y) * 22.0f, 1.0f);
                     return band < 0.18f ? l.accent : shade(Color{0.78f, 0.14f, 0.12f}, 0.95f);
                 });
    }

    // The head itself.
    if (hg == Headgear::GreatHelm) {
        // The closed helm takes the place of the head, so no face is painted for it here or in the
        // details further down.
        auto helm = [=](Vec2 p) {
            return sdf::box(p, c + Vec2{0.01f, 0.02f}, {r * 1.02f, r * 1.12f}, r * 0.45f);
        };
        cv.inked(helm, [=](Vec2 p) {
            const float h = std::clamp((p.x - c.x) / r, -1.0f, 1.0f);
            // Works out as 1.02 - 0.22 * h * h: brightest down the middle and 0.8 at the sides,
            // which makes the flat box look round.
            return shade(gear, 0.82f + 0.22f * h * h * -1 + 0.2f);
        });
        // Eye slit, breaths and the cross of the visor.
        cv.fill(
            [=](Vec2 p) {
                return sdf::box(p, c + Vec2{r * 0.55f, r * 0.12f}, {r * 0.45f, r * 0.07f}, 0.01f);
            },
            kInk);
        cv.fill(
            [=](Vec2 p) {
                return sdf::box(p, c + Vec2{r * 0.72f, -r * 0.25f}, {r * 0.05f, r * 0.45f}, 0.01f);
            },
            shade(gear, 0.65f));
        for (int i = 0; i < 3; ++i) {
            const Vec2 h = c + Vec2{r * 0.45f, -r * (0.3f + 0.17f * static_cast<float>(i))};
            cv.fill([=](Vec2 p) { return sdf::circle(p, h, 0.012f); }, kInk);
        }
        // A plume.
        const Vec2 base = c + Vec2{-r * 0.1f, r * 1.08f};
        cv.inked(
            [=](Vec2 p) {
                return sdf::taper(p, base, base + Vec2{-0.3f, 0.12f}, 0.05f, 0.025f);
            },
            shade(l.shirt, 1.2f), 0.02f);
        cv.inked(
            [=](Vec2 p) {
                return sdf::box(p, base + Vec2{0, -0.02f}, {0.04f, 0.03f}, 0.01f);
            },
            l.accent, 0.015f);
    } else {
        cv.inked(head, face);
        // Ear, nose, eye, brow, mouth.
        cv.inked(
            [=](Vec2 p) {
                return sdf::circle(p, c + Vec2{-r * 0.12f, -r * 0.02f}, r * 0.17f);
            },
            shade(skin, 0.88f), 0.016f);
        cv.inked(
            [=](Vec2 p) {
                return sdf::circle(p, c + Vec2{r * 0.98f, -r * 0.08f}, r * 0.13f);
            },
            shade(skin, 0.95f), 0.016f);
        cv.fill(head, face);  // the nose joins the face without a line across it
        cv.fill(
            [=](Vec2 p) {
                return sdf::circle(p, c + Vec2{r * 0.98f, -r * 0.08f}, r * 0.13f);
            },
            face);
    }

    // Face details (not behind a great helm or a ninja's cloth).
    const Vec2 eye = c + Vec2{r * 0.5f, r * 0.14f};
    const bool villain = hg != Headgear::FeatherCap;
    if (hg != Headgear::GreatHelm) {
        if (hg == Headgear::NinjaMask) {
            cv.inked(
                [=](Vec2 p) {
                    // The negated box cuts a slot out of the cloth. The slot spans -0.05 to 1.15
                    // of r across and surrounds the eye at 0.5, so skin shows there and the eye
                    // can be painted afterwards. The line width of 0 gives the cloth no ink
                    // border.
                    return std::max(
                        sdf::circle(p, c, r + 0.012f),
                        -sdf::box(p, c + Vec2{r * 0.55f, r * 0.13f}, {r * 0.6f, r * 0.16f}, 0.03f));
                },
                [=](Vec2 p) {
                    return shade(gear, 0.9f + 0.2f * std::clamp((p.y - c.y) / r, -1.0f, 1.0f));
                },
                0.0f);
            // Headband.
            cv.fill(
                [=](Vec2 p) {
                    return std::max(sdf::circle(p, c, r + 0.012f),
                                    std::fabs(p.y - (c.y + r * 0.42f)) - 0.035f);
                },
                l.accent);
        }
        if (hg == Headgear::DarkHood) {
            // The face in the hood's shadow, eyes glowing.
            cv.fill(
                [=](Vec2 p) {
                    // The shadow is 86 percent opaque, so a trace of the face still shows. The eye
                    // follows as a wide faint glow with a small bright core on top, and has to
                    // come after the shadow to stay bright.
                    return sdf::circle(p, c + Vec2{r * 0.08f, -r * 0.05f}, r * 0.92f);
                },
                Color{0.08f, 0.05f, 0.12f, 0.86f});
            cv.fill(
                [=](Vec2 p) {
                    return sdf::ellipse(p, eye, {0.045f, 0.03f});
                },
                l.accent.withAlpha(0.45f));
            cv.fill(
                [=](Vec2 p) {
                    return sdf::ellipse(p, eye, {0.028f, 0.018f});
                },
                Color{0.85f, 1.0f, 0.85f});
        } else {
            cv.fill([=](Vec2 p) { return sdf::ellipse(p, eye, {0.026f, 0.038f}); }, kInk);
            cv.fill(
                [=](Vec2 p) {
                    return sdf::circle(p, eye + Vec2{0.008f, 0.014f}, 0.009f);
                },
                Color{1, 1, 1, 0.95f});
            // Brows: frowning for enemies, raised and keen for the hero.
            const Vec2 b0 = eye + Vec2{-0.045f, villain ? 0.075f : 0.06f};
            // The brow runs from b0 at the back to b1 near the nose. For a villain it falls from
            // 0.075 to 0.045 above the eye, which reads as a frown; for the hero it rises from
            // 0.06 to 0.075.
            const Vec2 b1 = eye + Vec2{0.05f, villain ? 0.045f : 0.075f};
            // The ninja's mask covers the mouth, so that look gets just a thinner brow.
            if (hg != Headgear::NinjaMask) {
                cv.fill([=](Vec2 p) { return sdf::segment(p, b0, b1, 0.014f); }, kInk);
                // Mouth.
                const Vec2 m = c + Vec2{r * 0.66f, -r * 0.45f};
                if (villain) {
                    cv.fill(
                        [=](Vec2 p) {
                            return sdf::segment(p, m, m + Vec2{0.07f, 0.012f}, 0.01f);
                        },
                        shade(kInk, 1.6f));
                } else {
                    cv.fill(
                        [=](Vec2 p) {
                            // The smile is a thin ring of radius 0.06 with everything above m.y +
                            // 0.02 cut away. Its centre lies 0.05 above m, so the lower arc is
                            // left, from 0.01 below m to 0.02 above.
                            return std::max(
                                std::fabs(sdf::circle(p, m + Vec2{0.04f, 0.05f}, 0.06f)) - 0.01f,
                                p.y - (m.y + 0.02f));
                        },
                        shade(kInk, 1.6f));
                }
            } else {
                cv.fill([=](Vec2 p) { return sdf::segment(p, b0, b1, 0.012f); }, kInk);
            }
        }
    }

    // Headgear over the head.
    switch (hg) {
        case Headgear::Bandana:
            cv.inked(
                [=](Vec2 p) {
                    // Keeps the part of the disc above a given height. The domes of the helmets
                    // below use the same cut with other heights.
                    return std::max(sdf::circle(p, c, r + 0.018f), -(p.y - (c.y + r * 0.28f)));
                },
                [=](Vec2 p) {
                    Color k = shade(gear, 0.85f + 0.3f * std::clamp((p.y - c.y) / r, 0.0f, 1.0f));
                    // The pattern depends on the sum of both distances from the origin, so the
                    // pale marks run as slanted lines that mirror at x = 0.
                    const float dots =
                        std::fmod(std::fabs(p.x * 30.0f) + std::fabs(p.y * 30.0f), 2.0f);
                    if (dots < 0.35f) k = shade(Color{1, 1, 1}, 0.95f);
                    return k;
                },
                0.022f);
            break;
        case Headgear::Hood:
        case Headgear::DarkHood: {
            // The hood's rim over the forehead.
            cv.inked(
                [=](Vec2 p) {
                    // A ring 0.07 thick around the head, cut off below 0.3 of r under the centre.
                    // Both hoods share it, each in its own gear colour.
                    return std::max(
                        std::fabs(sdf::circle(p, c + Vec2{-0.02f, 0.02f}, r + 0.03f)) - 0.035f,
                        -(p.y - (c.y - r * 0.3f)));
                },
                [=](Vec2 p) {
                    return shade(gear, 0.9f + 0.2f * std::clamp((p.y - c.y) / r, -1.0f, 1.0f));
                },
                0.02f);
            break;
        }
        case Headgear::Helmet: {
            // The lower edge is a flat cut at 0.15 of r, the same height as the middle of the brim
            // drawn next, which hides the cut.
            auto dome = [=](Vec2 p) {
                return std::max(sdf::circle(p, c + Vec2{0, 0.02f}, r + 0.035f),
                                -(p.y - (c.y + r * 0.15f)));
            };
            cv.inked(dome, [=](Vec2 p) {
                return shade(gear, 0.8f + 0.35f * std::clamp((p.y - c.y) / r, 0.0f, 1.0f));
            });
            cv.inked(
                [=](Vec2 p) {
                    return sdf::box(p, c + Vec2{0, r * 0.15f}, {r * 1.45f, 0.03f}, 0.025f);
                },
                shade(gear, 0.9f));
            cv.fill(
                [=](Vec2 p) {
                    return sdf::circle(p, c + Vec2{-r * 0.35f, r * 0.72f}, 0.03f);
                },
                Color{1, 1, 1, 0.6f});
            break;
        }
        case Headgear::Turban: {
            for (int i = 0; i < 3; ++i) {
                // Three rolls of cloth from the bottom up. Their heights are 0.3, 0.58 and 0.86 of
                // r, and their half widths shrink from 1.12 to 0.96 and 0.8. The rolls overlap,
                // and the later one lies on top.
                const float y = c.y + r * (0.3f + 0.28f * static_cast<float>(i));
                const float w = r * (1.12f - 0.16f * static_cast<float>(i));
                cv.inked(
                    [=](Vec2 p) {
                        return sdf::ellipse(p, {c.x - 0.02f, y}, {w, r * 0.27f});
                    },
                    [=](Vec2 p) {
                        return shade(
                            gear,
                            0.85f + 0.3f * std::clamp((p.y - y) / (r * 0.27f), -1.0f, 1.0f) * 0.5f);
                    },
                    0.02f);
            }
            cv.inked(
                [=](Vec2 p) {
                    return sdf::ellipse(p, c + Vec2{r * 0.78f, r * 0.42f}, {0.035f, 0.05f});
                },
                l.accent, 0.015f);
            cv.fill(
                [=](Vec2 p) {
                    return sdf::ellipse(p, c + Vec2{r * 0.78f, r * 0.42f}, {0.018f, 0.028f});
                },
                Color{0.9f, 0.1f, 0.2f});
            break;
        }
        case Headgear::HornedHelmet: {
            // A big beard first, then the helmet and its horns.
            std::vector<Vec2> beard{c + Vec2{r * 0.95f, -r * 0.3f}, c + Vec2{r * 0.6f, -r * 1.45f},
                                    c + Vec2{-r * 0.1f, -r * 1.1f},
                                    c + Vec2{-r * 0.3f, -r * 0.35f}};
            cv.inked([beard](Vec2 p) { return sdf::polygon(p, beard) - 0.04f; },
                     [=](Vec2 p) {
                         // A fast sine across the beard varies the brightness by 0.1 and reads as
                         // strands of hair.
                         return shade(l.accent, 0.85f + 0.2f * std::sin(p.x * 60.0f) * 0.5f);
                     });
            cv.fill(
                [=](Vec2 p) {
                    return sdf::ellipse(p, c + Vec2{r * 0.72f, -r * 0.38f}, {0.08f, 0.03f});
                },
                shade(l.accent, 0.75f));
            const Color ivory{0.96f, 0.92f, 0.80f};
            for (int s = 0; s < 2; ++s) {
                // Mirrors the horn for the left and right side. Each horn has two tapers meeting
                // at mid: one leans outwards and the other rises almost straight to the tip. The
                // dome comes afterwards and covers the roots.
                const float side = s == 0 ? -1.0f : 1.0f;
                const Vec2 root = c + Vec2{side * r * 0.75f, r * 0.55f};
                const Vec2 mid = root + Vec2{side * 0.12f, 0.08f};
                const Vec2 tip = mid + Vec2{side * 0.02f, 0.16f};
                cv.inked(
                    [=](Vec2 p) {
                        return std::min(sdf::taper(p, root, mid, 0.055f, 0.04f),
                                        sdf::taper(p, mid, tip, 0.04f, 0.008f));
                    },
                    [=](Vec2 p) {
                        return shade(ivory,
                                     0.85f + 0.15f * std::clamp((p.y - root.y) * 5, 0.0f, 1.0f));
                    },
                    0.022f);
            }
            auto dome = [=](Vec2 p) {
                return std::max(sdf::circle(p, c + Vec2{0, 0.02f}, r + 0.03f),
                                -(p.y - (c.y + r * 0.2f)));
            };
            cv.inked(dome, [=](Vec2 p) {
                return shade(gear, 0.8f + 0.35f * std::clamp((p.y - c.y) / r, 0.0f, 1.0f));
            });
            cv.fill(
                [=](Vec2 p) {
                    // Reusing the dome's shape keeps the band within the helmet's curve at both
                    // ends.
                    return std::max(dome(p), std::fabs(p.y - (c.y + r * 0.3f)) - 0.03f);
                },
                shade(l.accent, 0.7f));
            cv.inked(
                [=](Vec2 p) {
                    return sdf::box(p, c + Vec2{r * 0.88f, r * 0.0f}, {0.022f, r * 0.32f}, 0.015f);
                },
                gear, 0.018f);
            break;
        }
        case Headgear::Kabuto: {
            auto dome = [=](Vec2 p) {
                return std::max(sdf::circle(p, c + Vec2{-0.01f, 0.02f}, r + 0.035f),
                                -(p.y - (c.y + r * 0.22f)));
            };
            cv.inked(dome, [=](Vec2 p) {
                return shade(gear, 0.8f + 0.5f * std::clamp((p.y - c.y) / r, 0.0f, 1.0f));
            });
            cv.inked(
                [=](Vec2 p) {
                    return sdf::box(p, c + Vec2{r * 0.25f, r * 0.24f}, {r * 1.05f, 0.028f}, 0.02f);
                },
                l.accent, 0.018f);
            // The golden crest: two horns rising from the brow.
            const Vec2 base = c + Vec2{r * 0.55f, r * 0.45f};
            cv.inked(
                [=](Vec2 p) {
                    // Two tapers from one base make the fork of the crest, and the red disc that
                    // follows covers the place where they meet.
                    return std::min(sdf::taper(p, base, base + Vec2{0.16f, 0.24f}, 0.03f, 0.008f),
                                    sdf::taper(p, base, base + Vec2{-0.05f, 0.3f}, 0.03f, 0.008f));
                },
                l.accent, 0.018f);
            cv.inked([=](Vec2 p) { return sdf::circle(p, base, 0.035f); }, Color{0.9f, 0.15f, 0.1f},
                     0.015f);
            break;
        }
        case Headgear::FeatherCap: {
            // A pointed felt cap with a feather.
            std::vector<Vec2> cap{c + Vec2{r * 1.25f, r * 0.32f}, c + Vec2{-r * 0.2f, r * 1.05f},
                                  c + Vec2{-r * 1.55f, r * 0.55f}, c + Vec2{-r * 1.0f, r * 0.2f}};
            // The feather's root. It lies within the cap, which is drawn after the feather and
            // hides this end.
            const Vec2 q0 = c + Vec2{-r * 0.6f, r * 0.75f};
            cv.inked(
                [=](Vec2 p) {
                    return sdf::taper(p, q0, q0 + Vec2{-0.2f, 0.3f}, 0.035f, 0.012f);
                },
                l.accent, 0.018f);
            cv.fill(
                [=](Vec2 p) {
                    return sdf::segment(p, q0, q0 + Vec2{-0.19f, 0.29f}, 0.005f);
                },
                shade(l.accent, 0.6f));
            cv.inked([cap](Vec2 p) { return sdf::polygon(p, cap) - 0.02f; },
                     [=](Vec2 p) {
                         return shade(
                             gear, 0.8f + 0.35f * std::clamp((p.y - c.y) / r - 0.3f, 0.0f, 1.0f));
                     });
            cv.fill(
                [=](Vec2 p) {
                    // The band is tied to the cap's outline and slopes down towards the front, by
                    // 0.2 for each unit across.
                    return std::max(
                        sdf::polygon(p, cap) - 0.02f,
                        std::fabs(p.y - (c.y + r * 0.36f) + (p.x - c.x) * 0.2f) - 0.03f);
                },
                shade(gear, 0.62f));
            // A tuft of hair under the cap.
            cv.inked(
                [=](Vec2 p) {
                    return sdf::ellipse(p, c + Vec2{-r * 0.55f, r * 0.15f}, {r * 0.42f, r * 0.2f});
                },
                Color{0.55f, 0.32f, 0.14f}, 0.016f);
            break;
        }
        case Headgear::SpikedHelmet: {
            // Tusks, then the iron helm with its spike.
            const Vec2 jaw = c + Vec2{r * 0.72f, -r * 0.5f};
            cv.inked(
                [=](Vec2 p) {
                    return sdf::taper(p, jaw, jaw + Vec2{0.015f, 0.09f}, 0.025f, 0.006f);
                },
                l.accent, 0.014f);
            // The spike goes in before the dome, so its wide base disappears under the helm.
            const Vec2 sp0 = c + Vec2{0, r * 1.0f};
            cv.inked(
                [=](Vec2 p) {
                    return sdf::taper(p, sp0, sp0 + Vec2{-0.03f, 0.2f}, 0.05f, 0.005f);
                },
                shade(gear, 1.3f), 0.02f);
            auto dome = [=](Vec2 p) {
                return std::max(sdf::circle(p, c + Vec2{0, 0.02f}, r + 0.04f),
                                -(p.y - (c.y + r * 0.25f)));
            };
            cv.inked(dome, [=](Vec2 p) {
                return shade(gear, 0.85f + 0.45f * std::clamp((p.y - c.y) / r, 0.0f, 1.0f));
            });
            for (int i = 0; i < 4; ++i) {
                // Rivets on an arc just inside the rim, at 40, 73, 106 and 139 degrees, nearly
                // even about the top.
                const Vec2 rv = c + rotated({r * 0.95f, 0}, 40.0f + 33.0f * static_cast<float>(i));
                cv.fill([=](Vec2 p) { return sdf::circle(p, rv, 0.018f); }, shade(l.accent, 0.8f));
            }
            break;
        }
        case Headgear::Crown: {
            // A white beard, then the golden crown.
            std::vector<Vec2> beard{c + Vec2{r * 0.9f, -r * 0.32f}, c + Vec2{r * 0.45f, -r * 1.25f},
                                    c + Vec2{-r * 0.05f, -r * 0.95f},
                                    c + Vec2{-r * 0.2f, -r * 0.3f}};
            cv.inked(
                [beard](Vec2 p) { return sdf::polygon(p, beard) - 0.035f; },
                [=](Vec2 p) { return shade(l.accent, 0.88f + 0.12f * std::sin(p.x * 60.0f)); });
            cv.inked(
                [=](Vec2 p) {
                    // The hair forms a cap above 0.4 of r. The crown is painted next, and its band
                    // near 0.55 covers most of the hair's lower edge.
                    return std::max(sdf::circle(p, c + Vec2{-0.02f, 0.04f}, r + 0.02f),
                                    -(p.y - (c.y + r * 0.4f)));
                },
                Color{0.92f, 0.92f, 0.94f});  // hair
            std::vector<Vec2> crown{c + Vec2{-r * 0.95f, r * 0.5f}, c + Vec2{r * 0.95f, r * 0.5f},
                                    c + Vec2{r * 1.05f, r * 1.35f}, c + Vec2{r * 0.55f, r * 0.95f},
                                    c + Vec2{r * 0.0f, r * 1.5f},   c + Vec2{-r * 0.55f, r * 0.95f},
                                    c + Vec2{-r * 1.05f, r * 1.35f}};
            cv.inked([crown](Vec2 p) { return sdf::polygon(p, crown) - 0.01f; },
                     [=](Vec2 p) {
                         return shade(gear, 0.8f + 0.4f * std::clamp((p.y - c.y - r * 0.5f) / r,
                                                                     0.0f, 1.0f));
                     });
            cv.inked(
                [=](Vec2 p) {
                    return sdf::box(p, c + Vec2{0, r * 0.55f}, {r * 1.0f, 0.035f}, 0.02f);
                },
                shade(gear, 0.85f), 0.016f);
            const std::array<Color, 3> gems{Color{0.9f, 0.1f, 0.2f}, Color{0.1f, 0.4f, 0.95f},
                                            Color{0.1f, 0.8f, 0.4f}};
            for (int i = 0; i < 3; ++i) {
                const Vec2 gp = c + Vec2{r * (-0.5f + 0.5f * static_cast<float>(i)), r * 0.55f};
                cv.inked([=](Vec2 p) { return sdf::circle(p, gp, 0.02f); },
                         gems[static_cast<size_t>(i)], 0.012f);
            }
            for (int i = 0; i < 3; ++i) {
                // These balls sit on the crown's three points and repeat the polygon's figures:
                // 1.35 of r at the sides and 1.5 in the middle. The two have to be changed
                // together.
                const Vec2 tp = c + Vec2{r * (-1.05f + 1.05f * static_cast<float>(i)),
                                         r * (i == 1 ? 1.5f : 1.35f)};
                cv.inked([=](Vec2 p) { return sdf::circle(p, tp, 0.025f); }, Color{1, 0.95f, 0.7f},
                         0.012f);
            }
            break;
        }
        // Both were completed in the steps above, so nothing more goes on top.
        case Headgear::NinjaMask:
        case Headgear::GreatHelm:
            break;
    }
    cv.upload(g, name);
}

// ---- bows: grip at the origin, +x toward the target, tips at kBowTopTip / kBowBottomTip ----

struct BowStyle {
    // Colours and proportions of one bow. trim serves the tip caps and most ornaments, and
    // thickness scales the limbs' radius and the grip's width.
    Color wood;
    Color grip;
    Color trim;
    Color glow;     // alpha 0: none
    float recurve;  // 0 = plain long bow, 1 = flicked tips
    float thickness;
    int ornament;  // 0 none, 1 bands, 2 bone joints, 3 blades, 4 flames, 5 stars, 6 scales
};

// The order sets the names: entry 0 becomes bow_01. ensureArcherArt loops over twelve entries, so
// the length of the table and that loop go together.
const std::array<BowStyle, 12> kBowStyles = {{
    {{0.62f, 0.42f, 0.22f},
     {0.36f, 0.22f, 0.12f},
     {0.36f, 0.22f, 0.12f},
     {0, 0, 0, 0},
     0.0f,
     0.9f,
     0},
    {{0.58f, 0.36f, 0.18f},
     {0.55f, 0.15f, 0.12f},
     {0.80f, 0.70f, 0.45f},
     {0, 0, 0, 0},
     0.0f,
     1.0f,
     1},
    {{0.82f, 0.70f, 0.50f},
     {0.30f, 0.22f, 0.16f},
     {0.30f, 0.22f, 0.16f},
     {0, 0, 0, 0},
     0.1f,
     1.0f,
     1},
    {{0.45f, 0.24f, 0.14f},
     {0.20f, 0.20f, 0.22f},
     {0.85f, 0.70f, 0.30f},
     {0, 0, 0, 0},
     0.9f,
     1.05f,
     1},
    {{0.30f, 0.52f, 0.26f},
     {0.48f, 0.32f, 0.18f},
     {0.90f, 0.80f, 0.40f},
     {0, 0, 0, 0},
     0.6f,
     1.05f,
     1},
    {{0.92f, 0.89f, 0.80f},
     {0.35f, 0.25f, 0.20f},
     {0.60f, 0.55f, 0.50f},
     {0, 0, 0, 0},
     0.4f,
     1.1f,
     2},
    {{0.26f, 0.20f, 0.18f},
     {0.70f, 0.50f, 0.25f},
     {0.95f, 0.85f, 0.60f},
     {0, 0, 0, 0},
     1.0f,
     1.1f,
     1},
    {{0.72f, 0.76f, 0.82f},
     {0.20f, 0.22f, 0.28f},
     {0.40f, 0.45f, 0.55f},
     {0.7f, 0.85f, 1.0f, 0.25f},
     0.8f,
     1.1f,
     3},
    {{0.22f, 0.38f, 0.80f},
     {0.14f, 0.16f, 0.30f},
     {0.70f, 0.95f, 1.00f},
     {0.4f, 0.75f, 1.0f, 0.55f},
     0.9f,
     1.15f,
     5},
    {{0.70f, 0.12f, 0.10f},
     {0.18f, 0.12f, 0.10f},
     {1.00f, 0.72f, 0.20f},
     {1.0f, 0.40f, 0.15f, 0.5f},
     1.0f,
     1.2f,
     6},
    {{1.00f, 0.55f, 0.12f},
     {0.55f, 0.16f, 0.08f},
     {1.00f, 0.92f, 0.40f},
     {1.0f, 0.6f, 0.15f, 0.7f},
     1.0f,
     1.2f,
     4},
    {{0.97f, 0.95f, 1.00f},
     {0.85f, 0.68f, 0.25f},
     {1.00f, 0.85f, 0.35f},
     {0.7f, 0.85f, 1.0f, 0.8f},
     1.0f,
     1.25f,
     5},
}};

// A point on the bow's limb at s in [-1, 1] (0 = grip). Recurved bows flick their tips
// forward; every curve ends exactly on the string's knots.
Vec2 bowPoint(float s, float recurve) {
    // The high power matters only near the tips. With recurve 1 the limb swings out to 1.4 times
    // the tip's x at about s = 0.86 and then returns, which makes the flick. Dividing by the value
    // at the tip fixes the end point for any recurve, and atTip stays at -0.4 or below for
    // recurves up to 1, so it is not zero.
    const float a = std::fabs(s);
    const float c = 0.6f * recurve;
    const float raw = -a * a + c * std::pow(a, 8.0f);
    const float atTip = -1.0f + c;
    return {raw * (kBowTopTip.x / atTip), s * kBowTopTip.y};
}

void drawBow(engine::Graphics& g, const std::string& name, const BowStyle& st) {
    Canvas cv({-0.42f, -0.95f}, {0.34f, 0.95f});
    constexpr int kSeg = 24;
    std::vector<Vec2> pts;
    for (int i = 0; i <= kSeg; ++i) {
        pts.push_back(bowPoint(-1.0f + 2.0f * static_cast<float>(i) / kSeg, st.recurve));
    }
    // The limb thins from 0.05 at the grip to 0.022 at the tips, before the style's thickness.
    auto radiusAt = [&](float s) { return (0.05f - 0.028f * std::fabs(s)) * st.thickness; };
    // The distance to the curve is the smallest over 24 tapered pieces. The halo, the ink and the
    // limb each ask for it again, so it is computed once and looked up afterwards.
    const Shape limbShape = cv.bake([&](Vec2 p) {
        float d = 1e9f;
        for (int i = 0; i < kSeg; ++i) {
            const float s0 = -1.0f + 2.0f * static_cast<float>(i) / kSeg;
            const float s1 = -1.0f + 2.0f * static_cast<float>(i + 1) / kSeg;
            d = std::min(d,
                         sdf::taper(p, pts[static_cast<size_t>(i)], pts[static_cast<size_t>(i + 1)],
                                    radiusAt(s0), radiusAt(s1)));
        }
        return d;
    });
    if (st.glow.a > 0) {
        cv.fill([&](Vec2 p) { return limbShape(p) - 0.06f; },
                [&](Vec2 p) {
                    // Points inside the limb have negative distances and count as 0, so the glow
                    // is at full strength there and fades to nothing 0.06 units outside.
                    const float d = std::max(0.0f, limbShape(p));
                    return st.glow.withAlpha(st.glow.a * std::clamp(1.0f - d / 0.06f, 0.0f, 1.0f));
                });
    }
    // Blades or flames along the back of the limbs.
    if (st.ornament == 3 || st.ornament == 4 || st.ornament == 6) {
        for (int side = -1; side <= 1; side += 2) {
            for (int k = 0; k < 3; ++k) {
                // Three spikes on each limb at 0.32, 0.54 and 0.76 of its length, shrinking from
                // 0.14 to 0.1 towards the tip. They are drawn before the limb, which covers their
                // roots.
                const float s = static_cast<float>(side) * (0.32f + 0.22f * static_cast<float>(k));
                const Vec2 p0 = bowPoint(s, st.recurve);
                const Vec2 tip = p0 + Vec2{0.14f - 0.02f * static_cast<float>(k),
                                           static_cast<float>(side) * 0.06f};
                // Flames go from the trim colour towards the wood with each step outwards, blades
                // are a lighter wood, and scales use the plain trim.
                const Color col = st.ornament == 4
                                      ? mixc(st.trim, st.wood, 0.3f * static_cast<float>(k))
                                      : (st.ornament == 3 ? shade(st.wood, 1.15f) : st.trim);
                cv.inked([=](Vec2 p) { return sdf::taper(p, p0, tip, 0.04f, 0.004f); }, col,
                         0.016f);
            }
        }
    }
    cv.inked(limbShape, [&](Vec2 p) {
        // bowPoint's height is proportional to s, so a pixel's own height gives its place along
        // the limb. The curve's point at that height then tells how far across the limb the pixel
        // lies.
        const float s = std::clamp(p.y / kBowTopTip.y, -1.0f, 1.0f);
        const Vec2 c = bowPoint(s, st.recurve);
        const float across = std::clamp((p.x - c.x) / std::max(radiusAt(s), 0.01f), -1.0f, 1.0f);
        Color col = shade(st.wood, 0.8f + 0.3f * (across * 0.5f + 0.5f));
        // One band on each limb, centred at 0.55 of its length.
        if (st.ornament == 1 && std::fabs(std::fabs(s) - 0.55f) < 0.04f) col = st.trim;
        if (st.ornament == 2 && std::fmod(std::fabs(s) * 6.0f, 1.0f) < 0.12f)
            col = shade(st.wood, 0.72f);
        if (st.ornament == 6 && std::fmod(std::fabs(s) * 9.0f + across, 1.0f) < 0.3f)
            col = shade(st.wood, 0.75f);
        // A thin streak along the middle of the limb, left out near the grip.
        if (st.ornament == 5 && std::fabs(across) < 0.25f && std::fabs(s) > 0.15f)
            col = mixc(col, st.trim, 0.7f);
        return col;
    });
    // Grip and the tips' caps.
    cv.inked(
        [&](Vec2 p) {
            return sdf::box(p, {0, 0}, {0.06f * st.thickness, 0.12f}, 0.035f);
        },
        [&](Vec2 p) {
            // Dark stripes 0.025 units apart, just 2.5 pixels, suggest the wrapping.
            return shade(st.grip, (std::fmod(std::fabs(p.y) * 40.0f, 1.0f) < 0.3f) ? 0.8f : 1.05f);
        });
    for (int side = -1; side <= 1; side += 2) {
        // With s at -1 and 1 these are the exact ends of the curve, so each cap covers the place
        // where the string is tied.
        const Vec2 tip = bowPoint(static_cast<float>(side), st.recurve);
        cv.inked([=](Vec2 p) { return sdf::circle(p, tip, 0.03f); }, st.trim, 0.016f);
    }
    // The gem also goes to bows whose glow is stronger than 0.5. It uses the glow's colour at full
    // opacity, since the stored alpha is meant for the halo.
    if (st.ornament == 5 || st.glow.a > 0.5f) {
        cv.inked(
            [&](Vec2 p) {
                return sdf::circle(p, {0.05f, 0}, 0.04f);
            },
            st.glow.withAlpha(1), 0.016f);
        cv.fill(
            [&](Vec2 p) {
                return sdf::circle(p, {0.06f, 0.01f}, 0.015f);
            },
            Color{1, 1, 1, 0.9f});
    }
    cv.upload(g, name);
}

// ---- arrows: from the nock (pivot) along +x ----

struct ArrowStyle {
    Color shaft;
    Color feather;
    Color head;
    Color glow;
};

// One arrow for each bow: ensureArcherArt draws both tables with the same index, so bow_03 and
// arrow_03 come from matching rows.
const std::array<ArrowStyle, 12> kArrowStyles = {{
    {{0.70f, 0.52f, 0.30f}, {0.95f, 0.95f, 0.92f}, {0.62f, 0.64f, 0.68f}, {0, 0, 0, 0}},
    {{0.66f, 0.46f, 0.26f}, {0.85f, 0.20f, 0.18f}, {0.66f, 0.68f, 0.72f}, {0, 0, 0, 0}},
    {{0.84f, 0.72f, 0.52f}, {0.30f, 0.55f, 0.85f}, {0.70f, 0.72f, 0.76f}, {0, 0, 0, 0}},
    {{0.45f, 0.26f, 0.15f}, {0.95f, 0.80f, 0.30f}, {0.74f, 0.76f, 0.80f}, {0, 0, 0, 0}},
    {{0.36f, 0.50f, 0.26f}, {0.92f, 0.92f, 0.40f}, {0.76f, 0.78f, 0.82f}, {0, 0, 0, 0}},
    {{0.92f, 0.89f, 0.80f}, {0.25f, 0.22f, 0.22f}, {0.95f, 0.93f, 0.86f}, {0, 0, 0, 0}},
    {{0.28f, 0.22f, 0.20f}, {0.95f, 0.85f, 0.60f}, {0.85f, 0.70f, 0.35f}, {0, 0, 0, 0}},
    {{0.65f, 0.68f, 0.75f},
     {0.25f, 0.30f, 0.45f},
     {0.88f, 0.92f, 0.98f},
     {0.7f, 0.85f, 1.0f, 0.3f}},
    {{0.25f, 0.40f, 0.80f},
     {0.75f, 0.95f, 1.00f},
     {0.70f, 0.95f, 1.00f},
     {0.4f, 0.75f, 1.0f, 0.5f}},
    {{0.60f, 0.12f, 0.10f},
     {1.00f, 0.65f, 0.18f},
     {1.00f, 0.75f, 0.25f},
     {1.0f, 0.4f, 0.15f, 0.5f}},
    {{0.95f, 0.55f, 0.15f},
     {1.00f, 0.30f, 0.10f},
     {1.00f, 0.92f, 0.45f},
     {1.0f, 0.6f, 0.15f, 0.6f}},
    {{0.95f, 0.93f, 1.00f},
     {0.55f, 0.80f, 1.00f},
     {1.00f, 0.88f, 0.40f},
     {0.7f, 0.85f, 1.0f, 0.7f}},
}};

void drawArrow(engine::Graphics& g, const std::string& name, const ArrowStyle& st) {
    constexpr float L = kArrowLength;
    Canvas cv({-0.06f, -0.1f}, {L + 0.06f, 0.1f});
    if (st.glow.a > 0) {
        cv.fill(
            [=](Vec2 p) {
                // The halo starts at 0.25, just past the feathers, and is drawn first so that the
                // arrow lies on top of it.
                return sdf::segment(p, {0.25f, 0}, {L - 0.05f, 0}, 0.05f);
            },
            [=](Vec2 p) {
                return st.glow.withAlpha(st.glow.a *
                                         std::clamp(1.0f - std::fabs(p.y) / 0.05f, 0.0f, 1.0f));
            });
    }
    // Fletching: two vanes seen from the side.
    for (int s = -1; s <= 1; s += 2) {
        // The sign mirrors the vane above and below the shaft.
        const float sy = static_cast<float>(s);
        std::vector<Vec2> vane{{0.02f, 0}, {0.24f, 0}, {0.10f, sy * 0.07f}, {0.0f, sy * 0.075f}};
        cv.inked([vane](Vec2 p) { return sdf::polygon(p, vane); },
                 [=](Vec2 p) { return shade(st.feather, 0.85f + 0.25f * std::fabs(p.y) / 0.07f); },
                 0.014f);
    }
    cv.inked(
        [=](Vec2 p) {
            // The shaft ends 0.12 before the tip, a little inside the head, whose notch is at
            // 0.13, so no gap shows between them.
            return sdf::segment(p, {0.0f, 0}, {L - 0.12f, 0}, 0.016f);
        },
        [=](Vec2 p) { return shade(st.shaft, p.y > 0 ? 1.1f : 0.85f); }, 0.012f);
    cv.inked(
        [=](Vec2 p) {
            return sdf::box(p, {0.015f, 0}, {0.018f, 0.026f}, 0.01f);
        },
        shade(st.feather, 0.7f), 0.01f);
    // The point lies at exactly kArrowLength from the pivot at the nock. The fourth corner, set
    // forward of the two barbs, makes the notch at the back.
    std::vector<Vec2> head{{L - 0.17f, 0.055f}, {L, 0}, {L - 0.17f, -0.055f}, {L - 0.13f, 0}};
    cv.inked([head](Vec2 p) { return sdf::polygon(p, head); },
             [=](Vec2 p) { return shade(st.head, p.y > 0 ? 1.15f : 0.8f); }, 0.014f);
    cv.upload(g, name);
}

// ---- paddle and shield ----

void drawPaddle(engine::Graphics& g) {
    // Origin at the middle of the plank; its top is 0.1 above.
    Canvas cv({-0.95f, -0.6f}, {0.95f, 0.16f});
    std::vector<Vec2> rock{{-0.78f, -0.02f}, {0.8f, -0.02f},  {0.5f, -0.22f}, {0.22f, -0.42f},
                           {-0.05f, -0.47f}, {-0.3f, -0.34f}, {-0.6f, -0.2f}};
    cv.inked([rock](Vec2 p) { return sdf::polygon(p, rock) - 0.03f; },
             [](Vec2 p) {
                 // Brightness climbs from 0.75 at the rock's lowest point, y = -0.47, to 1.05 at y
                 // = 0.
                 const float k = 0.75f + 0.3f * std::clamp((p.y + 0.47f) / 0.47f, 0.0f, 1.0f);
                 // The sine passes through zero along slanted lines, and the narrow band around
                 // each one is darkened as a crack.
                 const float crack = std::fabs(std::sin(p.x * 9.0f + p.y * 5.0f));
                 return shade(Color{0.52f, 0.50f, 0.56f}, crack < 0.08f ? k * 0.7f : k);
             });
    cv.fill(
        [](Vec2 p) {
            return sdf::ellipse(p, {0.1f, -0.2f}, {0.12f, 0.06f});
        },
        Color{0.45f, 0.85f, 1.0f, 0.55f});
    // The plank reaches from -0.04 to 0.1. Painted after the rock, it hides the rock's upper edge.
    auto plank = [](Vec2 p) { return sdf::box(p, {0, 0.03f}, {0.86f, 0.07f}, 0.05f); };
    cv.inked(plank, [](Vec2 p) {
        // The inner sine bends the phase of the outer one, so the grain is uneven and not a
        // regular stripe.
        const float grain =
            0.5f + 0.5f * std::sin(p.x * 14.0f + std::sin(p.x * 3.0f) * 2.0f + p.y * 40.0f);
        Color c =
            shade(Color{0.70f, 0.48f, 0.27f}, 0.85f + 0.18f * grain + (p.y > 0.06f ? 0.12f : 0.0f));
        if (std::fabs(std::fabs(p.x) - 0.55f) < 0.018f) c = shade(Color{0.45f, 0.3f, 0.18f}, 1);
        return c;
    });
    for (int s = -1; s <= 1; s += 2) {
        const float x = static_cast<float>(s) * 0.7f;
        cv.fill(
            [=](Vec2 p) {
                return sdf::circle(p, {x, 0.03f}, 0.022f);
            },
            Color{0.35f, 0.35f, 0.38f});
    }
    cv.upload(g, "paddle");

    Canvas glow({-1.1f, -0.35f}, {1.1f, 0.35f});
    glow.fill(
        [](Vec2 p) {
            return sdf::ellipse(p, {0, 0}, {1.1f, 0.35f});
        },
        [](Vec2 p) {
            // Distance measured in the ellipse's own proportions, 0 at the centre and 1 at its
            // border. Squaring the falloff makes the border soft: halfway out the alpha is 0.25.
            // The colour is white throughout, so the alpha alone carries the shape.
            const float d = std::clamp(Vec2{p.x / 1.1f, p.y / 0.35f}.length(), 0.0f, 1.0f);
            return Color{1, 1, 1, (1 - d) * (1 - d)};
        });
    glow.upload(g, "paddle_glow");
}

void drawShield(engine::Graphics& g) {
    constexpr float R = 1.55f;
    Canvas cv({-R - 0.05f, -R - 0.05f}, {R + 0.05f, R + 0.05f});
    cv.fill(
        [](Vec2 p) {
            return sdf::circle(p, {0, 0}, R);
        },
        [](Vec2 p) {
            const float d = p.length() / R;
            // The sixth power keeps the middle nearly clear, about 0.09 halfway out, and lifts the
            // alpha to 0.58 at the border.
            float a = 0.08f + 0.5f * std::pow(d, 6.0f);
            // A faint honeycomb.
            const float hx = std::fabs(std::fmod(p.x * 4.0f + 100.0f, 1.0f) - 0.5f);
            // Alternate columns are shifted by half a cell. Adding 100 keeps the arguments
            // positive, because fmod keeps the sign of its input and the pattern would otherwise
            // change at the axes.
            const float hy = std::fabs(
                std::fmod(
                    p.y * 4.6f + (std::fmod(p.x * 4.0f + 100.0f, 2.0f) < 1 ? 0.5f : 0.0f) + 100.0f,
                    1.0f) -
                0.5f);
            // Only pixels close to a cell's border are raised. The amount grows with the distance
            // from the centre, so the pattern fades out in the middle.
            if (hx > 0.45f || hy > 0.45f) a += 0.08f * d;
            return Color{1, 1, 1, std::min(a, 0.85f)};
        });
    cv.fill(
        [](Vec2 p) {
            return std::fabs(sdf::circle(p, {0, 0}, R - 0.03f)) - 0.025f;
        },
        Color{1, 1, 1, 0.95f});
    cv.fill(
        [](Vec2 p) {
            // A highlight: a thin ring inside the bubble, kept only above a slanted line, which
            // leaves an arc at the top that reaches lower on the left.
            return std::max(std::fabs(sdf::circle(p, {0, 0}, R - 0.25f)) - 0.04f,
                            -(p.y - p.x * 0.3f - 0.6f));
        },
        Color{1, 1, 1, 0.5f});
    cv.upload(g, "shield_bubble");
}

// ---- the sprite book ----

// How each body part is drawn, and its shade: the far limbs (the right arm draws, the
// right leg is behind) are a shade darker.
struct PartDraw {
    // Each drawing function must have this signature so that one table can hold them all. Head and
    // body take no shade, and the two small wrappers below drop the argument for them.
    void (*draw)(engine::Graphics&, const std::string&, const ArcherLook&, float);
    float dim;
};

void drawHeadPart(engine::Graphics& g, const std::string& name, const ArcherLook& l, float) {
    drawHead(g, name, l);
}
void drawBodyPart(engine::Graphics& g, const std::string& name, const ArcherLook& l, float) {
    drawBody(g, name, l);
}

// Rows are matched to body parts by position, so they must stay in the order of BodyPart. Both
// sides of the body share the drawing functions and differ only in shade.
constexpr PerBodyPart<PartDraw> kPartDraws{{{
    {drawHeadPart, 1.0f},   // head
    {drawBodyPart, 1.0f},   // body
    {drawUpperArm, 0.97f},  // tayphai1
    {drawForearm, 0.97f},   // tayphai2
    {drawHand, 0.97f},      // tayphai3
    {drawUpperArm, 0.8f},   // taytrai1
    {drawForearm, 0.8f},    // taytrai2
    {drawHand, 0.85f},      // taytrai3
    {drawThigh, 0.78f},     // chanphai1
    {drawShin, 0.78f},      // chanphai2
    {drawFoot, 0.78f},      // chanphai3
    {drawThigh, 1.0f},      // chantrai1
    {drawShin, 1.0f},       // chantrai2
    {drawFoot, 1.0f},       // chantrai3
}}};

void drawLook(engine::Graphics& g, int i) {
    const ArcherLook& l = kLooks[static_cast<size_t>(i)];
    for (BodyPart p : kBodyParts) kPartDraws[p].draw(g, partSpriteName(i, p), l, kPartDraws[p].dim);
}

// Numbers have at least two digits, so ("bow", 1) gives bow_01. Names cut to the buffer's 31
// characters would no longer be distinct if a long stem were used.
std::string numbered(const char* stem, int n) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s_%02d", stem, n);
    return buf;
}

// The map is created on first use and lives until the program ends, independent of any Graphics.
std::unordered_map<std::string, Drawn>& drawnPictures() {
    static std::unordered_map<std::string, Drawn> map;
    return map;
}

}  // namespace

const std::array<ArcherLook, kArcherLookCount>& archerLooks() {
    return kLooks;
}

// Looks count from 0, unlike bows and arrows: look 3 gives the prefix archer03_ followed by the
// part's name. Drawing and lookup both use this function, so the names agree.
std::string partSpriteName(int look, BodyPart part) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "archer%02d_", look);
    return std::string(buf) + std::string(nameOf(part));
}

// Entry i belongs to look i. The table of member pointers picks the field for each part, so a new
// body part needs no change here.
std::vector<SkinCharacter> skinCharacters() {
    std::vector<SkinCharacter> out(kArcherLookCount);
    for (int i = 0; i < kArcherLookCount; ++i) {
        for (BodyPart p : kBodyParts)
            out[static_cast<size_t>(i)].*kBodyPartFields<SkinCharacter>[indexOf(p)] =
                partSpriteName(i, p);
    }
    return out;
}

void ensureArcherArt(engine::Graphics& graphics) {
    // Two textures, a bow and a head, stand for the whole set, which keeps repeated calls cheap.
    if (graphics.texture("bow_01") && graphics.texture(partSpriteName(0, BodyPart::head))) return;
    auto& drawn = drawnPictures();
    if (!drawn.empty()) {
        // The pictures were drawn earlier for another Graphics, so the saved pixels are uploaded
        // again under their old names.
        for (const auto& [name, d] : drawn)
            graphics.createTexture(name, d.width, d.height, d.rgba.data());
        return;
    }
    for (int i = 0; i < kArcherLookCount; ++i) drawLook(graphics, i);
    for (int i = 0; i < 12; ++i) {
        drawBow(graphics, numbered("bow", i + 1), kBowStyles[static_cast<size_t>(i)]);
        drawArrow(graphics, numbered("arrow", i + 1), kArrowStyles[static_cast<size_t>(i)]);
    }
    drawPaddle(graphics);
    drawShield(graphics);
}

// Can be called at any time, as it prepares the art itself; the first call in a program pays for
// drawing all of it.
engine::Sprite archerSprite(engine::Graphics& graphics, std::string_view name) {
    ensureArcherArt(graphics);
    const std::string key(name);
    engine::Texture* t = graphics.texture(key);
    const auto it = drawnPictures().find(key);
    // The texture supplies the pixels and the saved entry the pivot, so both are needed. An
    // unknown name, or a texture that was not drawn here, yields an empty sprite.
    if (!t || it == drawnPictures().end()) return {};
    return engine::Sprite::of(*t, kPpu, it->second.pivot);
}

}  // namespace content

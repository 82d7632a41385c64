// Paints the game's desktop icon: the home screen's bow emblem on a rounded square of its
// sky, 256 x 256. The icon is committed (assets/icon/archer-duel.png) and installed with
// the Debian package; run this again after the emblem changes:
//   build/<preset>/gen_icon [OUT.png]

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "art/UiArt.h"
#include "art/UiStyle.h"
#include "content/Game.h"
#include "engine/Graphics.h"
#include "engine/Runtime.h"
#include "engine/Screenshot.h"

namespace {

constexpr int kSize = 256;

// Channels run 0..1. Whether the colour is already multiplied by alpha depends on the step: unpack
// gives the bytes as stored, while sample returns premultiplied values.
struct Rgba {
    float r, g, b, a;
};

// Copying the bytes instead of shifting takes red from the lowest address on any byte order; pack
// mirrors this, so the two must keep the same channel order.
Rgba unpack(uint32_t v) {
    uint8_t c[4];
    std::memcpy(c, &v, 4);
    return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
}

// Clamping comes before the cast, since a value outside 0..255 would not fit a byte. Rounding is
// to nearest: 0.5 gives 127.5 and is stored as 128.
uint32_t pack(Rgba p) {
    const auto byte = [](float v) {
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    const uint8_t c[4] = {byte(p.r), byte(p.g), byte(p.b), byte(p.a)};
    uint32_t v = 0;
    std::memcpy(&v, c, 4);
    return v;
}

// The picture at (u, v) in 0..1, bilinear.
Rgba sample(const std::vector<uint32_t>& px, int w, int h, float u, float v) {
    // Pixel centres sit at half positions, hence the 0.5. With w = 256, u = 0.5 gives x = 127.5,
    // so columns 127 and 128 are blended equally.
    const float x = u * static_cast<float>(w) - 0.5f;
    const float y = v * static_cast<float>(h) - 0.5f;
    // floor, not a bare cast, which would round towards zero: x = -0.25 must give x0 = -1 and fx =
    // 0.75 for the weights to stay within 0..1.
    const int x0 = static_cast<int>(std::floor(x));
    const int y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0);
    const float fy = y - static_cast<float>(y0);
    const auto at = [&](int xi, int yi) {
        // Neighbours off the picture count as clear, so its border fades out and callers may pass
        // u and v outside 0..1.
        if (xi < 0 || yi < 0 || xi >= w || yi >= h) return Rgba{0, 0, 0, 0};
        Rgba p =
            unpack(px[static_cast<size_t>(yi) * static_cast<size_t>(w) + static_cast<size_t>(xi)]);
        return Rgba{p.r * p.a, p.g * p.a, p.b * p.a, p.a};  // premultiplied for the blend
    };
    const auto mix = [](Rgba a, Rgba b, float t) {
        return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                    a.a + (b.a - a.a) * t};
    };
    return mix(mix(at(x0, y0), at(x0 + 1, y0), fx), mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx),
               fy);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out =
        argc > 1 ? argv[1] : std::string(ARCHER_ASSET_DIR) + "/icon/archer-duel.png";
    engine::Runtime rt{game::runtimeConfig()};
    engine::Graphics& g = rt.system<engine::Graphics>();
    auto* bow = const_cast<engine::Texture*>(content::uiIcon(g, content::UiIcon::Bow));
    if (!bow) {
        std::fprintf(stderr, "gen_icon: no bow emblem to paint\n");
        return 1;
    }
    const std::vector<uint32_t>& px = g.pixelsOf(*bow);
    engine::PixelImage icon;
    icon.width = kSize;
    icon.height = kSize;
    // All zero is fully transparent; the pixels skipped below as outside the rounded square stay
    // that way.
    icon.rgba.assign(static_cast<size_t>(kSize) * kSize, 0);
    const engine::Color top = content::style::kSkyTop;
    const engine::Color low = content::style::kSkyLow;
    const float radius = 52;
    const float emblem = 212;  // the emblem's square, pixels
    // Centres the emblem: (256 - 212) / 2 leaves 22 pixels on each side.
    const float from = (kSize - emblem) * 0.5f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float cx = static_cast<float>(x) + 0.5f;
            const float cy = static_cast<float>(y) + 0.5f;
            // A rounded square: distance outside the inner square, less the radius.
            const float dx = std::max(std::fabs(cx - kSize * 0.5f) - (kSize * 0.5f - radius), 0.0f);
            const float dy = std::max(std::fabs(cy - kSize * 0.5f) - (kSize * 0.5f - radius), 0.0f);
            // The extra half pixel makes a one-pixel soft edge. At the middle of a side dx is
            // 127.5 - 76 = 51.5 and cover is 1; in the corner pixel hypot is about 72.8 and cover
            // is 0.
            const float cover = std::clamp(radius - std::hypot(dx, dy) + 0.5f, 0.0f, 1.0f);
            if (cover <= 0) continue;
            const float t = cy / kSize;
            // The sky colour is not multiplied by cover, which goes only into alpha.
            Rgba p{top.r + (low.r - top.r) * t, top.g + (low.g - top.g) * t,
                   top.b + (low.b - top.b) * t, cover};
            const Rgba e =
                sample(px, bow->width(), bow->height(), (cx - from) / emblem, (cy - from) / emblem);
            // The emblem goes over the sky; e is premultiplied, so it is added without another
            // factor of e.a. p.a is left alone, so the emblem can't alter the square's outline.
            p.r = e.r + p.r * (1 - e.a);
            p.g = e.g + p.g * (1 - e.a);
            p.b = e.b + p.b * (1 - e.a);
            icon.rgba[static_cast<size_t>(y) * kSize + static_cast<size_t>(x)] = pack(p);
        }
    }
    std::string error;
    if (!engine::savePng(icon, out, error)) {
        std::fprintf(stderr, "gen_icon: %s\n", error.c_str());
        return 1;
    }
    std::printf("gen_icon: wrote %s\n", out.c_str());
    return 0;
}

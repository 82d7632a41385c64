// Screenshots as PNG files: what a reader decodes is the picture that was saved, pixel for
// pixel, alpha included.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "engine/Screenshot.h"

namespace {

// Copies the channels in memory order, so red is the first byte on any machine, the layout
// SDL_PIXELFORMAT_RGBA32 also names. On a little-endian one, rgba(10, 200, 30, 255) is 0xFF1EC80A.
uint32_t rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    const uint8_t bytes[4] = {r, g, b, a};
    uint32_t v = 0;
    std::memcpy(&v, bytes, 4);
    return v;
}

// The picture in `path` as SDL_image reads it, RGBA8; empty when it cannot be read.
engine::PixelImage load(const std::string& path) {
    engine::PixelImage out;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return out;
    // The decoded surface may have another pixel format; converting it gives the byte order of
    // rgba(), so whole pixels can be compared. The source is freed before the null check, so a
    // failed conversion does not leak it.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return out;
    out.width = s->w;
    out.height = s->h;
    out.rgba.resize(static_cast<size_t>(s->w) * static_cast<size_t>(s->h));
    // Copied row by row because a surface's pitch may be larger than width * 4, while the image
    // has no padding between rows.
    for (int y = 0; y < s->h; ++y) {
        std::memcpy(&out.rgba[static_cast<size_t>(y) * static_cast<size_t>(s->w)],
                    static_cast<const uint8_t*>(s->pixels) + y * s->pitch,
                    static_cast<size_t>(s->w) * 4);
    }
    SDL_FreeSurface(s);
    return out;
}

struct Picture {
    const char* name;
    engine::PixelImage image;
};

// Fills the picture row by row, so pixel (x, y) lands at index y * w + x, as in load(). The
// generator's fixed seed gives the same noise on every run.
engine::PixelImage made(int w, int h, uint32_t (*pixel)(int x, int y, std::mt19937& random)) {
    engine::PixelImage img;
    img.width = w;
    img.height = h;
    std::mt19937 random(7);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) img.rgba.push_back(pixel(x, y, random));
    return img;
}

std::vector<Picture> pictures() {
    return {
        {"one pixel", made(1, 1, [](int, int, std::mt19937&) { return rgba(10, 200, 30, 255); })},
        // Every byte value in every channel, next to its neighbours: a row filter that
        // wraps a difference wrongly, or drops alpha, shows here.
        {"noise with alpha",
         made(37, 23, [](int, int, std::mt19937& r) { return static_cast<uint32_t>(r()); })},
        {"clear and half clear", made(5, 4,
                                      [](int x, int y, std::mt19937&) {
                                          // Alpha cycles through 0, 127 and 254, so even fully
                                          // clear pixels carry colours that must survive the round
                                          // trip.
                                          return rgba(static_cast<uint8_t>(x * 60), 0,
                                                      static_cast<uint8_t>(y * 80),
                                                      static_cast<uint8_t>((x + y) % 3 * 127));
                                      })},
        // A frame's size and look: smooth gradients with hard edges across them.
        {"screen", made(720, 1280,
                        [](int x, int y, std::mt19937&) {
                            // Bands are 97 rows high, the first one lit: y = 96 gives 0 (lit), y =
                            // 97 gives 1 (dark).
                            const bool band = (y / 97) % 2 == 0 && x > 300;
                            return rgba(static_cast<uint8_t>(x * 255 / 719),
                                        static_cast<uint8_t>(y * 255 / 1279),
                                        band ? uint8_t{250} : uint8_t{40}, 255);
                        })},
    };
}

TEST(Screenshot, APngSavedReadsBackAsTheSamePixels) {
    testsupport::TempFolder dir(testsupport::currentTestName());
    for (const Picture& p : pictures()) {
        SCOPED_TRACE(p.name);
        // All pictures share this path, so each save after the first must replace the previous
        // file.
        const std::string path = dir / "shots/picture.png";
        std::string error;
        ASSERT_TRUE(engine::savePng(p.image, path, error)) << error;
        std::ifstream in(path, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        ASSERT_GE(bytes.size(), 8u);
        EXPECT_EQ(bytes.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
        const engine::PixelImage back = load(path);
        // A failed load() has width 0 and stops here; equal sizes also keep the index into the
        // saved pixels in range below.
        ASSERT_EQ(back.width, p.image.width) << IMG_GetError();
        ASSERT_EQ(back.height, p.image.height);
        // Mismatches are counted so that a bad 720 x 1280 picture reports one failure, not up to
        // 921600.
        size_t wrong = 0;
        for (size_t i = 0; i < back.rgba.size(); ++i) wrong += back.rgba[i] != p.image.rgba[i];
        EXPECT_EQ(wrong, 0u);
    }
}

TEST(Screenshot, AnEmptyOrMismatchedPictureIsNotSaved) {
    testsupport::TempFolder dir(testsupport::currentTestName());
    engine::PixelImage empty;
    engine::PixelImage shortOfPixels;
    shortOfPixels.width = 4;
    shortOfPixels.height = 4;
    // One pixel fewer than the 4 * 4 = 16 the size calls for.
    shortOfPixels.rgba.assign(15, 0);
    for (const engine::PixelImage* img : {&empty, &shortOfPixels}) {
        std::string error;
        EXPECT_FALSE(engine::savePng(*img, dir / "bad.png", error));
        EXPECT_FALSE(error.empty());
        EXPECT_FALSE(std::ifstream(dir / "bad.png").good());
    }
}

}  // namespace

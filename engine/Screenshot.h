#pragma once
// Reading back what was drawn and writing it as a PNG: the --screenshot flag, tests that
// check pixels, and docs pictures.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Color.h"

namespace engine {

class Graphics;

// RGBA8 pixels, row 0 at the top.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> rgba;

    // The pixel at column x, row y counted from the top; transparent black outside.
    [[nodiscard]] Color pixel(int x, int y) const;
    // Rows counted from the bottom, like screen positions.
    [[nodiscard]] Color pixelFromBottom(int x, int y) const { return pixel(x, height - 1 - y); }
};

// What the screen holds now (after drawing, before presenting).
bool captureScreen(Graphics& graphics, PixelImage& out);
// Writes `image` as a PNG, making missing folders; false with `error` set on failure.
bool savePng(const PixelImage& image, const std::string& path, std::string& error);
bool saveScreenshot(Graphics& graphics, const std::string& path, std::string& error);

}  // namespace engine

#include "engine/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/Graphics.h"

namespace engine {

Color PixelImage::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return Color::clear();
    const uint32_t v =
        rgba[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    return {static_cast<float>(b[0]) / 255.0f, static_cast<float>(b[1]) / 255.0f,
            static_cast<float>(b[2]) / 255.0f, static_cast<float>(b[3]) / 255.0f};
}

bool captureScreen(Graphics& graphics, PixelImage& out) {
    return graphics.readPixels(out.rgba, out.width, out.height);
}

bool savePng(const PixelImage& image, const std::string& path, std::string& error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
        error = "nothing to save";
        return false;
    }
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
    }
    // SDL wants a mutable pointer but only reads through it here.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.rgba.data()),
                                                        image.width, image.height, 32,
                                                        image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    const int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = std::string("cannot write ") + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

bool saveScreenshot(Graphics& graphics, const std::string& path, std::string& error) {
    PixelImage img;
    if (!captureScreen(graphics, img)) {
        error = "cannot read the screen back";
        return false;
    }
    return savePng(img, path, error);
}

}  // namespace engine

#include "engine/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/Graphics.h"
#include "engine/OutputFile.h"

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

namespace {

// An SDL stream that grows a string: the PNG is made in memory, then written whole.
size_t appendBytes(SDL_RWops* ctx, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::string*>(ctx->hidden.unknown.data1);
    out->append(static_cast<const char*>(data), size * count);
    return count;
}
Sint64 growingSize(SDL_RWops* ctx) {
    return static_cast<Sint64>(static_cast<std::string*>(ctx->hidden.unknown.data1)->size());
}
Sint64 noSeek(SDL_RWops* ctx, Sint64 offset, int whence) {
    const Sint64 size = growingSize(ctx);
    if (whence == RW_SEEK_END && offset == 0) return size;
    if (whence == RW_SEEK_CUR && offset == 0) return size;
    return -1;
}
size_t readNothing(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
int closeGrowing(SDL_RWops* ctx) {
    SDL_FreeRW(ctx);
    return 0;
}

}  // namespace

bool savePng(const PixelImage& image, const std::string& path, std::string& error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
        error = "nothing to save";
        return false;
    }
    // SDL wants a mutable pointer but only reads through it here.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.rgba.data()),
                                                        image.width, image.height, 32,
                                                        image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
    std::string png;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(s);
        error = SDL_GetError();
        return false;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &png;
    rw->write = appendBytes;
    rw->size = growingSize;
    rw->seek = noSeek;
    rw->read = readNothing;
    rw->close = closeGrowing;
    const int rc = IMG_SavePNG_RW(s, rw, 1);
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = std::string("cannot make the PNG for ") + path + ": " + IMG_GetError();
        return false;
    }
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(parent, ec);
    }
    // Whole or not at all: a short write (a full disk) is a failure, not a cut picture.
    return writeWholeFile(path, png, error);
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

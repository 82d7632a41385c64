#include "engine/Screenshot.h"

#include <SDL.h>
#include <SDL_image.h>
#ifdef ARCHER_FAST_PNG
#include <libdeflate.h>
#endif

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

#ifdef ARCHER_FAST_PNG

void putBigEndian(std::string& out, uint32_t v) {
    const char b[4] = {static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 8), static_cast<char>(v)};
    out.append(b, 4);
}

// One chunk: length, type, data, and the CRC of type and data.
void putChunk(std::string& out, const char type[4], const void* data, size_t size) {
    putBigEndian(out, static_cast<uint32_t>(size));
    const size_t typeAt = out.size();
    out.append(type, 4);
    out.append(static_cast<const char*>(data), size);
    putBigEndian(out, libdeflate_crc32(0, out.data() + typeAt, size + 4));
}

// The PNG of `image`: 8-bit RGBA, every row filtered by its difference with the row above
// (pictures of the game are mostly smooth from row to row), compressed at kLevel. Level 2 of
// libdeflate makes a frame about 6 ms and as small as libpng's default (about 30 ms).
bool encodePng(const PixelImage& image, std::string& png, std::string& error) {
    constexpr int kLevel = 2;
    const size_t rowBytes = static_cast<size_t>(image.width) * 4;
    const auto rows = static_cast<size_t>(image.height);
    std::vector<uint8_t> filtered((rowBytes + 1) * rows);
    const auto* px = reinterpret_cast<const uint8_t*>(image.rgba.data());
    for (size_t y = 0; y < rows; ++y) {
        uint8_t* out = &filtered[y * (rowBytes + 1)];
        const uint8_t* row = px + y * rowBytes;
        if (y == 0) {
            out[0] = 0;  // none: there is no row above
            std::memcpy(out + 1, row, rowBytes);
            continue;
        }
        out[0] = 2;  // up
        const uint8_t* above = row - rowBytes;
        for (size_t i = 0; i < rowBytes; ++i) out[i + 1] = static_cast<uint8_t>(row[i] - above[i]);
    }
    libdeflate_compressor* c = libdeflate_alloc_compressor(kLevel);
    if (!c) {
        error = "out of memory for the PNG compressor";
        return false;
    }
    std::vector<uint8_t> packed(libdeflate_zlib_compress_bound(c, filtered.size()));
    const size_t packedSize =
        libdeflate_zlib_compress(c, filtered.data(), filtered.size(), packed.data(), packed.size());
    libdeflate_free_compressor(c);
    if (packedSize == 0) {
        error = "cannot compress the PNG";
        return false;
    }
    static constexpr char kSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    png.assign(kSignature, 8);
    std::string header;
    putBigEndian(header, static_cast<uint32_t>(image.width));
    putBigEndian(header, static_cast<uint32_t>(image.height));
    // 8 bits a channel, RGBA, deflate, adaptive filtering, not interlaced.
    header.append({'\x08', '\x06', '\x00', '\x00', '\x00'});
    putChunk(png, "IHDR", header.data(), header.size());
    putChunk(png, "IDAT", packed.data(), packedSize);
    putChunk(png, "IEND", nullptr, 0);
    return true;
}

#else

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

// The PNG of `image`, by SDL_image.
bool encodePng(const PixelImage& image, std::string& png, std::string& error) {
    // SDL wants a mutable pointer but only reads through it here.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(image.rgba.data()),
                                                        image.width, image.height, 32,
                                                        image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = SDL_GetError();
        return false;
    }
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
        error = IMG_GetError();
        return false;
    }
    return true;
}

#endif

}  // namespace

bool savePng(const PixelImage& image, const std::string& path, std::string& error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
        error = "nothing to save";
        return false;
    }
    std::string png;
    if (!encodePng(image, png, error)) {
        error = std::string("cannot make the PNG for ") + path + ": " + error;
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

/*
 * Opens fonts through SDL_ttf, keeps them by style and pixel size, and turns strings into alpha
 * masks. rasterize takes its font from the cache, renders to an SDL surface and copies out only
 * the alpha channel. If the library did not start or the file did not open, font returns null and
 * rasterize reports false.
 */
#include "engine/ui/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>

#include "engine/Log.h"

namespace engine {

FontCache::FontCache(std::string assetDir) : assetDir_(std::move(assetDir)) {
    ready_ = TTF_Init() == 0;
    if (!ready_) LOG_ERROR("cannot start the font library: %s", TTF_GetError());
}

FontCache::~FontCache() {
    // Fonts must be closed before TTF_Quit shuts the library down; entries for failed opens are
    // null and are skipped.
    for (auto& [key, f] : fonts_) {
        if (f) TTF_CloseFont(static_cast<TTF_Font*>(f));
    }
    fonts_.clear();
    if (ready_) TTF_Quit();
}

std::string FontCache::pathFor(FontStyle style) const {
    const char* file = style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
    return assetDir_ + "/fonts/" + file;
}

void* FontCache::font(FontStyle style, int pixelSize) {
    if (!ready_) return nullptr;
    const auto key = std::make_pair(static_cast<int>(style), pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    const std::string path = pathFor(style);
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    // warned_ is shared by all styles and sizes, so only the first failed open is logged.
    if (!f && !warned_) {
        warned_ = true;
        LOG_ERROR("cannot open the font %s: %s (labels stay blank)", path.c_str(), TTF_GetError());
    }
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    // A failed open is remembered too, so it is not retried every frame.
    fonts_.emplace(key, f);
    return f;
}

bool FontCache::rasterize(FontStyle style, int pixelSize, std::string_view text, int wrapWidth,
                          TextAlign align, TextBitmap& out) {
    out.width = out.height = 0;
    out.alpha.clear();
    if (text.empty() || pixelSize <= 0) return false;
    // Requests above 512 share the 512 font, so their mask comes out smaller than asked.
    auto* f = static_cast<TTF_Font*>(font(style, std::min(pixelSize, 512)));
    if (!f) return false;
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    scratch_.assign(text);
    const bool multiLine = wrapWidth > 0 || scratch_.find('\n') != std::string::npos;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = nullptr;
    if (multiLine) {
        TTF_SetFontWrappedAlign(f, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                               : TTF_WRAPPED_ALIGN_CENTER);
        // A wrap width of 0 makes SDL_ttf break at newlines only.
        s = TTF_RenderUTF8_Blended_Wrapped(f, scratch_.c_str(), white,
                                           static_cast<Uint32>(std::max(wrapWidth, 0)));
    } else {
        s = TTF_RenderUTF8_Blended(f, scratch_.c_str(), white);
    }
    if (!s) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return false;
    out.width = rgba->w;
    out.height = rgba->h;
    out.alpha.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are pitch bytes apart, which can be more than width * 4. RGBA32 keeps the bytes in
        // R, G, B, A order on any platform, so alpha is at offset 3.
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            out.alpha[static_cast<size_t>(y) * static_cast<size_t>(out.width) +
                      static_cast<size_t>(x)] = row[x * 4 + 3];
        }
    }
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace engine

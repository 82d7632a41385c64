/*
 * Draws textured or flat triangles through one SDL renderer and owns the textures they use. It
 * starts with a software renderer on an offscreen surface, and useRenderer swaps in a window's.
 * Drawables register themselves, and draw() clears the screen, sorts the visible ones and lets
 * each emit triangles through the shared RenderContext, where drawQuad ends in drawTriangles.
 * Textures are tied to the renderer that made them, which sets the order of teardown.
 */
#include "engine/Graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine {
namespace {

// Clamps first, as converting an out-of-range float to a byte is undefined, then rounds to
// nearest: 0.5 gives 127.5 + 0.5 = 128.
Uint8 toByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

// ---- RenderContext ----

void RenderContext::drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                  std::span<const int> indices) {
    if (!renderer_ || vertices.empty()) return;
    const size_t n = vertices.size();
    // The scratch arrays are members so that their memory is reused from call to call.
    scratchXY_.resize(n * 2);
    scratchColor_.resize(n);
    scratchUV_.resize(n * 2);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = toPixels.transformPoint(vertices[i].position);
        scratchXY_[i * 2] = p.x;
        scratchXY_[i * 2 + 1] = p.y;
        const Color& c = vertices[i].color;
        SDL_Color sc{toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
        // Packs the four colour bytes into one int, which is why the colour stride below is
        // sizeof(int).
        std::memcpy(&scratchColor_[i], &sc, sizeof(sc));
        scratchUV_[i * 2] = vertices[i].uv.x;
        scratchUV_[i * 2 + 1] = vertices[i].uv.y;
    }
    // Positions and UVs are pairs of floats, hence their stride. Without indices SDL takes the
    // vertices in order, three to a triangle.
    SDL_RenderGeometryRaw(renderer_, texture ? texture->sdl() : nullptr, scratchXY_.data(),
                          sizeof(float) * 2, reinterpret_cast<const SDL_Color*>(scratchColor_.data()),
                          sizeof(int), scratchUV_.data(), sizeof(float) * 2, static_cast<int>(n),
                          indices.empty() ? nullptr : indices.data(), static_cast<int>(indices.size()),
                          sizeof(int));
    triangles_ += static_cast<int>((indices.empty() ? n : indices.size()) / 3);
}

void RenderContext::drawQuad(const Texture* texture, const Vec2 corners[4], Color color, Vec2 uvMin,
                             Vec2 uvMax) {
    // UV v runs down the texture; corner 0 is bottom-left.
    const Vertex v[4] = {{corners[0], color, {uvMin.x, uvMax.y}},
                         {corners[1], color, {uvMax.x, uvMax.y}},
                         {corners[2], color, {uvMax.x, uvMin.y}},
                         {corners[3], color, {uvMin.x, uvMin.y}}};
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(texture, v, kIdx);
}

// ---- Graphics ----

Graphics::Graphics(Runtime& runtime) : EngineSystem(runtime) {
    createOffscreen(runtime.screenWidth(), runtime.screenHeight());
}

Graphics::~Graphics() {
    // Textures go first, because destroying a renderer frees its textures too and their pointers
    // would dangle. The surface goes last, as the software renderer draws into it.
    for (auto& [name, tex] : textures_) {
        if (tex->sdl_) SDL_DestroyTexture(tex->sdl_);
    }
    textures_.clear();
    if (ownsRenderer_ && renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Graphics::createOffscreen(int w, int h) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        LOG_ERROR("cannot make the offscreen surface: %s", SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ownsRenderer_ = renderer_ != nullptr;
    if (!renderer_) LOG_ERROR("cannot make the software renderer: %s", SDL_GetError());
    if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void Graphics::useRenderer(SDL_Renderer* renderer) {
    // Null or the current renderer changes nothing, so the textures survive.
    if (!renderer || renderer == renderer_) return;
    // Textures belong to a renderer: move them over.
    for (auto& [name, tex] : textures_) {
        if (tex->sdl_) SDL_DestroyTexture(tex->sdl_);
        // The Texture objects stay in the map, so pointers to them remain valid, but they have no
        // picture until createTexture is called again under the same name.
        tex->sdl_ = nullptr;
    }
    if (ownsRenderer_ && renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    renderer_ = renderer;
    // The new renderer stays its giver's to destroy.
    ownsRenderer_ = false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (!textures_.empty()) LOG_WARN("textures made before the window must be made again");
}

Texture& Graphics::createTexture(const std::string& name, int width, int height,
                                 const uint32_t* rgbaPixels) {
    // Replacing a texture reuses its object, so references handed out earlier stay valid and see
    // the new picture. The map holds pointers, so growing it does not move textures either.
    auto& slot = textures_[name];
    if (!slot) slot = std::make_unique<Texture>();
    Texture& t = *slot;
    if (t.sdl_) SDL_DestroyTexture(t.sdl_);
    t.name_ = name;
    t.width_ = width;
    t.height_ = height;
    t.sdl_ = renderer_ ? SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                           SDL_TEXTUREACCESS_STATIC, width, height)
                       : nullptr;
    if (t.sdl_) {
        // The pitch is in bytes, four to a pixel: a picture 64 wide has rows of 256.
        SDL_UpdateTexture(t.sdl_, nullptr, rgbaPixels, width * 4);
        SDL_SetTextureBlendMode(t.sdl_, SDL_BLENDMODE_BLEND);
    }
    return t;
}

Texture* Graphics::loadTexture(const std::string& path) {
    // The path doubles as the texture's name, so a texture already created under that name is
    // returned without reading a file.
    if (Texture* t = texture(path)) return t;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        LOG_WARN("cannot load the picture %s: %s", path.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return nullptr;
    std::vector<uint32_t> pixels(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
    // Copied row by row because a surface's pitch may exceed width * 4, while createTexture
    // expects rows without padding.
    for (int y = 0; y < rgba->h; ++y) {
        std::memcpy(&pixels[static_cast<size_t>(y) * static_cast<size_t>(rgba->w)],
                    static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    }
    Texture& t = createTexture(path, rgba->w, rgba->h, pixels.data());
    SDL_FreeSurface(rgba);
    return &t;
}

Texture* Graphics::texture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

void Graphics::addDrawable(Drawable& d) {
    // Adding twice has no effect, so a drawable is rendered once a frame and keeps its first place
    // among equals.
    if (std::find(drawables_.begin(), drawables_.end(), &d) == drawables_.end()) drawables_.push_back(&d);
}

// The list holds plain pointers and owns nothing, so a drawable must be removed before it is
// destroyed.
void Graphics::removeDrawable(Drawable& d) { std::erase(drawables_, &d); }

void Graphics::draw() {
    if (!renderer_) return;
    ctx_.renderer_ = renderer_;
    ctx_.triangles_ = 0;
    SDL_SetRenderDrawColor(renderer_, toByte(clearColor.r), toByte(clearColor.g), toByte(clearColor.b), 255);
    SDL_RenderClear(renderer_);

    // Rebuilt on each draw, since visibility and sort keys may change between frames; drawables_
    // itself keeps its order of adding.
    sorted_.clear();
    for (Drawable* d : drawables_) {
        if (d->visible()) sorted_.push_back(d);
    }
    // Stable, so equal keys keep the order they were added in (the hierarchy order).
    std::stable_sort(sorted_.begin(), sorted_.end(), [](const Drawable* a, const Drawable* b) {
        // The pass decides first, World before Overlay, then the lower sorting order. Depth only
        // breaks ties: at equal order, depth 5 is drawn before depth 2, which then covers it.
        if (a->drawPass() != b->drawPass()) return a->drawPass() < b->drawPass();
        if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
        return a->depth() > b->depth();
    });
    for (Drawable* d : sorted_) {
        // Set again for each drawable, because render() may replace it with a map of its own.
        ctx_.toPixels = worldToPixels;
        d->render(ctx_);
    }
    lastTriangles_ = ctx_.triangles_;
}

}  // namespace engine

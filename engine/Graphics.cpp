#include "engine/Graphics.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace engine {
namespace {

Uint8 toByte(float v) {
    return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

SDL_BlendMode sdlBlend(BlendMode m) {
    switch (m) {
        case BlendMode::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendMode::None:
            return SDL_BLENDMODE_NONE;
        case BlendMode::Alpha:
            break;
    }
    return SDL_BLENDMODE_BLEND;
}

uint32_t packRGBA(const Color& c) {
    const uint8_t bytes[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    uint32_t v = 0;
    std::memcpy(&v, bytes, 4);
    return v;
}

bool entryBefore(const auto& a, const auto& b) {
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;
    return a.seq < b.seq;
}

}  // namespace

// ---- RenderContext ----

int RenderContext::blendFor(const Texture* texture, bool solid) const {
    // Opaque triangles over an opaque texture (or flat ones) cover what is below: the same
    // picture without reading it back to blend.
    const bool covers = blendMode == BlendMode::Alpha && solid && (!texture || texture->isOpaque());
    return static_cast<int>(covers ? SDL_BLENDMODE_NONE : sdlBlend(blendMode));
}

void RenderContext::applyBlend(const Texture* texture, bool solid) {
    const auto mode = static_cast<SDL_BlendMode>(blendFor(texture, solid));
    if (texture && texture->sdl()) {
        SDL_SetTextureBlendMode(texture->sdl(), mode);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, mode);
    }
}

namespace {

using detail::PixelVertex;

PixelVertex lerpVertex(const PixelVertex& a, const PixelVertex& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, lerp(a.c, b.c, t), a.u + (b.u - a.u) * t,
            a.v + (b.v - a.v) * t};
}

// Clips a convex polygon against one edge (axis 0 = x, 1 = y; keep the side where
// sign * (coord - bound) >= 0). Sutherland-Hodgman.
int clipEdge(const PixelVertex* in, int n, PixelVertex* out, int axis, float bound, float sign) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
        const PixelVertex& a = in[i];
        const PixelVertex& b = in[(i + 1) % n];
        const float da = sign * ((axis == 0 ? a.x : a.y) - bound);
        const float db = sign * ((axis == 0 ? b.x : b.y) - bound);
        if (da >= 0) out[m++] = a;
        if ((da >= 0) != (db >= 0)) out[m++] = lerpVertex(a, b, da / (da - db));
    }
    return m;
}

}  // namespace

void RenderContext::drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                  std::span<const int> indices) {
    if (!renderer_ || vertices.empty()) return;
    const size_t n = vertices.size();
    pixels_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Vec2 p = toPixels.transformPoint(vertices[i].position);
        // SDL refuses the whole call if any coordinate is outside 0..1 (even by a rounding
        // error); clamping matches the clamp-to-edge of the GPU renderers.
        pixels_[i] = {p.x, p.y, vertices[i].color, clamp01(vertices[i].uv.x),
                      clamp01(vertices[i].uv.y)};
    }

    // Triangles reaching past the target are clipped to it (SDL's software rasteriser
    // crashes on some geometry that runs off the surface); ones wholly outside are dropped.
    int w = targetWidth, h = targetHeight;
    if (w <= 0 || h <= 0) SDL_GetRendererOutputSize(renderer_, &w, &h);
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    out_.clear();
    const size_t triCount = (indices.empty() ? n : indices.size()) / 3;
    for (size_t t = 0; t < triCount; ++t) {
        const PixelVertex* tri[3];
        bool bad = false;
        for (int k = 0; k < 3; ++k) {
            const size_t idx = indices.empty()
                                   ? t * 3 + static_cast<size_t>(k)
                                   : static_cast<size_t>(indices[t * 3 + static_cast<size_t>(k)]);
            if (idx >= n) bad = true;
            tri[k] = bad ? nullptr : &pixels_[idx];
        }
        if (bad) continue;
        const float minX = std::min({tri[0]->x, tri[1]->x, tri[2]->x});
        const float maxX = std::max({tri[0]->x, tri[1]->x, tri[2]->x});
        const float minY = std::min({tri[0]->y, tri[1]->y, tri[2]->y});
        const float maxY = std::max({tri[0]->y, tri[1]->y, tri[2]->y});
        if (maxX <= 0 || maxY <= 0 || minX >= W || minY >= H) continue;
        if (!(minX >= 0 && minY >= 0 && maxX <= W && maxY <= H)) {
            PixelVertex a[9], b[9];
            int m = 3;
            for (int k = 0; k < 3; ++k) a[k] = *tri[k];
            m = clipEdge(a, m, b, 0, 0, 1);
            m = clipEdge(b, m, a, 0, W, -1);
            m = clipEdge(a, m, b, 1, 0, 1);
            m = clipEdge(b, m, a, 1, H, -1);
            for (int k = 1; k + 1 < m; ++k) {
                out_.push_back(a[0]);
                out_.push_back(a[k]);
                out_.push_back(a[k + 1]);
            }
            continue;
        }
        for (int k = 0; k < 3; ++k) out_.push_back(*tri[k]);
    }
    if (out_.empty()) return;

    // The software rasteriser reads texels a little past the edge it is given (it
    // extrapolates along a triangle's border). Inside a small texture that is a stray
    // texel; past the end of a big one (its own memory mapping) it is a crash, seen with a
    // 2048 x 256 backdrop strip. Big textures keep their coordinates a texel inside, which
    // cannot be seen at their size.
    Vec2 uvInset{0, 0};
    constexpr int64_t kBigTextureBytes = 256 * 1024;
    if (texture && isSoftware() &&
        int64_t{texture->width()} * texture->height() * 4 >= kBigTextureBytes) {
        uvInset = {1.0f / static_cast<float>(texture->width()),
                   1.0f / static_cast<float>(texture->height())};
    }
    const size_t m = out_.size();
    scratchXY_.resize(m * 2);
    scratchColor_.resize(m);
    scratchUV_.resize(m * 2);
    bool solid = true;
    for (size_t i = 0; i < m; ++i) {
        const PixelVertex& v = out_[i];
        scratchXY_[i * 2] = v.x;
        scratchXY_[i * 2 + 1] = v.y;
        SDL_Color sc{toByte(v.c.r), toByte(v.c.g), toByte(v.c.b), toByte(v.c.a)};
        solid = solid && sc.a == 255;
        std::memcpy(&scratchColor_[i], &sc, sizeof(sc));
        scratchUV_[i * 2] = std::clamp(v.u, uvInset.x, 1 - uvInset.x);
        scratchUV_[i * 2 + 1] = std::clamp(v.v, uvInset.y, 1 - uvInset.y);
    }
    if (recording_) {
        Command c;
        c.texture = texture ? texture->sdl() : nullptr;
        c.blend = blendFor(texture, solid);
        c.first = static_cast<uint32_t>(recorded_.colors.size());
        c.count = static_cast<uint32_t>(m);
        recorded_.commands.push_back(c);
        recorded_.xy.insert(recorded_.xy.end(), scratchXY_.begin(), scratchXY_.end());
        recorded_.uv.insert(recorded_.uv.end(), scratchUV_.begin(), scratchUV_.end());
        recorded_.colors.insert(recorded_.colors.end(), scratchColor_.begin(), scratchColor_.end());
        triangles_ += static_cast<int>(m / 3);
        return;
    }
    applyBlend(texture, solid);
    SDL_RenderGeometryRaw(
        renderer_, texture ? texture->sdl() : nullptr, scratchXY_.data(), sizeof(float) * 2,
        reinterpret_cast<const SDL_Color*>(scratchColor_.data()), sizeof(int), scratchUV_.data(),
        sizeof(float) * 2, static_cast<int>(m), nullptr, 0, sizeof(int));
    triangles_ += static_cast<int>(m / 3);
}

bool RenderContext::isSoftware() {
    if (renderer_ != infoFor_) {
        SDL_RendererInfo info{};
        software_ =
            SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        infoFor_ = renderer_;
    }
    return software_;
}

void RenderContext::drawQuad(const Texture* texture, const Vec2 corners[4], Color color, Vec2 uvMin,
                             Vec2 uvMax) {
    // UV v runs down the texture; corner 0 is bottom-left.
    const Vertex v[4] = {{corners[0], color, {uvMin.x, uvMax.y}},
                         {corners[1], color, {uvMax.x, uvMax.y}},
                         {corners[2], color, {uvMax.x, uvMin.y}},
                         {corners[3], color, {uvMin.x, uvMin.y}}};
    static constexpr int kIdx[6] = {0, 1, 2, 0, 2, 3};
    drawTriangles(texture, v, kIdx);
}

// ---- Graphics ----

Graphics::Graphics(Runtime& runtime) : EngineSystem(runtime) {}

Graphics::~Graphics() {
    destroySdlTextures();
    textures_.clear();
    releaseOffscreen();
}

int Graphics::screenWidth() const {
    return runtime().screenWidth();
}
int Graphics::screenHeight() const {
    return runtime().screenHeight();
}

namespace {

OffscreenRenderer chosenKind(OffscreenRenderer kind, const std::string& variable) {
    // The environment has the last word: a machine whose OpenGL must not be used says so.
    const char* env = variable.empty() ? nullptr : SDL_getenv(variable.c_str());
    if (env && std::strcmp(env, "software") == 0) return OffscreenRenderer::Software;
    if (env && std::strcmp(env, "opengl") == 0) return OffscreenRenderer::OpenGL;
    return kind == OffscreenRenderer::Auto ? OffscreenRenderer::OpenGL : kind;
}

int renderDriverIndex(const char* name) {
    const int n = SDL_GetNumRenderDrivers();
    for (int i = 0; i < n; ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && std::strcmp(info.name, name) == 0) return i;
    }
    return -1;
}

}  // namespace

bool Graphics::ensureRenderer() {
    if (renderer_) return true;
    if (windowed_ || offscreenFailed_) return false;
    const int w = runtime().screenWidth(), h = runtime().screenHeight();
    bool made = false;
    // The textures waiting for their pixels are painted while the renderer is made (most of
    // that is Mesa starting up, on this thread).
    paintTogether(unpainted(), [&] {
        made = (chosenKind(offscreenKind_, runtime().config().rendererVariable) ==
                    OffscreenRenderer::OpenGL &&
                createOpenGlOffscreen(w, h)) ||
               createSoftwareOffscreen(w, h);
    });
    if (!made) {
        offscreenFailed_ = true;
        return false;
    }
    SDL_RendererInfo info{};
    rendererName_ = SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown";
    LOG_INFO("offscreen drawing %dx%d with the %s renderer", w, h, rendererName_.c_str());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (auto& [name, tex] : textures_) makeSdlTexture(*tex);
    return true;
}

bool Graphics::createOpenGlOffscreen(int w, int h) {
    // SDL's offscreen video driver draws through EGL with no display. When video is
    // already up on another driver (a window's), stay off it.
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* current = SDL_GetCurrentVideoDriver();
        if (!current || std::strcmp(current, "offscreen") != 0) return false;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    } else {
        const char* before = SDL_getenv("SDL_VIDEODRIVER");
        const std::string saved = before ? before : "";
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        const int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
        if (before) {
            SDL_setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
        if (rc != 0) {
            LOG_INFO("no offscreen video for OpenGL (%s)", SDL_GetError());
            return false;
        }
    }
    startedVideo_ = true;
    const int driver = renderDriverIndex("opengl");
    glWindow_ = driver < 0 ? nullptr
                           : SDL_CreateWindow("offscreen", 0, 0, w, h,
                                              SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (glWindow_) {
        renderer_ = SDL_CreateRenderer(glWindow_, driver,
                                       SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        ownsRenderer_ = renderer_ != nullptr;
    }
    int ow = 0, oh = 0;
    if (renderer_) SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    if (!renderer_ || ow != w || oh != h) {
        LOG_INFO("no offscreen OpenGL renderer (%s)", SDL_GetError());
        releaseOffscreen();
        return false;
    }
    return true;
}

bool Graphics::createSoftwareOffscreen(int w, int h) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        LOG_ERROR("cannot make the offscreen surface: %s", SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ownsRenderer_ = renderer_ != nullptr;
    if (!renderer_) {
        LOG_ERROR("cannot make the software renderer: %s", SDL_GetError());
        releaseOffscreen();
        return false;
    }
    return true;
}

void Graphics::releaseOffscreen() {
    if (ownsRenderer_ && renderer_) SDL_DestroyRenderer(renderer_);
    if (ownsRenderer_ || !windowed_) renderer_ = nullptr;
    ownsRenderer_ = false;
    if (glWindow_) SDL_DestroyWindow(glWindow_);
    glWindow_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    readBackDraw_ = -1;
    if (startedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    startedVideo_ = false;
    rendererName_.clear();
}

SDL_Renderer* Graphics::renderer() {
    ensureRenderer();
    return renderer_;
}

void Graphics::releaseRetained() {
    if (retainedSdl_) SDL_DestroyTexture(retainedSdl_);
    retainedSdl_ = nullptr;
    retainedValid_ = false;
}

void Graphics::destroySdlTextures() {
    ++texturesVersion_;
    releaseRetained();
    for (auto& [name, tex] : textures_) {
        if (tex->sdl_) SDL_DestroyTexture(tex->sdl_);
        tex->sdl_ = nullptr;
    }
}

void Graphics::makeSdlTexture(Texture& t) {
    ++texturesVersion_;
    if (t.sdl_) SDL_DestroyTexture(t.sdl_);
    t.sdl_ = nullptr;
    if (!renderer_) return;
    t.sdl_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                               t.target_ ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC,
                               t.width_, t.height_);
    if (!t.sdl_) {
        LOG_ERROR("cannot make the texture %s (%dx%d): %s", t.name_.c_str(), t.width_, t.height_,
                  SDL_GetError());
        return;
    }
    SDL_SetTextureBlendMode(t.sdl_, SDL_BLENDMODE_BLEND);
    if (t.target_) {
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        SDL_SetRenderTarget(renderer_, t.sdl_);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        SDL_SetRenderTarget(renderer_, previous);
    } else if (t.painter_) {
        // Painted at the next draw, together with the others waiting then.
        t.uploadPending_ = true;
        waitingUpload_.push_back(&t);
    } else {
        t.uploadPending_ = false;
        if (!t.pixels_.empty()) SDL_UpdateTexture(t.sdl_, nullptr, t.pixels_.data(), t.width_ * 4);
    }
}

void Graphics::uploadWaiting() {
    if (waitingUpload_.empty()) return;
    std::vector<Texture*> waiting;
    waiting.swap(waitingUpload_);
    // A texture made again since (or on a renderer gone since) has left the queue, or is in
    // it twice.
    std::erase_if(waiting, [](const Texture* t) { return !t->uploadPending_ || !t->sdl_; });
    paintTogether(waiting, nullptr);
    for (Texture* t : waiting) {
        if (!t->uploadPending_) continue;
        t->uploadPending_ = false;
        if (!t->pixels_.empty()) {
            SDL_UpdateTexture(t->sdl_, nullptr, t->pixels_.data(), t->width_ * 4);
        }
    }
    ++texturesVersion_;
}

void Graphics::useRenderer(SDL_Renderer* renderer) {
    if (!renderer || renderer == renderer_) return;
    // Textures belong to a renderer: make them again on the new one.
    destroySdlTextures();
    releaseOffscreen();
    renderer_ = renderer;
    windowed_ = true;
    pictureValid_ = false;
    SDL_RendererInfo info{};
    rendererName_ = SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown";
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (auto& [name, tex] : textures_) makeSdlTexture(*tex);
}

void Graphics::detachRenderer() {
    if (!windowed_) return;
    pictureValid_ = false;
    // The offscreen renderer that takes over is made when something draws again.
    destroySdlTextures();
    renderer_ = nullptr;
    windowed_ = false;
    rendererName_.clear();
    drawnFrame_ = -1;
}

void Graphics::noteOpacity(Texture& t) {
    t.opaque_ = !t.target_ && !t.pixels_.empty() &&
                std::all_of(t.pixels_.begin(), t.pixels_.end(),
                            [](uint32_t p) { return (p >> 24) == 0xffu; });
}

void Graphics::paintNow(Texture& t) {
    if (!t.painter_) return;
    const auto paint = std::move(t.painter_);
    t.painter_ = nullptr;
    takePainted(t, paint());
}

void Graphics::takePainted(Texture& t, std::vector<uint32_t> px) {
    const size_t count = static_cast<size_t>(t.width_) * static_cast<size_t>(t.height_);
    if (px.size() != count) {
        LOG_ERROR("the picture %s came out with %zu pixels for %dx%d", t.name_.c_str(), px.size(),
                  t.width_, t.height_);
        px.assign(count, 0xffffffffu);
    }
    t.pixels_ = std::move(px);
    noteOpacity(t);
}

std::vector<Texture*> Graphics::unpainted() const {
    std::vector<Texture*> out;
    for (const auto& [name, t] : textures_) {
        if (t->painter_) out.push_back(t.get());
    }
    return out;
}

void Graphics::paintWaiting(int threads) {
    paintTogether(unpainted(), nullptr, threads);
}

void Graphics::paintTogether(const std::vector<Texture*>& textures,
                             const std::function<void()>& meanwhile, int threads) {
    std::vector<Texture*> jobs;
    for (Texture* t : textures) {
        if (t->painter_ && std::find(jobs.begin(), jobs.end(), t) == jobs.end()) jobs.push_back(t);
    }
    // The largest first, so that the last to finish is a small one. Each painter is
    // called once, on its own, with nothing shared: its pixels are what it would give alone.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Texture* a, const Texture* b) {
        return int64_t{a->width_} * a->height_ > int64_t{b->width_} * b->height_;
    });
    std::vector<std::vector<uint32_t>> painted(jobs.size());
    std::vector<std::exception_ptr> failed(jobs.size());
    std::atomic<size_t> next{0};
    const auto work = [&] {
        for (size_t i = next.fetch_add(1); i < jobs.size(); i = next.fetch_add(1)) {
            try {
                painted[i] = jobs[i]->painter_();
            } catch (...) {
                failed[i] = std::current_exception();
            }
        }
    };
    std::exception_ptr meanwhileFailed;
    std::vector<std::thread> helpers;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    // This thread paints too unless it has something else to do.
    const size_t wanted = std::min(jobs.size(), static_cast<size_t>(std::max(threads, 1))) -
                          (meanwhile || jobs.empty() ? 0 : 1);
    try {
        while (helpers.size() < wanted) helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads: the rest is painted here.
    }
#else
    (void)threads;  // no threads in this build: everything is painted here
#endif
    if (meanwhile) {
        try {
            meanwhile();
        } catch (...) {
            meanwhileFailed = std::current_exception();
        }
    }
    work();
    for (std::thread& th : helpers) th.join();
    std::exception_ptr first = meanwhileFailed;
    for (size_t i = 0; i < jobs.size(); ++i) {
        jobs[i]->painter_ = nullptr;
        if (failed[i]) {
            if (!first) first = failed[i];
            continue;
        }
        takePainted(*jobs[i], std::move(painted[i]));
    }
    if (first) std::rethrow_exception(first);
}

Texture& Graphics::claimTexture(const std::string& name, int width, int height, bool target) {
    auto& slot = textures_[name];
    if (!slot) slot = std::make_unique<Texture>();
    Texture& t = *slot;
    t.name_ = name;
    t.width_ = std::max(width, 1);
    t.height_ = std::max(height, 1);
    t.target_ = target;
    t.opaque_ = false;
    t.painter_ = nullptr;
    t.pixels_.clear();
    t.pixels_.shrink_to_fit();
    return t;
}

Texture& Graphics::createPaintedTexture(const std::string& name, int width, int height,
                                        std::function<std::vector<uint32_t>()> paint) {
    Texture& t = claimTexture(name, width, height, false);
    t.painter_ = std::move(paint);
    if (!t.painter_) {
        t.pixels_.assign(static_cast<size_t>(t.width_) * static_cast<size_t>(t.height_),
                         0xffffffffu);
        noteOpacity(t);
    }
    makeSdlTexture(t);
    return t;
}

Texture& Graphics::createTexture(const std::string& name, int width, int height,
                                 const uint32_t* rgbaPixels) {
    Texture& t = claimTexture(name, width, height, false);
    const size_t count = static_cast<size_t>(t.width_) * static_cast<size_t>(t.height_);
    t.pixels_.assign(count, 0xffffffffu);
    if (rgbaPixels && width > 0 && height > 0) {
        std::memcpy(t.pixels_.data(), rgbaPixels, count * 4);
    }
    noteOpacity(t);
    makeSdlTexture(t);
    return t;
}

Texture& Graphics::createTexture(const std::string& name, int width, int height,
                                 const std::function<Color(int x, int y)>& pixel) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
                packRGBA(pixel(x, y));
        }
    }
    return createTexture(name, width, height, pixels.data());
}

Texture& Graphics::createRenderTexture(const std::string& name, int width, int height) {
    Texture& t = claimTexture(name, width, height, true);
    makeSdlTexture(t);
    return t;
}

Texture* Graphics::texture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

const std::vector<uint32_t>& Graphics::pixelsOf(Texture& t) {
    paintNow(t);
    return t.pixels_;
}

Texture& Graphics::whiteTexture() {
    static constexpr const char* kName = "engine/white";
    if (Texture* t = texture(kName)) return *t;
    const uint32_t white = 0xffffffffu;
    return createTexture(kName, 1, 1, &white);
}

Texture* Graphics::repeatedTexture(const Texture& base, int tilesX, int tilesY) {
    if (!base.target_) paintNow(const_cast<Texture&>(base));
    if (base.target_ || base.pixels_.empty() || tilesX < 1 || tilesY < 1) return nullptr;
    const int64_t w = static_cast<int64_t>(base.width_) * tilesX;
    const int64_t h = static_cast<int64_t>(base.height_) * tilesY;
    if (w * h > kMaxRepeatedPixels || w > 8192 || h > 8192) return nullptr;
    if (tilesX == 1 && tilesY == 1) return const_cast<Texture*>(&base);
    const std::string name =
        base.name_ + "#x" + std::to_string(tilesX) + "y" + std::to_string(tilesY);
    if (Texture* t = texture(name)) return t;
    std::vector<uint32_t> pixels(static_cast<size_t>(w * h));
    const auto bw = static_cast<size_t>(base.width_);
    for (int64_t y = 0; y < h; ++y) {
        const uint32_t* src = &base.pixels_[static_cast<size_t>(y % base.height_) * bw];
        uint32_t* dst = &pixels[static_cast<size_t>(y * w)];
        for (int i = 0; i < tilesX; ++i)
            std::memcpy(dst + static_cast<size_t>(i) * bw, src, bw * 4);
    }
    return &createTexture(name, static_cast<int>(w), static_cast<int>(h), pixels.data());
}

void Graphics::addDrawable(Drawable& d) {
    if (std::find(drawables_.begin(), drawables_.end(), &d) == drawables_.end()) {
        drawables_.push_back(&d);
        ++drawablesVersion_;
    }
}

void Graphics::removeDrawable(Drawable& d) {
    if (std::erase(drawables_, &d) > 0) ++drawablesVersion_;
}

void Graphics::addCamera(Camera& camera) {
    if (std::find(cameras_.begin(), cameras_.end(), &camera) == cameras_.end()) {
        cameras_.push_back(&camera);
    }
}

void Graphics::removeCamera(Camera& camera) {
    std::erase(cameras_, &camera);
}

Camera* Graphics::mainCamera() const {
    for (Camera* c : cameras_) {
        if (c->gameObject().compareTag("MainCamera")) return c;
    }
    Camera* best = nullptr;
    for (Camera* c : cameras_) {
        if (c->targetTexture) continue;
        if (!best || c->depth < best->depth) best = c;
    }
    return best;
}

void Graphics::beginTarget(const Texture* target) {
    SDL_SetRenderTarget(renderer_, target ? target->sdl() : nullptr);
    if (target) {
        ctx_.targetWidth = target->width();
        ctx_.targetHeight = target->height();
    } else {
        ctx_.targetWidth = screenWidth();
        ctx_.targetHeight = screenHeight();
    }
}

void Graphics::drawWorld(const Camera* camera, uint32_t layerMask) {
    for (const Entry& e : world_) {
        const int layer = e.drawable->layer();
        if (layer >= 0 && layer < 32 && !(layerMask & (1u << static_cast<unsigned>(layer)))) {
            continue;
        }
        ctx_.toPixels = camera ? camera->worldToPixels() : worldToPixels;
        ctx_.camera = camera;
        ctx_.blendMode = BlendMode::Alpha;
        e.drawable->render(ctx_);
    }
}

void Graphics::lateUpdate(float dt) {
    // A drawable may add or remove drawables from its update.
    updateScratch_.assign(drawables_.begin(), drawables_.end());
    const uint64_t listVersion = drawablesVersion_;
    for (Drawable* d : updateScratch_) {
        // Only once the list has changed can an entry be gone (and its object freed).
        if (drawablesVersion_ == listVersion ||
            std::find(drawables_.begin(), drawables_.end(), d) != drawables_.end()) {
            d->lateUpdate(dt);
        }
    }
}

void Graphics::draw() {
    if (!ensureRenderer()) return;
    uploadWaiting();
    ctx_.renderer_ = renderer_;
    ctx_.triangles_ = 0;
    drawnFrame_ = runtime().time().frameCount();
    ++drawCount_;

    world_.clear();
    overlay_.clear();
    uint32_t seq = 0;
    for (Drawable* d : drawables_) {
        ++seq;
        if (!d->visible()) continue;
        Entry e{d, d->sortingOrder(), d->depth(), seq};
        (d->drawPass() == DrawPass::World ? world_ : overlay_).push_back(e);
    }
    // std::sort with the registration order as the last key: no temporary buffer, the
    // same order every run.
    std::sort(world_.begin(), world_.end(), entryBefore<Entry, Entry>);
    std::sort(overlay_.begin(), overlay_.end(), entryBefore<Entry, Entry>);

    cameraOrder_.assign(cameras_.begin(), cameras_.end());
    std::stable_sort(cameraOrder_.begin(), cameraOrder_.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    // Only a frame drawn wholly onto the screen is kept to be compared with the last one.
    bool onScreenOnly = true;
    for (const Camera* c : cameraOrder_) onScreenOnly = onScreenOnly && !c->targetTexture;
    ctx_.recording_ = keepUnchangedPicture && onScreenOnly;
    ctx_.recorded_.clear();

    // 2. cameras. The screen is cleared to clearColor unless the first camera drawing to
    // it clears it anyway.
    beginTarget(nullptr);
    const Camera* firstScreen = nullptr;
    for (const Camera* c : cameraOrder_) {
        if (!c->targetTexture) {
            firstScreen = c;
            break;
        }
    }
    if (!firstScreen || firstScreen->clearFlags != CameraClearFlags::SolidColor) {
        clearTarget({clearColor.r, clearColor.g, clearColor.b, 1});
    }
    for (const Camera* c : cameraOrder_) {
        const Texture* target = c->targetTexture;
        if (target && !target->sdl()) continue;
        beginTarget(target);
        if (c->clearFlags == CameraClearFlags::SolidColor) clearTarget(c->backgroundColor);
        drawWorld(c, c->cullingMask);
    }
    beginTarget(nullptr);
    if (cameraOrder_.empty()) drawWorld(nullptr, 0xffffffffu);

    // 3. overlays
    for (const Entry& e : overlay_) {
        ctx_.toPixels = worldToPixels;
        ctx_.camera = nullptr;
        ctx_.blendMode = BlendMode::Alpha;
        e.drawable->render(ctx_);
    }
    if (ctx_.recording_) {
        ctx_.recording_ = false;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        const bool same = pictureValid_ && texturesVersion_ == shownTexturesVersion_ &&
                          w == shownWidth_ && h == shownHeight_;
        pictureKept_ = same && ctx_.recorded_ == shown_;
        lastDamageRects_ = -1;
        lastDamagedShare_ = 0;
        if (!pictureKept_) {
            drawRecorded(ctx_.recorded_, w, h, same);
            std::swap(shown_, ctx_.recorded_);
            std::swap(shownBounds_, bounds_);
            shownTexturesVersion_ = texturesVersion_;
            shownWidth_ = w;
            shownHeight_ = h;
            pictureValid_ = true;
        }
    } else {
        pictureKept_ = false;
        pictureValid_ = false;
        // A camera drew into a texture: what the retained picture shows may have changed.
        retainedValid_ = false;
        lastDamageRects_ = 0;
        lastDamagedShare_ = 1;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    lastTriangles_ = ctx_.triangles_;
}

namespace {

// (Templates: a recording's type is the drawing's own.)

// Whether command i of a and command j of b draw the same (their vertices may sit at other
// places in their frames' runs).
template <class Recording>
bool sameDraw(const Recording& a, size_t i, const Recording& b, size_t j) {
    const auto& c = a.commands[i];
    const auto& d = b.commands[j];
    if (c.isClear || d.isClear) return c.isClear == d.isClear && c.clear == d.clear;
    if (c.texture != d.texture || c.blend != d.blend || c.count != d.count) return false;
    const auto f = static_cast<std::ptrdiff_t>(c.first), g = static_cast<std::ptrdiff_t>(d.first);
    const auto n = static_cast<std::ptrdiff_t>(c.count);
    return std::equal(a.xy.begin() + f * 2, a.xy.begin() + (f + n) * 2, b.xy.begin() + g * 2) &&
           std::equal(a.uv.begin() + f * 2, a.uv.begin() + (f + n) * 2, b.uv.begin() + g * 2) &&
           std::equal(a.colors.begin() + f, a.colors.begin() + f + n, b.colors.begin() + g);
}

constexpr float kEverywhere = 1e30f;

// The pixel bounds of each command of r.
template <class Recording, class Bounds>
void boundsOf(const Recording& r, std::vector<Bounds>& out) {
    out.resize(r.commands.size());
    for (size_t i = 0; i < r.commands.size(); ++i) {
        const auto& c = r.commands[i];
        Bounds b{kEverywhere, kEverywhere, -kEverywhere, -kEverywhere};
        if (c.isClear) {
            b = {-kEverywhere, -kEverywhere, kEverywhere, kEverywhere};
        } else {
            const float* p = &r.xy[size_t{c.first} * 2];
            for (uint32_t k = 0; k < c.count; ++k, p += 2) {
                b.x0 = std::min(b.x0, p[0]);
                b.x1 = std::max(b.x1, p[0]);
                b.y0 = std::min(b.y0, p[1]);
                b.y1 = std::max(b.y1, p[1]);
            }
        }
        out[i] = b;
    }
}

// Damage is gathered on tiles of this many of the game's screen pixels.
constexpr int kDamageTile = 16;
// At most this many rectangles are drawn again; closer ones are joined when joining them
// adds at most kJoinSlackTiles tiles.
constexpr size_t kMaxDamageRects = 8;
constexpr int kJoinSlackTiles = 4;
// Commands out of step between two frames are matched again when the same one turns up
// within this many commands (something appeared or went away).
constexpr size_t kResyncWindow = 16;

}  // namespace

bool Graphics::findDamage(const RenderContext::Recording& r, int screenW, int screenH, int pad) {
    const auto& old = shown_;
    const int gw = (screenW + kDamageTile - 1) / kDamageTile;
    const int gh = (screenH + kDamageTile - 1) / kDamageTile;
    if (gw <= 0 || gh <= 0) return false;
    damageTiles_.assign(static_cast<size_t>(gw) * static_cast<size_t>(gh), 0);
    // Marks the tiles under b; false for a clear (everything).
    auto mark = [&](const Bounds& b) {
        if (b.x0 <= -kEverywhere) return false;
        const float p = static_cast<float>(pad), t = kDamageTile;
        const int tx0 = std::max(0, static_cast<int>(std::floor((b.x0 - p) / t)));
        const int ty0 = std::max(0, static_cast<int>(std::floor((b.y0 - p) / t)));
        const int tx1 = std::min(gw - 1, static_cast<int>(std::floor((b.x1 + p) / t)));
        const int ty1 = std::min(gh - 1, static_cast<int>(std::floor((b.y1 + p) / t)));
        for (int y = ty0; y <= ty1; ++y) {
            for (int x = tx0; x <= tx1; ++x) damageTiles_[static_cast<size_t>(y * gw + x)] = 1;
        }
        return true;
    };
    // Walks both frames' commands in step. Where they differ, a command that turns up again
    // a little further on in the other frame puts them back in step (the ones skipped were
    // added or removed); else both are changed. Every command left unmatched damages its
    // bounds: a pixel outside them meets the same matched commands in the same order.
    const size_t n = old.commands.size(), m = r.commands.size();
    size_t i = 0, j = 0;
    while (i < n && j < m) {
        if (sameDraw(old, i, r, j)) {
            ++i;
            ++j;
            continue;
        }
        size_t skipOld = 0, skipNew = 0;
        for (size_t d = 1; d <= kResyncWindow && !skipOld && !skipNew; ++d) {
            if (i + d < n && sameDraw(old, i + d, r, j)) skipOld = d;
            if (!skipOld && j + d < m && sameDraw(old, i, r, j + d)) skipNew = d;
        }
        if (skipOld || skipNew) {
            for (size_t k = 0; k < skipOld; ++k)
                if (!mark(shownBounds_[i++])) return false;
            for (size_t k = 0; k < skipNew; ++k)
                if (!mark(bounds_[j++])) return false;
            continue;
        }
        if (!mark(shownBounds_[i++]) || !mark(bounds_[j++])) return false;
    }
    for (; i < n; ++i)
        if (!mark(shownBounds_[i])) return false;
    for (; j < m; ++j)
        if (!mark(bounds_[j])) return false;

    // Rectangles: runs of damaged tiles along each row, joined down the rows while the run
    // stays the same.
    damage_.clear();
    std::vector<size_t>& open = damageOpen_;
    std::vector<size_t>& next = damageNext_;
    open.clear();
    for (int y = 0; y < gh; ++y) {
        next.clear();
        for (int x = 0; x < gw;) {
            if (!damageTiles_[static_cast<size_t>(y * gw + x)]) {
                ++x;
                continue;
            }
            const int x0 = x;
            while (x < gw && damageTiles_[static_cast<size_t>(y * gw + x)]) ++x;
            size_t k = 0;
            while (k < open.size() && (damage_[open[k]].x0 != x0 || damage_[open[k]].x1 != x)) ++k;
            if (k < open.size()) {
                damage_[open[k]].y1 = y + 1;
                next.push_back(open[k]);
            } else {
                damage_.push_back({x0, y, x, y + 1});
                next.push_back(damage_.size() - 1);
            }
        }
        std::swap(open, next);
    }
    if (damage_.size() > 8 * kMaxDamageRects) return false;
    auto area = [](const DamageRect& d) { return (d.x1 - d.x0) * (d.y1 - d.y0); };
    auto joined = [](const DamageRect& a, const DamageRect& b) {
        return DamageRect{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1),
                          std::max(a.y1, b.y1)};
    };
    // Join the pair that adds the least until few are left and no join is nearly free.
    while (damage_.size() > 1) {
        size_t bi = 0, bj = 1;
        int best = 1 << 30;
        for (size_t a = 0; a < damage_.size(); ++a) {
            for (size_t b = a + 1; b < damage_.size(); ++b) {
                const int added =
                    area(joined(damage_[a], damage_[b])) - area(damage_[a]) - area(damage_[b]);
                if (added < best) {
                    best = added;
                    bi = a;
                    bj = b;
                }
            }
        }
        if (damage_.size() <= kMaxDamageRects && best > kJoinSlackTiles) break;
        damage_[bi] = joined(damage_[bi], damage_[bj]);
        damage_.erase(damage_.begin() + static_cast<std::ptrdiff_t>(bj));
    }
    int tiles = 0;
    for (const DamageRect& d : damage_) tiles += area(d);
    lastDamagedShare_ = static_cast<float>(tiles) / static_cast<float>(gw * gh);
    return lastDamagedShare_ <= kMaxDamagedShare;
}

void Graphics::drawRecorded(const RenderContext::Recording& r, int w, int h, bool same) {
    lastDamageRects_ = 0;
    lastDamagedShare_ = 1;
    boundsOf(r, bounds_);
    // The retained picture has the screen's own pixels (the output's, at the window's scale)
    // and is copied onto them pixel for pixel: only where the picture fills the output (not
    // letterboxed), and for a frame that starts by clearing the whole screen.
    float sx = 1, sy = 1;
    SDL_Rect vp{};
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_RenderGetViewport(renderer_, &vp);
    const bool plain = vp.x == 0 && vp.y == 0 && std::lround(static_cast<float>(vp.w) * sx) == w &&
                       std::lround(static_cast<float>(vp.h) * sy) == h && sx > 0 && sy > 0 &&
                       !r.commands.empty() && r.commands.front().isClear;
    if (!plain) {
        retainedValid_ = false;
        replay(r);
        return;
    }
    if (retainedSdl_ && (retainedW_ != w || retainedH_ != h)) releaseRetained();
    if (!retainedSdl_) {
        retainedSdl_ =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        if (retainedSdl_) {
            SDL_SetTextureBlendMode(retainedSdl_, SDL_BLENDMODE_NONE);
            SDL_SetTextureScaleMode(retainedSdl_, SDL_ScaleModeNearest);
        }
        retainedW_ = w;
        retainedH_ = h;
        retainedValid_ = false;
    }
    if (!retainedSdl_ || SDL_SetRenderTarget(renderer_, retainedSdl_) != 0) {
        retainedValid_ = false;
        replay(r);
        return;
    }
    // Drawn at the screen's scale, it comes out as the screen would.
    SDL_RenderSetScale(renderer_, sx, sy);
    // Damage is padded so that every output pixel a changed triangle reaches lies inside the
    // clip rectangle (SDL rounds it down to whole output pixels); the drawing replayed into
    // a rectangle is whatever comes within `reach` of it, enough for any output pixel the
    // clip lets through.
    const float scale = std::min(sx, sy);
    const int pad = static_cast<int>(std::ceil(2.5f / scale)) + 1;
    const float reach = std::ceil(1 / scale) + 2;
    if (retainedValid_ && same && findDamage(r, vp.w, vp.h, pad)) {
        for (const DamageRect& d : damage_) {
            const SDL_Rect clip{d.x0 * kDamageTile, d.y0 * kDamageTile,
                                std::min(d.x1 * kDamageTile, vp.w) - d.x0 * kDamageTile,
                                std::min(d.y1 * kDamageTile, vp.h) - d.y0 * kDamageTile};
            SDL_RenderSetClipRect(renderer_, &clip);
            const float x0 = static_cast<float>(clip.x) - reach;
            const float y0 = static_cast<float>(clip.y) - reach;
            const float x1 = static_cast<float>(clip.x + clip.w) + reach;
            const float y1 = static_cast<float>(clip.y + clip.h) + reach;
            for (size_t i = 0; i < r.commands.size(); ++i) {
                const Bounds& b = bounds_[i];
                if (b.x1 < x0 || b.x0 > x1 || b.y1 < y0 || b.y0 > y1) continue;
                if (r.commands[i].isClear) {
                    // A clear ignores the clip rectangle: a fill that overwrites in its place.
                    uint8_t c[4];
                    std::memcpy(c, &r.commands[i].clear, 4);
                    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                    SDL_SetRenderDrawColor(renderer_, c[0], c[1], c[2], c[3]);
                    SDL_RenderFillRect(renderer_, nullptr);
                    continue;
                }
                replay(r, i, i + 1);
            }
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
        lastDamageRects_ = static_cast<int>(damage_.size());
    } else {
        lastDamagedShare_ = 1;
        replay(r);
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderCopy(renderer_, retainedSdl_, nullptr, nullptr);
    retainedValid_ = true;
}

void Graphics::clearTarget(Color c) {
    if (ctx_.recording_) {
        RenderContext::Command cmd;
        cmd.isClear = true;
        cmd.clear = packRGBA(c);
        ctx_.recorded_.commands.push_back(cmd);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a));
    SDL_RenderClear(renderer_);
}

void Graphics::replay(const RenderContext::Recording& r) {
    replay(r, 0, r.commands.size());
}

void Graphics::replay(const RenderContext::Recording& r, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        const RenderContext::Command& c = r.commands[i];
        if (c.isClear) {
            uint8_t b[4];
            std::memcpy(b, &c.clear, 4);
            SDL_SetRenderDrawColor(renderer_, b[0], b[1], b[2], b[3]);
            SDL_RenderClear(renderer_);
            continue;
        }
        const auto mode = static_cast<SDL_BlendMode>(c.blend);
        if (c.texture) {
            SDL_SetTextureBlendMode(c.texture, mode);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, mode);
        }
        SDL_RenderGeometryRaw(renderer_, c.texture, &r.xy[c.first * 2], sizeof(float) * 2,
                              reinterpret_cast<const SDL_Color*>(&r.colors[c.first]), sizeof(int),
                              &r.uv[c.first * 2], sizeof(float) * 2, static_cast<int>(c.count),
                              nullptr, 0, sizeof(int));
    }
}

bool Graphics::screenIsCurrent() const {
    return drawnFrame_ == runtime().time().frameCount();
}

SDL_Surface* Graphics::offscreen() {
    if (windowed_ || !ensureRenderer()) return nullptr;
    ensureDrawn();
    if (!glWindow_) return surface_;
    // OpenGL: read the picture back into a surface kept for the purpose.
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (surface_ && (surface_->w != w || surface_->h != h)) {
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        readBackDraw_ = -1;
    }
    if (!surface_) surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) return nullptr;
    // Tests read many pixels one by one: read the picture once per draw.
    if (readBackDraw_ == drawCount_) return surface_;
    readBackDraw_ = drawCount_;
    SDL_SetRenderTarget(renderer_, nullptr);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, surface_->pixels,
                             surface_->pitch) != 0) {
        LOG_ERROR("cannot read the screen back: %s", SDL_GetError());
        readBackDraw_ = -1;
        return nullptr;
    }
    return surface_;
}

void Graphics::ensureDrawn() {
    if (!screenIsCurrent()) draw();
}

bool Graphics::readPixels(std::vector<uint32_t>& rgba, int& width, int& height) {
    if (!ensureRenderer()) return false;
    // A frame that skipped drawing left an old picture: draw the scene as it stands.
    ensureDrawn();
    // A window's picture kept from the last frame is on the screen, not behind it: made
    // again to be read (and shown).
    if (windowed_ && pictureKept_) {
        if (retainedValid_) {
            SDL_SetRenderTarget(renderer_, nullptr);
            SDL_RenderCopy(renderer_, retainedSdl_, nullptr, nullptr);
        } else {
            replay(shown_);
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        pictureKept_ = false;
    }
    SDL_SetRenderTarget(renderer_, nullptr);
    // The drawn area in output pixels: the letterboxed viewport at the renderer's scale.
    SDL_Rect vp;
    float sx = 1, sy = 1;
    SDL_RenderGetViewport(renderer_, &vp);
    SDL_RenderGetScale(renderer_, &sx, &sy);
    SDL_Rect out{static_cast<int>(static_cast<float>(vp.x) * sx),
                 static_cast<int>(static_cast<float>(vp.y) * sy),
                 static_cast<int>(static_cast<float>(vp.w) * sx),
                 static_cast<int>(static_cast<float>(vp.h) * sy)};
    if (out.w <= 0 || out.h <= 0) return false;
    rgba.assign(static_cast<size_t>(out.w) * static_cast<size_t>(out.h), 0);
    // The rect bounds what SDL writes; it is intersected with the viewport.
    if (SDL_RenderReadPixels(renderer_, &out, SDL_PIXELFORMAT_RGBA32, rgba.data(), out.w * 4) !=
        0) {
        LOG_ERROR("cannot read the screen back: %s", SDL_GetError());
        return false;
    }
    width = out.w;
    height = out.h;
    return true;
}

int Graphics::FrameCopy::drawWith(SDL_Renderer* r,
                                  const std::function<SDL_Texture*(Texture&)>& textureOf,
                                  int& failed) const {
    int triangles = 0;
    for (const FrameDraw& d : draws) {
        if (d.isClear) {
            uint8_t c[4];
            std::memcpy(c, &d.clear, 4);
            SDL_SetRenderDrawColor(r, c[0], c[1], c[2], c[3]);
            SDL_RenderClear(r);
            continue;
        }
        SDL_Texture* t = nullptr;
        if (d.texture) {
            t = textureOf(*d.texture);
            if (!t) {
                ++failed;
                continue;
            }
            SDL_SetTextureBlendMode(t, static_cast<SDL_BlendMode>(d.blend));
        } else {
            SDL_SetRenderDrawBlendMode(r, static_cast<SDL_BlendMode>(d.blend));
        }
        if (SDL_RenderGeometryRaw(r, t, &xy[size_t{d.first} * 2], sizeof(float) * 2,
                                  reinterpret_cast<const SDL_Color*>(&colors[d.first]), sizeof(int),
                                  &uv[size_t{d.first} * 2], sizeof(float) * 2,
                                  static_cast<int>(d.count), nullptr, 0, 0) == 0) {
            triangles += static_cast<int>(d.count / 3);
        } else {
            ++failed;
        }
    }
    return triangles;
}

bool Graphics::copyLastFrame(FrameCopy& out) const {
    out.draws.clear();
    out.xy.clear();
    out.uv.clear();
    out.colors.clear();
    if (!pictureValid_ || shownTexturesVersion_ != texturesVersion_) return false;
    std::unordered_map<const SDL_Texture*, Texture*> byHandle;
    for (const auto& [name, t] : textures_) {
        if (t->sdl_) byHandle.emplace(t->sdl_, t.get());
    }
    out.draws.reserve(shown_.commands.size());
    for (const RenderContext::Command& c : shown_.commands) {
        FrameDraw d;
        d.blend = c.blend;
        d.first = c.first;
        d.count = c.count;
        d.isClear = c.isClear;
        d.clear = c.clear;
        if (c.texture) {
            const auto found = byHandle.find(c.texture);
            if (found == byHandle.end()) {
                out.draws.clear();
                return false;
            }
            d.texture = found->second;
        }
        out.draws.push_back(d);
    }
    out.xy = shown_.xy;
    out.uv = shown_.uv;
    out.colors = shown_.colors;
    return true;
}

}  // namespace engine

#pragma once
// Drawing. One SDL renderer (a window's, or a software renderer on an offscreen surface
// when headless) draws triangles with optional textures. Components that draw implement
// Drawable and register with the Graphics system; every frame it sorts them and asks each
// to emit its triangles through a RenderContext that maps its space to screen pixels.
//
// Passes: World drawables are drawn by each camera (sorting order, then depth: farther,
// larger z, first), with ctx.toPixels set to the camera's world -> pixels map; Overlay
// drawables (UI canvases) come after and set ctx.toPixels to their own map.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Color.h"
#include "engine/EngineSystem.h"
#include "engine/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

// A GPU (or software) texture owned by the Graphics system.
class Texture {
public:
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] SDL_Texture* sdl() const { return sdl_; }

private:
    friend class Graphics;
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    SDL_Texture* sdl_ = nullptr;
};

// A vertex in the drawable's own space (world units, or canvas units for the UI).
struct Vertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

enum class DrawPass : uint8_t { World, Overlay };

class RenderContext {
public:
    // Space of the vertices -> screen pixels with a top-left origin (SDL's).
    Affine2 toPixels;
    // Draws indexed triangles; `texture` may be null for flat colour.
    void drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices);
    // A textured or flat quad from four corners (bottom-left, bottom-right, top-right,
    // top-left) in the drawable's space.
    void drawQuad(const Texture* texture, const Vec2 corners[4], Color color,
                  Vec2 uvMin = {0, 0}, Vec2 uvMax = {1, 1});

    [[nodiscard]] SDL_Renderer* renderer() const { return renderer_; }
    [[nodiscard]] int triangleCount() const { return triangles_; }

private:
    friend class Graphics;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<float> scratchXY_;
    std::vector<int> scratchColor_;
    std::vector<float> scratchUV_;
    int triangles_ = 0;
};

class Drawable {
public:
    virtual ~Drawable() = default;
    // Emits this drawable's triangles. Called only while it is visible.
    virtual void render(RenderContext& ctx) = 0;
    [[nodiscard]] virtual bool visible() const = 0;
    [[nodiscard]] virtual DrawPass drawPass() const { return DrawPass::World; }
    [[nodiscard]] virtual int sortingOrder() const { return 0; }
    [[nodiscard]] virtual float depth() const { return 0; }
};

class Graphics : public EngineSystem {
public:
    explicit Graphics(Runtime& runtime);
    ~Graphics() override;

    // The renderer draws into an offscreen surface of the runtime's screen size until a
    // window gives it its own.
    [[nodiscard]] SDL_Renderer* renderer() const { return renderer_; }
    void useRenderer(SDL_Renderer* renderer);
    // The offscreen surface of a headless run (null when a window draws).
    [[nodiscard]] SDL_Surface* offscreen() const { return surface_; }

    // Makes (or replaces) a texture from RGBA8 pixels, row 0 at the top.
    Texture& createTexture(const std::string& name, int width, int height,
                           const uint32_t* rgbaPixels);
    // Loads a PNG once and caches it under its path.
    Texture* loadTexture(const std::string& path);
    [[nodiscard]] Texture* texture(const std::string& name) const;

    void addDrawable(Drawable& d);
    void removeDrawable(Drawable& d);

    // Clears to the background colour and draws every visible drawable.
    void draw() override;
    Color clearColor{0.53f, 0.75f, 0.92f, 1};
    // Set by cameras: world -> pixels of the screen for the world pass.
    Affine2 worldToPixels;

    // Triangles emitted in the last frame (for tests and benchmarks).
    [[nodiscard]] int lastTriangleCount() const { return lastTriangles_; }

private:
    void createOffscreen(int w, int h);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool ownsRenderer_ = false;
    std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;
    std::vector<Drawable*> drawables_;
    std::vector<Drawable*> sorted_;
    RenderContext ctx_;
    int lastTriangles_ = 0;
};

}  // namespace engine

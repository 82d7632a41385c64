#pragma once
// Drawing. One SDL renderer (a window's, or an offscreen one when headless) draws
// triangles with optional textures. Headless, the renderer is made at the first draw:
// SDL's OpenGL renderer on its offscreen video driver (Mesa's EGL, no display needed)
// when that can be made, else SDL's software renderer on a surface; the log says which. Components
// that draw implement Drawable and register with the Graphics system; every frame it sorts them and
// asks each to emit its triangles through a RenderContext that maps its space to screen pixels.
//
// Every frame, drawn or not: lateUpdate(dt) of every registered drawable (trails sample
// their object, particles move), after animation and IK, with the frame's game step.
// One frame of drawing (only frames that draw, see Runtime::frameDraws), in order:
//   1. the late updates above have run
//   2. every enabled camera, lowest depth first: it clears its target (the screen or its
//      render texture) to its background colour, then draws the World drawables of the
//      layers it sees, with ctx.toPixels = that camera's world -> pixels map
//   3. Overlay drawables (UI canvases), on the screen, after all cameras; they set
//      ctx.toPixels to their own map
// Inside a pass the order is sorting order (lower first), then depth (farther, larger z,
// first), then the order the drawables were registered in.
// With no camera at all the World pass is drawn once with `worldToPixels`.

#include <cstdint>
#include <functional>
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
struct SDL_Window;

namespace engine {

class Camera;

// What a headless run draws with. The runtime's renderer variable
// (RuntimeConfig::rendererVariable; "opengl" or "software"), when set, overrides the choice.
enum class OffscreenRenderer : uint8_t {
    Auto,      // OpenGL
    OpenGL,    // SDL's OpenGL renderer on the offscreen video driver, software if it fails
    Software,  // SDL's software renderer on a surface
};

// How a drawing mixes with what is already there.
enum class BlendMode : uint8_t {
    Alpha,     // straight alpha blending (the default)
    Additive,  // adds light: fire, sparks, glows
    None,      // overwrites, alpha included
};

// A GPU (or software) texture owned by the Graphics system. A Texture object lives as long
// as the Graphics system, so pointers to it stay valid when it is made again.
class Texture {
  public:
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] SDL_Texture* sdl() const { return sdl_; }
    // Whether its pixels are there: false for a texture made with createPaintedTexture
    // until something needed them (see there).
    [[nodiscard]] bool isPainted() const { return !painter_; }
    // Every pixel fully opaque (known once its pixels are there; never for a render
    // texture): drawn at full alpha it simply covers what is below, without blending.
    [[nodiscard]] bool isOpaque() const { return opaque_; }

  private:
    friend class Graphics;
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    SDL_Texture* sdl_ = nullptr;
    bool target_ = false;
    bool opaque_ = false;
    // The pixels of a static texture, kept to make it again on another renderer.
    std::vector<uint32_t> pixels_;
    // Paints pixels_ the first time they are needed (then it is dropped).
    std::function<std::vector<uint32_t>()> painter_;
    // Made on the renderer, its pixels still to be painted and given to it (at the next draw).
    bool uploadPending_ = false;
};

// A vertex in the drawable's own space (world units, or canvas units for the UI).
struct Vertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

enum class DrawPass : uint8_t { World, Overlay };

namespace detail {
// A vertex in target pixels, as SDL gets it (the clipping stage's working form).
struct PixelVertex {
    float x, y;
    Color c;
    float u, v;
};
}  // namespace detail

class RenderContext {
  public:
    // Space of the vertices -> screen pixels with a top-left origin (SDL's).
    Affine2 toPixels;
    // Blending of the next triangles; reset to Alpha before each drawable.
    BlendMode blendMode = BlendMode::Alpha;
    // The camera drawing the World pass (null in the Overlay pass).
    const Camera* camera = nullptr;
    // Pixel size of what is being drawn into (the screen or a render texture).
    int targetWidth = 0;
    int targetHeight = 0;

    // Draws indexed triangles; `texture` may be null for flat colour. Without indices
    // every three vertices make a triangle. Texture coordinates are clamped to 0..1 (v
    // runs down the texture). The software renderer samples textured triangles that are
    // not axis-aligned rectangles a little short of the last texel column and row.
    void drawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                       std::span<const int> indices);
    // A textured or flat quad from four corners (bottom-left, bottom-right, top-right,
    // top-left) in the drawable's space.
    void drawQuad(const Texture* texture, const Vec2 corners[4], Color color, Vec2 uvMin = {0, 0},
                  Vec2 uvMax = {1, 1});

    [[nodiscard]] SDL_Renderer* renderer() const { return renderer_; }

  private:
    friend class Graphics;
    // `solid`: every vertex of the triangles at full alpha.
    [[nodiscard]] int blendFor(const Texture* texture, bool solid) const;
    void applyBlend(const Texture* texture, bool solid);
    // A frame's drawing kept to be compared with the last one's before any of it is made
    // (see Graphics::keepUnchangedPicture): clears and triangle batches, their vertices in
    // one run.
    struct Command {
        SDL_Texture* texture = nullptr;  // a draw's texture (null: flat)
        int blend = 0;                   // SDL's blend mode of a draw
        uint32_t first = 0, count = 0;   // a draw's vertices
        uint32_t clear = 0;              // a clear's colour (RGBA8); a clear draws nothing
        bool isClear = false;
        bool operator==(const Command&) const = default;
    };
    struct Recording {
        std::vector<Command> commands;
        std::vector<float> xy, uv;
        std::vector<int> colors;
        void clear() {
            commands.clear();
            xy.clear();
            uv.clear();
            colors.clear();
        }
        bool operator==(const Recording&) const = default;
    };
    bool recording_ = false;
    Recording recorded_;

    SDL_Renderer* renderer_ = nullptr;
    std::vector<detail::PixelVertex> pixels_;
    std::vector<detail::PixelVertex> out_;
    SDL_Renderer* infoFor_ = nullptr;
    bool software_ = false;
    bool isSoftware();
    std::vector<float> scratchXY_;
    std::vector<int> scratchColor_;
    std::vector<float> scratchUV_;
    int triangles_ = 0;
};

class Drawable {
  public:
    virtual ~Drawable() = default;
    // Emits this drawable's triangles. Called only while it is visible, once per camera
    // that sees it.
    virtual void render(RenderContext& ctx) = 0;
    [[nodiscard]] virtual bool visible() const = 0;
    [[nodiscard]] virtual DrawPass drawPass() const { return DrawPass::World; }
    [[nodiscard]] virtual int sortingOrder() const { return 0; }
    [[nodiscard]] virtual float depth() const { return 0; }
    // The layer (0..31) cameras pick their World drawables by.
    [[nodiscard]] virtual int layer() const { return 0; }
    // Once per frame before any camera draws, after animation and IK; `dt` is the
    // frame's game step (0 while the game is paused).
    virtual void lateUpdate(float /*dt*/) {}
};

class Graphics : public EngineSystem {
  public:
    explicit Graphics(Runtime& runtime);
    ~Graphics() override;

    // The renderer: a window's once it gives its own, else an offscreen one of the
    // runtime's screen size, made on first use. Textures are made again on a new renderer.
    [[nodiscard]] SDL_Renderer* renderer();
    void useRenderer(SDL_Renderer* renderer);
    // Goes back to an offscreen renderer (before the window's renderer is destroyed).
    void detachRenderer();
    // Picks the offscreen renderer; takes effect when the next offscreen one is made
    // (before the first draw, or after detachRenderer).
    void setOffscreenRenderer(OffscreenRenderer kind) { offscreenKind_ = kind; }
    // SDL's name of the renderer drawing ("opengl", "software", ...); empty before one is
    // made.
    [[nodiscard]] const std::string& rendererName() const { return rendererName_; }
    // The current picture of a headless run as a surface (drawn first when the last frame
    // skipped drawing; read back from the GPU when OpenGL draws); null in a window.
    [[nodiscard]] SDL_Surface* offscreen();

    // Makes (or replaces) a texture from RGBA8 pixels, row 0 at the top.
    Texture& createTexture(const std::string& name, int width, int height,
                           const uint32_t* rgbaPixels);
    // Makes (or replaces) a texture by asking `pixel` for each pixel (x right, y down).
    Texture& createTexture(const std::string& name, int width, int height,
                           const std::function<Color(int x, int y)>& pixel);
    // Makes (or replaces) a texture of this size whose pixels `paint` returns (RGBA8, row 0
    // at the top, width x height of them) when they are first needed: at the start of the
    // next frame drawn (or when a headless run's renderer is made), or when another texture
    // is made from its pixels. `paint` runs at most once and must depend on nothing that
    // changes: it may run much later, or never (a headless run that draws nothing paints
    // nothing), and on another thread, beside other painters (the textures waiting when
    // drawing starts are painted together, up to kPaintThreads at a time).
    Texture& createPaintedTexture(const std::string& name, int width, int height,
                                  std::function<std::vector<uint32_t>()> paint);
    static constexpr int kPaintThreads = 4;
    // Paints now every texture still waiting for its pixels, on up to `threads` threads (1:
    // one after another, on this thread), as the next frame drawn would; for a loading
    // screen that wants the work done early, and for measuring it.
    void paintWaiting(int threads = kPaintThreads);
    // Makes (or replaces) a render texture, cleared to transparent.
    Texture& createRenderTexture(const std::string& name, int width, int height);
    [[nodiscard]] Texture* texture(const std::string& name) const;
    // The pixels of a static texture (RGBA8, row 0 at the top), painted first if it has not
    // been yet; empty for a render texture.
    const std::vector<uint32_t>& pixelsOf(Texture& t);
    // A 1x1 white texture (flat shapes that still want a texture).
    Texture& whiteTexture();
    // `base` repeated tilesX times across and tilesY times down, made once and cached
    // (meshes with repeating texture coordinates draw with it, since SDL cannot wrap).
    // Null for a render texture or when it would exceed kMaxRepeatedPixels.
    Texture* repeatedTexture(const Texture& base, int tilesX, int tilesY);
    static constexpr int64_t kMaxRepeatedPixels = 2048 * 2048;

    void addDrawable(Drawable& d);
    void removeDrawable(Drawable& d);
    [[nodiscard]] size_t drawableCount() const { return drawables_.size(); }

    // Cameras register themselves while enabled.
    void addCamera(Camera& camera);
    void removeCamera(Camera& camera);
    // The camera tagged "MainCamera", else the lowest-depth camera that draws to the
    // screen; null when there is none.
    [[nodiscard]] Camera* mainCamera() const;

    // Runs every drawable's lateUpdate (every frame, drawn or not).
    void lateUpdate(float dt) override;
    // Clears and draws every visible drawable (see the order above). Nothing is
    // presented: the window does that after screenshots are taken.
    void draw() override;
    // Whether the screen holds a picture of this frame (between frames: the last one).
    [[nodiscard]] bool screenIsCurrent() const;
    // Draws now unless the screen is current (a headless frame that skipped drawing).
    void ensureDrawn();
    // Background of the screen when no camera clears it.
    Color clearColor{0.53f, 0.75f, 0.92f, 1};
    // World -> pixels of the screen for the World pass when there is no camera.
    Affine2 worldToPixels;

    // Pixel size of the screen as the game draws it (the runtime's screen size).
    [[nodiscard]] int screenWidth() const;
    [[nodiscard]] int screenHeight() const;

    // Reads back what the screen holds now, RGBA8 bytes, row 0 at the top. Headless this
    // is the offscreen surface; in a window, the letterboxed area at output resolution.
    // When the last frame did not draw, the scene is drawn first as it stands now (after
    // that frame's end: its destroys done).
    bool readPixels(std::vector<uint32_t>& rgba, int& width, int& height);

    // Triangles emitted in the last frame (for tests and benchmarks).
    [[nodiscard]] int lastTriangleCount() const { return lastTriangles_; }

    // With this on, a frame whose drawing would come out the same as the last one's (the
    // same triangles with the same textures, unchanged since, drawn the same way, on a
    // screen of the same size) draws nothing: the picture stays. A window then needs no
    // new picture shown (see pictureKept). Frames where a camera draws into a texture are
    // always drawn.
    bool keepUnchangedPicture = false;
    // Whether the last frame drawn kept the picture before it.
    [[nodiscard]] bool pictureKept() const { return pictureKept_; }
    // The next frame draws in full (the window's picture was lost or resized).
    void invalidatePicture() {
        pictureValid_ = false;
        retainedValid_ = false;
    }
    // Also with keepUnchangedPicture, where the screen's pixels are the game's (the picture
    // fills the output, not letterboxed): every frame is drawn into the retained picture, a
    // texture of the screen's pixels, then copied to the screen. A frame that differs from
    // the last one in some of its drawing redraws only the damaged area: the old and new
    // places of what changed, as a few rectangles (drawn under a clip rectangle each, with
    // only the drawing that reaches them). A frame damaged over more than
    // kMaxDamagedShare of the screen, or after its textures changed, is drawn in full.
    static constexpr float kMaxDamagedShare = 0.6f;
    // How the last frame drawn was made: -1 the picture was kept, 0 drawn in full, n > 0
    // only n damaged rectangles drawn again.
    [[nodiscard]] int lastDamageRects() const { return lastDamageRects_; }
    // The share of the screen the last frame drew again (1 when drawn in full, 0 when kept).
    [[nodiscard]] float lastDamagedShare() const { return lastDamagedShare_; }

    // The last frame drawn onto the screen as it was recorded (keepUnchangedPicture on, no
    // camera drawing into a texture), read-only, for benchmarks that draw the game's own
    // frames again with plain SDL calls: in draw order its clears and its triangle batches,
    // the vertices as SDL got them (in the screen's pixels), each batch with its texture.
    struct FrameDraw {
        Texture* texture = nullptr;     // a batch's texture (null: flat colour); see pixelsOf
        int blend = 0;                  // a batch's SDL_BlendMode
        uint32_t first = 0, count = 0;  // a batch's vertices
        bool isClear = false;
        uint32_t clear = 0;  // a clear's colour: the bytes r, g, b, a in memory order
    };
    struct FrameCopy {
        std::vector<FrameDraw> draws;
        std::vector<float> xy, uv;  // two a vertex
        std::vector<int> colors;    // an SDL_Color a vertex
        // Draws it in full with plain SDL calls on `r` (any renderer), each batch with the
        // SDL texture `textureOf` gives for its texture. Returns the triangles drawn; a
        // batch whose texture has none, or that SDL refuses, counts in `failed`.
        int drawWith(SDL_Renderer* r, const std::function<SDL_Texture*(Texture&)>& textureOf,
                     int& failed) const;
    };
    // False, with `out` emptied, when the last frame drawn was not recorded or a texture it
    // drew with has been made again since.
    bool copyLastFrame(FrameCopy& out) const;

  private:
    // Whether every pixel of `t` is opaque, from its pixels.
    static void noteOpacity(Texture& t);
    struct Entry {
        Drawable* drawable;
        int order;
        float depth;
        uint32_t seq;
    };
    // Makes the offscreen renderer unless there is a renderer; false when none can be made.
    bool ensureRenderer();
    bool createOpenGlOffscreen(int w, int h);
    bool createSoftwareOffscreen(int w, int h);
    void releaseOffscreen();
    void destroySdlTextures();
    // The texture kept under `name` (made if new), emptied and sized for a new picture.
    Texture& claimTexture(const std::string& name, int width, int height, bool target);
    void makeSdlTexture(Texture& t);
    // Runs the painter of `t`, if it has one.
    static void paintNow(Texture& t);
    // Gives `t` the pixels its painter returned (white, and logged, when they do not fit).
    static void takePainted(Texture& t, std::vector<uint32_t> pixels);
    // Paints every texture of `textures` that has a painter, on up to `threads` threads,
    // largest first, while `meanwhile` (when given) runs on this thread (which then joins in).
    static void paintTogether(const std::vector<Texture*>& textures,
                              const std::function<void()>& meanwhile, int threads = kPaintThreads);
    // Textures still to be painted.
    [[nodiscard]] std::vector<Texture*> unpainted() const;
    // Paints the textures of waitingUpload_ together and gives them to the renderer.
    void uploadWaiting();
    std::vector<Texture*> waitingUpload_;
    void drawWorld(const Camera* camera, uint32_t layerMask);
    void beginTarget(const Texture* target);

    SDL_Renderer* renderer_ = nullptr;
    // The software renderer's target surface, or the read-back picture under OpenGL.
    SDL_Surface* surface_ = nullptr;
    SDL_Window* glWindow_ = nullptr;
    bool ownsRenderer_ = false;
    bool startedVideo_ = false;
    // A window's renderer has been given: never make an offscreen one behind its back.
    bool windowed_ = false;
    bool offscreenFailed_ = false;
    OffscreenRenderer offscreenKind_ = OffscreenRenderer::Auto;
    std::string rendererName_;
    std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;
    std::vector<Drawable*> drawables_;
    std::vector<Drawable*> updateScratch_;
    uint64_t drawablesVersion_ = 0;
    std::vector<Entry> world_;
    std::vector<Entry> overlay_;
    std::vector<Camera*> cameras_;
    std::vector<Camera*> cameraOrder_;
    RenderContext ctx_;
    int lastTriangles_ = 0;
    // The last frame's drawing as it was made, and what it was made with.
    RenderContext::Recording shown_;
    uint64_t texturesVersion_ = 0;  // counts textures (re)made or filled
    uint64_t shownTexturesVersion_ = 0;
    int shownWidth_ = 0, shownHeight_ = 0;
    bool pictureValid_ = false;
    bool pictureKept_ = false;
    void replay(const RenderContext::Recording& r);
    // Replays commands [from, to) of `r`.
    void replay(const RenderContext::Recording& r, size_t from, size_t to);
    // Draws the recorded frame through the retained picture where it can (`same`: it is
    // drawn like the last one, with the same textures, on a screen of the same size).
    void drawRecorded(const RenderContext::Recording& r, int w, int h, bool same);
    // Pixel bounds of a recorded command (a clear's: everything).
    struct Bounds {
        float x0, y0, x1, y1;
    };
    // The damaged area between the last frame shown and `r` as rectangles in the game's
    // screen pixels, padded by `pad`; false when it is most of the screen or a clear changed.
    bool findDamage(const RenderContext::Recording& r, int screenW, int screenH, int pad);
    // The retained picture: the screen's pixels of shown_ when retainedValid_.
    SDL_Texture* retainedSdl_ = nullptr;
    int retainedW_ = 0, retainedH_ = 0;
    bool retainedValid_ = false;
    std::vector<Bounds> bounds_, shownBounds_;
    std::vector<uint8_t> damageTiles_;
    struct DamageRect {
        int x0, y0, x1, y1;  // tiles, x1 and y1 past the end
    };
    std::vector<DamageRect> damage_;
    // Rectangles still growing down the rows (findDamage's, kept to be reused).
    std::vector<size_t> damageOpen_, damageNext_;
    int lastDamageRects_ = 0;
    float lastDamagedShare_ = 0;
    void releaseRetained();
    // A clear of the current target to `c` (recorded when recording).
    void clearTarget(Color c);
    int64_t drawnFrame_ = -1;
    // Draws so far, and the draw the OpenGL read-back surface holds.
    int64_t drawCount_ = 0;
    int64_t readBackDraw_ = -1;
};

}  // namespace engine

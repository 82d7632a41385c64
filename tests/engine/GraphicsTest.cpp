#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DrawFixture.h"

namespace {

using drawtest::describe;
using drawtest::near;
using engine::Color;

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kGreen{0, 1, 0, 1};
constexpr uint32_t kRedPx = 0xff0000ffu;  // RGBA bytes in memory
constexpr uint32_t kBluePx = 0xffff0000u;

struct GraphicsTest : drawtest::DrawFixture {};

struct OrderCase {
    const char* what;
    int orderA;
    float zA;
    int orderB;
    float zB;
    bool aOnTop;
};

TEST_F(GraphicsTest, OverlappingQuadsDrawBySortingOrderThenDepthThenRegistration) {
    const OrderCase cases[] = {
        {"higher order on top", 1, 0, 0, 0, true},
        {"lower order below", 0, 0, 1, 0, false},
        {"nearer (smaller z) on top", 0, -1, 0, 0, true},
        {"farther below", 0, 2, 0, 1, false},
        {"order beats depth", 1, 5, 0, -5, true},
        {"equal keys: registered later on top", 0, 0, 0, 0, false},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto& a = square("A", {0, 0, c.zA}, 2, kRed);
        auto& b = square("B", {0.5f, 0, c.zB}, 2, kBlue);
        a.setSortingOrder(c.orderA);
        b.setSortingOrder(c.orderB);
        drawFrame();
        EXPECT_TRUE(near(at(0.25f, 0), c.aOnTop ? kRed : kBlue)) << describe(at(0.25f, 0));
        // Outside the overlap each shows its own colour.
        EXPECT_TRUE(near(at(-0.75f, 0), kRed));
        EXPECT_TRUE(near(at(1.25f, 0), kBlue));
        a.gameObject().destroy();
        b.gameObject().destroy();
        rt.frame(0);
    }
}

TEST_F(GraphicsTest, NegativeXScaleMirrorsASprite) {
    // Left half red, right half blue.
    engine::Texture& tex = halves("halves", kRedPx, kBluePx);
    engine::GameObject& o = scene().createObject("sprite");
    auto& sr = o.addComponent<engine::SpriteRenderer>();
    sr.sprite = engine::Sprite::of(tex, 8);  // 2 x 2 units

    drawFrame();
    EXPECT_TRUE(near(at(-0.5f, 0), kRed)) << describe(at(-0.5f, 0));
    EXPECT_TRUE(near(at(0.5f, 0), kBlue)) << describe(at(0.5f, 0));

    o.setLocalScale({-1, 1, 1});
    drawFrame();
    EXPECT_TRUE(near(at(-0.5f, 0), kBlue)) << describe(at(-0.5f, 0));
    EXPECT_TRUE(near(at(0.5f, 0), kRed)) << describe(at(0.5f, 0));

    // flipX on a mirrored sprite mirrors it back.
    sr.flipX = true;
    drawFrame();
    EXPECT_TRUE(near(at(-0.5f, 0), kRed));
}

TEST_F(GraphicsTest, SpriteColourTimesMaterialColourAndPivot) {
    auto& sr = square("s", {0, 0, 0}, 2, Color{1, 1, 1, 1});
    sr.material.color = Color{0.5f, 0.5f, 0.5f, 1};
    sr.sprite.pivot = {0, 0};  // the object sits at the bottom-left corner
    drawFrame();
    EXPECT_TRUE(near(at(1, 1), Color{0.5f, 0.5f, 0.5f, 1})) << describe(at(1, 1));
    EXPECT_TRUE(near(at(-0.5f, 1), background));
}

TEST_F(GraphicsTest, ACameraDrawsIntoItsRenderTextureAndTheScreenShowsIt) {
    engine::Texture& rt8 = gfx.createRenderTexture("snapshot", 64, 64);
    // A second camera far away sees a green square and renders it into the texture.
    engine::GameObject& snapObj = scene().createObject("snapshot cam");
    snapObj.setLocalPosition({100, 0, -10});
    auto& snap = snapObj.addComponent<engine::Camera>();
    snap.orthographicSize = 1;
    snap.backgroundColor = kRed;
    snap.targetTexture = &rt8;
    snap.depth = -1;
    square("green", {100, 0, 0}, 1, kGreen);
    // The main camera shows the texture on a 4-unit quad.
    engine::GameObject& quad = scene().createObject("quad");
    auto& sr = quad.addComponent<engine::SpriteRenderer>();
    sr.sprite = engine::Sprite::of(rt8, 16);  // 64 px at 16 px per unit: 4 units

    drawFrame();
    // Centre of the texture: the green square; its edge: the snapshot's red background.
    EXPECT_TRUE(near(at(0, 0), kGreen)) << describe(at(0, 0));
    EXPECT_TRUE(near(at(1.8f, 1.8f), kRed)) << describe(at(1.8f, 1.8f));
    // The main screen is not the snapshot: outside the quad it keeps its own background.
    EXPECT_TRUE(near(at(3, 3), background));
    EXPECT_EQ(engine::Camera::main(rt), camera);
}

TEST_F(GraphicsTest, CamerasDrawInDepthOrderAndOnlyTheLayersTheySee) {
    constexpr int kOverlay = 5;  // this test's layer for what only the top camera sees
    auto& ui = square("ui", {0, 0, 0}, 2, kGreen);
    ui.gameObject().setLayer(kOverlay);
    square("world", {2, 0, 0}, 1, kRed);
    camera->cullingMask = ~(1u << kOverlay);
    // A second camera on top that does not clear and sees only the UI layer.
    engine::GameObject& o = scene().createObject("ui cam");
    o.setLocalPosition({0, 0, -10});
    auto& top = o.addComponent<engine::Camera>();
    top.depth = 1;
    top.clearFlags = engine::CameraClearFlags::Nothing;
    top.cullingMask = 1u << kOverlay;

    drawFrame();
    EXPECT_TRUE(near(at(0, 0), kGreen));
    EXPECT_TRUE(near(at(2, 0), kRed));

    // Drawn first and clearing, the UI camera's picture would be wiped by the main one.
    top.depth = -1;
    top.clearFlags = engine::CameraClearFlags::SolidColor;
    drawFrame();
    EXPECT_TRUE(near(at(0, 0), background)) << describe(at(0, 0));
    EXPECT_TRUE(near(at(2, 0), kRed));
}

TEST_F(GraphicsTest, AHiddenOrDisabledRendererIsNotDrawnAndUnregisters) {
    auto& sr = square("s", {0, 0, 0}, 2, kRed);
    const size_t registered = gfx.drawableCount();
    sr.setEnabled(false);
    EXPECT_EQ(gfx.drawableCount(), registered - 1);
    drawFrame();
    EXPECT_TRUE(near(at(0, 0), background));
    sr.setEnabled(true);
    sr.gameObject().setActive(false);
    drawFrame();
    EXPECT_TRUE(near(at(0, 0), background));
    sr.gameObject().setActive(true);
    drawFrame();
    EXPECT_TRUE(near(at(0, 0), kRed));
    sr.gameObject().destroy();
    rt.frame(0);
    EXPECT_EQ(gfx.drawableCount(), registered - 1);
}

struct Ticker : engine::Drawable {
    engine::Graphics* gfx = nullptr;
    Ticker* removes = nullptr;  // taken off the list from this one's late update
    int ticks = 0;
    void render(engine::RenderContext&) override {}
    bool visible() const override { return true; }
    void lateUpdate(float) override {
        ++ticks;
        if (removes) gfx->removeDrawable(*removes);
    }
};

TEST_F(GraphicsTest, ADrawableTakenOffDuringLateUpdatesIsNotUpdated) {
    Ticker a, b, c;
    a.gfx = &gfx;
    a.removes = &b;
    gfx.addDrawable(a);
    gfx.addDrawable(b);
    gfx.addDrawable(c);
    drawFrame();
    EXPECT_EQ(a.ticks, 1);
    EXPECT_EQ(b.ticks, 0);
    EXPECT_EQ(c.ticks, 1);
    gfx.removeDrawable(a);
    gfx.removeDrawable(c);
}

TEST_F(GraphicsTest, AdditiveBlendingAddsLight) {
    square("red", {0, 0, 0}, 2, kRed);
    auto& add = square("blue", {0, 0, -1}, 2, Color{0, 0, 1, 0.5f});
    add.material.blend = engine::BlendMode::Additive;
    drawFrame();
    EXPECT_TRUE(near(at(0, 0), Color{1, 0, 0.5f, 1})) << describe(at(0, 0));
}

TEST_F(GraphicsTest, TexturesSurviveAMoveToAnotherRenderer) {
    const uint32_t red = 0xff0000ffu;
    engine::Texture& tex = gfx.createTexture("red", 1, 1, &red);
    engine::GameObject& o = scene().createObject("s");
    o.addComponent<engine::SpriteRenderer>().sprite = engine::Sprite::of(tex, 0.5f);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* other = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(other, nullptr);
    gfx.useRenderer(other);
    EXPECT_NE(tex.sdl(), nullptr);
    drawFrame();
    EXPECT_TRUE(near(at(0, 0), kRed)) << describe(at(0, 0));

    // Back offscreen before the borrowed renderer goes away; the texture comes along.
    gfx.detachRenderer();
    SDL_DestroyRenderer(other);
    SDL_FreeSurface(surface);
    drawFrame();
    EXPECT_TRUE(near(at(0, 0), kRed));
}

// A texture painted on demand: nothing is painted until something needs the pixels (a
// frame that draws it, a repeat of it), then it is painted once and draws as if given.
TEST_F(GraphicsTest, APaintedTextureIsPaintedOnceWhenFirstNeeded) {
    int paints = 0;
    const auto red = [&paints] {
        ++paints;
        return std::vector<uint32_t>(4, kRedPx);
    };
    engine::Texture& tex = gfx.createPaintedTexture("later", 2, 2, red);
    EXPECT_EQ(tex.width(), 2);
    EXPECT_FALSE(tex.isPainted());
    engine::GameObject& o = scene().createObject("s");
    o.addComponent<engine::SpriteRenderer>().sprite = engine::Sprite::of(tex, 1.0f);
    for (int f = 0; f < 5; ++f) rt.frame(1.0f / 60.0f);
    EXPECT_EQ(paints, 0);  // frames nobody looks at draw nothing
    drawFrame();
    EXPECT_EQ(paints, 1);
    EXPECT_TRUE(tex.isPainted());
    EXPECT_TRUE(near(at(0, 0), kRed)) << describe(at(0, 0));
    drawFrame();
    EXPECT_EQ(paints, 1);

    // Made after the renderer: painted when the next frame is drawn, not before.
    gfx.createPaintedTexture("next", 2, 2, red);
    EXPECT_EQ(paints, 1);
    drawFrame();
    EXPECT_EQ(paints, 2);
}

// The textures waiting when drawing starts are painted together, on several threads: each
// painter runs once and each texture gets its own painter's pixels, whatever the sizes and
// whatever order they finish in. Once at the renderer's start (the first frame drawn), once
// for textures made on a running renderer (a scene loaded later).
TEST_F(GraphicsTest, TexturesPaintedTogetherEachGetTheirOwnPainterOnce) {
    struct Painted {
        std::string name;
        int w, h;
    };
    const auto pixelOf = [](size_t n, int x, int y) {
        return static_cast<uint32_t>(0xff000000u | (n * 0x1f3du + static_cast<uint32_t>(x) * 7u +
                                                    static_cast<uint32_t>(y) * 131u) %
                                                       0xffffffu);
    };
    std::vector<Painted> textures;
    for (int i = 0; i < 24; ++i) {
        textures.push_back({"tex" + std::to_string(i), 1 + (i * 37) % 300, 1 + (i * 53) % 200});
    }
    std::vector<std::atomic<int>> paints(textures.size());
    const auto make = [&](size_t from, size_t to) {
        for (size_t n = from; n < to; ++n) {
            const Painted p = textures[n];
            gfx.createPaintedTexture(p.name, p.w, p.h, [&paints, pixelOf, n, p] {
                ++paints[n];
                std::vector<uint32_t> px;
                for (int y = 0; y < p.h; ++y)
                    for (int x = 0; x < p.w; ++x) px.push_back(pixelOf(n, x, y));
                return px;
            });
        }
    };
    const auto check = [&](size_t from, size_t to) {
        for (size_t n = from; n < to; ++n) {
            SCOPED_TRACE(textures[n].name);
            engine::Texture* t = gfx.texture(textures[n].name);
            ASSERT_NE(t, nullptr);
            EXPECT_TRUE(t->isPainted());
            EXPECT_EQ(paints[n].load(), 1);
            const std::vector<uint32_t>& px = gfx.pixelsOf(*t);
            ASSERT_EQ(px.size(), static_cast<size_t>(t->width() * t->height()));
            size_t wrong = 0;
            for (int y = 0; y < t->height(); ++y)
                for (int x = 0; x < t->width(); ++x)
                    wrong += px[static_cast<size_t>(y * t->width() + x)] != pixelOf(n, x, y);
            EXPECT_EQ(wrong, 0u);
        }
    };
    make(0, 12);
    drawFrame();
    check(0, 12);
    make(12, 24);
    for (size_t n = 12; n < 24; ++n) EXPECT_EQ(paints[n].load(), 0);
    drawFrame();
    check(0, 24);
}

// A texture made again under its name while it waits for the next draw is drawn as made
// last: a painter it replaced never runs, and one made twice runs once.
TEST_F(GraphicsTest, ATextureMadeAgainWhileWaitingDrawsAsMadeLast) {
    drawFrame();  // the renderer is there: new painted textures wait for the next draw
    int paints = 0;
    const auto paintRed = [&paints] {
        ++paints;
        return std::vector<uint32_t>(4, kRedPx);
    };
    const auto paintGreen = [&paints] {
        paints += 100;
        return std::vector<uint32_t>(4, 0xff00ff00u);
    };
    engine::Texture& a = gfx.createPaintedTexture("a", 2, 2, paintGreen);
    gfx.createTexture("a", 1, 1, &kBluePx);
    engine::Texture& b = gfx.createPaintedTexture("b", 2, 2, paintGreen);
    gfx.createPaintedTexture("b", 2, 2, paintRed);
    for (auto [tex, x] : {std::pair{&a, -2.0f}, std::pair{&b, 2.0f}}) {
        engine::GameObject& o = scene().createObject("s");
        o.setLocalPosition({x, 0, 0});
        o.addComponent<engine::SpriteRenderer>().sprite = engine::Sprite::of(*tex, 1.0f);
    }
    drawFrame();
    EXPECT_EQ(paints, 1);
    EXPECT_TRUE(near(at(-2, 0), kBlue)) << describe(at(-2, 0));
    EXPECT_TRUE(near(at(2, 0), kRed)) << describe(at(2, 0));
}

// Repeating a painted texture paints it (once); a texture made again under its name
// drops the painter it had.
TEST_F(GraphicsTest, RepeatingAPaintedTexturePaintsItAndMakingItAgainDropsThePainter) {
    int paints = 0;
    engine::Texture& base = gfx.createPaintedTexture("t", 1, 1, [&paints] {
        ++paints;
        return std::vector<uint32_t>{kRedPx};
    });
    engine::Texture* twice = gfx.repeatedTexture(base, 2, 1);
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(gfx.pixelsOf(*twice), (std::vector<uint32_t>{kRedPx, kRedPx}));
    EXPECT_EQ(gfx.pixelsOf(base), std::vector<uint32_t>{kRedPx});
    EXPECT_EQ(paints, 1);

    engine::Texture& again = gfx.createPaintedTexture("u", 1, 1, [&paints] {
        ++paints;
        return std::vector<uint32_t>{kRedPx};
    });
    gfx.createTexture("u", 1, 1, &kBluePx);
    EXPECT_TRUE(again.isPainted());
    EXPECT_EQ(gfx.pixelsOf(again), std::vector<uint32_t>{kBluePx});
    EXPECT_EQ(paints, 1);
}

// A painter that gives the wrong number of pixels is told about and gives a white
// texture of the size asked for, never a short buffer to the renderer.
TEST_F(GraphicsTest, APaintedTextureOfTheWrongSizeComesOutWhite) {
    engine::Texture& tex =
        gfx.createPaintedTexture("short", 3, 2, [] { return std::vector<uint32_t>(2, 0); });
    EXPECT_EQ(gfx.pixelsOf(tex), std::vector<uint32_t>(6, 0xffffffffu));
}

}  // namespace

namespace {

// The renderer variable is the one the runtime is told of: set, it overrides the choice;
// another variable of the same value is not read.
TEST(GraphicsRendererVariable, OnlyTheNamedVariableOverridesTheChoice) {
    engine::RuntimeConfig named;
    named.rendererVariable = "GRAPHICS_TEST_RENDERER";
    SDL_setenv("GRAPHICS_TEST_RENDERER", "software", 1);
    SDL_setenv("GRAPHICS_TEST_OTHER", "opengl", 1);
    {
        engine::Runtime rt(named);
        auto& g = rt.system<engine::Graphics>();
        g.setOffscreenRenderer(engine::OffscreenRenderer::OpenGL);
        ASSERT_NE(g.renderer(), nullptr);
        EXPECT_EQ(g.rendererName(), "software");
    }
    engine::RuntimeConfig other;
    other.rendererVariable = "";
    {
        engine::Runtime rt(other);
        auto& g = rt.system<engine::Graphics>();
        g.setOffscreenRenderer(engine::OffscreenRenderer::Software);
        ASSERT_NE(g.renderer(), nullptr);
        EXPECT_EQ(g.rendererName(), "software");
    }
    other.rendererVariable = "GRAPHICS_TEST_OTHER_UNSET";
    {
        engine::Runtime rt(other);
        auto& g = rt.system<engine::Graphics>();
        g.setOffscreenRenderer(engine::OffscreenRenderer::Software);
        ASSERT_NE(g.renderer(), nullptr);
        EXPECT_EQ(g.rendererName(), "software") << "GRAPHICS_TEST_OTHER is not this runtime's";
    }
    SDL_setenv("GRAPHICS_TEST_RENDERER", "", 1);
    SDL_setenv("GRAPHICS_TEST_OTHER", "", 1);
}

}  // namespace

// With keepUnchangedPicture on, a frame that would draw what the last one drew draws
// nothing and the picture stays; any change draws it anew: a sprite moved, another colour,
// a texture made again under its name with other pixels. The picture read back is right
// every time.
TEST_F(GraphicsTest, AnUnchangedFrameKeepsThePictureAndAnyChangeDrawsItAnew) {
    gfx.keepUnchangedPicture = true;
    auto& flat = square("flat", {-2, 0, 0}, 2, kRed);
    engine::GameObject& o = scene().createObject("patch");
    o.setLocalPosition({2, 0, 0});
    auto& patch = o.addComponent<engine::SpriteRenderer>();
    patch.sprite = engine::Sprite::of(halves("patch", 0xffffffffu, 0xffffffffu), 8);
    struct Step {
        const char* what;
        std::function<void()> change;
        bool kept;
        Color left, right;  // at (-2, 0) and (2, 0)
    };
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1}, green{0, 1, 0, 1}, white{1, 1, 1, 1};
    const Step steps[] = {
        {"first frame", [] {}, false, red, white},
        {"nothing changed", [] {}, true, red, white},
        {"moved",
         [&] {
             flat.gameObject().setLocalPosition({-2, 3, 0});
         },
         false, background, white},
        {"nothing changed again", [] {}, true, background, white},
        {"another colour", [&] { patch.color = blue; }, false, background, blue},
        // Green under the blue tint: black.
        {"the texture made again", [&] { halves("patch", 0xff00ff00u, 0xff00ff00u); }, false,
         background, green * blue},
        {"still the same", [] {}, true, background, green * blue},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.change();
        drawFrame();
        EXPECT_EQ(gfx.pictureKept(), s.kept);
        EXPECT_TRUE(near(at(-2, 0), s.left)) << describe(at(-2, 0));
        EXPECT_TRUE(near(at(2, 0), s.right)) << describe(at(2, 0));
    }
}

// With keepUnchangedPicture on, a frame that differs from the last one in a few places
// draws only those again into the retained picture; every frame comes out pixel for pixel
// as a runtime drawing each frame in full draws it. Over a backdrop of wide layers and a
// band of many triangles, the sequence moves things in small areas (two at once, by a fraction of a
// pixel, turned), makes one appear and go, changes a layer under the rest, makes a texture again
// and moves the camera (damage everywhere). It runs on both offscreen renderers at the screen's
// size, at a window's scale (the game's 720 x 1280 drawn on 450 x 800, or on 414 x 736) and
// letterboxed (drawn in full: the picture does not fill the output).
namespace {

// An SDL renderer of its own, as a window's: OpenGL on the offscreen video driver or
// software on a surface, with the game's screen size as its logical size.
struct OwnRenderer {
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool video = false;
    OwnRenderer(engine::OffscreenRenderer kind, int w, int h) {
        if (kind == engine::OffscreenRenderer::OpenGL) {
            SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
            video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
            if (video)
                window =
                    SDL_CreateWindow("damage", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (window) {
                for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
                    SDL_RendererInfo info;
                    if (SDL_GetRenderDriverInfo(i, &info) == 0 &&
                        std::string(info.name) == "opengl")
                        renderer = SDL_CreateRenderer(window, i, SDL_RENDERER_TARGETTEXTURE);
                }
            }
        } else {
            surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
            if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
        }
        if (renderer) SDL_RenderSetLogicalSize(renderer, 720, 1280);
    }
    ~OwnRenderer() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (surface) SDL_FreeSurface(surface);
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

struct DamageCase {
    const char* what;
    engine::OffscreenRenderer kind;
    int outputW, outputH;  // 0: the offscreen renderer at the screen's size
    bool retained;         // drawn through the retained picture (not letterboxed)
};

// A translucent textured band of many triangles across the screen (a mesh that a damaged
// rectangle needs only a few triangles of).
struct Band : engine::Drawable {
    const engine::Texture* texture = nullptr;
    void render(engine::RenderContext& ctx) override {
        std::vector<engine::Vertex> v;
        constexpr int kSegments = 40;
        for (int i = 0; i < kSegments; ++i) {
            const float x0 = -4 + 8.0f * static_cast<float>(i) / kSegments;
            const float x1 = -4 + 8.0f * static_cast<float>(i + 1) / kSegments;
            const float y0 = 0.3f * std::sin(x0 * 2), y1 = 0.3f * std::sin(x1 * 2);
            const Color c{0.9f, 0.6f, 0.3f, 0.6f};
            const engine::Vertex a{{x0, y0 - 0.4f}, c, {x0 / 8 + 0.5f, 1}};
            const engine::Vertex b{{x1, y1 - 0.4f}, c, {x1 / 8 + 0.5f, 1}};
            const engine::Vertex d{{x0, y0 + 0.4f}, c, {x0 / 8 + 0.5f, 0}};
            const engine::Vertex e{{x1, y1 + 0.4f}, c, {x1 / 8 + 0.5f, 0}};
            v.insert(v.end(), {a, b, e, a, e, d});
        }
        ctx.drawTriangles(texture, v, {});
    }
    [[nodiscard]] bool visible() const override { return true; }
    [[nodiscard]] int sortingOrder() const override { return 1; }
};

// A checkerboard of 8-pixel squares in two colours, 64 x 64.
std::vector<uint32_t> checks(uint32_t a, uint32_t b) {
    std::vector<uint32_t> px(64 * 64);
    for (size_t i = 0; i < px.size(); ++i) px[i] = ((i % 64) / 8 + (i / 64) / 8) % 2 ? a : b;
    return px;
}

// The pictures' camera: 10 units back, 5 units up and down from the middle, on dark blue.
engine::Camera& addPictureCamera(engine::Scene& s) {
    engine::GameObject& cam = s.createObject("Main Camera");
    cam.setLocalPosition({0, 0, -10});
    auto& c = cam.addComponent<engine::Camera>();
    c.orthographicSize = 5;
    c.backgroundColor = Color{0.1f, 0.2f, 0.3f, 1};
    return c;
}

// A layer of the pictures: `tex` shown `size` units wide at `at`, turned by `degrees`, tinted,
// in sorting order `order`.
engine::SpriteRenderer& addLayer(engine::Scene& s, const char* name, engine::Vec3 at, float size,
                                 Color color, int order, const engine::Texture& tex,
                                 float degrees = 0) {
    engine::GameObject& o = s.createObject(name);
    o.setLocalPosition(at);
    o.setLocalRotation(degrees);
    auto& sr = o.addComponent<engine::SpriteRenderer>();
    sr.sprite = engine::Sprite::of(tex, static_cast<float>(tex.width()) / size);
    sr.color = color;
    sr.setSortingOrder(order);
    return sr;
}

struct DamageWorld {
    std::unique_ptr<OwnRenderer> own;
    engine::Runtime rt;
    engine::Graphics& gfx = rt.system<engine::Graphics>();
    engine::Camera* camera = nullptr;
    engine::SpriteRenderer* middle = nullptr;
    engine::SpriteRenderer* top = nullptr;
    engine::SpriteRenderer* spark = nullptr;
    engine::SpriteRenderer* flag = nullptr;
    engine::SpriteRenderer* blinker = nullptr;
    engine::PixelImage image;
    Band band;
    bool ready = false;

    ~DamageWorld() { gfx.removeDrawable(band); }

    DamageWorld(const DamageCase& c, bool keep) {
        gfx.setOffscreenRenderer(c.kind);
        if (c.outputW > 0) {
            // A run that tells the runtime to draw in software (the renderer variable; the
            // address checker's runs do, Mesa's driver leaks) draws its own renderer so too.
            const char* told = std::getenv(rt.config().rendererVariable.c_str());
            const bool software = told && std::string(told) == "software";
            own = std::make_unique<OwnRenderer>(
                software ? engine::OffscreenRenderer::Software : c.kind, c.outputW, c.outputH);
            if (!own->renderer) return;
            gfx.useRenderer(own->renderer);
        }
        gfx.keepUnchangedPicture = keep;
        engine::Scene& s = rt.activeScene();
        camera = &addPictureCamera(s);
        const auto px = checks(0x80ff8040u, 0xff2060a0u);
        engine::Texture& tex = gfx.createTexture("checks", 64, 64, px.data());
        auto layer = [&](const char* name, engine::Vec3 at, float size, Color color, int order,
                         const engine::Texture& t) -> engine::SpriteRenderer& {
            return addLayer(s, name, at, size, color, order, t);
        };
        layer("sky", {0, 0, 0}, 12, Color{0.9f, 0.8f, 1, 0.7f}, -3, tex);
        layer("glow", {1, 1, 0}, 7, Color{0.3f, 0.2f, 0.1f, 1}, -2, gfx.whiteTexture())
            .material.blend = engine::BlendMode::Additive;
        middle = &layer("middle", {-1, -2, 0}, 2, Color{0.2f, 0.9f, 0.4f, 0.5f}, -1, tex);
        top = &layer("top", {0, 0, 0}, 1.5f, Color{1, 1, 0, 0.8f}, 5, gfx.whiteTexture());
        spark = &layer("spark", {2, 3, 0}, 0.3f, Color{1, 0.5f, 0.2f, 1}, 6, tex);
        flag = &layer("flag", {-2, 3, 0}, 1, Color{1, 1, 1, 0.9f}, 4, tex);
        blinker = &layer("blinker", {1.5f, -3, 0}, 0.8f, Color{0.4f, 0.4f, 1, 0.6f}, 7,
                         gfx.whiteTexture());
        blinker->setEnabled(false);
        band.texture = &tex;
        gfx.addDrawable(band);
        ready = true;
    }
    void draw() {
        rt.frame(1.0f / 60.0f);
        ASSERT_TRUE(engine::captureScreen(gfx, image));
    }
};

}  // namespace

TEST(GraphicsDamage, AFrameDrawsOnlyWhatChangedAndLooksAsIfDrawnInFull) {
    using engine::OffscreenRenderer;
    const DamageCase cases[] = {
        {"OpenGL", OffscreenRenderer::OpenGL, 0, 0, true},
        {"software", OffscreenRenderer::Software, 0, 0, true},
        {"OpenGL at a window's scale", OffscreenRenderer::OpenGL, 450, 800, true},
        {"software at a window's scale", OffscreenRenderer::Software, 450, 800, true},
        // Damage tiles that do not fall on whole output pixels.
        {"OpenGL at an uneven scale", OffscreenRenderer::OpenGL, 414, 736, true},
        {"software at an uneven scale", OffscreenRenderer::Software, 414, 736, true},
        {"software letterboxed", OffscreenRenderer::Software, 500, 800, false},
    };
    // What the kept run's frame did: -1 kept the picture, 0 drew in full, 1 drew damaged
    // rectangles, 2 drew at least two of them.
    constexpr int kKept = -1, kFull = 0, kSome = 1, kApart = 2;
    struct Step {
        const char* what;
        std::function<void(DamageWorld&)> change;
        int drawn;
    };
    auto moveTop = [](float x, float y) {
        return [x, y](DamageWorld& w) { w.top->gameObject().setLocalPosition({x, y, 0}); };
    };
    const Step steps[] = {
        {"first frame", [](DamageWorld&) {}, kFull},
        {"the top moved", moveTop(0.3f, 0.2f), kSome},
        {"nothing changed", [](DamageWorld&) {}, kKept},
        {"two things moved apart from each other",
         [](DamageWorld& w) {
             w.top->gameObject().setLocalPosition({0.35f, 0.2f, 0});
             w.spark->gameObject().setLocalPosition({2.1f, 3.05f, 0});
         },
         kApart},
        {"by a fraction of a pixel", moveTop(0.3523f, 0.2011f), kSome},
        {"turned", [](DamageWorld& w) { w.flag->gameObject().setLocalRotation(17); }, kSome},
        {"one appeared", [](DamageWorld& w) { w.blinker->setEnabled(true); }, kSome},
        {"it went again", [](DamageWorld& w) { w.blinker->setEnabled(false); }, kSome},
        {"a layer under the others changed colour",
         [](DamageWorld& w) {
             w.middle->color = Color{1, 0, 0, 0.5f};
         },
         kSome},
        {"a texture made again",
         [](DamageWorld& w) {
             const auto px = checks(0xff4080ffu, 0x8000ff00u);
             w.gfx.createTexture("checks", 64, 64, px.data());
         },
         kFull},
        {"moved after it", moveTop(-2, -1), kSome},
        {"the camera moved",
         [](DamageWorld& w) {
             w.camera->gameObject().setLocalPosition({0.4f, 0.1f, -10});
         },
         kFull},
        {"the top moved last", moveTop(-1.5f, -1), kSome},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        DamageWorld kept(c, true), full(c, false);
        if (!kept.ready || !full.ready) {
            ADD_FAILURE() << "no renderer of this kind";
            continue;
        }
        for (const Step& s : steps) {
            SCOPED_TRACE(s.what);
            s.change(kept);
            s.change(full);
            kept.draw();
            full.draw();
            ASSERT_FALSE(HasFatalFailure());
            const int rects = kept.gfx.lastDamageRects();
            const int drawn = rects <= 0 ? rects : std::min(rects, 2);
            if (c.retained) {
                if (s.drawn == kSome) {
                    EXPECT_GE(drawn, kSome) << rects;
                } else {
                    EXPECT_EQ(drawn, s.drawn) << rects;
                }
                if (s.drawn >= kSome) {
                    EXPECT_LT(kept.gfx.lastDamagedShare(), 0.3f);
                }
            } else {
                EXPECT_EQ(drawn, s.drawn == kKept ? kKept : kFull) << rects;
            }
            EXPECT_EQ(full.gfx.lastDamageRects(), 0);
            ASSERT_EQ(kept.image.width, full.image.width);
            ASSERT_EQ(kept.image.height, full.image.height);
            size_t differ = 0;
            for (size_t i = 0; i < kept.image.rgba.size(); ++i)
                differ += (kept.image.rgba[i] & 0xffffffu) != (full.image.rgba[i] & 0xffffffu);
            EXPECT_EQ(differ, 0u) << "pixels unlike the frame drawn in full";
        }
    }
}

// The last frame as copyLastFrame gives it, drawn with plain SDL calls on a renderer of
// its own (each batch's texture made again from its pixels), comes out pixel for pixel as
// the frame the runtime drew: a first frame, one after a change, and one that kept the
// picture before it. Both draw with SDL's software renderer.
TEST(GraphicsFrameCopy, TheCopiedFrameDrawnWithPlainSdlLooksAsTheRuntimeDrewIt) {
    engine::Runtime rt;
    engine::Graphics& gfx = rt.system<engine::Graphics>();
    gfx.setOffscreenRenderer(engine::OffscreenRenderer::Software);
    gfx.keepUnchangedPicture = true;
    engine::Scene& s = rt.activeScene();
    addPictureCamera(s);
    const auto px = checks(0x80ff8040u, 0xff2060a0u);
    engine::Texture& board = gfx.createTexture("checks", 64, 64, px.data());
    // Turned by ten degrees a unit right of the middle.
    auto layer = [&](const char* name, engine::Vec3 at, float size, Color color, int order,
                     const engine::Texture& tex) -> engine::SpriteRenderer& {
        return addLayer(s, name, at, size, color, order, tex, at.x * 10);
    };
    layer("sky", {0, 0, 0}, 12, Color{0.9f, 0.8f, 1, 0.7f}, -3, board);
    layer("glow", {1, 1, 0}, 7, Color{0.3f, 0.2f, 0.1f, 1}, -2, gfx.whiteTexture()).material.blend =
        engine::BlendMode::Additive;
    layer("solid", {-1, -2, 0}, 3, Color{1, 1, 1, 1}, -1, gfx.whiteTexture());
    auto& top = layer("top", {0, 0, 0}, 1.5f, Color{1, 1, 0, 0.8f}, 5, board);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* plain = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(plain, nullptr);
    std::vector<SDL_Texture*> made;
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const Step steps[] = {
        {"first frame", [] {}},
        {"the top moved",
         [&] {
             top.gameObject().setLocalPosition({1.5f, 0.5f, 0});
         }},
        {"nothing changed", [] {}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        engine::PixelImage image;
        rt.frame(1.0f / 60.0f);
        ASSERT_TRUE(engine::captureScreen(gfx, image));
        engine::Graphics::FrameCopy copy;
        ASSERT_TRUE(gfx.copyLastFrame(copy));
        ASSERT_FALSE(copy.draws.empty());
        EXPECT_TRUE(copy.draws.front().isClear);
        int failed = 0;
        const int triangles = copy.drawWith(
            plain,
            [&](engine::Texture& tex) -> SDL_Texture* {
                const std::vector<uint32_t>& pixels = gfx.pixelsOf(tex);
                EXPECT_EQ(pixels.size(),
                          static_cast<size_t>(tex.width()) * static_cast<size_t>(tex.height()));
                SDL_Texture* t =
                    SDL_CreateTexture(plain, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                      tex.width(), tex.height());
                EXPECT_NE(t, nullptr);
                if (!t) return nullptr;
                made.push_back(t);
                SDL_UpdateTexture(t, nullptr, pixels.data(), tex.width() * 4);
                return t;
            },
            failed);
        EXPECT_EQ(failed, 0) << "batches SDL did not draw";
        SDL_RenderFlush(plain);
        // Four quads, the wide ones clipped to the screen into more triangles.
        EXPECT_EQ(triangles, gfx.lastTriangleCount());
        EXPECT_GE(triangles, 8);
        ASSERT_EQ(image.width, 720);
        ASSERT_EQ(image.height, 1280);
        size_t differ = 0;
        const auto* drawn = static_cast<const uint32_t*>(surface->pixels);
        for (size_t i = 0; i < image.rgba.size(); ++i)
            differ += (image.rgba[i] & 0xffffffu) != (drawn[i] & 0xffffffu);
        EXPECT_EQ(differ, 0u) << "pixels unlike the runtime's frame";
    }
    for (SDL_Texture* t : made) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(plain);
    SDL_FreeSurface(surface);
}

// No copy of a frame that was not recorded (keepUnchangedPicture off, or a camera drew into
// a texture), nor of one drawn with a texture made again since: the copy comes back empty.
TEST_F(GraphicsTest, NoFrameCopyWhenTheLastFrameWasNotRecordedOrItsTextureWasMadeAgain) {
    square("flat", {0, 0, 0}, 2, kRed);
    engine::Texture& snapshot = gfx.createRenderTexture("snapshot", 32, 32);
    engine::GameObject& snapObj = scene().createObject("snapshot cam");
    auto& snap = snapObj.addComponent<engine::Camera>();
    snap.targetTexture = &snapshot;
    snap.setEnabled(false);
    engine::GameObject& patchObj = scene().createObject("patch");
    patchObj.setLocalPosition({2, 2, 0});
    patchObj.addComponent<engine::SpriteRenderer>().sprite =
        engine::Sprite::of(halves("patch", kRedPx, kBluePx), 16);
    struct Case {
        const char* what;
        bool keep;
        bool snapshotCamera;
        bool remakeTexture;
        bool copied;
    };
    const Case cases[] = {
        {"recorded", true, false, false, true},
        {"keepUnchangedPicture off", false, false, false, false},
        {"a camera drew into a texture", true, true, false, false},
        {"a texture made again after the frame", true, false, true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        gfx.keepUnchangedPicture = k.keep;
        snap.setEnabled(k.snapshotCamera);
        drawFrame();
        if (k.remakeTexture) halves("patch", kBluePx, kRedPx);
        engine::Graphics::FrameCopy copy;
        copy.draws.resize(3);
        copy.xy.resize(6);
        EXPECT_EQ(gfx.copyLastFrame(copy), k.copied);
        EXPECT_EQ(copy.draws.empty(), !k.copied);
        EXPECT_EQ(copy.xy.empty(), !k.copied);
        if (k.copied) {
            EXPECT_EQ(copy.colors.size() * 2, copy.xy.size());
            EXPECT_EQ(copy.uv.size(), copy.xy.size());
        }
    }
}

// Software drawing at 720 x 1280: whole engine frames (late updates, sorting, cameras,
// every renderer) against SDL drawing the same quads with no engine around it, both with
// SDL's software renderer. A headless runtime draws only the frames asked for, so every
// engine frame is asked to draw; each iteration ends with SDL_RenderFlush, so the
// rasterising is inside the timing. Each benchmark checks that it drew what it names.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BenchCheck.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Log.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "engine/ProceduralTextures.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"

namespace {

using engine::Color;
using engine::Vec3;

constexpr float kStep = 1.0f / 60.0f;

// Where sprite i sits, how big and turned it is: the same for the engine and raw SDL.
struct Placement {
    Vec3 pos;
    float size;
    float rotation;
};
// The fmod steps scatter the sprites without a random generator, so every run gets the same
// picture. Centres stay within -2.7 to 2.7 across and -4.8 to 4.8 up, sizes from 0.3 to 0.8.
// Sprite 4 lands at (-2.62, -3.56) with size 0.78, turned 148 degrees.
Placement placement(int i) {
    const auto f = static_cast<float>(i);
    return {{std::fmod(f * 1.37f, 5.4f) - 2.7f, std::fmod(f * 2.71f, 9.6f) - 4.8f, 0},
            0.3f + std::fmod(f * 0.37f, 0.5f),
            std::fmod(f * 37.0f, 360.0f)};
}

// The engine side of the comparison: the constructor builds and warms up the scene outside the
// timing, frame() is the timed part, and check() runs after the loop on what the last frame drew.
struct Scene {
    engine::Runtime rt;
    // Taken from rt, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    engine::Graphics& gfx = rt.system<engine::Graphics>();
    // Stays null unless the constructor is given a particleCount above zero, so test it before
    // use.
    engine::ParticleSystem* particles = nullptr;

    Scene(int sprites, int particleCount, bool mesh, int labels = 0) {
        engine::setLogQuiet(true);
        // The same renderer as the raw side below.
        gfx.setOffscreenRenderer(engine::OffscreenRenderer::Software);
        engine::Scene& s = rt.activeScene();
        engine::GameObject& cam = s.createObject("Main Camera");
        cam.setLocalPosition({0, 0, -10});
        cam.addComponent<engine::Camera>().orthographicSize = 5;
        const engine::Texture& tex = engine::ProceduralTextures::softCircle(gfx, 64, 0.8f);
        for (int i = 0; i < sprites; ++i) {
            const Placement p = placement(i);
            engine::GameObject& o = s.createObject("sprite");
            o.setLocalPosition(p.pos);
            o.setLocalRotation(p.rotation);
            auto& sr = o.addComponent<engine::SpriteRenderer>();
            // The texture is 64 pixels wide, so 64 / size pixels per unit makes the sprite `size`
            // units wide: size 0.5 gives 128 pixels per unit.
            sr.sprite = engine::Sprite::of(tex, 64 / p.size);
            sr.color = Color{0.9f, 0.5f, 0.2f, 1};
            // Spreads the sprites over seven sorting orders that differ from their creation order,
            // so sorting has real work to do.
            sr.setSortingOrder(i % 7);
        }
        if (mesh) {
            auto m = std::make_shared<engine::Mesh>();
            // A four-sided shape with a slanted top edge, from y = 0 on the left to y = 1 on the
            // right. The raw SDL benchmark repeats these corners in pixels, so change both
            // together.
            m->setVertices({{-3, -4, 0}, {3, -4, 0}, {-3, 0, 0}, {3, 1, 0}});
            m->setTriangles({0, 2, 1, 2, 3, 1});
            m->setUV({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
            engine::GameObject& o = s.createObject("ramp");
            o.addComponent<engine::MeshFilter>().mesh = m;
            o.addComponent<engine::MeshRenderer>().material.mainTexture =
                &engine::ProceduralTextures::roundedRect(gfx, 32, 32, 6);
        }
        if (labels > 0) {
            engine::GameObject& canvasObj = s.createObject("Canvas");
            canvasObj.addComponent<engine::Canvas>();
            for (int i = 0; i < labels; ++i) {
                engine::GameObject& o = s.createObject("label", &canvasObj);
                engine::UiRect& r = engine::uiRect(o);
                r.sizeDelta = {300, 48};
                // Two columns, 170 either side of the middle, with rows 110 apart from 560
                // downwards; i / 2 is whole-number division, so labels pair up. Label 3 sits at
                // (170, 450).
                r.setAnchoredPosition({static_cast<float>((i % 2) * 340 - 170),
                                       static_cast<float>(560 - (i / 2) * 110)});
                auto& t = o.addComponent<engine::Text>();
                t.setText("Level " + std::to_string(i + 1));
                t.fontSize = 36;
                t.outlineWidth = 2;
            }
        }
        if (particleCount > 0) {
            engine::GameObject& o = s.createObject("rain");
            o.setLocalPosition({0, 5, 0});
            particles = &o.addComponent<engine::ParticleSystem>();
            particles->shape = engine::ParticleShape::Box;
            particles->boxSize = {6, 0.2f};
            particles->startSpeed = {-8, -6};
            particles->startLifetime = 1.2f;
            particles->startSize = 0.06f;
            // Births per second times the lifetime of 1.2 seconds gives the wanted number alive:
            // 500 particles need about 417 a second. The 90 frames below last 1.5 seconds, longer
            // than one lifetime, so the count has levelled off before timing starts.
            particles->rateOverTime = static_cast<float>(particleCount) / 1.2f;
            particles->maxParticles = particleCount;
            particles->renderMode = engine::ParticleRenderMode::Stretched;
            particles->simulationSpace = engine::SimulationSpace::World;
            particles->material.mainTexture =
                &engine::ProceduralTextures::softCircle(gfx, 16, 0.5f);
            // Fill it up before timing.
            for (int i = 0; i < 90; ++i) rt.frame(kStep);
        }
        // Scenes without particles get one frame here too, so the objects' first-frame work stays
        // out of the timing.
        rt.frame(kStep);
    }

    void frame() {
        // The request has to come before the frame it is for, and is made again for each one.
        rt.drawNextFrame();
        rt.frame(kStep);
        SDL_RenderFlush(gfx.renderer());
    }

    // Fails `state` unless the last frame drew at least two triangles a sprite (and the
    // mesh's two) in software.
    void check(benchmark::State& state, int sprites, bool mesh) const {
        // A lower bound, since labels and particles add triangles of their own. 400 sprites and
        // the mesh need 2 * 400 + 2 = 802, the count the raw SDL side must reach.
        const int least = 2 * sprites + (mesh ? 2 : 0);
        const int drawn = gfx.lastTriangleCount();
        bench::expectWork(state, drawn >= least,
                          "drew fewer than " + std::to_string(least) + " triangles", drawn);
        bench::expectWork(state, gfx.rendererName() == "software",
                          "drew with " + gfx.rendererName() + ", not the software renderer", 0);
    }
};

// The sprites stay at 300 while the argument sets the particle limit, so the gap between the two
// runs shows what particles cost. The benchmark library may call this function several times to
// settle on an iteration count; each call builds its own Scene before the timed loop.
void BM_EngineFrame_300Sprites_Particles(benchmark::State& state) {
    Scene scene(300, static_cast<int>(state.range(0)), false);
    for (auto _ : state) scene.frame();
    state.counters["particles"] = scene.particles ? scene.particles->particleCount() : 0;
    state.counters["triangles"] = scene.gfx.lastTriangleCount();
    scene.check(state, 300, false);
    // The triangle check asks for only the 600 triangles of the sprites, so living particles need
    // a check of their own.
    bench::expectWork(state, scene.particles && scene.particles->particleCount() > 0,
                      "no particles alive", 0);
}
BENCHMARK(BM_EngineFrame_300Sprites_Particles)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_EngineFrame_400Sprites_Mesh(benchmark::State& state) {
    Scene scene(400, 0, true);
    for (auto _ : state) scene.frame();
    state.counters["triangles"] = scene.gfx.lastTriangleCount();
    scene.check(state, 400, true);
}
BENCHMARK(BM_EngineFrame_400Sprites_Mesh)->Unit(benchmark::kMillisecond);

// The frame: 400 sprites, 20 outlined labels (unchanged, so cached) and a mesh.
void BM_EngineFrame_400Sprites_20Labels_Mesh(benchmark::State& state) {
    Scene scene(400, 0, true, 20);
    for (auto _ : state) scene.frame();
    state.counters["triangles"] = scene.gfx.lastTriangleCount();
    // Each label is at least one more quad.
    scene.check(state, 400 + 20, true);
}
BENCHMARK(BM_EngineFrame_400Sprites_20Labels_Mesh)->Unit(benchmark::kMillisecond);

// The same 400 textured quads and the mesh's two triangles, straight through SDL, one
// geometry call per quad as the engine makes them.
void BM_RawSdl_400Quads_Mesh(benchmark::State& state) {
    // The renderer draws into this surface, so the surface has to outlive it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    // The same soft disc the engine's sprites use.
    std::vector<uint32_t> px(64 * 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Coverage is sampled at pixel centres, which keeps the disc symmetric: columns 0 and
            // 63 are both 31.5 from the middle.
            const float a = engine::ProceduralTextures::circleCoverage(
                static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 64, 0.8f);
            // White with the coverage as alpha in the top byte, so the vertex colour alone tints
            // the disc. Adding 0.5 rounds to nearest: coverage 0.5 becomes 128.
            px[static_cast<size_t>(y * 64 + x)] =
                0x00ffffffu | (static_cast<uint32_t>(a * 255.0f + 0.5f) << 24);
        }
    }
    SDL_Texture* tex =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 64, 64);
    SDL_UpdateTexture(tex, nullptr, px.data(), 64 * 4);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // All corners are worked out before the timed loop, so the loop measures SDL and not this
    // arithmetic.
    std::vector<SDL_Vertex> quads;
    for (int i = 0; i < 400; ++i) {
        const Placement p = placement(i);
        // 128 is pixels per world unit: 1280 pixels over the 10 units that an orthographicSize of
        // 5 shows. Both factors already hold the side length, so the corner offsets below need
        // only be plus or minus a half.
        const float c = std::cos(p.rotation * engine::kDeg2Rad) * p.size * 128;
        const float s = std::sin(p.rotation * engine::kDeg2Rad) * p.size * 128;
        // World (0, 0) is the middle of the picture, and y is subtracted because SDL counts it
        // downwards. Sprite 0 at (-2.7, -4.8) goes to (14.4, 1254.4).
        const float cx = 360 + p.pos.x * 128, cy = 640 - p.pos.y * 128;
        // The engine sprites' colour 0.9, 0.5, 0.2 in bytes, rounded.
        const SDL_Color col{230, 128, 51, 255};
        // Corners run bottom left, bottom right, top right, top left as seen before turning; v is
        // 1 at the bottom because the texture's first row is its top.
        const float hx[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, hy[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
        const float u[4] = {0, 1, 1, 0}, v[4] = {1, 1, 0, 0};
        for (int k = 0; k < 4; ++k) {
            quads.push_back(
                {{cx + hx[k] * c - hy[k] * s, cy - (hx[k] * s + hy[k] * c)}, col, {u[k], v[k]}});
        }
    }
    // The engine mesh's corners at 128 pixels a unit, in the same order, with v turned over: (-3,
    // -4) becomes (-24, 1152). The shape reaches 24 pixels past both sides of the picture.
    const SDL_Vertex mesh[4] = {{{360 - 384, 640 + 512}, {255, 255, 255, 255}, {0, 1}},
                                {{360 + 384, 640 + 512}, {255, 255, 255, 255}, {1, 1}},
                                {{360 - 384, 640}, {255, 255, 255, 255}, {0, 0}},
                                {{360 + 384, 640 - 128}, {255, 255, 255, 255}, {1, 0}}};
    const int quadIdx[6] = {0, 1, 2, 0, 2, 3};
    const int meshIdx[6] = {0, 2, 1, 2, 3, 1};
    SDL_Texture* meshTex =
        SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, 32, 32);
    std::vector<uint32_t> rr(32 * 32);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const float a = engine::ProceduralTextures::roundedRectCoverage(
                static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, 32, 32, 6);
            rr[static_cast<size_t>(y * 32 + x)] =
                0x00ffffffu | (static_cast<uint32_t>(a * 255.0f + 0.5f) << 24);
        }
    }
    SDL_UpdateTexture(meshTex, nullptr, rr.data(), 32 * 4);
    SDL_SetTextureBlendMode(meshTex, SDL_BLENDMODE_BLEND);
    int triangles = 0;
    for (auto _ : state) {
        // Reset on each pass, so the final figure is one frame's count whatever the number of
        // iterations.
        triangles = 0;
        SDL_SetRenderDrawColor(r, 48, 76, 120, 255);
        // Without clearing, the half-transparent quads would blend over those of the pass before.
        SDL_RenderClear(r);
        if (SDL_RenderGeometry(r, meshTex, mesh, 4, meshIdx, 6) == 0) triangles += 2;
        for (int i = 0; i < 400; ++i) {
            // Quad i owns the four vertices from 4 * i on, and the indices count from that first
            // one, so one index list serves all 400. Only calls that return 0, SDL's success, are
            // counted.
            if (SDL_RenderGeometry(r, tex, &quads[static_cast<size_t>(i) * 4], 4, quadIdx, 6) == 0)
                triangles += 2;
        }
        // SDL may queue draw calls; the flush makes it carry them out within this pass.
        SDL_RenderFlush(r);
    }
    state.counters["triangles"] = triangles;
    bench::expectWork(state, triangles == 802, "SDL drew fewer than 802 triangles", triangles);
    // Textures go before their renderer, which would free them itself, and the renderer before the
    // surface it draws into.
    SDL_DestroyTexture(tex);
    SDL_DestroyTexture(meshTex);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_RawSdl_400Quads_Mesh)->Unit(benchmark::kMillisecond);

}  // namespace

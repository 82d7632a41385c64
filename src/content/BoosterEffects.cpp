/*
 * Assembles two hidden effect objects, a lightning strike and a healing burst, and hands them to
 * the canvas script. Each is a root with its visible parts as children and a DelayDisable that
 * times its hiding, so a caller only has to activate the root. The bolt and the cross are painted
 * in code and fetched by name through picture, while the particle systems come from oneShotEffect
 * and are then tuned in place.
 */
#include "content/BoosterEffects.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "art/Paint.h"
#include "art/RampArt.h"
#include "content/OneShotEffect.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/ParticleSystem.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "ui/CanvasScript.h"
#include "ui/DelayDisable.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Gradient;
using paint::Canvas;

// Over the archers and the world's smoke.
constexpr int kEffectOrder = 60;
// Each effect has a seed of its own: building it takes nothing from the game's random
// source, so adding effects leaves every other random draw of a run as it was.
constexpr uint64_t kSparksSeed = 0x5a11;
constexpr uint64_t kCrossesSeed = 0xc805;
constexpr uint64_t kGlowSeed = 0x610e;

// Asks for the texture by name first and runs the painter only when there is none, so a name must
// stand for one picture only.
const engine::Texture& picture(engine::Graphics& g, const std::string& name, Canvas (*paintIt)()) {
    if (const engine::Texture* t = g.texture(name)) return *t;
    return paintIt().upload(g, name);
}

// A jagged bolt from the top down, white at its core with a pale blue glow.
Canvas paintBolt() {
    const int w = 96, h = 384;
    Canvas c(w, h);
    const float xs[] = {52, 36, 60, 30, 58, 40, 50};
    const float ys[] = {0, 70, 130, 200, 260, 320, 384};
    // The wide glow goes first so that the thin core is painted over it.
    for (int pass = 0; pass < 2; ++pass) {
        const float r = pass == 0 ? 13.0f : 5.0f;
        const Color col = pass == 0 ? Color{0.55f, 0.8f, 1, 0.45f} : Color{1, 1, 0.92f, 1};
        for (int i = 0; i + 1 < 7; ++i) {
            const float t = static_cast<float>(i) / 6.0f;
            // A segment ends with the radius the next one starts with, so the taper has no steps:
            // the glow thins from 13 at the top to 7.8 at the foot.
            c.stroke(xs[i], ys[i], xs[i + 1], ys[i + 1], r * (1 - 0.4f * t),
                     r * (1 - 0.4f * (t + 1.0f / 6)), col);
        }
    }
    return c;
}

// A rounded green cross with a white rim.
Canvas paintCross() {
    const int s = 64;
    Canvas c(s, s);
    for (int pass = 0; pass < 2; ++pass) {
        // The white pass is 3.5 wider on each side than the green one, which leaves the rim. With
        // ends at 12 and 52, a radius of 11 reaches 1 and 63, just inside the 64-pixel canvas.
        const float r = pass == 0 ? 11.0f : 7.5f;
        const Color col = pass == 0 ? Color::white() : Color::hex(0x39d353);
        c.stroke(32, 12, 32, 52, r, r, col);
        c.stroke(12, 32, 52, 32, r, r, col);
    }
    return c;
}

GameObject& lightning(engine::Scene& scene, engine::Graphics& g) {
    GameObject& root = scene.createObject("LightEffect");
    // The bolt strikes the archer from above, its foot on the archer's head.
    GameObject& bolt = scene.createObject("Bolt", &root);
    // The sprite is scaled to 4 units high, so centred at 3.4 it has its foot at 1.4, the height
    // the sparks burst from.
    bolt.setLocalPosition({0, 3.4f, 0});
    auto& r = bolt.addComponent<engine::SpriteRenderer>();
    const engine::Texture& tex = picture(g, "fx/booster/bolt", paintBolt);
    r.sprite = engine::Sprite::of(tex, static_cast<float>(tex.height()) / 4.0f);
    r.material.blend = engine::BlendMode::Additive;
    r.setSortingOrder(kEffectOrder);
    // A ring of sparks where it lands.
    GameObject& sparks = scene.createObject("Sparks", &root);
    sparks.setLocalPosition({0, 1.4f, 0});
    auto& sp = oneShotEffect(sparks, RampArt::spark(g), 24, 0.8f, kEffectOrder, kSparksSeed);
    sp.shape = engine::ParticleShape::Circle;
    sp.shapeRadius = 0.3f;
    sp.emitFromEdge = true;
    sp.startSpeed = {4, 7};
    sp.startLifetime = {0.3f, 0.6f};
    sp.startSize = {0.3f, 0.55f};
    sp.startColor = {Color{1, 1, 0.8f, 1}, Color{0.6f, 0.85f, 1, 1}};
    sp.colorOverLifetime = Gradient::fade(Color{1, 1, 1, 1}, Color{1, 1, 1, 0});
    sp.sizeAtEnd = 0.2f;
    sp.drag = 3;
    sp.material.blend = engine::BlendMode::Additive;
    // Half of 1.2 s is 0.6 s, the longest lifetime a spark can draw.
    root.addComponent<DelayDisable>().time = kBoosterEffectSeconds * 0.5f;
    root.setActive(false);
    return root;
}

GameObject& healing(engine::Scene& scene, engine::Graphics& g) {
    GameObject& root = scene.createObject("FullHPEffect");
    GameObject& crosses = scene.createObject("Crosses", &root);
    crosses.setLocalPosition({0, 0.6f, 0});
    auto& ps = oneShotEffect(crosses, picture(g, "fx/booster/cross", paintCross), 14, 1.2f,
                             kEffectOrder, kCrossesSeed);
    ps.shape = engine::ParticleShape::Box;
    ps.boxSize = {1.4f, 1.8f};
    ps.shapeAngle = 0;
    ps.startSpeed = {1.2f, 2.2f};
    ps.startLifetime = {0.7f, 1.1f};
    ps.startSize = {0.3f, 0.55f};
    ps.startColor = {Color{1, 1, 1, 1}, Color{0.85f, 1, 0.85f, 1}};
    // Alpha climbs from 0 to full in the first 15% of a cross's life and is back at 0 by its end,
    // so crosses neither pop in nor vanish abruptly.
    ps.colorOverLifetime = {
        {{0, Color{1, 1, 1, 0}}, {0.15f, Color{1, 1, 1, 1}}, {1, Color{1, 1, 1, 0}}}};
    ps.sizeAtEnd = 0.6f;
    ps.drag = 1;
    GameObject& glow = scene.createObject("Glow", &root);
    glow.setLocalPosition({0, 1.2f, 0});
    auto& gl = oneShotEffect(glow, RampArt::spark(g), 18, 1.0f, kEffectOrder, kGlowSeed);
    gl.shape = engine::ParticleShape::Circle;
    gl.shapeRadius = 0.8f;
    gl.startSpeed = {0.4f, 1.2f};
    gl.startLifetime = {0.5f, 0.9f};
    gl.startSize = {0.25f, 0.5f};
    gl.startColor = {Color{0.5f, 1, 0.55f, 1}, Color{0.85f, 1, 0.6f, 1}};
    gl.colorOverLifetime = Gradient::fade(Color{1, 1, 1, 1}, Color{1, 1, 1, 0});
    // An upward pull, so the glow drifts up although the circle emits it in all directions.
    gl.gravity = {0, 1.5f};
    gl.material.blend = engine::BlendMode::Additive;
    // Replaces the order passed to oneShotEffect, putting the glow over the crosses.
    gl.setSortingOrder(kEffectOrder + 1);
    root.addComponent<DelayDisable>().time = kBoosterEffectSeconds;
    root.setActive(false);
    return root;
}

}  // namespace

void buildBoosterEffects(engine::Scene& scene, CanvasScript& cs) {
    engine::Graphics& g = scene.runtime().system<engine::Graphics>();
    // cs gets only pointers to the two roots, so they have to last as long as cs may show them.
    cs.lightEffect = &lightning(scene, g);
    cs.fullHPEffect = &healing(scene, g);
}

}  // namespace content

#include "content/CombatFeedback.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "art/Paint.h"
#include "art/RampArt.h"
#include "art/Sdf.h"
#include "art/UiArt.h"
#include "art/UiStyle.h"
#include "content/UiKit.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/ParticleSystem.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimation.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "ui/CanvasScript.h"
#include "ui/DelayDisable.h"
#include "ui/KeepDefaultText.h"
#include "ui/KeepInView.h"
#include "ui/SaveNotice.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using kit::LabelLook;

// The popups' canvas draws over the game screen's, end screens included.
constexpr int kPopupCanvasOrder = 10;
// The head-shot effect draws over the archers, arrows and smoke.
constexpr int kHeadShotOrder = 60;
// Seconds the coin toast stays up.
constexpr float kCoinToastSeconds = 2.5f;

// ---- the damage number ----

GameObject& buildDamageNumber(engine::Scene& s) {
    GameObject& root = s.createObject("TextDamage");
    // Pivot and text at the foot: the number grows upwards, away from the bar under it.
    engine::UiRect& rect = engine::uiRect(root);
    rect.sizeDelta = {260, 90};
    rect.pivot = engine::UiAnchor::Bottom;
    auto& t = root.addComponent<engine::Text>();
    t.valign = engine::TextVAlign::Bottom;
    t.setText("0");
    t.font = engine::FontStyle::Bold;
    // It grows about two and a half times: a big, readable number, small enough that a few
    // stacked over one archer stay on screen.
    t.fontSize = 28;
    t.outlineWidth = 4;
    t.outlineColor = style::kInk;
    t.shadow = true;
    t.shadowColor = Color{0, 0, 0, 0.4f};
    return root;
}

// ---- the head-shot effect ----

// A starburst: sharp rays around a hot core, white where the paint is brightest so the
// tint colours it.
void paintBurst(paint::Canvas& P) {
    constexpr int kRays = 12;
    auto star = [](Vec2 p) {
        const float r = p.length();
        const float a = std::atan2(p.y, p.x);
        // Ray length swings between the points and the notches; every other ray is shorter.
        const float wave = 0.5f + 0.5f * std::cos(a * kRays);
        const float longRay =
            std::fmod(std::floor((a + engine::kPi) * kRays / (2 * engine::kPi) + 0.5f), 2.0f) < 1
                ? 1.0f
                : 0.78f;
        const float reach = 0.36f + 0.6f * longRay * wave * wave * wave;
        return r - reach;
    };
    P.fill(star, [](Vec2 p) {
        const float k = std::clamp(1 - p.length(), 0.0f, 1.0f);
        return Color{1, 1, 1, 0.25f + 0.75f * k};
    });
    P.fill([](Vec2 p) { return p.length() - 0.3f; }, Color{1, 1, 1, 1});
}

const engine::Texture& burstTexture(engine::Graphics& g) {
    return paint::Canvas::centredOnce(g, "fx/headshot/burst", 256, 256, paintBurst);
}

uint32_t rgba(Color c) {
    auto byte = [](float v) {
        return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    // RGBA8 as the textures take it: R in the lowest byte.
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

// A caption in the bold font: a gold face running to orange at the foot, a thick dark
// outline and a drop under it. Empty when the font is missing.
const engine::Texture* captionTexture(engine::Runtime& rt, const std::string& name,
                                      const std::string& text, int pixelSize) {
    engine::Graphics& g = rt.system<engine::Graphics>();
    if (engine::Texture* t = g.texture(name)) return t;
    engine::TextBitmap glyphs;
    if (!rt.system<engine::UiSystem>().fonts().rasterize(engine::FontStyle::Bold, pixelSize, text,
                                                         0, engine::TextAlign::Centre, glyphs)) {
        return nullptr;
    }
    const int outline = std::max(2, pixelSize / 9);
    const int drop = std::max(2, pixelSize / 12);
    const int pad = outline + 2;
    const int w = glyphs.width + pad * 2;
    const int h = glyphs.height + pad * 2 + drop;
    // The outline and the shading are worked out when the caption is first drawn.
    return &g.createPaintedTexture(
        name, w, h, [glyphs = std::move(glyphs), outline, drop, pad, w, h] {
            auto coverAt = [&](int x, int y) -> float {
                x -= pad;
                y -= pad;
                if (x < 0 || y < 0 || x >= glyphs.width || y >= glyphs.height) return 0;
                return static_cast<float>(glyphs.alpha[static_cast<size_t>(y * glyphs.width + x)]) /
                       255;
            };
            // The outline: the coverage grown by a disc, soft at its rim; each pixel the most
            // of coverage x weight over the disc around it. The taps go heaviest first and
            // stop once the best so far reaches a tap's weight (coverage is at most 1), and a
            // pixel with no coverage within reach is clear without looking.
            struct Tap {
                int dx, dy;
                float weight;
            };
            std::vector<Tap> taps;
            for (int dy = -outline - 1; dy <= outline + 1; ++dy) {
                for (int dx = -outline - 1; dx <= outline + 1; ++dx) {
                    const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    const float wgt =
                        std::clamp(static_cast<float>(outline) + 0.5f - d, 0.0f, 1.0f);
                    if (wgt > 0) taps.push_back({dx, dy, wgt});
                }
            }
            std::stable_sort(taps.begin(), taps.end(),
                             [](const Tap& a, const Tap& b) { return a.weight > b.weight; });
            // Covered pixels over every rectangle from the top-left corner, the glyphs placed
            // as coverAt places them.
            const int reach = outline + 1;
            std::vector<int> covered(static_cast<size_t>((w + 1) * (h + 1)), 0);
            const auto at = [w](int x, int y) { return static_cast<size_t>(y * (w + 1) + x); };
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    covered[at(x + 1, y + 1)] = covered[at(x, y + 1)] + covered[at(x + 1, y)] -
                                                covered[at(x, y)] + (coverAt(x, y) > 0 ? 1 : 0);
                }
            }
            auto grown = [&](int x, int y) {
                const int x0 = std::clamp(x - reach, 0, w), x1 = std::clamp(x + reach + 1, 0, w);
                const int y0 = std::clamp(y - reach, 0, h), y1 = std::clamp(y + reach + 1, 0, h);
                if (covered[at(x1, y1)] - covered[at(x0, y1)] - covered[at(x1, y0)] +
                        covered[at(x0, y0)] ==
                    0) {
                    return 0.0f;
                }
                float best = 0;
                for (const Tap& t : taps) {
                    if (best >= t.weight) break;
                    best = std::max(best, coverAt(x + t.dx, y + t.dy) * t.weight);
                }
                return best;
            };
            const Color edge = Color::hex(0x5a1a0c);
            const Color top = Color::hex(0xfff27a);
            const Color foot = Color::hex(0xff8a1c);
            std::vector<float> ring(static_cast<size_t>(w * h));
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) ring[static_cast<size_t>(y * w + x)] = grown(x, y);
            }
            std::vector<uint32_t> px(static_cast<size_t>(w * h));
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    const float shadow =
                        y >= drop ? ring[static_cast<size_t>((y - drop) * w + x)] : 0;
                    const float ringA = ring[static_cast<size_t>(y * w + x)];
                    const float face = coverAt(x, y);
                    const float v = std::clamp(static_cast<float>(y - pad) /
                                                   static_cast<float>(std::max(1, glyphs.height)),
                                               0.0f, 1.0f);
                    const Color faceColor = engine::lerp(top, foot, v * v);
                    // Drop, outline, face: each painted over the one before.
                    Color c{0, 0, 0, shadow * 0.45f};
                    auto over = [&c](Color src, float a) {
                        const float outA = a + c.a * (1 - a);
                        if (outA <= 0) return;
                        c = Color{(src.r * a + c.r * c.a * (1 - a)) / outA,
                                  (src.g * a + c.g * c.a * (1 - a)) / outA,
                                  (src.b * a + c.b * c.a * (1 - a)) / outA, outA};
                    };
                    over(edge, ringA);
                    over(faceColor, face);
                    px[static_cast<size_t>(y * w + x)] = rgba(c);
                }
            }
            return px;
        });
}

GameObject& buildHeadShotEffect(engine::Scene& s) {
    engine::Runtime& rt = s.runtime();
    engine::Graphics& g = rt.system<engine::Graphics>();
    GameObject& root = s.createObject("effectHeadShot");

    // A hot orange flash behind a white-gold star.
    GameObject& glow = s.createObject("glow", &root);
    auto& halo = glow.addComponent<engine::SpriteRenderer>();
    halo.sprite = engine::Sprite::of(*uiIcon(g, UiIcon::Glow), 26);
    halo.color = Color{1.0f, 0.45f, 0.1f, 0.85f};
    halo.material.blend = engine::BlendMode::Additive;
    halo.setSortingOrder(kHeadShotOrder);
    GameObject& star = s.createObject("burst", &root);
    star.setLocalRotation(8);
    auto& burst = star.addComponent<engine::SpriteRenderer>();
    burst.sprite = engine::Sprite::of(burstTexture(g), 72);
    burst.color = Color{1.0f, 0.86f, 0.35f, 1};
    burst.material.blend = engine::BlendMode::Additive;
    burst.setSortingOrder(kHeadShotOrder + 1);

    // The sparks fly out once each time the effect is shown.
    GameObject& sparks = s.createObject("sparks", &root);
    auto& ps = sparks.addComponent<engine::ParticleSystem>();
    ps.material.mainTexture = &RampArt::spark(g);
    ps.material.blend = engine::BlendMode::Additive;
    ps.looping = false;
    ps.duration = 0.6f;
    ps.rateOverTime = 0;
    ps.bursts = {{0, 18, 1, 0.1f}};
    ps.shape = engine::ParticleShape::Circle;
    ps.shapeRadius = 0.15f;
    ps.emitFromEdge = true;
    ps.startSpeed = {7.0f, 11.0f};
    ps.startLifetime = {0.3f, 0.55f};
    ps.startSize = {0.3f, 0.55f};
    ps.startColor = {Color{1.0f, 0.95f, 0.6f, 1}, Color{1.0f, 0.6f, 0.2f, 1}};
    ps.colorOverLifetime = engine::Gradient::fade(Color{1, 1, 1, 1}, Color{1, 1, 1, 0});
    ps.sizeAtEnd = 0.3f;
    ps.drag = 4;
    ps.renderMode = engine::ParticleRenderMode::Stretched;
    ps.velocityScale = 0.06f;
    ps.simulationSpace = engine::SimulationSpace::World;
    ps.setSortingOrder(kHeadShotOrder + 1);
    // Its own seed: building the effect takes nothing from the game's random source.
    ps.randomSeed = 0x4ead5407;

    // The caption over the head.
    if (const engine::Texture* text = captionTexture(rt, "fx/headshot/caption", "HEADSHOT!", 72)) {
        GameObject& caption = s.createObject("caption", &root);
        caption.setLocalPosition({0, 1.9f, 0});
        caption.setLocalRotation(6);
        auto& r = caption.addComponent<engine::SpriteRenderer>();
        // About 6.5 world units wide: a third of the field.
        r.sprite = engine::Sprite::of(*text, static_cast<float>(text->width()) / 6.5f);
        r.setSortingOrder(kHeadShotOrder + 2);
        caption.addComponent<KeepInView>();
    }
    root.setActive(false);
    return root;
}

// ---- the player's shield ----

// A ring of light: bright at the rim, fading out beyond it and softly inwards, with a
// faint fill so the dome reads as solid.
void paintShieldGlow(paint::Canvas& P) {
    P.fill([](Vec2 p) { return p.length() - 1; },
           [](Vec2 p) {
               const float r = p.length();
               const float rim = std::exp(-std::pow((r - 0.8f) / 0.09f, 2.0f));
               const float inner = r < 0.8f ? 0.12f + 0.25f * std::pow(r / 0.8f, 4.0f) : 0;
               const float outer = r > 0.8f ? 0.35f * std::clamp((1 - r) / 0.2f, 0.0f, 1.0f) : 0;
               return Color{1, 1, 1, std::clamp(rim + inner + outer, 0.0f, 1.0f)};
           });
}

const engine::Texture& shieldGlowTexture(engine::Graphics& g) {
    return paint::Canvas::centredOnce(g, "fx/shield/glow", 256, 256, paintShieldGlow);
}

// ---- the boss caption ----

engine::UiClip bandIn() {
    engine::UiClip c;
    c.duration = 0.25f;
    c.scale = {{0, {0.05f, 1}}, {0.25f, {1, 1}, engine::UiEase::Out}};
    return c;
}

// A crimson band across the whole screen with gold edges, "BOSS" in big outlined letters
// over a red glow, a skull either side; it sweeps open and the word throbs.
GameObject& buildBossCaption(GameObject& hud) {
    engine::Graphics& g = hud.runtime().system<engine::Graphics>();
    GameObject& boss = kit::node(hud, "textBoss", {0, 300}, {720, 170});
    GameObject& band = kit::node(boss, "band", {0, 0}, {780, 150});
    kit::flat(band, "shade", {0, -8}, {780, 150}, Color{0, 0, 0, 0.25f});
    kit::flat(band, "face", {0, 0}, {780, 136}, Color::hex(0x8c1224).withAlpha(0.94f));
    kit::flat(band, "shine", {0, 40}, {780, 26}, Color{1, 1, 1, 0.08f});
    kit::flat(band, "edgeTop", {0, 70}, {780, 7}, style::kGold);
    kit::flat(band, "edgeBottom", {0, -70}, {780, 7}, style::kGold);
    kit::playOnShow(band, "show", bandIn());
    engine::Image& glow =
        kit::flat(boss, "glow", {0, 0}, {560, 300}, Color{1.0f, 0.25f, 0.2f, 0.75f});
    glow.sprite = uiIcon(g, UiIcon::Glow);
    kit::picture(boss, "skullLeft", UiIcon::Skull, {-250, 2}, {104, 104});
    kit::picture(boss, "skullRight", UiIcon::Skull, {250, 2}, {104, 104});
    GameObject& word = kit::node(boss, "word", {0, 0}, {380, 150});
    engine::Text& text = kit::label(word, "text", {0, 4}, {380, 150}, "BOSS",
                                    kit::look(style::kTitleSize + 10, Color::hex(0x4a0610), 8));
    text.color = Color::hex(0xfff0e8);
    kit::playOnShow(word, "show", kit::pulse(1.07f, 0.6f));
    kit::playOnShow(boss, "show", engine::UiClip::pop(1.25f, 0.35f));
    boss.setActive(false);
    return boss;
}

// ---- toasts and the message box ----

engine::UiClip dropIn() {
    engine::UiClip c;
    c.duration = 0.3f;
    c.offset = {{0, {0, 40}}, {0.3f, {0, 0}, engine::UiEase::Out}};
    c.alpha = {{0, 0}, {0.2f, 1}};
    return c;
}

// The message toast: a dark rounded strip under the level caption; the text is child 0.
GameObject& buildToast(GameObject& layer) {
    const Vec2 size{600, 88};
    GameObject& toast = kit::node(layer, "toast", {0, 420}, size);
    auto& back = toast.addComponent<engine::Image>();
    back.color = Color{0.07f, 0.11f, 0.2f, 0.82f};
    back.cornerRadius = size.y * 0.5f;
    back.raycastTarget = false;
    engine::Text& text = kit::label(toast, "text", {0, 2}, {size.x - 48, size.y}, "",
                                    kit::look(style::kSmallSize + 2));
    text.wrap = true;
    kit::flat(toast, "gloss", {0, 22}, {size.x - 80, 8}, Color{1, 1, 1, 0.1f}, 4);
    kit::playOnShow(toast, "show", dropIn());
    toast.setActive(false);
    return toast;
}

// The notice that progress is not being saved: a red strip under the top bar, over every
// screen, that lets taps through; SaveNotice shows it while saves fail.
GameObject& buildSaveNotice(GameObject& layer) {
    GameObject& holder = kit::node(layer, "saveNotice", {0, 0}, {0, 0});
    holder.addComponent<SaveNotice>();
    const Vec2 size{680, 120};
    GameObject& strip = kit::node(holder, "strip", {0, 330}, size);
    auto& back = strip.addComponent<engine::Image>();
    back.color = Color{0.55f, 0.08f, 0.08f, 0.92f};
    back.cornerRadius = 18;
    back.raycastTarget = false;
    engine::Text& text = kit::label(strip, "text", {0, 0}, {size.x - 36, size.y - 8}, "",
                                    kit::look(style::kSmallSize - 4));
    text.wrap = true;
    strip.setActive(false);
    return holder;
}

// The coin toast: a gold glow (child 0, with the pill's darker edge) behind the pill
// (child 1) that holds the amount as its child 1, beside the coin.
GameObject& buildCoinToast(GameObject& layer) {
    GameObject& toast = kit::node(layer, "toastCoin", {0, 130}, {420, 200});
    const Vec2 pill{300, 110};
    engine::Image& glow =
        kit::flat(toast, "glow", {0, 0}, {480, 320}, Color{1.0f, 0.84f, 0.3f, 0.8f});
    glow.sprite = uiIcon(layer.runtime().system<engine::Graphics>(), UiIcon::Glow);
    kit::flat(glow.gameObject(), "edge", {0, -7}, pill, style::kCoinEdge, pill.y * 0.5f);

    GameObject& row = kit::node(toast, "row", {0, 0}, pill);
    auto& face = row.addComponent<engine::Image>();
    face.color = style::kGold;
    face.cornerRadius = pill.y * 0.5f;
    face.raycastTarget = false;
    kit::flat(row, "gloss", {10, 28}, {pill.x - 90, 20}, Color{1, 1, 1, 0.32f}, 10);
    engine::Text& amount = kit::label(row, "amount", {46, 2}, {190, pill.y}, "0",
                                      kit::look(style::kHeadingSize + 6, style::kCoinEdge, 6));
    amount.color = Color::hex(0xfffbe8);
    kit::picture(row, "coin", UiIcon::Coin, {-pill.x * 0.5f + 30, 4}, {124, 124});
    kit::playOnShow(toast, "show", engine::UiClip::pop(1.2f, 0.3f));
    toast.addComponent<DelayDisable>().time = kCoinToastSeconds;
    toast.setActive(false);
    return toast;
}

// The message box: a dim over everything, a card whose object (child 0) carries the
// message text, a ribbon and the button that closes it.
GameObject& buildMessageBox(GameObject& layer) {
    GameObject& box = kit::dimmed(layer, "panelMessageBox");

    const Vec2 size{580, 330};
    GameObject& card = kit::node(box, "text", {0, 30}, size);
    auto& face = card.addComponent<engine::Image>();
    face.color = style::kCard;
    face.cornerRadius = 40;
    face.raycastTarget = false;
    auto& text = card.addComponent<engine::Text>();
    text.setText("The video could not be loaded.\nPlease try again later.");
    text.font = engine::FontStyle::Bold;
    text.fontSize = style::kBodySize - 4;
    text.color = style::kInk;
    text.wrap = true;

    GameObject& title = kit::node(box, "title", {0, 30 + size.y * 0.5f}, {400, 96});
    kit::flat(title, "edge", {0, -7}, {400, 96}, style::kBlueEdge, 34);
    kit::flat(title, "face", {0, 0}, {400, 96}, style::kBlue, 34);
    kit::label(title, "text", {0, 2}, {400, 96}, "OOPS!",
               kit::look(style::kHeadingSize, style::kBlueEdge, 5));

    kit::Chunky ok = kit::chunkyButton(box, "ok", {0, 30 - size.y * 0.5f}, {260, 100},
                                       style::kGreen, style::kGreenEdge, 32);
    kit::label(*ok.face, "caption", {0, 2}, {260, 100}, "OK",
               kit::look(style::kHeadingSize, style::kGreenEdge, 5));
    GameObject* self = &box;
    ok.button->onClick.connect([self] { self->setActive(false); });
    box.addComponent<KeepDefaultText>().label = &text;
    kit::playOnShow(card, "show", engine::UiClip::pop(1.06f, 0.3f));
    box.setActive(false);
    return box;
}

}  // namespace

const engine::Template& damageNumberTemplate() {
    static const engine::Template tpl{"TextDamage", buildDamageNumber};
    return tpl;
}

GameObject& dressPlayerShield(GameObject& player) {
    GameObject* shield = player.child(2);
    if (!shield) return player;
    auto* dome = shield->getComponent<engine::SpriteRenderer>();
    if (!dome) return player;
    dome->color = Color{0.55f, 0.9f, 1.0f, 1};
    // The glow sits on the dome, a little wider, adding light.
    GameObject& glow = player.scene().createObject("glow", shield);
    auto& r = glow.addComponent<engine::SpriteRenderer>();
    const engine::Texture& tex = shieldGlowTexture(player.runtime().system<engine::Graphics>());
    const float across = dome->sprite.valid() ? dome->sprite.size().x * 1.18f : 3.5f;
    r.sprite = engine::Sprite::of(tex, static_cast<float>(tex.width()) / across);
    r.color = Color{0.35f, 0.8f, 1.0f, 0.9f};
    r.material.blend = engine::BlendMode::Additive;
    r.setSortingOrder(dome->sortingOrder() + 1);
    return player;
}

void buildCombatFeedback(engine::Scene& scene, GameObject& canvasRoot, CanvasScript& cs) {
    cs.prefabText = &damageNumberTemplate();
    cs.colorTextEnemyHit = Color::hex(0xffe14d);
    cs.colorTextPlayerHit = Color::hex(0xff4a4a);
    cs.colorTextHeal = Color::hex(0x5cf06a);
    cs.effectHeadShot = &buildHeadShotEffect(scene);

    if (cs.panelGamePlay) cs.textBoss = &buildBossCaption(*cs.panelGamePlay);

    GameObject& layer = kit::cover(canvasRoot, "popups");
    layer.addComponent<engine::Canvas>().setSortingOrder(kPopupCanvasOrder);
    cs.toastCoin = &buildCoinToast(layer);
    cs.toast = &buildToast(layer);
    cs.panelMessageBox = &buildMessageBox(layer);
    buildSaveNotice(layer);
}

}  // namespace content

// The archers' sprite book: which picture every body part of every look, every bow and
// arrow and the props get, and the once-drawn pictures handed to each Graphics. The
// pictures themselves are drawn by topic: ArcherBody, ArcherHeads (and ArcherHeadgear),
// ArcherBows and ArcherProps, on the ArcherCanvas; the looks are in ArcherLooks.

#include "art/ArcherArt.h"

#include <cstdio>
#include <string>

#include "art/ArcherBody.h"
#include "art/ArcherBows.h"
#include "art/ArcherCanvas.h"
#include "art/ArcherHeads.h"
#include "art/ArcherProps.h"
#include "engine/Graphics.h"
#include "engine/Runtime.h"
#include "engine/SpriteCatalogue.h"

namespace content {
namespace {

using namespace archer;

// How each body part is drawn, and its shade: the far limbs (the right arm draws, the
// right leg is behind) are a shade darker.
struct PartDraw {
    void (*draw)(engine::Graphics&, const std::string&, const ArcherLook&, float);
    float dim;
};

void drawHeadPart(engine::Graphics& g, const std::string& name, const ArcherLook& l, float) {
    drawHead(g, name, l);
}
void drawBodyPart(engine::Graphics& g, const std::string& name, const ArcherLook& l, float) {
    drawBody(g, name, l);
}

constexpr PerBodyPart<PartDraw> kPartDraws{{{
    {drawHeadPart, 1.0f},   // head
    {drawBodyPart, 1.0f},   // body
    {drawUpperArm, 0.97f},  // tayphai1
    {drawForearm, 0.97f},   // tayphai2
    {drawHand, 0.97f},      // tayphai3
    {drawUpperArm, 0.8f},   // taytrai1
    {drawForearm, 0.8f},    // taytrai2
    {drawHand, 0.85f},      // taytrai3
    {drawThigh, 0.78f},     // chanphai1
    {drawShin, 0.78f},      // chanphai2
    {drawFoot, 0.78f},      // chanphai3
    {drawThigh, 1.0f},      // chantrai1
    {drawShin, 1.0f},       // chantrai2
    {drawFoot, 1.0f},       // chantrai3
}}};

void drawLook(engine::Graphics& g, int i) {
    const ArcherLook& l = archerLooks()[static_cast<size_t>(i)];
    for (BodyPart p : kBodyParts) kPartDraws[p].draw(g, partSpriteName(i, p), l, kPartDraws[p].dim);
}

}  // namespace

std::string partSpriteName(int look, BodyPart part) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "archer%02d_", look);
    return std::string(buf) + std::string(nameOf(part));
}

std::vector<SkinCharacter> skinCharacters() {
    std::vector<SkinCharacter> out(kArcherLookCount);
    for (int i = 0; i < kArcherLookCount; ++i) {
        for (BodyPart p : kBodyParts)
            out[static_cast<size_t>(i)].*kBodyPartFields<SkinCharacter>[indexOf(p)] =
                partSpriteName(i, p);
    }
    return out;
}

void ensureArcherArt(engine::Graphics& graphics) {
    if (graphics.texture("bow_01") && graphics.texture(partSpriteName(0, BodyPart::head))) return;
    auto& drawn = drawnPictures(graphics);
    if (!drawn.empty()) {
        for (const auto& [name, d] : drawn)
            graphics.createPaintedTexture(name, d.width, d.height, d.paint);
        return;
    }
    for (int i = 0; i < kArcherLookCount; ++i) drawLook(graphics, i);
    drawBowsAndArrows(graphics);
    drawPaddle(graphics);
    drawShield(graphics);
}

engine::Sprite archerSprite(engine::Graphics& graphics, std::string_view name) {
    ensureArcherArt(graphics);
    return graphics.runtime().system<engine::SpriteCatalogue>().find(name);
}

}  // namespace content

#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Runtime.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Beyond this ratio between the drawn scale and the rasterised one the label is rasterised
// again (a damage number growing to twice its size); within it the texture is stretched (a
// short pop), which costs nothing.
constexpr float kRescaleRatio = 1.4f;

uint32_t whiteWithAlpha(uint8_t a) {
    const uint8_t bytes[4] = {255, 255, 255, a};
    uint32_t v = 0;
    std::memcpy(&v, bytes, 4);
    return v;
}

}  // namespace

Text::RasterKey Text::keyAt(float ppu, const UiBounds& rect) const {
    RasterKey k;
    k.font = font;
    k.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * ppu)));
    k.outlinePx =
        outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth * ppu))) : 0;
    k.wrapPx = wrap ? std::max(1, static_cast<int>(std::lround(rect.size().x * ppu))) : 0;
    // Alignment only shapes the raster when lines are laid out against each other.
    if (wrap || text_.find('\n') != std::string::npos) k.align = align;
    return k;
}

std::vector<uint8_t> textOutlineCoverage(const TextBitmap& glyphs, int pad, int r) {
    const int w = glyphs.width + pad * 2;
    const int h = glyphs.height + pad * 2;
    if (w <= 0 || h <= 0) return {};
    // The mask with a border of r + 1 clear pixels, so that every tap lands inside it.
    const int border = std::max(r, 0) + 1;
    const int gw = w + border * 2, gh = h + border * 2;
    std::vector<uint8_t> grid(static_cast<size_t>(gw) * static_cast<size_t>(gh), 0);
    for (int y = 0; y < glyphs.height; ++y) {
        std::memcpy(&grid[static_cast<size_t>(y + pad + border) * static_cast<size_t>(gw) +
                          static_cast<size_t>(pad + border)],
                    &glyphs.alpha[static_cast<size_t>(y) * static_cast<size_t>(glyphs.width)],
                    static_cast<size_t>(glyphs.width));
    }
    // Covered pixels counted over every rectangle from the top-left corner: a pixel whose taps
    // all land on clear pixels is clear, without visiting them.
    std::vector<int> covered(static_cast<size_t>(gw + 1) * static_cast<size_t>(gh + 1), 0);
    const auto at = [gw](int x, int y) {
        return static_cast<size_t>(y) * static_cast<size_t>(gw + 1) + static_cast<size_t>(x);
    };
    for (int y = 0; y < gh; ++y) {
        for (int x = 0; x < gw; ++x) {
            covered[at(x + 1, y + 1)] =
                covered[at(x, y + 1)] + covered[at(x + 1, y)] - covered[at(x, y)] +
                (grid[static_cast<size_t>(y) * static_cast<size_t>(gw) + static_cast<size_t>(x)]
                     ? 1
                     : 0);
        }
    }
    struct Tap {
        std::ptrdiff_t offset;
        float weight;
        float most;  // 255 x weight: what no tap from this one on can exceed
    };
    std::vector<Tap> taps;
    const float rf = static_cast<float>(r);
    for (int dy = -r - 1; dy <= r + 1; ++dy) {
        for (int dx = -r - 1; dx <= r + 1; ++dx) {
            const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            const float wgt = std::clamp(rf + 0.5f - d, 0.0f, 1.0f);
            if (wgt > 0) {
                taps.push_back({static_cast<std::ptrdiff_t>(dy) * gw + dx, wgt, 255.0f * wgt});
            }
        }
    }
    // Heaviest first: once the best so far reaches 255 x a tap's weight, that tap and every
    // lighter one after it can only match it (coverage is at most 255).
    std::stable_sort(taps.begin(), taps.end(),
                     [](const Tap& a, const Tap& b) { return a.weight > b.weight; });
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    const int reach = border;  // the farthest tap, across and down
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int gx = x + border, gy = y + border;
            const int x0 = gx - reach, y0 = gy - reach, x1 = gx + reach + 1, y1 = gy + reach + 1;
            if (covered[at(x1, y1)] - covered[at(x0, y1)] - covered[at(x1, y0)] +
                    covered[at(x0, y0)] ==
                0) {
                continue;
            }
            const uint8_t* centre =
                &grid[static_cast<size_t>(gy) * static_cast<size_t>(gw) + static_cast<size_t>(gx)];
            float best = 0;
            for (const Tap& t : taps) {
                if (best >= t.most) break;
                best = std::max(best, static_cast<float>(centre[t.offset]) * t.weight);
            }
            out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                static_cast<uint8_t>(std::min(best, 255.0f) + 0.5f);
        }
    }
    return out;
}

void Text::rasterize(const RasterKey& key, float ppu, float canvasScale) {
    UiSystem& ui = runtime().system<UiSystem>();
    Graphics& gfx = runtime().system<Graphics>();
    rendered_ = key;
    renderedText_ = text_;
    hasRaster_ = true;
    renderedPpu_ = ppu;
    renderedCanvasScale_ = canvasScale;
    ++renderCount_;
    ui.countLabelRender();

    TextBitmap glyphs;
    if (!ui.fonts().rasterize(key.font, key.pixelSize, text_, key.wrapPx, key.align, glyphs)) {
        contentSize_ = {};
        padPx_ = 0;
        return;
    }
    const int r = key.outlinePx;
    const int pad = r > 0 ? r + 1 : 0;
    const int w = glyphs.width + pad * 2;
    const int h = glyphs.height + pad * 2;
    padPx_ = pad;
    contentSize_ = Vec2{static_cast<float>(glyphs.width), static_cast<float>(glyphs.height)} / ppu;

    auto alphaAt = [&](int x, int y) -> uint8_t {
        x -= pad;
        y -= pad;
        if (x < 0 || y < 0 || x >= glyphs.width || y >= glyphs.height) return 0;
        return glyphs.alpha[static_cast<size_t>(y) * static_cast<size_t>(glyphs.width) +
                            static_cast<size_t>(x)];
    };
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                whiteWithAlpha(alphaAt(x, y));
        }
    }
    if (fillName_.empty()) fillName_ = ui.acquireTextureName();
    fillTex_ = &gfx.createTexture(fillName_, w, h, pixels.data());

    if (r > 0) {
        const std::vector<uint8_t> cover = textOutlineCoverage(glyphs, pad, r);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = whiteWithAlpha(cover[i]);
        if (outlineName_.empty()) outlineName_ = ui.acquireTextureName();
        outlineTex_ = &gfx.createTexture(outlineName_, w, h, pixels.data());
    } else {
        outlineTex_ = nullptr;
    }
}

void Text::drawUi(RenderContext& ctx, const UiDrawInfo& info) {
    if (text_.empty() || info.pixelsPerUnit <= 0) return;
    const float ppu = info.pixelsPerUnit;
    // Keep the current raster while the label's own scale (a pop, say) stays near the one
    // it was made at; a new canvas scale (the window was resized) always rasterises again.
    float rasterPpu = ppu;
    if (hasRaster_ && renderedPpu_ > 0 && info.canvasScale == renderedCanvasScale_) {
        const float ratio = ppu / renderedPpu_;
        if (ratio < kRescaleRatio && ratio > 1.0f / kRescaleRatio) rasterPpu = renderedPpu_;
    }
    const bool lost = (fillTex_ && !fillTex_->sdl()) || (outlineTex_ && !outlineTex_->sdl());
    if (!hasRaster_ || lost || rasterPpu != renderedPpu_ || text_ != renderedText_ ||
        !(keyAt(rasterPpu, info.rect) == rendered_)) {
        rasterize(keyAt(ppu, info.rect), ppu, info.canvasScale);
    }
    if (!fillTex_ || !fillTex_->sdl() || contentSize_.x <= 0) return;

    // Place the glyph box in the rect, then grow it by the padding.
    const UiBounds& r = info.rect;
    Vec2 origin;
    switch (align) {
        case TextAlign::Left:
            origin.x = r.min.x;
            break;
        case TextAlign::Centre:
            origin.x = r.centre().x - contentSize_.x * 0.5f;
            break;
        case TextAlign::Right:
            origin.x = r.max.x - contentSize_.x;
            break;
    }
    switch (valign) {
        case TextVAlign::Top:
            origin.y = r.max.y - contentSize_.y;
            break;
        case TextVAlign::Middle:
            origin.y = r.centre().y - contentSize_.y * 0.5f;
            break;
        case TextVAlign::Bottom:
            origin.y = r.min.y;
            break;
    }
    const float pad = static_cast<float>(padPx_) / renderedPpu_;
    Vec2 lo{origin.x - pad, origin.y - pad};
    const Vec2 quadSize =
        Vec2{static_cast<float>(fillTex_->width()), static_cast<float>(fillTex_->height())} /
        renderedPpu_;
    // Unrotated and unmirrored: snap the top-left corner to a whole pixel for crisp glyphs.
    const Affine2& m = ctx.toPixels;
    if (m.b == 0 && m.c == 0 && m.a != 0 && m.d != 0) {
        const Vec2 p = m.transformPoint(Vec2{lo.x, lo.y + quadSize.y});
        lo.x += (std::round(p.x) - p.x) / m.a;
        lo.y += (std::round(p.y) - p.y) / m.d;
    }
    auto quad = [&](Vec2 offset, const Texture* tex, Color c) {
        if (c.a <= 0) return;
        const Vec2 a = lo + offset;
        const Vec2 corners[4] = {a, {a.x + quadSize.x, a.y}, a + quadSize, {a.x, a.y + quadSize.y}};
        ctx.drawQuad(tex, corners, c);
    };
    if (shadow) {
        quad(shadowOffset, outlineTex_ ? outlineTex_ : fillTex_, info.shade(shadowColor));
    }
    if (outlineTex_) quad({}, outlineTex_, info.shade(outlineColor));
    quad({}, fillTex_, info.shade(color));
}

void Text::dump(nlohmann::json& out) const {
    out["text"] = text_;
}

void Text::onDestroy() {
    if (auto* ui = runtime().findSystem<UiSystem>()) {
        ui->releaseTextureName(std::move(fillName_));
        ui->releaseTextureName(std::move(outlineName_));
    }
    fillTex_ = outlineTex_ = nullptr;
}

}  // namespace engine

#pragma once
// A text label in the shipped font. The text is rasterised into a texture the first time it
// is drawn and again only when what it looks like in pixels changes (text, font, size,
// outline width, wrapping, the canvas scale, or its own scale moving well away from the one
// it was rasterised at); colour, alignment, shadow and tint changes cost nothing. An outline or a
// drop shadow keeps it readable on the sky.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

class Texture;

// The outline's coverage of a label, row 0 at the top: `glyphs` placed `pad` pixels in from
// every side of a (width + 2 pad) x (height + 2 pad) mask and grown by a disc of radius `r`
// pixels with a soft rim (a pixel at distance d from one of the glyphs' counts its coverage
// times clamp(r + 0.5 - d, 0, 1)); each pixel takes the most of those.
[[nodiscard]] std::vector<uint8_t> textOutlineCoverage(const TextBitmap& glyphs, int pad, int r);

class Text : public UiGraphic {
  public:
    Text() { raycastTarget = false; }  // labels let touches through unless asked

    [[nodiscard]] const std::string& text() const { return text_; }
    void setText(std::string text) { text_ = std::move(text); }

    FontStyle font = FontStyle::Regular;
    float fontSize = 40;  // canvas units
    TextAlign align = TextAlign::Centre;
    TextVAlign valign = TextVAlign::Middle;
    // Breaks lines at the rect's width (lines also break at '\n').
    bool wrap = false;

    // Outline around the glyphs; a width of 0 draws none.
    float outlineWidth = 0;  // canvas units
    Color outlineColor = Color::black();
    // Drop shadow: the glyphs (with their outline) drawn again, offset, behind.
    bool shadow = false;
    Color shadowColor = Color{0, 0, 0, 0.5f};
    Vec2 shadowOffset{2, -3};  // canvas units

    // Times this label has been rasterised.
    [[nodiscard]] int renderCount() const { return renderCount_; }
    // The size of the drawn glyphs in the object's own units (0 before the first draw).
    [[nodiscard]] Vec2 textSize() const { return contentSize_; }

    void drawUi(RenderContext& ctx, const UiDrawInfo& info) override;
    void dump(nlohmann::json& out) const override;
    void onDestroy() override;

  private:
    // What the raster depends on besides the text.
    struct RasterKey {
        FontStyle font = FontStyle::Regular;
        int pixelSize = 0;
        int outlinePx = 0;
        int wrapPx = 0;
        TextAlign align = TextAlign::Centre;
        bool operator==(const RasterKey&) const = default;
    };
    [[nodiscard]] RasterKey keyAt(float pixelsPerUnit, const UiBounds& rect) const;
    void rasterize(const RasterKey& key, float pixelsPerUnit, float canvasScale);

    std::string text_;
    std::string renderedText_;
    RasterKey rendered_;
    bool hasRaster_ = false;
    float renderedPpu_ = 0;
    float renderedCanvasScale_ = 0;
    int padPx_ = 0;
    Vec2 contentSize_;
    std::string fillName_;
    std::string outlineName_;
    Texture* fillTex_ = nullptr;
    Texture* outlineTex_ = nullptr;
    int renderCount_ = 0;
};

}  // namespace engine

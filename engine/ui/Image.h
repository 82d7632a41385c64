#pragma once
// A UI picture: a texture or a flat colour, tinted by `color`. Flat images can have
// rounded corners (a cached, anti-aliased corner tile drawn as nine slices, so corners stay
// round at any size). A Filled image draws only the left `fillAmount` of itself: health
// bars, progress and energy gauges.

#include "engine/ui/UiGraphic.h"

namespace engine {

class Texture;

enum class ImageType : uint8_t { Simple, Filled };

class Image : public UiGraphic {
  public:
    // The picture; null draws a flat colour.
    const Texture* sprite = nullptr;
    ImageType type = ImageType::Simple;
    // Filled: the share drawn from the left edge, 0..1.
    float fillAmount = 1;
    // Fits the picture inside the rect keeping its width to height ratio.
    bool preserveRatio = false;
    // Canvas units; for flat images (a picture is drawn as it is).
    float cornerRadius = 0;

    void drawUi(RenderContext& ctx, const UiDrawInfo& info) override;
};

}  // namespace engine

#pragma once
// The archers' heads: the neck and what hangs behind the head (hoods, capes, tails), the
// head or its great helm, the face, and the headgear of each look (ArcherHeadgear.cpp).

#include <functional>
#include <string>

#include "art/ArcherArt.h"
#include "art/ArcherCanvas.h"

namespace engine {
class Graphics;
}

namespace content::archer {

// One head being drawn: its canvas, its look (and the parts of it every piece reads), and
// the skull's centre and radius. The pieces name its fields first thing, as
// `cv`, `l`, `r`, `c`, `skin`, `hg`, `gear`.
struct HeadSketch {
    ArcherCanvas& cv;
    const ArcherLook& look;
    float r;  // the skull's radius
    Vec2 c;   // the skull's centre
    Color skin;
    Headgear hg;
    Color gear;

    // The skull, and the shading of the skin across it.
    [[nodiscard]] std::function<float(Vec2)> skull() const;
    [[nodiscard]] Paint facePaint() const;
};

// The head picture of look `l`, its pivot at the neck.
void drawHead(engine::Graphics& g, const std::string& name, const ArcherLook& l);
// The headgear over the head, by the look's Headgear.
void drawHeadgear(const HeadSketch& sketch);

}  // namespace content::archer

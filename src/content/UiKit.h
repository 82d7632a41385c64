#pragma once
// Small builders for the game's UI: nodes placed on the parent rect, flat rounded shapes,
// pictures, outlined labels and the chunky buttons every screen uses. Decorations let
// touches through; only buttons take them.

#include <string>

#include "content/UiArt.h"
#include "content/UiStyle.h"
#include "engine/Color.h"
#include "engine/Math.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class UiAnimation;
}  // namespace engine

namespace content::kit {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// An empty node whose centre sits `pos` from the parent's pivot.
GameObject& node(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size);
// A node on an anchor of the parent rect: place(anchor, pos, size, pivot).
GameObject& anchored(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                     Vec2 pivot);
// A node that covers the parent rect.
GameObject& cover(GameObject& parent, const std::string& name);

// A flat shape with rounded corners.
engine::Image& flat(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, Color color,
                    float radius = 0);
// A picture that keeps its proportions.
engine::Image& picture(GameObject& parent, const std::string& name, UiIcon icon, Vec2 pos,
                       Vec2 size);
// A picture set on an existing node.
engine::Image& pictureOn(GameObject& obj, UiIcon icon);

struct LabelLook {
    float size = 40;
    Color color = Color::white();
    Color outline = Color::hex(0x24344d);
    float outlineWidth = 4;
    bool shadow = true;
    bool bold = true;
};
engine::Text& label(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                    const std::string& text, const LabelLook& look);
// The panels' bold white label with an outline (ink by default) and a shadow.
[[nodiscard]] inline LabelLook look(float size, Color outline = style::kInk,
                                    float width = style::kOutline) {
    return {size, Color::white(), outline, width, true, true};
}

// A raised button: a darker edge under the face, a gloss on top and a clear hit area on
// the root. Put the caption or icon under `face`.
struct Chunky {
    GameObject* root = nullptr;
    GameObject* face = nullptr;
    engine::Button* button = nullptr;
};
Chunky chunkyButton(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, Color face,
                    Color edge, float radius);

// A "pop" clip (and whatever else is given) on `obj`.
engine::UiAnimation& popAnimation(GameObject& obj, float peak = 1.25f, float seconds = 0.25f);

}  // namespace content::kit

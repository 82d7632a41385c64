#pragma once
// Small builders for the game's UI: nodes placed on the parent rect, flat rounded shapes,
// pictures, outlined labels and the chunky buttons every screen uses. Decorations let
// touches through; only buttons take them.

#include <string>

#include "art/MenuArt.h"
#include "art/UiArt.h"
#include "art/UiStyle.h"
#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/ui/UiAnimation.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Texture;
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
// The same with a menu icon, or with any texture.
engine::Image& picture(GameObject& parent, const std::string& name, MenuIcon icon, Vec2 pos,
                       Vec2 size);
engine::Image& picture(GameObject& parent, const std::string& name, const engine::Texture* tex,
                       Vec2 pos, Vec2 size);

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
// Plays `clip` as `name` each time `obj` is shown; on real time with `unscaled`, for what
// shows while the game is paused.
engine::UiAnimation& playOnShow(GameObject& obj, const std::string& name, engine::UiClip clip,
                                bool unscaled = false);
// Looping clips over `seconds`: scale 1 -> peak -> 1, and up by `rise` and back.
[[nodiscard]] engine::UiClip pulse(float peak, float seconds);
[[nodiscard]] engine::UiClip bob(Vec2 rise, float seconds);

// A ribbon caption: a darker edge under the face, a gloss, and the label (returned).
engine::Text& ribbon(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                     const std::string& text, float fontSize, Color face, Color edge);

// A full-screen panel under a dim that keeps touches off what is under it.
GameObject& dimmed(GameObject& root, const std::string& name, Color dim = style::kDim);
// A white card with its shadow.
GameObject& card(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size);
// A coin counter on `pill`: a rounded back of `size` centred `backAt` from the pivot, the
// coin as tall as the back `coinAt` from its left end, and the number "textCoins" (returned)
// `textWidth` wide just right of the centre.
engine::Text& coinCounter(GameObject& pill, Vec2 backAt, Vec2 size, float coinAt, float textWidth,
                          const std::string& text, float fontSize);

// A full-screen dialog, built hidden: a dim that keeps touches off what is under it and a
// card with its shadow and a ribbon title across its top edge, popping in (on real time)
// each time it is shown.
struct Dialog {
    GameObject* panel = nullptr;
    GameObject* card = nullptr;
};
Dialog dialog(GameObject& root, const std::string& name, Vec2 cardPos, Vec2 cardSize,
              const std::string& title, Color face, Color edge);
// A round red close button at the top-right corner of `card`, or at `pos` on `parent`.
engine::Button& closeButton(GameObject& card);
engine::Button& closeButton(GameObject& parent, Vec2 pos);

}  // namespace content::kit

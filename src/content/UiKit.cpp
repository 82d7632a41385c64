/*
 * Builds the UI out of small layers. node, anchored and cover create a child in the parent's scene
 * and size its rect; flat, picture and label put one component on such a node; and buttons,
 * ribbons, cards and dialogs stack those pieces. Siblings are created back to front (shadow, edge,
 * face, gloss), so the order of calls inside a builder is the look. Decorations switch off
 * raycastTarget so that the button's clear image or the dialog's dim gets the touch. The
 * references and pointers returned are to objects that belong to the scene.
 */
#include "content/UiKit.h"

#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimation.h"
#include "engine/ui/UiRect.h"

namespace content::kit {

// Unlike anchored, this leaves the rect's anchor and pivot as uiRect gives them and moves the
// object by its local position.
GameObject& node(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size) {
    GameObject& o = parent.scene().createObject(name, &parent);
    engine::UiRect& r = engine::uiRect(o);
    r.sizeDelta = size;
    o.setLocalPosition({pos.x, pos.y, 0});
    return o;
}

GameObject& anchored(GameObject& parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                     Vec2 pivot) {
    GameObject& o = parent.scene().createObject(name, &parent);
    engine::uiRect(o).place(anchor, pos, size, pivot);
    return o;
}

GameObject& cover(GameObject& parent, const std::string& name) {
    GameObject& o = parent.scene().createObject(name, &parent);
    engine::uiRect(o).stretch();
    return o;
}

engine::Image& flat(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, Color color,
                    float radius) {
    GameObject& o = node(parent, name, pos, size);
    auto& img = o.addComponent<engine::Image>();
    img.color = color;
    img.cornerRadius = radius;
    // Must stay off: shapes cover the hit area of the button they decorate and would otherwise
    // take its touches.
    img.raycastTarget = false;
    return img;
}

engine::Image& pictureOn(GameObject& obj, UiIcon icon) {
    auto& img = obj.addComponent<engine::Image>();
    img.sprite = uiIcon(obj.runtime().system<engine::Graphics>(), icon);
    img.preserveRatio = true;
    img.raycastTarget = false;
    return img;
}

engine::Image& picture(GameObject& parent, const std::string& name, UiIcon icon, Vec2 pos,
                       Vec2 size) {
    return pictureOn(node(parent, name, pos, size), icon);
}

engine::Image& picture(GameObject& parent, const std::string& name, MenuIcon icon, Vec2 pos,
                       Vec2 size) {
    return picture(parent, name, menuIcon(parent.runtime().system<engine::Graphics>(), icon), pos,
                   size);
}

engine::Image& picture(GameObject& parent, const std::string& name, const engine::Texture* tex,
                       Vec2 pos, Vec2 size) {
    // White leaves the texture's own colours untinted.
    engine::Image& img = flat(parent, name, pos, size, Color::white());
    img.sprite = tex;
    img.preserveRatio = true;
    return img;
}

engine::Text& label(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                    const std::string& text, const LabelLook& look) {
    GameObject& o = node(parent, name, pos, size);
    auto& t = o.addComponent<engine::Text>();
    t.setText(text);
    t.font = look.bold ? engine::FontStyle::Bold : engine::FontStyle::Regular;
    t.fontSize = look.size;
    t.color = look.color;
    t.outlineWidth = look.outlineWidth;
    t.outlineColor = look.outline;
    t.shadow = look.shadow;
    if (look.shadow) t.shadowColor = Color{0, 0, 0, 0.35f};
    return t;
}

Chunky chunkyButton(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, Color face,
                    Color edge, float radius) {
    Chunky c;
    c.root = &node(parent, name, pos, size);
    // Shadow, edge and face share one size and differ only in height: the edge shows as a 7-unit
    // lip under the face, and the shadow reaches 5 units below that.
    flat(*c.root, "shadow", {0, -12}, size, Color{0, 0, 0, 0.18f}, radius);
    flat(*c.root, "edge", {0, -7}, size, edge, radius);
    c.face = &flat(*c.root, "face", {0, 0}, size, face, radius).gameObject();
    // For a face 100 high the gloss is 30 high and centred 24 above the middle, so it spans 9 to
    // 39 with the face's top at 50. Its radius is half its height, which rounds the ends fully.
    // The width must exceed `radius`.
    flat(*c.face, "gloss", {0, size.y * 0.24f}, {size.x - radius, size.y * 0.3f},
         Color{1, 1, 1, 0.2f}, size.y * 0.15f);
    // Made directly and not with flat, which would turn raycastTarget off and leave the button
    // without a hit area.
    auto& hit = c.root->addComponent<engine::Image>();
    hit.color = Color::clear();
    c.button = &c.root->addComponent<engine::Button>();
    return c;
}

// Reuses an animation already on the object, so the clip joins the others there. It only registers
// "pop"; the caller plays it.
engine::UiAnimation& popAnimation(GameObject& obj, float peak, float seconds) {
    auto* anim = obj.getComponent<engine::UiAnimation>();
    if (!anim) anim = &obj.addComponent<engine::UiAnimation>();
    anim->addClip("pop", engine::UiClip::pop(peak, seconds));
    return *anim;
}

// Adds a UiAnimation without looking for one. To keep both clips on one component, call this
// before popAnimation, which then finds it.
engine::UiAnimation& playOnShow(GameObject& obj, const std::string& name, engine::UiClip clip,
                                bool unscaled) {
    auto& anim = obj.addComponent<engine::UiAnimation>();
    anim.addClip(name, std::move(clip));
    anim.playOnEnable = name;
    anim.useUnscaledTime = unscaled;
    return anim;
}

engine::UiClip pulse(float peak, float seconds) {
    engine::UiClip c;
    c.loop = true;
    c.duration = seconds;
    // The first and last keys match, so the loop has no jump. With peak 1.1 over 0.8 s the scale
    // is 1 at 0, 1.1 at 0.4 s and 1 again at 0.8 s.
    c.scale = {{0, {1, 1}},
               {seconds * 0.5f, {peak, peak}, engine::UiEase::InOut},
               {seconds, {1, 1}, engine::UiEase::InOut}};
    return c;
}

engine::UiClip bob(Vec2 rise, float seconds) {
    engine::UiClip c;
    c.loop = true;
    c.duration = seconds;
    // Keys the offset, zero at both ends, so the node keeps its laid-out place and the loop closes
    // smoothly.
    c.offset = {{0, {0, 0}},
                {seconds * 0.5f, rise, engine::UiEase::InOut},
                {seconds, {0, 0}, engine::UiEase::InOut}};
    return c;
}

engine::Text& ribbon(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                     const std::string& text, float fontSize, Color face, Color edge) {
    GameObject& r = node(parent, name, pos, size);
    flat(r, "edge", {0, -7}, size, edge, size.y * 0.36f);
    flat(r, "face", {0, 0}, size, face, size.y * 0.36f);
    flat(r, "gloss", {0, size.y * 0.24f}, {size.x - 56, size.y * 0.22f}, Color{1, 1, 1, 0.14f},
         size.y * 0.11f);
    // The edge colour also outlines the text, which ties the caption to its ribbon.
    return label(r, "text", {0, 2}, size, text, look(fontSize, edge, 5));
}

GameObject& dimmed(GameObject& root, const std::string& name, Color dim) {
    GameObject& p = cover(root, name);
    // Not built with flat: this image has to catch touches, so its raycastTarget is left alone.
    p.addComponent<engine::Image>().color = dim;
    return p;
}

GameObject& card(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size) {
    GameObject& c = node(parent, name, pos, size);
    flat(c, "shadow", {0, -14}, size, Color{0, 0, 0, 0.25f}, 44);
    flat(c, "face", {0, 0}, size, style::kCard, 44);
    return c;
}

engine::Text& coinCounter(GameObject& pill, Vec2 backAt, Vec2 size, float coinAt, float textWidth,
                          const std::string& text, float fontSize) {
    // A radius of half the height gives the back round ends. With backAt {0, 0}, size {200, 60}
    // and coinAt 30, the left end is at -100 and the coin's centre at -70.
    flat(pill, "back", backAt, size, style::kPill, size.y * 0.5f);
    picture(pill, "coin", UiIcon::Coin, {backAt.x - size.x * 0.5f + coinAt, backAt.y},
            {size.y, size.y});
    return label(pill, "textCoins", backAt + Vec2{22, 2}, {textWidth, size.y}, text,
                 look(fontSize));
}

Dialog dialog(GameObject& root, const std::string& name, Vec2 cardPos, Vec2 cardSize,
              const std::string& title, Color face, Color edge) {
    Dialog d;
    d.panel = &dimmed(root, name);
    d.card = &card(*d.panel, "card", cardPos, cardSize);
    // Centred on the card's top edge, so half of its 104 units stand above the card; it stops 55
    // short of each side.
    ribbon(*d.card, "title", {0, cardSize.y * 0.5f}, {cardSize.x - 110, 104}, title,
           style::kHeadingSize - 6, face, edge);
    // The clip sits on the card, not the panel, so the dim stays still while the card pops.
    playOnShow(*d.card, "pop", engine::UiClip::pop(1.06f, 0.3f), true);
    // Hidden last, once everything is built. Show the dialog by activating `panel`, not `card`, as
    // the panel carries the dim too.
    d.panel->setActive(false);
    return d;
}

engine::Button& closeButton(GameObject& card) {
    // Read once, so the card needs its final size by now. On a 600 by 800 card the button's centre
    // is {270, 376}; being 88 wide, it hangs 14 past the right edge and 20 past the top.
    const Vec2 size = engine::uiRect(card).size();
    return closeButton(card, {size.x * 0.5f - 30, size.y * 0.5f - 24});
}

engine::Button& closeButton(GameObject& parent, Vec2 pos) {
    Chunky x = chunkyButton(parent, "close", pos, {88, 88}, style::kRed, style::kRedEdge, 44);
    picture(*x.face, "icon", MenuIcon::Close, {0, 2}, {56, 56});
    return *x.button;
}

}  // namespace content::kit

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
    flat(*c.root, "shadow", {0, -12}, size, Color{0, 0, 0, 0.18f}, radius);
    flat(*c.root, "edge", {0, -7}, size, edge, radius);
    c.face = &flat(*c.root, "face", {0, 0}, size, face, radius).gameObject();
    flat(*c.face, "gloss", {0, size.y * 0.24f}, {size.x - radius, size.y * 0.3f},
         Color{1, 1, 1, 0.2f}, size.y * 0.15f);
    auto& hit = c.root->addComponent<engine::Image>();
    hit.color = Color::clear();
    c.button = &c.root->addComponent<engine::Button>();
    return c;
}

engine::UiAnimation& popAnimation(GameObject& obj, float peak, float seconds) {
    auto* anim = obj.getComponent<engine::UiAnimation>();
    if (!anim) anim = &obj.addComponent<engine::UiAnimation>();
    anim->addClip("pop", engine::UiClip::pop(peak, seconds));
    return *anim;
}

}  // namespace content::kit

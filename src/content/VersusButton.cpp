#include "content/VersusButton.h"

#include "art/UiStyle.h"
#include "content/UiKit.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"

namespace content {
namespace {

// Low on the left, clear of the archer and the "tap to play" hand.
constexpr engine::Vec2 kPosition{-196, -560};
constexpr engine::Vec2 kSize{284, 96};

}  // namespace

void addVersusButton(engine::GameObject& home) {
    engine::GameObject* menu = home.find("menu");
    engine::GameObject& parent = menu ? *menu : home;
    kit::Chunky b = kit::chunkyButton(parent, "btnVersus", kPosition, kSize, style::kPurple,
                                      style::kPurpleEdge, 34);
    kit::picture(*b.face, "icon", UiIcon::Bow, {-kSize.x * 0.5f + 46, 2}, {64, 64});
    kit::label(*b.face, "caption", {28, 2}, {kSize.x - 90, kSize.y}, "2 PLAYERS",
               kit::look(style::kSmallSize + 2, style::kPurpleEdge, 4));
    engine::Runtime* rt = &home.runtime();
    b.button->onClick.connect([rt] { rt->loadScene("Versus"); });
}

}  // namespace content

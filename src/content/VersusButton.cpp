/*
 * Adds one button to the home screen, under its menu node when there is one, and loads the
 * two-player scene on a click.
 */
#include "content/VersusButton.h"

#include "art/UiStyle.h"
#include "content/UiKit.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"

namespace content {

void addVersusButton(engine::GameObject& home) {
    engine::GameObject* menu = home.find("menu");
    engine::GameObject& parent = menu ? *menu : home;
    kit::Chunky b = kit::chunkyButton(parent, "btnVersus", kVersusButtonAt, kVersusButtonSize,
                                      style::kPurple, style::kPurpleEdge, 34);
    kit::picture(*b.face, "icon", UiIcon::Bow, {-kVersusButtonSize.x * 0.5f + 46, 2}, {64, 64});
    kit::label(*b.face, "caption", {28, 2}, {kVersusButtonSize.x - 90, kVersusButtonSize.y},
               "2 PLAYERS", kit::look(style::kSmallSize + 2, style::kPurpleEdge, 4));
    // The click comes after this function has returned, so the handler copies a pointer to the
    // runtime instead of referring to a local.
    engine::Runtime* rt = &home.runtime();
    b.button->onClick.connect([rt] { rt->loadScene("Versus"); });
}

}  // namespace content

#include "content/Menus.h"

#include <string>

#include "content/MenuArt.h"
#include "content/UiKit.h"
#include "content/UiStyle.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimation.h"
#include "engine/ui/UiRect.h"
#include "ui/CanvasScript.h"
#include "ui/DialogBox.h"
#include "ui/EnableDisableBanner.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using kit::LabelLook;

using kit::look;

engine::Image& menuPicture(GameObject& parent, const std::string& name, MenuIcon icon, Vec2 pos,
                           Vec2 size) {
    engine::Image& img = kit::flat(parent, name, pos, size, Color::white());
    img.sprite = menuIcon(parent.runtime().system<engine::Graphics>(), icon);
    img.preserveRatio = true;
    return img;
}

void popOnShow(GameObject& obj) {
    auto& anim = obj.addComponent<engine::UiAnimation>();
    anim.addClip("pop", engine::UiClip::pop(1.08f, 0.3f));
    anim.playOnEnable = "pop";
}

// A ribbon caption across the top edge of a card.
void ribbon(GameObject& parent, Vec2 pos, float width, const std::string& text, Color face,
            Color edge) {
    const Vec2 size{width, 104};
    GameObject& r = kit::node(parent, "title", pos, size);
    kit::flat(r, "edge", {0, -7}, size, edge, size.y * 0.36f);
    kit::flat(r, "face", {0, 0}, size, face, size.y * 0.36f);
    kit::flat(r, "gloss", {0, size.y * 0.24f}, {size.x - 56, size.y * 0.22f}, Color{1, 1, 1, 0.14f},
              size.y * 0.11f);
    kit::label(r, "text", {0, 2}, size, text, look(style::kHeadingSize - 6, edge, 5));
}

// A full-screen dialog: a dim that keeps touches off what is under it, and a card.
struct Dialog {
    GameObject* panel = nullptr;
    GameObject* card = nullptr;
};

Dialog dialog(GameObject& root, const std::string& name, Vec2 cardSize, const std::string& title,
              Color face, Color edge) {
    Dialog d;
    d.panel = &kit::cover(root, name);
    d.panel->addComponent<engine::Image>().color = style::kDim;
    d.card = &kit::node(*d.panel, "card", {0, 0}, cardSize);
    kit::flat(*d.card, "shadow", {0, -14}, cardSize, Color{0, 0, 0, 0.25f}, 44);
    kit::flat(*d.card, "face", {0, 0}, cardSize, style::kCard, 44);
    ribbon(*d.card, {0, cardSize.y * 0.5f}, cardSize.x - 100, title, face, edge);
    popOnShow(*d.card);
    d.panel->setActive(false);
    return d;
}

// A round red close button at the card's top-right corner.
engine::Button& closeButton(GameObject& card) {
    const engine::Vec2 size = engine::uiRect(card).size();
    kit::Chunky x = kit::chunkyButton(card, "close", {size.x * 0.5f - 30, size.y * 0.5f - 24},
                                      {88, 88}, style::kRed, style::kRedEdge, 44);
    menuPicture(*x.face, "icon", MenuIcon::Close, {0, 2}, {56, 56});
    return *x.button;
}

// A wide chunky button with an icon on the left and a caption.
engine::Button& wideButton(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                           MenuIcon icon, const std::string& caption, Color face, Color edge) {
    kit::Chunky b = kit::chunkyButton(parent, name, pos, size, face, edge, 34);
    menuPicture(*b.face, "icon", icon, {-size.x * 0.5f + 52, 2}, {64, 64});
    kit::label(*b.face, "caption", {30, 2}, {size.x - 100, size.y}, caption,
               look(style::kBodySize + 2, edge, 4));
    return *b.button;
}

// ---- the home screen's menu ----

struct MenuEntry {
    const char* name;
    const char* caption;
    MenuIcon icon;
    Vec2 pos;
    Color face;
    Color edge;
    void (CanvasScript::*click)();
};

void homeMenu(GameObject& home, CanvasScript& cs) {
    const MenuEntry entries[] = {
        {"btnDailyGift",
         "GIFT",
         MenuIcon::Gift,
         {-280, 40},
         style::kPurple,
         style::kPurpleEdge,
         &CanvasScript::clickShowDailyGift},
        {"btnSpin",
         "WHEEL",
         MenuIcon::Wheel,
         {-280, -118},
         style::kOrange,
         style::kOrangeEdge,
         &CanvasScript::clickShowSpin},
        {"btnSpinDaily",
         "FREE SPIN",
         MenuIcon::FreeSpin,
         {-280, -276},
         style::kTeal,
         style::kTealEdge,
         &CanvasScript::clickShowSpinDaily},
        {"btnShop",
         "SHOP",
         MenuIcon::Shop,
         {280, 40},
         style::kRed,
         style::kRedEdge,
         &CanvasScript::clickStore},
        {"btnUpgrade",
         "UPGRADE",
         MenuIcon::Upgrade,
         {280, -118},
         style::kGreen,
         style::kGreenEdge,
         &CanvasScript::ckickUpgrade},
        {"btnMoreGames",
         "MORE",
         MenuIcon::MoreGames,
         {280, -276},
         style::kBlue,
         style::kBlueEdge,
         &CanvasScript::ckichMoreGame},
    };
    GameObject& menu = kit::cover(home, "menu");
    for (const MenuEntry& e : entries) {
        kit::Chunky b = kit::chunkyButton(menu, e.name, e.pos, {112, 112}, e.face, e.edge, 32);
        menuPicture(*b.face, "icon", e.icon, {0, 4}, {84, 84});
        kit::label(*b.root, "caption", {0, -80}, {170, 40}, e.caption,
                   look(style::kSmallSize - 8, style::kInk, 4));
        CanvasScript* target = &cs;
        const auto click = e.click;
        b.button->onClick.connect([target, click] { (target->*click)(); });
    }
    kit::Chunky gear = kit::chunkyButton(menu, "btnSetting", {-296, 574}, {96, 96}, style::kBlue,
                                         style::kBlueEdge, 30);
    menuPicture(*gear.face, "icon", MenuIcon::Gear, {0, 2}, {70, 70});
    gear.button->onClick.connect([&cs] { cs.clickSettingBtn(); });
}

// ---- settings ----

engine::Slider& volumeRow(GameObject& card, const std::string& name, float y, MenuIcon icon,
                          const std::string& caption, Color fillColour) {
    GameObject& row = kit::node(card, name, {0, y}, {480, 120});
    GameObject& badge = kit::node(row, "badge", {-196, 0}, {96, 96});
    kit::flat(badge, "disc", {0, 0}, {96, 96}, style::kCardLine, 48);
    menuPicture(badge, "icon", icon, {0, 0}, {72, 72});
    LabelLook dark{style::kSmallSize, style::kInkSoft, Color::white(), 0, false, true};
    auto& text = kit::label(row, "caption", {60, 34}, {320, 40}, caption, dark);
    text.align = engine::TextAlign::Left;

    GameObject& track = kit::node(row, "slider", {60, -16}, {320, 30});
    auto& back = track.addComponent<engine::Image>();  // the track takes the touches
    back.color = style::kCardLine;
    back.cornerRadius = 15;
    auto& slider = track.addComponent<engine::Slider>();
    engine::Image& fill = kit::flat(track, "fill", {0, 0}, {320, 30}, fillColour, 15);
    fill.type = engine::ImageType::Filled;
    GameObject& handle = kit::node(track, "handle", {0, 0}, {56, 56});
    kit::flat(handle, "shadow", {0, -4}, {56, 56}, Color{0, 0, 0, 0.2f}, 28);
    kit::flat(handle, "ring", {0, 0}, {56, 56}, Color::white(), 28);
    kit::flat(handle, "dot", {0, 0}, {30, 30}, fillColour, 15);
    slider.fill = &fill.gameObject();
    slider.handle = &handle;
    return slider;
}

void settings(GameObject& root, CanvasScript& cs) {
    Dialog d = dialog(root, "panelSetting", {580, 560}, "SETTINGS", style::kBlue, style::kBlueEdge);
    auto& box = d.panel->addComponent<DialogBox>();
    d.panel->addComponent<EnableDisableBanner>();
    closeButton(*d.card).onClick.connect([&box] { box.clickClose(); });
    cs.sliderMusic = &volumeRow(*d.card, "music", 110, MenuIcon::Music, "MUSIC", style::kOrange);
    cs.sliderSound = &volumeRow(*d.card, "sound", -50, MenuIcon::Sound, "SOUND", style::kBlue);
    cs.sliderMusic->onValueChanged.connect([&cs](float) { cs.changeVolumeMusic(); });
    cs.sliderSound->onValueChanged.connect([&cs](float) { cs.changeVolumeSound(); });
    wideButton(*d.card, "ok", {0, -196}, {260, 96}, MenuIcon::Tick, "OK", style::kGreen,
               style::kGreenEdge)
        .onClick.connect([&box] { box.clickClose(); });
    cs.panelSetting = d.panel;
}

// ---- quit dialog ----

void quitDialog(GameObject& root, CanvasScript& cs) {
    Dialog d = dialog(root, "panelQuit", {600, 440}, "QUIT?", style::kRed, style::kRedEdge);
    auto& box = d.panel->addComponent<DialogBox>();
    d.panel->addComponent<EnableDisableBanner>();
    kit::label(*d.card, "text", {0, 50}, {480, 120}, "Leave the game?\nYour progress is saved.",
               {style::kSmallSize + 2, style::kInkSoft, Color::white(), 0, false, true});
    wideButton(*d.card, "no", {-138, -130}, {256, 96}, MenuIcon::Play, "STAY", style::kGreen,
               style::kGreenEdge)
        .onClick.connect([&box] { box.clickClose(); });
    wideButton(*d.card, "yes", {138, -130}, {256, 96}, MenuIcon::Exit, "QUIT", style::kRed,
               style::kRedEdge)
        .onClick.connect([&cs] { cs.clikcQuit(); });
    cs.panelQuit = d.panel;
}

// ---- the back dialog, the pause menu ----

void backDialog(GameObject& root, CanvasScript& cs) {
    Dialog d =
        dialog(root, "panelBackMainMenu", {560, 600}, "PAUSED", style::kOrange, style::kOrangeEdge);
    wideButton(*d.card, "resume", {0, 110}, {400, 110}, MenuIcon::Play, "RESUME", style::kGreen,
               style::kGreenEdge)
        .onClick.connect([&cs] { cs.clickBackFromDialogBak(); });
    wideButton(*d.card, "rate", {0, -30}, {400, 110}, MenuIcon::Star, "RATE US", style::kOrange,
               style::kOrangeEdge)
        .onClick.connect([&cs] { cs.clikcRateFromDialogBack(); });
    wideButton(*d.card, "home", {0, -170}, {400, 110}, MenuIcon::Exit, "HOME", style::kBlue,
               style::kBlueEdge)
        .onClick.connect([&cs] { cs.clickHomeFromDialogBack(); });
    cs.panelBackMainMenu = d.panel;
}

void pauseButton(GameObject& hud, CanvasScript& cs) {
    kit::Chunky p = kit::chunkyButton(hud, "btnPause", {-296, 486}, {84, 84}, style::kBlue,
                                      style::kBlueEdge, 26);
    menuPicture(*p.face, "icon", MenuIcon::Pause, {0, 2}, {56, 56});
    p.button->onClick.connect([&cs] { cs.clickBackMainMenu(); });
}

}  // namespace

void buildMenus(GameObject& root, CanvasScript& cs) {
    if (cs.taptoplay) homeMenu(*cs.taptoplay, cs);
    if (cs.panelGamePlay) pauseButton(*cs.panelGamePlay, cs);
    settings(root, cs);
    quitDialog(root, cs);
    backDialog(root, cs);
}

}  // namespace content

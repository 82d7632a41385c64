/*
 * Builds the menu buttons and panels as trees of objects and connects each click to a CanvasScript
 * method, a DialogBox or a small toggle. Control enters through buildMenus, which hangs the home
 * and pause buttons on objects that CanvasScript already points to and adds the three panels to
 * the canvas root. In return it stores the sliders and panels in CanvasScript, so its handlers can
 * reach them later. The click handlers keep references to CanvasScript and to components, not
 * copies, so those must live as long as the buttons can be clicked.
 */
#include "content/Menus.h"

#include <string>

#include "art/MenuArt.h"
#include "art/UiStyle.h"
#include "content/UiKit.h"
#include "content/VersusButton.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimation.h"
#include "engine/ui/UiRect.h"
#include "ui/AimGuideToggle.h"
#include "ui/CanvasScript.h"
#include "ui/ClearOfBanner.h"
#include "ui/DialogBox.h"
#include "ui/EnableDisableBanner.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using kit::LabelLook;

using kit::look;

// A wide chunky button with an icon on the left and a caption.
engine::Button& wideButton(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                           MenuIcon icon, const std::string& caption, Color face, Color edge) {
    // Icon and caption hang on the face, so they go with it when it moves. Positions count from
    // the middle: on a 400 wide button the icon's centre is at -200 + 52 = -148, and the caption's
    // box is 300 wide around 30, from -120 to 180. Only the button is returned, so that callers
    // can chain onClick.
    kit::Chunky b = kit::chunkyButton(parent, name, pos, size, face, edge, 34);
    kit::picture(*b.face, "icon", icon, {-size.x * 0.5f + 52, 2}, {64, 64});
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
    // A pointer to member names the handler without an object; homeMenu joins it to its
    // CanvasScript when it connects the click.
    void (CanvasScript::*click)();
};

// Two columns of three beside the archer, their captions clear of "TAP TO PLAY" below
// (the prompt at its largest pulse). The bottom centre, kHomeSpareSlot, holds the one wide
// button ("2 PLAYERS"); the home layout test keeps everything else off it.
void homeMenu(GameObject& home, CanvasScript& cs) {
    // Rows are 158 apart. A button reaches 56 below its centre and its caption box covers 60 to
    // 100 below, while the next button starts 102 below, so a closer pitch or a taller caption
    // would make them touch.
    const MenuEntry entries[] = {
        {"btnDailyGift",
         "GIFT",
         MenuIcon::Gift,
         {-280, 80},
         style::kPurple,
         style::kPurpleEdge,
         &CanvasScript::clickShowDailyGift},
        {"btnSpin",
         "WHEEL",
         MenuIcon::Wheel,
         {-280, -78},
         style::kOrange,
         style::kOrangeEdge,
         &CanvasScript::clickShowSpin},
        {"btnSpinDaily",
         "FREE SPIN",
         MenuIcon::FreeSpin,
         {-280, -236},
         style::kTeal,
         style::kTealEdge,
         &CanvasScript::clickShowSpinDaily},
        {"btnShop",
         "SHOP",
         MenuIcon::Shop,
         {280, 80},
         style::kRed,
         style::kRedEdge,
         &CanvasScript::clickStore},
        {"btnUpgrade",
         "UPGRADE",
         MenuIcon::Upgrade,
         {280, -78},
         style::kGreen,
         style::kGreenEdge,
         &CanvasScript::ckickUpgrade},
        {"btnMoreGames",
         "MORE",
         MenuIcon::MoreGames,
         {280, -236},
         style::kBlue,
         style::kBlueEdge,
         &CanvasScript::ckichMoreGame},
    };
    GameObject& menu = kit::cover(home, "menu");
    for (const MenuEntry& e : entries) {
        kit::Chunky b = kit::chunkyButton(menu, e.name, e.pos, {112, 112}, e.face, e.edge, 32);
        kit::picture(*b.face, "icon", e.icon, {0, 4}, {84, 84});
        // On the root rather than the face, the caption sits below the button and does not follow
        // the face when that moves alone.
        kit::label(*b.root, "caption", {0, -80}, {170, 40}, e.caption,
                   look(style::kSmallSize - 8, style::kInk, 4));
        // The handler outlives this function and its entries table, so it copies the member
        // pointer instead of capturing `e`, which would dangle after the return.
        CanvasScript* target = &cs;
        const auto click = e.click;
        b.button->onClick.connect([target, click] { (target->*click)(); });
    }
    kit::Chunky gear = kit::chunkyButton(menu, "btnSetting", {-296, 574}, {96, 96}, style::kBlue,
                                         style::kBlueEdge, 30);
    kit::picture(*gear.face, "icon", MenuIcon::Gear, {0, 2}, {70, 70});
    gear.button->onClick.connect([&cs] { cs.clickSettingBtn(); });
    gear.root->addComponent<ClearOfBanner>().drop = style::kBannerHeight;
}

// ---- settings ----

engine::Slider& volumeRow(GameObject& card, const std::string& name, float y, MenuIcon icon,
                          const std::string& caption, Color fillColour) {
    // The caption and the track share the centre x of 60 and the width of 320, so both start at
    // -100, clear of the badge, whose right edge is at -196 + 48 = -148.
    GameObject& row = kit::node(card, name, {0, y}, {480, 120});
    GameObject& badge = kit::node(row, "badge", {-196, 0}, {96, 96});
    kit::flat(badge, "disc", {0, 0}, {96, 96}, style::kCardLine, 48);
    kit::picture(badge, "icon", icon, {0, 0}, {72, 72});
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
    // The handle is an empty node, so its shadow, ring and dot move as one. At 56 against the
    // track's 30 it stands out 13 units above and below.
    GameObject& handle = kit::node(track, "handle", {0, 0}, {56, 56});
    kit::flat(handle, "shadow", {0, -4}, {56, 56}, Color{0, 0, 0, 0.2f}, 28);
    kit::flat(handle, "ring", {0, 0}, {56, 56}, Color::white(), 28);
    kit::flat(handle, "dot", {0, 0}, {30, 30}, fillColour, 15);
    // The slider wants objects, so the fill is given through its Image's owner. Both are children
    // of the track that carries the slider.
    slider.fill = &fill.gameObject();
    slider.handle = &handle;
    return slider;
}

// The aiming dots: in the first levels only, or always.
void aimGuideRow(GameObject& card, float y) {
    // The caption box runs from -240 to 60 and the switch from 60 to 240, which fills the 480 wide
    // row exactly; widening one means narrowing the other.
    GameObject& row = kit::node(card, "aimGuide", {0, y}, {480, 90});
    LabelLook dark{style::kSmallSize, style::kInkSoft, Color::white(), 0, false, true};
    auto& text = kit::label(row, "caption", {-90, 0}, {300, 40}, "AIM DOTS", dark);
    text.align = engine::TextAlign::Left;
    kit::Chunky sw =
        kit::chunkyButton(row, "switch", {150, 0}, {180, 72}, style::kBlue, style::kBlueEdge, 24);
    auto& toggle = row.addComponent<AimGuideToggle>();
    toggle.caption = &kit::label(*sw.face, "caption", {0, 2}, {180, 72}, "AUTO",
                                 look(style::kSmallSize, style::kBlueEdge, 4));
    // Capturing the local reference by reference is sound here: it binds to the component itself,
    // which stays after this function returns.
    sw.button->onClick.connect([&toggle] { toggle.toggle(); });
}

void settings(GameObject& root, CanvasScript& cs) {
    kit::Dialog d = kit::dialog(root, "panelSetting", {0, 0}, {580, 680}, "SETTINGS", style::kBlue,
                                style::kBlueEdge);
    // The box sits on the whole panel, not the card, and both the cross and OK close through it.
    auto& box = d.panel->addComponent<DialogBox>();
    d.panel->addComponent<EnableDisableBanner>();
    kit::closeButton(*d.card).onClick.connect([&box] { box.clickClose(); });
    // The sliders must be stored before the two connect calls below, which reach them through
    // `cs`. Row centres are 160 apart and rows 120 tall, leaving 40 between the two.
    cs.sliderMusic = &volumeRow(*d.card, "music", 170, MenuIcon::Music, "MUSIC", style::kOrange);
    cs.sliderSound = &volumeRow(*d.card, "sound", 10, MenuIcon::Sound, "SOUND", style::kBlue);
    aimGuideRow(*d.card, -110);
    // The new value is dropped here, as the CanvasScript handler takes no argument.
    cs.sliderMusic->onValueChanged.connect([&cs](float) { cs.changeVolumeMusic(); });
    cs.sliderSound->onValueChanged.connect([&cs](float) { cs.changeVolumeSound(); });
    wideButton(*d.card, "ok", {0, -246}, {260, 96}, MenuIcon::Tick, "OK", style::kGreen,
               style::kGreenEdge)
        .onClick.connect([&box] { box.clickClose(); });
    cs.panelSetting = d.panel;
}

// ---- quit dialog ----

void quitDialog(GameObject& root, CanvasScript& cs) {
    kit::Dialog d =
        kit::dialog(root, "panelQuit", {0, 0}, {600, 440}, "QUIT?", style::kRed, style::kRedEdge);
    auto& box = d.panel->addComponent<DialogBox>();
    d.panel->addComponent<EnableDisableBanner>();
    kit::label(*d.card, "text", {0, 50}, {480, 120}, "Leave the game?\nYour progress is saved.",
               {style::kSmallSize + 2, style::kInkSoft, Color::white(), 0, false, true});
    // Two 256 wide buttons at -138 and 138 leave 20 units between them and end 34 short of the
    // card's edges. STAY only closes the box; QUIT goes to CanvasScript.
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
    // Unlike the other two panels this one gets no DialogBox: its three buttons all act through
    // CanvasScript, which is also given the panel. The buttons are 110 tall at a pitch of 140, so
    // 30 units separate them.
    kit::Dialog d = kit::dialog(root, "panelBackMainMenu", {0, 0}, {560, 600}, "PAUSED",
                                style::kOrange, style::kOrangeEdge);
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
    kit::picture(*p.face, "icon", MenuIcon::Pause, {0, 2}, {56, 56});
    p.button->onClick.connect([&cs] { cs.clickBackMainMenu(); });
    // The same drop as the gear on the home screen, the other button near the top edge.
    p.root->addComponent<ClearOfBanner>().drop = style::kBannerHeight;
}

}  // namespace

// Call it once `cs.taptoplay` and `cs.panelGamePlay` are set: a null one silently leaves out its
// buttons, while the three panels are built in either case.
void buildMenus(GameObject& root, CanvasScript& cs) {
    if (cs.taptoplay) homeMenu(*cs.taptoplay, cs);
    if (cs.taptoplay) addVersusButton(*cs.taptoplay);
    if (cs.panelGamePlay) pauseButton(*cs.panelGamePlay, cs);
    settings(root, cs);
    quitDialog(root, cs);
    backDialog(root, cs);
}

}  // namespace content

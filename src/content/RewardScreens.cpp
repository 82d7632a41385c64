/*
 * Builds three reward panels under the canvas root: a dialog of seven day cards and two wheel
 * screens that share one layout. Each panel builder creates its nodes, attaches the script
 * components, fills their pointers with the nodes they work on, connects button presses to their
 * methods and stores the panel in the CanvasScript. The wheel screens start from wheelScreen,
 * which switches its panel off before the caller adds its own buttons and scripts to it. The order
 * in which a card's children are added matters, because the daily gift finds parts of a card by
 * index.
 */
#include "content/RewardScreens.h"

#include <array>
#include <string>

#include "art/MenuArt.h"
#include "art/UiArt.h"
#include "art/UiStyle.h"
#include "content/UiKit.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Runtime.h"
#include "engine/Weak.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimation.h"
#include "engine/ui/UiRect.h"
#include "rewards/CountDownSpin.h"
#include "rewards/DailyGift.h"
#include "rewards/DelayEnableSpin.h"
#include "rewards/SpinLucky.h"
#include "rewards/VideoSpins.h"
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

// ---- the daily gift ----

// One day card. Children in the order the daily gift relies on: child 2 is lit for days
// up to today; "Image" holds the pile, the amount (child 1) and the tick (child 2);
// "Button" holds its label as child 0.
void dayCard(GameObject& list, int day, Vec2 pos, Vec2 size) {
    // Indexed by a day counted from zero, so `day` must stay within 0 to 6: day 0 is MON, day 6 is
    // SUN.
    static constexpr std::array<const char*, 7> kDayNames{"MON", "TUE", "WED", "THU",
                                                          "FRI", "SAT", "SUN"};
    engine::Graphics& g = list.runtime().system<engine::Graphics>();
    // The numbers after the calls below are child indices of the card. A new child put between
    // them would shift the later ones, so further decoration belongs after the last.
    GameObject& card = kit::node(list, std::string("day") + std::to_string(day), pos, size);
    kit::flat(card, "shadow", {0, -8}, size, Color{0, 0, 0, 0.16f}, 26);  // 0
    kit::flat(card, "face", {0, 0}, size, Color::hex(0xc9d3df), 26);      // 1
    GameObject& lit = kit::node(card, "reached", {0, 0}, size);           // 2
    kit::flat(lit, "glow", {0, 0}, size, Color::hex(0xfff3c4), 26);
    // The band is 52 high and centred 26 below the card's top, so it ends flush with the edge: for
    // a height of 250 its centre is at 99 and its top at 125.
    kit::flat(lit, "band", {0, size.y * 0.5f - 26}, {size.x, 52}, style::kOrange, 26);
    kit::flat(card, "bandShade", {0, size.y * 0.5f - 26}, {size.x, 52},  // 3
              style::kInk.withAlpha(0.12f), 26);
    kit::label(card, "dayName", {0, size.y * 0.5f - 24}, {size.x, 48},  // 4
               kDayNames[static_cast<size_t>(day)], look(style::kSmallSize - 2, style::kInk, 3));

    GameObject& image = kit::node(card, "Image", {0, 6}, {size.x, size.x});  // 5
    // The pile's argument counts from one where `day` counts from zero, so the seven cards ask for
    // piles 1 to 7.
    kit::picture(image, "pile", coinPile(g, day + 1), {0, 18}, {size.x - 30, size.x - 46});
    kit::label(image, "amount", {0, -size.x * 0.5f + 14}, {size.x, 44}, "0",
               look(style::kSmallSize + 2, style::kCoinEdge, 4));
    engine::Image& tick =
        kit::picture(image, "tick", MenuIcon::Tick, {size.x * 0.28f, size.x * 0.24f}, {64, 64});
    // Starts hidden while the pile and the amount stay visible; it is still child 2 of "Image"
    // when inactive, so the index holds.
    tick.gameObject().setActive(false);

    // The button keeps the same margin of 11 at the sides and below. With a card of 146 x 250 it
    // is 124 x 50 and centred at y = -89, so its lower edge is at -114, 11 above the card's at
    // -125.
    const Vec2 bsize{size.x - 22, 50};
    const Vec2 bpos{0, -size.y * 0.5f + 36};
    // The darker edge is the button's sibling, not its child, so that the label can be the
    // button's child 0. It sits 5 lower and is added first, which leaves a strip of it showing
    // under the face.
    kit::flat(card, "buttonEdge", bpos + Vec2{0, -5}, bsize, style::kGreenEdge, 20);  // 6
    GameObject& button = kit::node(card, "Button", bpos, bsize);                      // 7
    auto& face = button.addComponent<engine::Image>();
    face.color = style::kGreen;
    face.cornerRadius = 20;
    button.addComponent<engine::Button>();
    kit::label(button, "label", {0, 1}, bsize, "CLAIM",
               look(style::kSmallSize - 6, style::kGreenEdge, 3));
}

// Builds the dialog, lays out the seven cards and then gives the filled list to DailyGift. The
// panel carries the scripts, while the visible pieces hang under the dialog's card.
void dailyGift(GameObject& root, CanvasScript& cs) {
    kit::Dialog d = kit::dialog(root, "panelDailyGift", {0, 10}, {680, 720}, "DAILY GIFT",
                                style::kPurple, style::kPurpleEdge);
    auto& box = d.panel->addComponent<DialogBox>();
    d.panel->addComponent<EnableDisableBanner>();
    // The lambda refers to the DialogBox component itself, which sits on the same panel as the
    // button, so it doesn't depend on the local dialog struct `d` after this function returns.
    kit::closeButton(*d.card).onClick.connect([&box] { box.clickClose(); });
    kit::label(*d.card, "hint", {0, 258}, {600, 44}, "Come back every day for more coins!",
               {style::kSmallSize - 4, style::kInkSoft, Color::white(), 0, false, true});

    GameObject& list = kit::node(*d.card, "listDayOfWeek", {0, -30}, {640, 560});
    const Vec2 size{146, 250};
    // Cards are 156 apart, which leaves a gap of 10 between widths of 146. Four of them centre on
    // x = -234, -78, 78 and 234.
    for (int day = 0; day < 4; ++day) {
        dayCard(list, day, {-234.0f + 156.0f * static_cast<float>(day), 124}, size);
    }
    // The last three days are centred under the row of four, at x = -156, 0 and 156. They are
    // added after days 0 to 3, so a card's index in the list equals its day.
    for (int day = 4; day < 7; ++day) {
        dayCard(list, day, {-156.0f + 156.0f * static_cast<float>(day - 4), -144}, size);
    }
    auto& gift = d.panel->addComponent<DailyGift>();
    gift.listDayOfWeek = &list;
    cs.panelDailyGift = d.panel;
}

// ---- the wheel ----

// The wheel: "diaquay" the disc with the eight slot labels as its only children, slot i at
// SpinLucky::slotAngle(i); "layquay" the pointer at the top, turning about its top centre.
SpinLucky& wheel(GameObject& parent, Vec2 pos, float diameter) {
    engine::Graphics& g = parent.runtime().system<engine::Graphics>();
    GameObject& w = kit::node(parent, "wheel", pos, {diameter, diameter});
    kit::flat(w, "halo", {0, 0}, {diameter * 1.16f, diameter * 1.16f}, Color::white(), 0).sprite =
        uiIcon(g, UiIcon::Glow);
    GameObject& disc = kit::node(w, "diaquay", {0, 0}, {diameter, diameter});
    auto& discImg = disc.addComponent<engine::Image>();
    discImg.sprite = wheelDisc(g);
    discImg.raycastTarget = false;
    // Labels are centred at 62% of the disc's radius: for a diameter of 560 that is 173.6 from the
    // hub, so a label 120 long reaches from 113.6 to 233.6, inside the rim at 280.
    const float r = diameter * 0.5f * 0.62f;
    for (int i = 0; i < 8; ++i) {
        const float a = SpinLucky::slotAngle(i);
        GameObject& slot = kit::node(
            disc, "slot" + std::to_string(i),
            {std::cos(a * engine::kDeg2Rad) * r, std::sin(a * engine::kDeg2Rad) * r}, {120, 56});
        // Read from the rim towards the hub.
        slot.setLocalRotation(a + 180);
        auto& t = slot.addComponent<engine::Text>();
        t.font = engine::FontStyle::Bold;
        t.fontSize = 42;
        t.color = Color::white();
        t.outlineColor = style::kInk;
        t.outlineWidth = 4;
        t.shadow = true;
        t.shadowColor = Color{0, 0, 0, 0.3f};
        t.setText("0");
    }
    // The pivot sits 52 above the rim and the pointer hangs 126 down from it, so its lower end
    // reaches 74 into the disc. Turning about the top makes that end swing while the mount stays
    // put.
    GameObject& pointer =
        kit::anchored(w, "layquay", engine::UiAnchor::Centre, {0, diameter * 0.5f + 52}, {84, 126},
                      engine::UiAnchor::Top);
    auto& pimg = pointer.addComponent<engine::Image>();
    pimg.sprite = wheelPointer(g);
    pimg.raycastTarget = false;
    // The script goes on the wheel's own node, so the disc and the pointer can turn separately
    // beneath it while an animation on the node moves the whole wheel.
    auto& spin = w.addComponent<SpinLucky>();
    spin.diaquay = &disc;
    spin.layquay = &pointer;
    return spin;
}

// A screen over a dim with the wheel in the middle, a title and a close button.
struct WheelScreen {
    // These pointers are handles for the callers and own nothing; the struct itself is a local
    // that is gone once a screen is built.
    GameObject* panel = nullptr;
    SpinLucky* spin = nullptr;
    engine::Button* close = nullptr;
};

// Builds what the two wheel screens have in common and returns the handles the callers need. The
// close button is returned unconnected, because the two screens close through different scripts.
WheelScreen wheelScreen(GameObject& root, const std::string& name, const std::string& title,
                        Color face, Color edge) {
    WheelScreen w;
    w.panel = &kit::dimmed(root, name, style::kDim.withAlpha(0.8f));
    w.panel->addComponent<EnableDisableBanner>();
    // Below the banner that shows over the menus.
    w.spin = &wheel(*w.panel, {0, 30}, 560);  // child 0
    kit::ribbon(*w.panel, "title", {0, 440}, {460, 104}, title, style::kHeadingSize - 6, face,
                edge);
    w.close = &kit::closeButton(*w.panel, {300, 440});
    // The pop is attached to the wheel's node, so disc, labels and pointer grow together while the
    // title and the close button keep still.
    kit::playOnShow(w.spin->gameObject(), "pop", engine::UiClip::pop(1.06f, 0.3f));
    // Switched off before it is returned, so the components a caller adds afterwards are attached
    // to an inactive panel.
    w.panel->setActive(false);
    return w;
}

// Places the icon at the left and narrows and shifts the caption to make room for it. At a width
// of 380 the icon is centred at -132 and the caption's box runs from -99 to 171. The button is
// returned so that the caller can connect it.
engine::Button& bigButton(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                          MenuIcon icon, const std::string& caption, Color face, Color edge) {
    kit::Chunky b = kit::chunkyButton(parent, name, pos, size, face, edge, 40);
    kit::picture(*b.face, "icon", icon, {-size.x * 0.5f + 58, 2}, {76, 76});
    kit::label(*b.face, "caption", {36, 2}, {size.x - 110, size.y}, caption,
               look(style::kHeadingSize - 16, edge, 5));
    return *b.button;
}

// The lucky wheel: a spin for every rewarded video watched to the end, five a day.
void luckyWheel(GameObject& root, CanvasScript& cs) {
    WheelScreen w =
        wheelScreen(root, "panelSpin", "LUCKY WHEEL", style::kOrange, style::kOrangeEdge);
    auto& spinner = w.panel->addComponent<DelayEnableSpin>();
    // Copied out of `w` so that the close handler captures the pointer by value; a reference to
    // the local struct would dangle once this function returns.
    SpinLucky* spin = w.spin;
    w.close->onClick.connect([spin] { spin->clickClose(); });
    engine::Text& left =
        kit::label(*w.panel, "hint", {0, -300}, {660, 50}, "Watch a video, spin the wheel!",
                   look(style::kSmallSize - 2, style::kInk, 4));
    // VideoSpins ties the screen together: it gets the wheel, the DelayEnableSpin on the same
    // panel, the text line and the button, and the button's press goes to it rather than to the
    // wheel.
    auto& spins = w.panel->addComponent<VideoSpins>();
    spins.spinner = &spinner;
    spins.spinLucky = spin;
    spins.textSpinsLeft = &left;
    engine::Button& video = bigButton(*w.panel, "btnVideo", {0, -410}, {380, 120}, MenuIcon::Video,
                                      "SPIN", style::kGreen, style::kGreenEdge);
    video.onClick.connect([&spins] { spins.clickWatchVideo(); });
    spins.btnVideo = &video;
    cs.panelSpin = w.panel;
}

// The daily free spin: one free spin, then a countdown that a video can skip.
void freeSpin(GameObject& root, CanvasScript& cs) {
    WheelScreen w =
        wheelScreen(root, "panelSpindaily", "FREE SPIN", style::kTeal, style::kTealEdge);
    auto& free = w.panel->addComponent<CountDownSpin>();
    free.spinLucky = w.spin;
    // Closing goes through CountDownSpin here, whereas the lucky wheel's close button calls the
    // wheel script directly.
    w.close->onClick.connect([&free] { free.clickBack(); });

    kit::Chunky spinBtn = kit::chunkyButton(*w.panel, "btnSpin", {0, -390}, {360, 130},
                                            style::kGreen, style::kGreenEdge, 44);
    kit::label(*spinBtn.face, "caption", {0, 2}, {360, 130}, "SPIN!",
               look(style::kHeadingSize + 4, style::kGreenEdge, 6));
    kit::playOnShow(*spinBtn.root, "pulse", kit::pulse(1.06f, 1.0f));
    spinBtn.button->onClick.connect([&free] { free.clickSpin(); });
    // The root is handed over, not the button component, so switching it off hides the face, the
    // caption and the hand together.
    free.btnSpin = spinBtn.root;

    // The hand rides on the button: hidden with it while the cooldown runs.
    GameObject& hand = kit::node(*spinBtn.root, "hand", {150, -90}, {130, 130});
    kit::pictureOn(hand, UiIcon::Hand);
    kit::playOnShow(hand, "tap", kit::bob({-6, 16}, 1.1f));
    free.hand = &hand;

    engine::Text& count = kit::label(*w.panel, "textCountDown", {0, -350}, {400, 80}, "00:10:00",
                                     look(style::kHeadingSize, style::kInk, 6));
    // The countdown text's own object is the parent of its caption and of the video button, so one
    // switch shows or hides all three. They take up the place of the spin button (the text is at y
    // = -350, the button at -390), so the two groups are meant to take turns.
    GameObject& countObj = count.gameObject();
    kit::label(countObj, "caption", {0, 62}, {500, 44}, "NEXT FREE SPIN IN",
               look(style::kSmallSize - 2, style::kInk, 4));
    bigButton(countObj, "btnWatch", {0, -110}, {420, 110}, MenuIcon::Video, "SPIN NOW",
              style::kOrange, style::kOrangeEdge)
        .onClick.connect([&free] { free.clickWatchAds(); });
    // The screen starts in its ready state: spin button on, countdown group off.
    countObj.setActive(false);
    free.textCountDown = &count;
    cs.panelSpindaily = w.panel;
}

}  // namespace

// The three builders share nothing but `root` and `cs`, and each fills a different panel field, so
// none needs another to have run first.
void buildRewardScreens(GameObject& root, CanvasScript& cs) {
    dailyGift(root, cs);
    luckyWheel(root, cs);
    freeSpin(root, cs);
}

}  // namespace content

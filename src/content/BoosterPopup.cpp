/*
 * Lays out the popup where a player chooses a quantity of a booster and buys it, or watches a
 * video for more coins. buildBoosterPopup puts a PopupBuyBooster on the dimmed panel, hands it the
 * pictures, prices, texts and video button as they are made, and wires the buttons back to its
 * methods. Only structure and wiring are set up here; what a press does is up to that component.
 * The finished panel is hidden and its address given to the canvas script.
 */
#include "content/BoosterPopup.h"

#include <array>
#include <string>

#include "art/MenuArt.h"
#include "art/UiArt.h"
#include "art/UiStyle.h"
#include "content/GameData.h"
#include "content/UiKit.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimation.h"
#include "engine/ui/UiRect.h"
#include "rewards/PopupBuyBooster.h"
#include "ui/CanvasScript.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using kit::look;

// The boosters in the popup's order: picture, the disc behind it and its caption.
struct BoosterLook {
    UiIcon icon;
    Color face;
    Color edge;
    const char* caption;
};
// A row's position becomes the picture's index in popup.img, so reordering the rows changes which
// picture an index stands for.
constexpr std::array<BoosterLook, 4> kLooks{{
    {UiIcon::TripleArrow, style::kPurple, style::kPurpleEdge, "TRIPLE ARROW"},
    {UiIcon::Shield, style::kBlue, style::kBlueEdge, "SHIELD"},
    {UiIcon::Fire, style::kOrange, style::kOrangeEdge, "FIRE ARROWS"},
    {UiIcon::Heart, style::kGreen, style::kGreenEdge, "FULL HEALTH"},
}};

// One booster's picture: a glow, a coloured disc with the icon and the caption under it.
GameObject& boosterPicture(GameObject& card, const BoosterLook& b, int index) {
    engine::Graphics& g = card.runtime().system<engine::Graphics>();
    // The pictures all lie on the same spot and start hidden, so two shown at once would overlap.
    GameObject& pic = kit::node(card, "img" + std::to_string(index), {0, 150}, {300, 300});
    kit::flat(pic, "glow", {0, 10}, {330, 330}, b.face.withAlpha(0.7f)).sprite =
        uiIcon(g, UiIcon::Glow);
    kit::flat(pic, "ring", {0, 10}, {196, 196}, Color::white(), 98);
    // A corner radius of half the size makes a circle. This one lies 6 below the disc of the same
    // size, so a crescent in the edge colour shows under it.
    kit::flat(pic, "edge", {0, 4}, {176, 176}, b.edge, 88);
    kit::flat(pic, "disc", {0, 10}, {176, 176}, b.face, 88);
    kit::flat(pic, "gloss", {0, 58}, {112, 44}, Color{1, 1, 1, 0.22f}, 22);
    kit::picture(pic, "icon", b.icon, {0, 12}, {128, 128});
    kit::label(pic, "caption", {0, -112}, {420, 56}, b.caption,
               look(style::kBodySize - 2, b.edge, 4));
    auto& anim = pic.addComponent<engine::UiAnimation>();
    anim.addClip("pop", engine::UiClip::pop(1.12f, 0.3f));
    // The clip starts on enable, so switching a picture on also replays the pop.
    anim.playOnEnable = "pop";
    pic.setActive(false);
    return pic;
}

// A round chunky button with a sign on it.
engine::Button& signButton(GameObject& parent, const std::string& name, Vec2 pos,
                           const std::string& sign, Color face, Color edge) {
    kit::Chunky b = kit::chunkyButton(parent, name, pos, {96, 96}, face, edge, 48);
    kit::label(*b.face, "sign", {0, 4}, {96, 96}, sign, look(style::kHeadingSize + 8, edge, 5));
    return *b.button;
}

}  // namespace

void buildBoosterPopup(GameObject& root, CanvasScript& cs) {
    GameObject& panel = kit::dimmed(root, "panelPopupBooster");  // keeps touches off the HUD
    const Vec2 cardSize{600, 820};
    GameObject& card = kit::card(panel, "card", {0, 10}, cardSize);
    kit::flat(card, "band", {0, 150}, {cardSize.x - 40, 340}, Color::hex(0xe9eef5), 34);
    // Half the card's height, 410, centres the ribbon on the card's top border, so half of it
    // stands out above.
    kit::ribbon(card, "title", {0, cardSize.y * 0.5f}, {400, 104}, "GET MORE",
                style::kHeadingSize - 6, style::kOrange, style::kOrangeEdge);
    auto& popup = panel.addComponent<PopupBuyBooster>();
    for (size_t i = 0; i < kLooks.size(); ++i) {
        popup.img.push_back(&boosterPicture(card, kLooks[i], static_cast<int>(i)));
    }
    const GameSettings& settings = gameSettings(root.runtime());
    // The prices are copied once, at build time, in the settings' order; nothing here checks their
    // number or order against kLooks.
    popup.price.assign(settings.boosterPrices.begin(), settings.boosterPrices.end());

    // The quantity between minus and plus.
    GameObject& amount = kit::node(card, "amount", {0, -70}, {420, 100});
    // The well reaches 90 to each side and the buttons begin at 160 - 48 = 112, which leaves a gap
    // of 22.
    kit::flat(amount, "well", {0, 0}, {180, 88}, style::kCardLine, 30);
    popup.textValue =
        &kit::label(amount, "textValue", {0, 2}, {180, 88}, "1", look(style::kHeadingSize));
    // popup refers to the component on the panel, not to a local object, so the captured reference
    // stays valid after this function returns, for as long as the panel keeps that component.
    signButton(amount, "minus", {-160, 0}, "-", style::kRed, style::kRedEdge)
        .onClick.connect([&popup] { popup.minus(); });
    signButton(amount, "plus", {160, 0}, "+", style::kGreen, style::kGreenEdge)
        .onClick.connect([&popup] { popup.plus(); });

    // Buy: the price beside a coin.
    kit::Chunky buy =
        kit::chunkyButton(card, "buy", {0, -196}, {360, 112}, style::kGreen, style::kGreenEdge, 36);
    // The coin's box ends at -112 + 39 = -73 and the price's begins at 34 - 100 = -66, so a wider
    // price box would run into the coin.
    kit::picture(*buy.face, "coin", UiIcon::Coin, {-112, 2}, {78, 78});
    popup.textPrice = &kit::label(*buy.face, "textPrice", {34, 2}, {200, 112}, "0",
                                  look(style::kHeadingSize - 4, style::kGreenEdge, 5));
    kit::popAnimation(*buy.root, 1.06f, 0.25f);
    buy.button->onClick.connect([&popup] { popup.buy(); });

    // The free-coin video and its countdown.
    kit::flat(card, "line", {0, -272}, {cardSize.x - 120, 4}, style::kCardLine, 2);
    kit::Chunky video = kit::chunkyButton(card, "btnWatchAds", {-70, -336}, {300, 92},
                                          style::kPurple, style::kPurpleEdge, 30);
    kit::picture(*video.face, "icon", MenuIcon::Video, {-100, 2}, {62, 62});
    kit::picture(*video.face, "coin", UiIcon::Coin, {-36, 2}, {50, 50});
    kit::label(*video.face, "caption", {58, 2}, {150, 92}, "+100",
               look(style::kBodySize + 2, style::kPurpleEdge, 4));
    popup.btnWatchAds = video.button;
    video.button->onClick.connect([&popup] { popup.watchvideo(); });
    engine::Text& countDown =
        kit::label(card, "textCountDown", {170, -336}, {200, 80}, PopupBuyBooster::kInvitation,
                   {style::kSmallSize - 8, style::kInkSoft, Color::white(), 0, false, true});
    // The box is 200 wide, so a longer text breaks into lines instead of running past it.
    countDown.wrap = true;
    popup.textCountDown = &countDown;

    kit::closeButton(card).onClick.connect([&popup] { popup.clickClose(); });
    // The pop is on the card, not on the panel, so the dimming behind it does not scale along.
    kit::playOnShow(card, "pop", engine::UiClip::pop(1.06f, 0.3f));
    panel.setActive(false);
    cs.panelPopupBooster = &panel;
}

}  // namespace content

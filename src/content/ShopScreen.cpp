/*
 * Builds the bow shop as one full-screen panel: a top bar, a showcase with the bow held in a fist
 * and three stat bars, and a grid of bow cards. buildShop creates the ShopScript early and fills
 * its pointers as the nodes come into being, while bowCard gives each card its own ButtonBow and
 * connects the card's action buttons to it. The scripts find parts of a card by child index, so
 * the order of creation is part of the contract. The panel is switched off at the end and then
 * stored in the CanvasScript under two fields.
 */
#include "content/ShopScreen.h"

#include <string>

#include "art/ArcherArt.h"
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
#include "rewards/ButtonBow.h"
#include "rewards/ShopScript.h"
#include "ui/CanvasScript.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::UiAnchor;
using engine::Vec2;
using kit::LabelLook;
using kit::look;

// Tied to the grid's steps of 228 and 188 in buildShop: this size leaves gaps of 12 between
// columns and 10 between rows, which the frame of the card shown has to fit into.
constexpr Vec2 kCardSize{216, 178};
constexpr Color kPanelTop = Color::hex(0x2f5f9e);
constexpr Color kCardFace = Color::hex(0xfdfdff);
constexpr Color kEquipGold = Color::hex(0xffc93c);
constexpr Color kLookedBlue = Color::hex(0x7fd8ff);

// A small chunky button of a card's action row.
kit::Chunky smallButton(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                        Color face, Color edge) {
    return kit::chunkyButton(parent, name, pos, size, face, edge, 18);
}

// One bow card. Children in the order the shop relies on: 0..7 the card itself ("Image"
// holds the picture "Bow"), 8 the owned area (equip, upgrade), 9 the for-sale area (buy,
// video), 10 the equipped mark, 11 the frame of the card shown.
GameObject& bowCard(GameObject& grid, int index, Vec2 pos) {
    // The index names the node from zero, while the number drawn on the card counts from one:
    // "bow0" shows 1.
    engine::Graphics& g = grid.runtime().system<engine::Graphics>();
    const Vec2 size = kCardSize;
    GameObject& card = kit::node(grid, "bow" + std::to_string(index), pos, size);
    // A component on the card itself, not a child, so it gives the button a full-size touch area
    // without shifting the child indices below.
    auto& hit = card.addComponent<engine::Image>();  // pressing the card previews its bow
    hit.color = Color::clear();
    card.addComponent<engine::Button>().pressedScale = 0.97f;
    kit::flat(card, "shadow", {0, -8}, size, Color{0, 0, 0, 0.2f}, 26);              // 0
    kit::flat(card, "face", {0, 0}, size, kCardFace, 26);                            // 1
    kit::flat(card, "band", {0, 22}, {size.x - 20, 104}, Color::hex(0xe3ebf5), 20);  // 2
    kit::flat(card, "glow", {0, 24}, {150, 120}, Color{1, 1, 1, 0.9f}).sprite =      // 3
        uiIcon(g, UiIcon::Glow);
    GameObject& image = kit::node(card, "Image", {0, 24}, {150, 108});  // 4
    engine::Image& bow = kit::flat(image, "Bow", {0, 0}, {100, 108}, Color::white());
    bow.preserveRatio = true;
    GameObject& number = kit::node(card, "number", {-size.x * 0.5f + 26, 58}, {40, 40});  // 5
    kit::flat(number, "disc", {0, 0}, {40, 40}, style::kInkSoft.withAlpha(0.85f), 20);
    kit::label(number, "text", {0, 1}, {40, 40}, std::to_string(index + 1),
               look(style::kSmallSize - 10, style::kInk, 2));
    kit::flat(card, "rowBack", {0, -56}, {size.x - 16, 58}, Color::hex(0xeef2f7), 18);      // 6
    kit::flat(card, "rim", {0, size.y * 0.5f - 3}, {size.x - 52, 5}, Color{1, 1, 1, 0.7f},  // 7
              2.5f);

    // The script sits on the card, and the handlers below hold a reference to it. Card, script and
    // buttons belong to the same subtree, so the reference is good for as long as the buttons are.
    auto& button = card.addComponent<ButtonBow>();

    // 8: owned: equip on the left, the upgrade with its price on the right.
    GameObject& owned = kit::node(card, "owned", {0, -56}, {size.x, 58});
    // The two buttons fill the row evenly: equip spans x = -100 to -4 and upgrade 4 to 100, which
    // leaves 8 between them and 8 to each side of the card.
    kit::Chunky equip =
        smallButton(owned, "equip", {-52, 0}, {96, 48}, style::kBlue, style::kBlueEdge);
    kit::label(*equip.face, "caption", {0, 1}, {96, 48}, "EQUIP",
               look(style::kSmallSize - 10, style::kBlueEdge, 3));
    equip.button->onClick.connect([&button] { button.clickEquip(); });
    kit::Chunky up =
        smallButton(owned, "upgrade", {52, 0}, {96, 48}, style::kGreen, style::kGreenEdge);
    kit::picture(*up.face, "icon", MenuIcon::Upgrade, {-30, 1}, {32, 32});
    // Kept by address so that ButtonBow can rewrite the price; the icon to its left stays as it
    // is.
    button.textUpgradePrice = &kit::label(*up.face, "price", {14, 1}, {64, 48}, "100",
                                          look(style::kSmallSize - 12, style::kGreenEdge, 3));
    up.button->onClick.connect([&button] { button.clickUpgrade(); });

    // 9: for sale: buy for coins, or unlock by videos.
    GameObject& sale = kit::node(card, "forSale", {0, -56}, {size.x, 58});
    kit::Chunky buy =
        smallButton(sale, "buy", {-46, 0}, {108, 48}, style::kOrange, style::kOrangeEdge);
    kit::picture(*buy.face, "coin", UiIcon::Coin, {-32, 1}, {34, 34});
    button.textPrice = &kit::label(*buy.face, "textPrice", {14, 1}, {72, 48}, "0",
                                   look(style::kSmallSize - 10, style::kOrangeEdge, 3));
    buy.button->onClick.connect([&button] { button.clickBuy(); });
    kit::Chunky video =
        smallButton(sale, "video", {58, 0}, {84, 48}, style::kPurple, style::kPurpleEdge);
    kit::picture(*video.face, "icon", MenuIcon::Video, {-22, 1}, {30, 30});
    button.textVideoWatched = &kit::label(*video.face, "textVideoWatched", {12, 1}, {56, 48}, "0/0",
                                          look(style::kSmallSize - 12, style::kPurpleEdge, 3));
    video.button->onClick.connect([&button] { button.clickWatchVideo(); });
    // The roots are stored, so hiding one takes its face, icon and text along with it.
    button.btnBuy = buy.root;
    button.btnVideo = video.root;

    // 10: equipped: a gold frame and a ribbon over the equip button.
    GameObject& mark = kit::node(card, "equipped", {0, 0}, size);
    kit::flat(mark, "frameTop", {0, size.y * 0.5f - 3}, {size.x - 20, 6}, kEquipGold, 3);
    kit::flat(mark, "frameBottom", {0, -size.y * 0.5f + 3}, {size.x - 20, 6}, kEquipGold, 3);
    kit::flat(mark, "frameLeft", {-size.x * 0.5f + 3, 0}, {6, size.y - 20}, kEquipGold, 3);
    kit::flat(mark, "frameRight", {size.x * 0.5f - 3, 0}, {6, size.y - 20}, kEquipGold, 3);
    // Matches the equip button, which lies at (-52, -56) in card space once the owned row's offset
    // is added. At 100 x 50 it covers the 96 x 48 face completely.
    GameObject& pill = kit::node(mark, "pill", {-52, -56}, {100, 50});
    kit::flat(pill, "edge", {0, -4}, {100, 50}, style::kGreenEdge, 18);
    kit::flat(pill, "face", {0, 0}, {100, 50}, style::kGreen, 18);
    kit::picture(pill, "tick", MenuIcon::Tick, {0, 1}, {40, 40});
    // Hidden until a bow is equipped; being inactive doesn't change its child index.
    mark.setActive(false);

    // 11: the card whose bow the showcase shows: a light blue frame round the card, outside the
    // gold one of the equipped bow, so a card can wear both.
    GameObject& looked = kit::node(card, "looked", {0, 0}, size);
    // Has to stay below the gaps between cards, 12 across and 10 down, or the frame would run over
    // a neighbour. The bars are lengthened by twice this amount so that they meet at the corners:
    // the top one is 230 wide for a card of 216.
    const float out = 7;  // beyond the card's edge
    kit::flat(looked, "lookedTop", {0, size.y * 0.5f + out * 0.5f}, {size.x + 2 * out, out},
              kLookedBlue, 3);
    kit::flat(looked, "lookedBottom", {0, -size.y * 0.5f - out * 0.5f}, {size.x + 2 * out, out},
              kLookedBlue, 3);
    kit::flat(looked, "lookedLeft", {-size.x * 0.5f - out * 0.5f, 0}, {out, size.y + 2 * out},
              kLookedBlue, 3);
    kit::flat(looked, "lookedRight", {size.x * 0.5f + out * 0.5f, 0}, {out, size.y + 2 * out},
              kLookedBlue, 3);
    looked.setActive(false);
    return card;
}

// A stat row: its name, a track, the bar (pivot at its left end) the shop scales, and
// the number.
struct StatRow {
    // Scaled along x by its owner; the pointers own nothing and are copied into the ShopScript's
    // fields.
    GameObject* bar = nullptr;
    engine::Text* number = nullptr;
};

// Builds one row and returns the two parts that change. The bar's node is named "tr" plus the
// stat's name, as in "trATK".
StatRow statRow(GameObject& parent, const std::string& name, float y, Color fill) {
    GameObject& row = kit::node(parent, "row" + name, {0, y}, {330, 48});
    auto& caption = kit::label(row, "name", {-126, 1}, {80, 48}, name, look(style::kSmallSize - 4));
    caption.align = engine::TextAlign::Left;
    const float trackWidth = 180;
    const float trackX = 20;
    kit::flat(row, "track", {trackX, 0}, {trackWidth, 26}, style::kBarBack, 13);
    // The bar lies 4 inside the track on every side: the track runs from x = -70 to 110, the bar
    // from -66 to 106. With the pivot at the left end, a smaller x scale pulls in the right end
    // and leaves the left one in place.
    GameObject& bar =
        kit::anchored(row, "tr" + name, UiAnchor::Centre, {trackX - trackWidth * 0.5f + 4, 0},
                      {trackWidth - 8, 18}, UiAnchor::Left);
    auto& img = bar.addComponent<engine::Image>();
    img.color = fill;
    img.cornerRadius = 9;
    img.raycastTarget = false;
    // A child of the bar, so it shrinks with it. Positions are measured from the bar's left pivot,
    // hence x = 86 for the middle of a bar 172 wide.
    kit::flat(bar, "gloss", {(trackWidth - 8) * 0.5f, 4}, {trackWidth - 24, 4},
              Color{1, 1, 1, 0.3f}, 2);
    engine::Text& number = kit::label(row, "value", {trackX + trackWidth * 0.5f + 32, 1}, {60, 48},
                                      "0", look(style::kSmallSize - 6));
    return {&bar, &number};
}

}  // namespace

// Builds the panel from back to front: background, top bar, showcase, grid, then the hint hand.
// The ShopScript comes first among the parts that need it, since the handlers and pointer
// assignments below refer to it.
void buildShop(GameObject& root, CanvasScript& cs) {
    engine::Graphics& g = root.runtime().system<engine::Graphics>();
    GameObject& panel = kit::cover(root, "panelShop");
    panel.addComponent<engine::Image>().color = Color::hex(0x1d3557);  // takes every touch
    kit::flat(panel, "sky", {0, 330}, {720, 620}, kPanelTop);
    kit::flat(panel, "skyGlow", {0, 320}, {760, 560}, Color{0.6f, 0.85f, 1, 0.35f}).sprite =
        uiIcon(g, UiIcon::Glow);
    auto& shop = panel.addComponent<ShopScript>();
    // The shop keeps the address, not a copy, so the bow data must live at least as long as this
    // panel.
    shop.dataBow = &dataBow(root.runtime());

    // Top bar: back, title, coins.
    kit::ribbon(panel, "title", {0, 570}, {400, 100}, "BOW SHOP", style::kHeadingSize - 6,
                style::kRed, style::kRedEdge);
    kit::Chunky back =
        kit::chunkyButton(panel, "back", {-296, 570}, {92, 92}, style::kBlue, style::kBlueEdge, 30);
    // The "next" arrow turned half round serves as the back arrow.
    kit::picture(*back.face, "icon", UiIcon::Next, {0, 2}, {56, 56})
        .gameObject()
        .setLocalRotation(180);
    back.button->onClick.connect([&shop] { shop.clickBack(); });
    GameObject& coins = kit::node(panel, "coins", {256, 490}, {190, 62});
    shop.textCoins =
        &kit::coinCounter(coins, {0, 0}, {190, 62}, 29, 130, "0", style::kBodySize - 4);

    // The showcase: the bow looked at, large, on a glowing pedestal.
    GameObject& show = kit::node(panel, "showcase", {0, 300}, {720, 400});
    kit::flat(show, "halo", {-170, 10}, {380, 380}, Color{1, 0.95f, 0.7f, 0.8f}).sprite =
        uiIcon(g, UiIcon::Glow);
    // A soft shadow under the bow.
    engine::Image& shadow =
        kit::flat(show, "shadow", {-170, -150}, {260, 60}, Color{0, 0, 0, 0.4f});
    shadow.sprite = uiIcon(g, UiIcon::Glow);
    shop.shaddowEffect = &shadow.gameObject();
    // The archer's arm reaches in from the left; the shop puts the bow's grip in its fist.
    const Vec2 grip{-170, 10};
    // Groups arm, bow and fist so that the sway moves them as one while the halo and the shadow
    // stay still. It is centred on the showcase with no offset, so `grip` means the same point in
    // both. The bow is added between arm and fist, which puts the fingers in front of it.
    GameObject& holder = kit::node(show, "holder", {0, 0}, {720, 400});
    const ArcherLook& archer = archerLooks()[static_cast<size_t>(kPlayerLook)];
    // Offset and tilt are chosen together so that the arm ends at the grip: from its centre at
    // (-290, -30), half its length of 260 at 18 degrees leads to about (-166, 10), next to the
    // grip at (-170, 10). Changing one of them calls for changing the others.
    GameObject& arm = kit::node(holder, "arm", grip + Vec2{-120, -40}, {260, 60});
    arm.setLocalRotation(18);
    kit::flat(arm, "ink", {0, 0}, {268, 68}, style::kInk, 34);
    kit::flat(arm, "sleeve", {0, 0}, {256, 56}, archer.sleeve, 28);
    kit::flat(arm, "shine", {10, 12}, {200, 12}, Color{1, 1, 1, 0.18f}, 6);
    GameObject& preview = kit::node(holder, "preview", grip, {300, 300});
    auto& big = preview.addComponent<engine::Image>();
    big.preserveRatio = true;
    big.raycastTarget = false;
    shop.imgBowPreview = &big;
    // In the holder's space, the same point at which the preview and the fist are placed; moving
    // the grip means changing `grip`, not one of its three users.
    shop.gripAt = grip;
    GameObject& fist = kit::node(holder, "fist", grip, {66, 76});
    kit::flat(fist, "ink", {0, 0}, {66, 76}, style::kInk, 24);
    kit::flat(fist, "skin", {0, 0}, {54, 64}, archer.skin, 19);
    // Three lines at y = 18, 0 and -18 divide the fist into four fingers.
    for (int k = 0; k < 3; ++k) {
        kit::flat(fist, "finger" + std::to_string(k), {8, 18.0f - 18.0f * static_cast<float>(k)},
                  {34, 4}, style::kInk.withAlpha(0.55f), 2);
    }
    auto& sway = holder.addComponent<engine::UiAnimation>();
    {
        engine::UiClip c;
        c.loop = true;
        c.duration = 2.6f;
        // The last key falls on the clip's duration and has the same offset as the first, so the
        // loop restarts without a jump: 12 up by 1.3 s, back down by 2.6 s.
        c.offset = {{0, {0, 0}},
                    {1.3f, {0, 12}, engine::UiEase::InOut},
                    {2.6f, {0, 0}, engine::UiEase::InOut}};
        sway.addClip("bob", c);
        // Must be the name given to addClip just above, since the clip is found by it.
        sway.playOnEnable = "bob";
    }

    GameObject& stats = kit::node(show, "stats", {170, 20}, {340, 300});
    kit::flat(stats, "back", {0, 0}, {340, 260}, Color{0.05f, 0.1f, 0.2f, 0.35f}, 30);
    // The rows are 60 apart, at 80, 20 and -40, and the upgrade line at -100 keeps the same step.
    const StatRow atk = statRow(stats, "ATK", 80, style::kRed);
    const StatRow def = statRow(stats, "DEF", 20, style::kBlue);
    const StatRow hp = statRow(stats, "HP", -40, style::kGreen);
    shop.trATK = atk.bar;
    shop.trDEF = def.bar;
    shop.trHP = hp.bar;
    shop.textATK = atk.number;
    shop.textDEF = def.number;
    shop.textHP = hp.number;
    shop.tetUpgrade = &kit::label(stats, "tetUpgrade", {0, -100}, {300, 50}, "Upgrade 0/5",
                                  look(style::kSmallSize, style::kInk, 4));

    // The grid: three bows across, four down.
    GameObject& grid = kit::node(panel, "rootButtons", {0, -214}, {720, 760});
    // Column and row come from whole-number division, done before the conversion to float: card 4
    // is column 1, row 1, at (0, 91). Card 11 lands at (228, -285) with its lower edge at -374,
    // just inside the grid's -380, so a fifth row would not fit.
    for (int i = 0; i < kShopCards; ++i) {
        const float x = -228.0f + 228.0f * static_cast<float>(i % 3);
        const float y = 279.0f - 188.0f * static_cast<float>(i / 3);
        bowCard(grid, i, {x, y});
    }
    // The grid holds nothing but cards, added in order, so a child's index is its bow's index.
    shop.rootButtons = &grid;

    // The hint over the second bow's buy button (see ShopScript::hand for when it shows).
    GameObject& hand = kit::node(panel, "hand", {62, -64}, {110, 110});
    kit::pictureOn(hand, UiIcon::Hand);
    auto& tap = hand.addComponent<engine::UiAnimation>();
    {
        engine::UiClip c;
        c.loop = true;
        c.duration = 1.0f;
        // Moves up and to the left, towards the button, and returns to the start by the end of the
        // clip so that the loop is seamless.
        c.offset = {{0, {0, 0}},
                    {0.5f, {-6, 14}, engine::UiEase::InOut},
                    {1.0f, {0, 0}, engine::UiEase::InOut}};
        tap.addClip("tap", c);
        tap.playOnEnable = "tap";
    }
    hand.setActive(false);
    shop.hand = &hand;

    panel.setActive(false);
    // Both fields refer to the same object, so showing or hiding the panel through one of them
    // does so for the other as well.
    cs.panelShop = &panel;
    cs.panelUpgrade = &panel;
}

}  // namespace content

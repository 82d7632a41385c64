/*
 * Builds the advertising objects of a runtime and connects them. ensureAdManager() returns the
 * manager that is already there, or makes an AdManager object with a child canvas that carries one
 * HouseAdPlayer. bannerStrip() and videoOverlay() build the pictures and store pointers to the
 * parts that change in that player. The video service and the ad network both work on this same
 * player, so they share its banner, video panel and mode. Creation hooks are held back until all
 * of this is connected.
 */
#include "content/HouseAds.h"

#include <memory>

#include "art/UiArt.h"
#include "art/UiStyle.h"
#include "content/GameData.h"
#include "content/UiKit.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "services/AdManager.h"
#include "services/HouseAdNetwork.h"
#include "services/HouseAdPlayer.h"
#include "services/HouseVideoAds.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::UiAnchor;
using engine::Vec2;
using kit::LabelLook;

// Above every canvas of the scenes.
constexpr int kAdsCanvasOrder = 1000;

using kit::look;

// The house ad: the game's bows in a sky card, an arrow flying into a target again and
// again, the countdown, the skip button and the progress along the bottom.
void videoOverlay(GameObject& root, HouseAdPlayer& player) {
    engine::Graphics& g = root.runtime().system<engine::Graphics>();
    GameObject& video = kit::cover(root, "video");
    auto& back = video.addComponent<engine::Image>();  // takes every touch under it
    back.color = Color::hex(0x0d1526);

    const Vec2 stageSize{660, 920};
    // Positions are offsets from the parent's centre, with y upwards. The card is 920 high and
    // centred at 20, so it reaches from -440 to 480.
    GameObject& stage = kit::node(video, "stage", {0, 20}, stageSize);
    // Made 16 larger than the card and drawn before it, which leaves an 8-unit border on each
    // side. The corner radius is 8 larger too (48 against 40), so the border keeps its width round
    // the corners.
    kit::flat(stage, "frame", {0, 0}, stageSize + Vec2{16, 16}, Color::hex(0x27406b), 48);
    engine::Image& sky = kit::flat(stage, "sky", {0, 0}, stageSize, Color::white(), 40);
    sky.sprite = skyGradient(g);
    kit::flat(stage, "glow", {0, 60}, {620, 620}, Color{1, 1, 1, 0.7f}).sprite =
        uiIcon(g, UiIcon::Glow);
    kit::label(stage, "title", {0, 360}, {640, 120}, "NEW BOWS!",
               look(style::kTitleSize - 18, style::kInk, 7));
    GameObject& ribbon = kit::node(stage, "ribbon", {0, 262}, {460, 80});
    // The edge goes in first and 6 units lower; the face then covers all but a 6-unit lip at the
    // bottom, which gives the raised look. The buttons below use the same pair.
    kit::flat(ribbon, "edge", {0, -6}, {460, 80}, style::kOrangeEdge, 28);
    kit::flat(ribbon, "face", {0, 0}, {460, 80}, style::kOrange, 28);
    kit::label(ribbon, "text", {0, 2}, {460, 80}, "IN THE BOW SHOP",
               look(style::kBodySize, style::kOrangeEdge, 4));

    GameObject& bow = kit::node(stage, "bow", {-40, 40}, {330, 330});
    kit::pictureOn(bow, UiIcon::Bow);
    player.bowArt = &bow;
    kit::picture(stage, "target", UiIcon::Target, {230, -200}, {170, 170});
    // Level with the target (y -200) and 530 units to its left (-300 to 230), so a flight along x
    // alone reaches it.
    GameObject& arrow = kit::node(stage, "arrow", {-300, -200}, {130, 130});
    kit::pictureOn(arrow, UiIcon::Arrow);
    player.flyingArrow = &arrow;
    const float coinX[3] = {-220, -150, -80};
    for (int i = 0; i < 3; ++i) {
        // The middle coin sits 14 higher: the heights are -300, -286 and -300.
        kit::picture(stage, "coin" + std::to_string(i), UiIcon::Coin,
                     {coinX[i], -300 + 14.0f * static_cast<float>(i % 2)}, {64, 64});
    }
    GameObject& play = kit::node(stage, "play", {0, -390}, {360, 96});
    kit::flat(play, "edge", {0, -7}, {360, 96}, style::kGreenEdge, 34);
    kit::flat(play, "face", {0, 0}, {360, 96}, style::kGreen, 34);
    kit::label(play, "text", {0, 2}, {360, 96}, "PLAY NOW",
               look(style::kHeadingSize - 10, style::kGreenEdge, 5));

    // The corner marks: "AD" on the left, the seconds left on the right.
    GameObject& tag = kit::node(video, "tag", {-292, 576}, {96, 52});
    kit::flat(tag, "back", {0, 0}, {96, 52}, style::kGold, 14);
    kit::label(tag, "text", {0, 1}, {96, 52}, "AD", look(style::kSmallSize, style::kCoinEdge, 3));
    GameObject& timer = kit::node(video, "timer", {292, 576}, {84, 84});
    kit::flat(timer, "ring", {0, 0}, {84, 84}, Color::white(), 42);
    // A disc of 72 on a ring of 84 leaves a white rim 6 units wide.
    kit::flat(timer, "disc", {0, 0}, {72, 72}, style::kInk, 36);
    player.textCountdown =
        &kit::label(timer, "text", {0, 1}, {84, 84}, "5", look(style::kBodySize, style::kInk, 0));

    kit::Chunky skip = kit::chunkyButton(video, "btnSkip", {226, -560}, {220, 84}, style::kInkSoft,
                                         style::kInk, 30);
    kit::label(*skip.face, "caption", {-22, 2}, {150, 84}, "SKIP",
               look(style::kBodySize, style::kInk, 4));
    kit::picture(*skip.face, "icon", UiIcon::Next, {68, 2}, {44, 44});
    // The click handler keeps its own copy of this pointer. The player sits on the overlay that is
    // also the button's ancestor, so the two belong to the same object tree.
    HouseAdPlayer* p = &player;
    skip.button->onClick.connect([p] { p->clickSkip(); });
    // Hidden as built; the player gets the button's root object, so it can switch face, caption
    // and icon on together.
    skip.root->setActive(false);
    player.btnSkip = skip.root;
    kit::label(video, "hint", {-120, -560}, {380, 60}, "Reward at the end",
               {style::kSmallSize, Color{1, 1, 1, 0.8f}, style::kInk, 0, false, true});

    // Hung from the bottom edge by its centre: 14 high and centred at 14, it covers 7 to 21 units
    // above the edge.
    GameObject& bar =
        kit::anchored(video, "progress", UiAnchor::Bottom, {0, 14}, {720, 14}, UiAnchor::Centre);
    kit::flat(bar, "track", {0, 0}, {720, 14}, Color{1, 1, 1, 0.15f});
    engine::Image& fill = kit::flat(bar, "fill", {0, 0}, {720, 14}, style::kGold);
    // Filled shows just the part given by fillAmount, from 0 (nothing) to 1 (full width), so
    // progress needs no resizing.
    fill.type = engine::ImageType::Filled;
    fill.fillAmount = 0;
    player.imgProgress = &fill;
    player.panelVideo = &video;
}

// The house banner along the top edge.
void bannerStrip(GameObject& root, HouseAdPlayer& player) {
    const Vec2 size{720, style::kBannerHeight};
    // The strip is placed by its centre, so it is lowered by half its height to bring its top
    // level with the screen's edge.
    GameObject& strip =
        kit::anchored(root, "banner", UiAnchor::Top, {0, -size.y * 0.5f}, size, UiAnchor::Centre);
    auto& back = strip.addComponent<engine::Image>();  // a tap on the banner stays on it
    back.color = Color::hex(0x1b2a4a);
    kit::flat(strip, "face", {0, 3}, {708, 98}, style::kBlue, 18);
    kit::flat(strip, "gloss", {0, 30}, {680, 26}, Color{1, 1, 1, 0.14f}, 12);
    kit::picture(strip, "bow", UiIcon::Bow, {-300, 2}, {96, 96});
    auto& title = kit::label(strip, "title", {-60, 18}, {380, 50}, "ARCHER DUEL",
                             look(style::kBodySize - 2, style::kBlueEdge, 4));
    title.align = engine::TextAlign::Left;
    auto& sub =
        kit::label(strip, "text", {-60, -22}, {380, 40}, "New bows every week!",
                   {style::kSmallSize - 4, Color::white(), style::kBlueEdge, 0, false, true});
    sub.align = engine::TextAlign::Left;
    GameObject& play = kit::node(strip, "play", {262, 2}, {150, 66});
    kit::flat(play, "edge", {0, -5}, {150, 66}, style::kGreenEdge, 26);
    kit::flat(play, "face", {0, 0}, {150, 66}, style::kGreen, 26);
    kit::label(play, "text", {0, 2}, {150, 66}, "PLAY",
               look(style::kSmallSize, style::kGreenEdge, 3));
    GameObject& tag = kit::node(strip, "tag", {-338, 38}, {40, 26});
    kit::flat(tag, "back", {0, 0}, {40, 26}, style::kGold, 6);
    kit::label(tag, "text", {0, 0}, {40, 26}, "AD", {18, style::kInk, style::kInk, 0, false, true});
    player.bannerStrip = &strip;
}

}  // namespace

// Can be called from any scene, as often as wanted: once a manager exists for this runtime, the
// call just returns it.
AdManager& ensureAdManager(engine::Scene& scene) {
    engine::Runtime& rt = scene.runtime();
    // Instance is one static for the whole process, so the runtime is compared as well. A manager
    // left by another runtime is not reused; a new one is built.
    if (AdManager::Instance && &AdManager::Instance->runtime() == &rt) return *AdManager::Instance;
    const GameSettings& settings = gameSettings(rt);

    engine::Lifecycle& life = rt.lifecycle();
    // Must be paired with endBuild() below; a return between the two would leave the hooks
    // waiting.
    life.beginBuild();  // creation hooks run once every reference is in place
    GameObject& obj = scene.createObject("AdManager");
    GameObject& overlay = scene.createObject("HouseAds", &obj);
    auto& canvas = overlay.addComponent<engine::Canvas>();
    canvas.setSortingOrder(kAdsCanvasOrder);
    auto& player = overlay.addComponent<HouseAdPlayer>();
    // Set before endBuild(), so the player's creation hooks already see the chosen mode.
    player.mode = settings.ads;
    bannerStrip(overlay, player);
    videoOverlay(overlay, player);  // over the banner: a video covers the whole screen

    auto& ads = obj.addComponent<AdManager>();
    // The service works on the player by reference, and the player lives on a child of the
    // manager's own object. The placement id is the one the new AdManager component starts with.
    ads.videoService = std::make_shared<HouseVideoAds>(player, ads.myPlacementId);
    ads.adNetwork = std::make_shared<HouseAdNetwork>(player);
    ads.gameId = settings.rewardedVideoGameId;
    ads.testMode = settings.testMode;
    // The waiting hooks run from here, with both services, the game id and the test mode already
    // set.
    life.endBuild();
    return ads;
}

}  // namespace content

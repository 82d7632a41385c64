#include "content/PlayUi.h"

#include <string>

#include "art/UiArt.h"
#include "art/UiStyle.h"
#include "content/BoosterEffects.h"
#include "content/BoosterPopup.h"
#include "content/CombatFeedback.h"
#include "content/EndScreens.h"
#include "content/Menus.h"
#include "content/RewardScreens.h"
#include "content/ShopScreen.h"
#include "content/UiKit.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/LineRenderer.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimation.h"
#include "engine/ui/UiRect.h"
#include "player/TouchPad.h"
#include "player/TrajectoryHint.h"
#include "services/SoundManager.h"
#include "ui/AimCue.h"
#include "ui/CanvasLine.h"
#include "ui/CanvasScript.h"
#include "ui/ClearOfBanner.h"
#include "ui/GhostDrag.h"
#include "ui/HitFeel.h"
#include "ui/PanelTutorial.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::UiAnchor;
using engine::Vec2;
using kit::LabelLook;

using kit::look;

// Where the hand that points at "TAP TO PLAY" sits, canvas units.
constexpr Vec2 kHandAt{250, -490};

// ---- the home screen ----

GameObject& homeScreen(GameObject& root, CanvasScript& cs) {
    engine::Graphics& g = root.runtime().system<engine::Graphics>();
    GameObject& home = kit::cover(root, "taptoplay");
    // The whole screen is the start button.
    home.addComponent<engine::Image>().color = Color::clear();
    auto& tap = home.addComponent<engine::Button>();
    tap.pressedScale = 1;
    tap.pressedTint = Color::white();
    tap.onClick.connect([&cs] { cs.clickStartGame(); });

    kit::flat(home, "titleGlow", {0, 350}, {620, 620}, Color{1, 1, 1, 0.55f}).sprite =
        uiIcon(g, UiIcon::Glow);
    GameObject& emblem = kit::node(home, "emblem", {0, 380}, {250, 250});
    kit::pictureOn(emblem, UiIcon::Bow);
    kit::playOnShow(emblem, "bob", kit::bob({0, 14}, 2.4f));
    kit::label(home, "title", {0, 215}, {700, 130}, "ARCHER",
               look(style::kTitleSize + 8, style::kInk, 7));
    kit::ribbon(home, "subtitle", {0, 110}, {320, 88}, "DUEL", style::kHeadingSize + 10,
                style::kOrange, style::kOrangeEdge);

    GameObject& levelPill = kit::node(home, "level", {0, 0}, {280, 70});
    kit::flat(levelPill, "back", {0, 0}, {280, 70}, style::kPill, 35);
    cs.textLevel =
        &kit::label(levelPill, "text", {0, 2}, {280, 70}, "Level 1", look(style::kBodySize + 4));

    GameObject& prompt = kit::node(home, "prompt", {0, -390}, {520, 90});
    kit::label(prompt, "text", {0, 0}, {520, 90}, "TAP TO PLAY",
               look(style::kHeadingSize + 6, style::kInk, 6));
    kit::playOnShow(prompt, "pulse", kit::pulse(1.08f, 1.1f));
    // The hand points at the prompt's right end from below, leaving the bottom centre
    // (kHomeSpareSlot) to the two-player button.
    GameObject& hand = kit::node(home, "hand", {kHandAt.x, kHandAt.y}, {130, 130});
    kit::pictureOn(hand, UiIcon::Hand);
    kit::playOnShow(hand, "tap", kit::bob({-6, 16}, 1.1f));
    return home;
}

// ---- the play HUD ----

struct Booster {
    const char* name;
    UiIcon icon;
    Color face;
    Color edge;
    // A pointer to the script's method, which lets one function build buttons that do different
    // things.
    void (CanvasScript::*click)();
};

// Builds one booster button and returns its count label, which the caller stores in the script
// under the field for that booster.
engine::Text& boosterButton(GameObject& parent, CanvasScript& cs, const Booster& b, Vec2 pos) {
    const Vec2 size{116, 116};
    kit::Chunky btn = kit::chunkyButton(parent, b.name, pos, size, b.face, b.edge, 32);
    // The click handler outlives this call and the caller's Booster, so it captures copies of the
    // two pointers, not the Booster itself.
    CanvasScript* target = &cs;
    const auto click = b.click;
    btn.button->onClick.connect([target, click] { (target->*click)(); });
    kit::picture(*btn.face, "icon", b.icon, {0, 2}, {84, 84});
    kit::popAnimation(*btn.root, 1.18f, 0.25f);
    // The count sits two levels below the button: button -> badge -> label, so the
    // button's pop plays whenever the count is shown anew.
    GameObject& badge = kit::node(*btn.root, "badge", {44, 44}, {48, 48});
    kit::flat(badge, "ring", {0, 0}, {48, 48}, Color::white(), 24);
    kit::flat(badge, "dot", {0, 0}, {40, 40}, style::kRed, 20);
    return kit::label(badge, "count", {0, 1}, {48, 48}, "1", look(28, style::kRedEdge, 3));
}

// A health bar: a dark back, its first child the fill (pivot at its left end, so a
// horizontal scale shortens it towards the left), then a gloss.
GameObject& healthBar(GameObject& root, const std::string& name, Color fill) {
    // The back is 132 x 24 and the fill 124 x 16, which leaves a dark rim of 4 on each side. The
    // fill therefore starts at -66 + 4 = -62.
    const Vec2 size{132, 24};
    GameObject& bar = kit::node(root, name, {0, 0}, size);
    auto& back = bar.addComponent<engine::Image>();
    back.color = style::kBarBack;
    back.cornerRadius = 12;
    // None of the bar's own images should take touches, so the flag is cleared on the back here
    // and on the fill below.
    back.raycastTarget = false;
    GameObject& f =
        kit::anchored(bar, "fill", UiAnchor::Centre, {-62, 0}, {124, 16}, UiAnchor::Left);
    auto& img = f.addComponent<engine::Image>();
    img.color = fill;
    img.cornerRadius = 8;
    img.raycastTarget = false;
    kit::flat(bar, "gloss", {0, 3}, {116, 5}, Color{1, 1, 1, 0.3f}, 2.5f);
    // Starts hidden; the caller keeps a pointer, through which the bar can be shown.
    bar.setActive(false);
    return bar;
}

GameObject& playHud(GameObject& root, CanvasScript& cs) {
    GameObject& hud = kit::cover(root, "panelGamePlay");

    // The aiming surface under everything else of the HUD.
    GameObject& padObj = kit::cover(hud, "TouchPad");
    padObj.addComponent<engine::Image>().color = Color::clear();
    padObj.addComponent<TouchPad>();

    // Touch markers: the drag marker carries the line back to the origin marker.
    GameObject& p2 = kit::node(hud, "p2", {0, 0}, {48, 48});
    auto& line = p2.addComponent<engine::LineRenderer>();
    line.setPositionCount(2);
    line.setEnabled(false);  // the canvas draws it: its points are canvas positions
    auto& drawn = p2.addComponent<CanvasLine>();
    drawn.color = Color{1, 1, 1, 0.85f};
    kit::flat(p2, "edge", {0, 0}, {50, 50}, style::kInk.withAlpha(0.35f), 25);
    kit::flat(p2, "dot", {0, 0}, {38, 38}, Color::white(), 19);
    p2.setActive(false);
    GameObject& p1 = kit::node(hud, "p1", {0, 0}, {96, 96});
    kit::pictureOn(p1, UiIcon::Ring);
    p1.setActive(false);
    cs.p1 = &p1;
    cs.p2 = &p2;

    // While aiming: the first part of the arrow's path as dots, and over the finger the
    // draw's meter and the word of a release that did not shoot.
    GameObject& hintObj = kit::node(hud, "aimHint", {0, 0}, {10, 10});
    auto& hint = hintObj.addComponent<TrajectoryHint>();
    for (int i = 0; i < 9; ++i) {
        // A white dot in a dark rim, readable on the sky and on the ramps alike.
        engine::Image& rim = kit::flat(hintObj, "dot" + std::to_string(i), {0, 0}, {22, 22},
                                       style::kInk.withAlpha(0.5f), 11);
        kit::flat(rim.gameObject(), "face", {0, 0}, {14, 14}, Color::white(), 7);
        hint.dots.push_back(&rim);
        rim.gameObject().setActive(false);
    }
    GameObject& cueObj = kit::node(hud, "aimCue", {0, 0}, {10, 10});
    auto& cue = cueObj.addComponent<AimCue>();
    GameObject& meter = kit::node(cueObj, "meter", {0, 0}, {156, 60});
    kit::flat(meter, "track", {0, -14}, {156, 22}, style::kInk.withAlpha(0.6f), 11);
    engine::Image& strength = kit::flat(meter, "fill", {0, -14}, {146, 12}, style::kOrange, 6);
    strength.type = engine::ImageType::Filled;
    cue.meter = &meter;
    cue.fill = &strength;
    cue.caption = &kit::label(meter, "caption", {0, 16}, {200, 40}, "", look(26));
    meter.setActive(false);
    engine::Text& miss =
        kit::label(cueObj, "miss", {0, 0}, {340, 56}, "", look(34, style::kRedEdge, 5));
    miss.color = Color::hex(0xffd6d6);
    miss.gameObject().setActive(false);
    cue.missWord = &miss;
    cs.aimCue = &cue;

    // Top bar: score on the left, the level and its progress in the middle.
    GameObject& scoreBox = kit::anchored(hud, "score", UiAnchor::TopLeft, {22 + 95, -26 - 33},
                                         {190, 66}, UiAnchor::Centre);
    kit::flat(scoreBox, "back", {0, 0}, {190, 66}, style::kPill, 33);
    kit::picture(scoreBox, "icon", UiIcon::Target, {-62, 0}, {58, 58});
    engine::Text& score =
        kit::label(scoreBox, "textScore", {28, 2}, {120, 66}, "0", look(style::kBodySize));
    score.align = engine::TextAlign::Left;
    cs.textScore = &score;
    // The top bar steps below the banner while it is up (pause, end screens), as the coins do.
    scoreBox.addComponent<ClearOfBanner>().drop = style::kBannerHeight;

    cs.textLevelInGame =
        &kit::label(hud, "textLevel", {0, 582}, {260, 60}, "Level 1", look(style::kBodySize + 4));
    GameObject& progress = kit::node(hud, "progress", {0, 528}, {420, 26});
    kit::flat(progress, "track", {0, 0}, {420, 26}, style::kBarBack, 13);
    GameObject& fill = kit::anchored(progress, "imgProcess", UiAnchor::Centre, {-200, 0}, {400, 14},
                                     UiAnchor::Left);
    auto& fillImg = fill.addComponent<engine::Image>();
    fillImg.color = style::kProgress;
    fillImg.cornerRadius = 7;
    fillImg.raycastTarget = false;
    fill.setLocalScale({0, 1, 1});
    GameObject& end = kit::node(progress, "2", {200, 0}, {60, 60});
    kit::flat(end, "ring", {0, 0}, {60, 60}, Color::white(), 30);
    kit::flat(end, "disc", {0, 0}, {50, 50}, style::kRed, 25);
    kit::picture(end, "flag", UiIcon::Skull, {0, 1}, {36, 36});
    GameObject& bow = kit::node(progress, "imgBow", {-200, 0}, {64, 64});
    kit::pictureOn(bow, UiIcon::Bow);
    cs.imgProcess = &fillImg;
    cs.imgBow = &bow;
    cs.textLevelInGame->gameObject().addComponent<ClearOfBanner>().drop = style::kBannerHeight;
    progress.addComponent<ClearOfBanner>().drop = style::kBannerHeight;

    // The shot-energy gauge, full until the first shot.
    GameObject& gauge = kit::node(hud, "energy", {0, -468}, {300, 30});
    kit::flat(gauge, "track", {0, 0}, {300, 30}, style::kBarBack, 15);
    engine::Image& energy =
        kit::flat(gauge, "imgFillProcess", {0, 0}, {290, 20}, style::kEnergy, 10);
    energy.type = engine::ImageType::Filled;
    energy.fillAmount = 1;
    kit::flat(gauge, "gloss", {0, 4}, {270, 5}, Color{1, 1, 1, 0.35f}, 2.5f);
    kit::picture(gauge, "icon", UiIcon::Arrow, {-178, 0}, {76, 76});
    cs.imgFillProcess = &energy;

    // Boosters along the bottom.
    const Booster triple{"btnTripleArrow", UiIcon::TripleArrow, style::kPurple, style::kPurpleEdge,
                         &CanvasScript::clickTripleArrow};
    const Booster fire{"btnFire", UiIcon::Fire, style::kOrange, style::kOrangeEdge,
                       &CanvasScript::clickFireAllArrow};
    const Booster shield{"btnShield", UiIcon::Shield, style::kBlue, style::kBlueEdge,
                         &CanvasScript::clickShield};
    const Booster heal{"btnFullHP", UiIcon::Heart, style::kGreen, style::kGreenEdge,
                       &CanvasScript::clickFullHP};
    cs.textTripleArrow = &boosterButton(hud, cs, triple, {-246, -566});
    cs.textFirer = &boosterButton(hud, cs, fire, {-82, -566});
    cs.textShield = &boosterButton(hud, cs, shield, {82, -566});
    cs.textPlusHP = &boosterButton(hud, cs, heal, {246, -566});

    // The boss caption is built with the other combat feedback.

    hud.setActive(false);
    return hud;
}

// The coin counter, shown on both screens. Flying coins aim at its pivot, the coin.
GameObject& coinCounter(GameObject& root, CanvasScript& cs) {
    const Vec2 size{214, 66};
    const float coinAt = 34;  // the coin's centre from the pill's left edge
    const Vec2 pivot{coinAt / size.x, 0.5f};
    GameObject& pill = kit::anchored(root, "coins", UiAnchor::TopRight,
                                     {-22 - size.x + coinAt, -26 - size.y * 0.5f}, size, pivot);
    cs.textCoins = &kit::coinCounter(pill, {size.x * 0.5f - coinAt, 0}, size, coinAt, 150, "200",
                                     style::kBodySize);
    kit::popAnimation(pill, 1.25f, 0.25f);
    pill.addComponent<ClearOfBanner>().drop = style::kBannerHeight;
    cs.trTextCoin = &pill;
    return pill;
}

// The first-level hint: a card low on the screen, clear of both archers and their bars,
// and over the duel a ghost of the drag it asks for. It takes every touch but its button's,
// and the world waits under it until that button closes it.
GameObject& tutorial(GameObject& root, CanvasScript& cs) {
    GameObject& tut = kit::cover(root, "panelTut");
    auto& veil = tut.addComponent<engine::Image>();
    veil.color = Color{0.05f, 0.08f, 0.15f, 0.22f};
    veil.raycastTarget = true;

    // The gesture, where a player makes it: down to the right of the archer, back and down
    // a full draw; the arrow flies the other way.
    GameObject& ghost = kit::node(tut, "ghost", {0, 0}, {720, 1280});
    auto& drag = ghost.addComponent<GhostDrag>();
    drag.touch = {150, 70};
    drag.pulled = {-16, 0};
    drag.line = &kit::flat(ghost, "line", {0, 0}, {10, 8}, Color{1, 1, 1, 0.75f}, 4).gameObject();
    drag.ring = &kit::picture(ghost, "ring", UiIcon::Ring, drag.touch, {76, 76}).gameObject();
    drag.arrow = &kit::picture(ghost, "arrow", UiIcon::Arrow, drag.touch, {84, 84}).gameObject();
    drag.hand = &kit::picture(ghost, "hand", UiIcon::Hand, drag.pulled, {120, 120}).gameObject();
    drag.fingertip = {-4, 37};

    GameObject& card = kit::node(tut, "card", {0, -352}, {600, 200});
    kit::flat(card, "shadow", {0, -10}, {600, 200}, Color{0, 0, 0, 0.2f}, 40);
    kit::flat(card, "face", {0, 0}, {600, 200}, style::kCard.withAlpha(0.96f), 40);
    LabelLook text{style::kBodySize - 6, style::kInk, Color::white(), 0, false, true};
    kit::label(card, "text", {0, 44}, {560, 100}, "Drag back to aim,\nlet go to shoot!", text);
    kit::Chunky ok =
        kit::chunkyButton(card, "ok", {0, -48}, {240, 80}, style::kGreen, style::kGreenEdge, 30);
    kit::label(*ok.face, "caption", {0, 2}, {240, 80}, "GOT IT",
               look(style::kBodySize, style::kGreenEdge, 4));
    auto& panel = tut.addComponent<PanelTutorial>();
    ok.button->onClick.connect([&panel] { panel.hidePanel(); });
    kit::playOnShow(card, "pop", engine::UiClip::pop(1.06f, 0.3f));
    tut.setActive(false);
    cs.panelTut = &tut;
    return tut;
}

// Every button of the play scene's screens says it was pressed.
void clickOnEveryButton(engine::Scene& scene) {
    for (GameObject* o : scene.allObjects()) {
        if (auto* b = o->getComponent<engine::Button>()) {
            b->onClick.connect([] {
                if (SoundManager::instance) SoundManager::instance->playClick();
            });
        }
    }
}

// A flash over the world on a hit (white, stronger on a head shot; red when the player is
// hurt) and the camera's shake on a kill, drawn over the world and under the HUD.
void buildHitFeel(GameObject& root, CanvasScript& cs) {
    GameObject& flash = kit::cover(root, "hitFlash");
    auto& img = flash.addComponent<engine::Image>();
    img.color = Color{1, 1, 1, 0};
    img.raycastTarget = false;
    auto& feel = flash.addComponent<HitFeel>();
    feel.flash = &img;
    feel.cam = cs.cam;
    // Over the world, under every screen: right after the health bars.
    flash.setSiblingIndex(2);
    cs.hitFeel = &feel;
}

}  // namespace

CanvasScript& buildPlayUi(engine::Scene& scene, engine::Camera& worldCamera, engine::GameObject& a1,
                          engine::GameObject& a2) {
    engine::Lifecycle& life = scene.runtime().lifecycle();
    life.beginBuild();  // creation hooks run once every reference is in place
    GameObject& root = scene.createObject("Canvas");
    root.addComponent<engine::Canvas>();
    CanvasScript& cs = root.addComponent<CanvasScript>();
    cs.cam = &worldCamera;
    cs.a1 = &a1;
    cs.a2 = &a2;

    cs.trHP = &healthBar(root, "trHP", style::kHpEnemy);
    cs.trHPPlayer = &healthBar(root, "trHPPlayer", style::kHpPlayer);
    cs.panelGamePlay = &playHud(root, cs);
    cs.taptoplay = &homeScreen(root, cs);
    buildRewardScreens(root, cs);  // under the coin counter, so the coins won show
    coinCounter(root, cs);
    tutorial(root, cs);
    buildEndScreens(root, cs);
    buildMenus(root, cs);
    buildShop(root, cs);
    buildBoosterPopup(root, cs);
    buildBoosterEffects(scene, cs);
    buildCombatFeedback(scene, root, cs);
    buildHitFeel(root, cs);
    clickOnEveryButton(scene);
    life.endBuild();
    return cs;
}

}  // namespace content

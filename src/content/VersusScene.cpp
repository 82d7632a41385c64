#include "content/VersusScene.h"

#include <array>
#include <string>

#include "art/ArcherArt.h"
#include "art/ArcherRig.h"
#include "art/UiStyle.h"
#include "content/Archers.h"
#include "content/Backdrop.h"
#include "content/GameData.h"
#include "content/Ragdolls.h"
#include "content/Ramp.h"
#include "content/SoundPlayer.h"
#include "content/UiKit.h"
#include "data/DataBow.h"
#include "data/Layers.h"
#include "engine/Animator.h"
#include "engine/Camera.h"
#include "engine/Collider.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Lifecycle.h"
#include "engine/LineRenderer.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "player/ArrowTarget.h"
#include "player/LineBow.h"
#include "player/TouchPad.h"
#include "services/Progress.h"
#include "ui/CanvasLine.h"
#include "versus/VersusArcher.h"
#include "versus/VersusMatch.h"
#include "world/GenRamp2.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::UiAnchor;
using engine::Vec2;
using engine::Vec3;
using kit::look;

// The ramps, built as the level driver builds its first ones, with fixed rises so that
// every match is fought on the same ground: the duel is on ramp 1 (the first duel's ramp),
// nearly level. The upper archer's arrows fly downhill and arrive sooner, so a steeper duel
// ramp hands player 2 the match: two automatic players of equal skill, 200 matches each
// (20 seeds of 10), player 2 winning at rise 2.5 (the campaign's flattest): 59 % at skill
// 0.6, 66 % at 0.8, 75 % at 1; at rise 0.5: 44 %, 50 %, 52 %.
constexpr std::array<float, 5> kRises{3.7f, 0.5f, 3.1f, 4.3f, 3.7f};
constexpr size_t kDuelRamp = 1;
constexpr float kRampHalfWidth = 7.68f;
constexpr float kRampLeftHeight = 3;
// Standing points above the ramp's markers, as in the campaign's duels.
constexpr Vec3 kPlayerAboveTop{0, 0.86f, 0};
constexpr Vec3 kEnemyAbovePad{0, 2.6f, -1};
// The camera sits this far above player 1 and fits this half-width to the screen.
constexpr float kCameraAbovePlayer = 3;
constexpr float kFieldHalfWidth = 8.2f;
// The enemy rig's look that player 2 wears.
constexpr int kPlayer2Look = 0;

std::vector<GameObject*> buildRamps(engine::Scene& scene) {
    std::vector<GameObject*> ramps;
    Vec3 last{0, -3.5f, 0};
    for (size_t i = 0; i < kRises.size(); ++i) {
        const float b = kRises[i];
        GameObject& ramp =
            scene.instantiate(rampTemplate(), {0, last.y + b, static_cast<float>(i) + 5}, 0);
        ramp.setLayer(Layers::Default);
        if (auto* col = ramp.getComponent<engine::Collider>()) col->setEnabled(false);
        const bool odd = i % 2 != 0;
        Vec3 scale = ramp.localScale();
        scale.x = odd ? -1.0f : 1.0f;
        ramp.setLocalScale(scale);
        auto* gen = ramp.getComponent<GenRamp2>();
        if (gen) gen->reGenRamp(kRampHalfWidth, kRampLeftHeight, b + kRampLeftHeight, odd);
        last = ramp.position();
        ramp.setPosition(last - Vec3{0, b * 0.5f, 0});
        // Faded with the distance above the duel, as the campaign shades its stack.
        const float n = static_cast<float>(kRises.size() - kDuelRamp);
        const float above = i > kDuelRamp ? static_cast<float>(i - kDuelRamp) : 0.0f;
        if (gen) gen->setColor((n - 2.0f * above) / n);
        ramps.push_back(&ramp);
    }
    return ramps;
}

// A bar whose fill (the returned node, pivot at its left end) shortens toward the left.
GameObject& bar(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, Color fill) {
    GameObject& b = kit::node(parent, name, pos, size);
    kit::flat(b, "track", {0, 0}, size, style::kBarBack, size.y * 0.5f);
    const Vec2 inner{size.x - 8, size.y - 8};
    GameObject& f =
        kit::anchored(b, "fill", UiAnchor::Centre, {-inner.x * 0.5f, 0}, inner, UiAnchor::Left);
    auto& img = f.addComponent<engine::Image>();
    img.color = fill;
    img.cornerRadius = inner.y * 0.5f;
    img.raycastTarget = false;
    kit::flat(b, "gloss", {0, size.y * 0.15f}, {inner.x - 10, 4}, Color{1, 1, 1, 0.3f}, 2);
    return f;
}

// A touch pad over one half of the canvas.
TouchPad& halfPad(GameObject& root, const std::string& name, bool upper) {
    GameObject& padObj = kit::anchored(root, name, upper ? UiAnchor::Top : UiAnchor::Bottom,
                                       {0, upper ? -320.0f : 320.0f}, {720, 640}, UiAnchor::Centre);
    padObj.addComponent<engine::Image>().color = Color::clear();
    return padObj.addComponent<TouchPad>();
}

// The pad's own touch markers, on `markers` (which covers the canvas, so that a marker's
// local position is its offset from the screen centre, as the pad places it).
void padMarkers(GameObject& markers, TouchPad& pad, const std::string& name) {
    GameObject& p2 = kit::node(markers, name + "Drag", {0, 0}, {48, 48});
    auto& line = p2.addComponent<engine::LineRenderer>();
    line.setPositionCount(2);
    line.setEnabled(false);  // the canvas draws it: its points are canvas positions
    p2.addComponent<CanvasLine>().color = Color{1, 1, 1, 0.85f};
    kit::flat(p2, "edge", {0, 0}, {50, 50}, style::kInk.withAlpha(0.35f), 25);
    kit::flat(p2, "dot", {0, 0}, {38, 38}, Color::white(), 19);
    p2.setActive(false);
    GameObject& p1 = kit::node(markers, name + "Origin", {0, 0}, {96, 96});
    kit::pictureOn(p1, UiIcon::Ring);
    p1.setActive(false);
    pad.p1 = &p1;
    pad.p2 = &p2;
}

// A round power button with an icon.
engine::Button& powerButton(GameObject& parent, const std::string& name, Vec2 pos, UiIcon icon,
                            Color face, Color edge) {
    kit::Chunky b = kit::chunkyButton(parent, name, pos, {96, 96}, face, edge, 30);
    kit::picture(*b.face, "icon", icon, {0, 2}, {70, 70});
    return *b.button;
}

// One player's strip along their own edge of the screen: name, round wins, health, gauge
// and the two powers. Player 2's is turned round to face the far side of the phone.
void playerHud(GameObject& hud, VersusMatch& match, int side) {
    const bool upper = side == 1;
    GameObject& strip =
        kit::anchored(hud, upper ? "hudP2" : "hudP1", upper ? UiAnchor::Top : UiAnchor::Bottom,
                      {0, upper ? -100.0f : 100.0f}, {720, 200}, UiAnchor::Centre);
    if (upper) strip.setLocalRotation(180);
    const Color tint = upper ? style::kRed : style::kGreen;
    const Color edge = upper ? style::kRedEdge : style::kGreenEdge;
    kit::flat(strip, "back", {-110, -8}, {480, 150}, style::kPill, 40);
    auto& name = kit::label(strip, "name", {-210, 36}, {240, 50},
                            "PLAYER " + std::to_string(side + 1), look(style::kSmallSize, edge));
    name.align = engine::TextAlign::Left;
    GameObject& wins = kit::node(strip, "wins", {60, 36}, {110, 56});
    kit::flat(wins, "disc", {0, 0}, {110, 56}, tint, 28);
    kit::picture(wins, "star", UiIcon::Star, {-28, 0}, {44, 44});
    match.textWins[static_cast<size_t>(side)] =
        &kit::label(wins, "count", {22, 1}, {50, 56}, "0", look(style::kSmallSize, edge));
    match.hpFill[static_cast<size_t>(side)] =
        &bar(strip, "hp", {-110, -16}, {440, 34}, upper ? style::kHpEnemy : style::kHpPlayer);
    match.gaugeFill[static_cast<size_t>(side)] =
        &bar(strip, "gauge", {-110, -54}, {440, 24}, style::kEnergy);
    engine::Button& shield =
        powerButton(strip, "btnShield", {196, -8}, UiIcon::Shield, style::kBlue, style::kBlueEdge);
    engine::Button& fire =
        powerButton(strip, "btnFire", {304, -8}, UiIcon::Fire, style::kOrange, style::kOrangeEdge);
    match.btnShield[static_cast<size_t>(side)] = &shield;
    match.btnFire[static_cast<size_t>(side)] = &fire;
    shield.onClick.connect([&match, side] { match.clickShield(side); });
    fire.onClick.connect([&match, side] { match.clickFire(side); });
}

// A wide button with a caption.
engine::Button& wideButton(GameObject& parent, const std::string& name, Vec2 pos, MenuIcon icon,
                           const std::string& caption, Color face, Color edge) {
    const Vec2 size{360, 104};
    kit::Chunky b = kit::chunkyButton(parent, name, pos, size, face, edge, 34);
    kit::picture(*b.face, "icon", icon, {-size.x * 0.5f + 52, 2}, {64, 64});
    kit::label(*b.face, "caption", {30, 2}, {size.x - 100, size.y}, caption,
               look(style::kBodySize, edge, 4));
    return *b.button;
}

}  // namespace

void buildVersusScene(engine::Scene& scene) {
    engine::Runtime& rt = scene.runtime();
    ensureSoundPlayer(rt);
    // The equipped bow as the shop saved it (read only: a match changes no progress).
    DataBow& bows = dataBow(rt);
    Progress::readBows(rt.store(), bows);
    BowInfo bow;
    if (bows.currentBow >= 0 && bows.currentBow < static_cast<int>(bows.arrInfoBow.size())) {
        bow = bows.arrInfoBow[static_cast<size_t>(bows.currentBow)];
    }

    engine::Lifecycle& life = rt.lifecycle();
    life.beginBuild();  // creation hooks run once every reference is in place

    const std::vector<GameObject*> ramps = buildRamps(scene);
    GameObject& duel = *ramps[kDuelRamp];
    Vec3 p1At = duel.position() + kPlayerAboveTop;
    if (GameObject* first = duel.find("Top/first")) p1At = first->position() + kPlayerAboveTop;
    p1At.z = 0;
    Vec3 p2At = duel.position() + kEnemyAbovePad;
    if (GameObject* pad = duel.find("pad")) p2At = pad->position() + kEnemyAbovePad;

    // The world camera over the duel, zoomed out as the campaign's start of play leaves it.
    GameObject& camObj = scene.createObject("Main Camera");
    camObj.setTag("MainCamera");
    camObj.setLocalPosition({0, p1At.y + kCameraAbovePlayer, -10});
    auto& cam = camObj.addComponent<engine::Camera>();
    cam.orthographicSize = kFieldHalfWidth * static_cast<float>(rt.screenHeight()) /
                           static_cast<float>(rt.screenWidth());
    cam.backgroundColor = Color::hex(0x9fd3f5);
    buildBackdrop(cam);

    // The canvas: pads first (under everything else), then the HUD and the screens.
    GameObject& root = scene.createObject("Canvas");
    root.addComponent<engine::Canvas>();
    auto& match = root.addComponent<VersusMatch>();
    TouchPad& pad1 = halfPad(root, "padP1", false);
    TouchPad& pad2 = halfPad(root, "padP2", true);
    GameObject& markers = kit::cover(root, "markers");
    padMarkers(markers, pad1, "p1");
    padMarkers(markers, pad2, "p2");

    GameObject& hud = kit::cover(root, "hud");
    playerHud(hud, match, 0);
    playerHud(hud, match, 1);
    kit::Chunky pause =
        kit::chunkyButton(hud, "btnPause", {-300, 0}, {84, 84}, style::kBlue, style::kBlueEdge, 26);
    kit::picture(*pause.face, "icon", MenuIcon::Pause, {0, 2}, {56, 56});
    pause.button->onClick.connect([&match] { match.clickPause(); });
    match.hud = &hud;

    // The hits' floating numbers, over the world and under the screens.
    GameObject& popups = kit::cover(root, "popups");
    for (int i = 0; i < 4; ++i) {
        engine::Text& number = kit::label(popups, "hit" + std::to_string(i), {0, 0}, {300, 120},
                                          "-30", look(style::kHeadingSize - 8));
        number.gameObject().setActive(false);
        match.hitNumbers.push_back(&number);
    }
    match.worldCamera = &cam;

    // The score between rounds, across the middle.
    GameObject& banner = kit::node(root, "banner", {0, 0}, {720, 330});
    kit::flat(banner, "back", {0, 0}, {720, 330}, style::kDim, 0);
    match.bannerScore = &kit::label(banner, "score", {0, 0}, {400, 110}, "0 - 0",
                                    look(style::kTitleSize * 0.8f, style::kOrangeEdge));
    // The round's result twice: for player 1 below the score, turned round for player 2
    // above it.
    match.bannerTitle =
        &kit::label(banner, "title", {0, -100}, {680, 80}, "ROUND 1", look(style::kHeadingSize));
    match.bannerTitleFar =
        &kit::label(banner, "titleFar", {0, 100}, {680, 80}, "ROUND 1", look(style::kHeadingSize));
    match.bannerTitleFar->gameObject().setLocalRotation(180);
    banner.setActive(false);
    match.banner = &banner;

    // The winner screen.
    kit::Dialog win = kit::dialog(root, "panelWinner", {0, 0}, {600, 560}, "VICTORY",
                                  style::kOrange, style::kOrangeEdge);
    match.winnerTitle = &kit::label(*win.card, "winner", {0, 130}, {540, 80}, "PLAYER 1 WINS!",
                                    look(style::kHeadingSize, style::kInk));
    match.winnerScore = &kit::label(*win.card, "tally", {0, 40}, {400, 90}, "3 - 0",
                                    look(style::kTitleSize * 0.8f, style::kOrangeEdge));
    wideButton(*win.card, "rematch", {0, -80}, MenuIcon::Play, "REMATCH", style::kGreen,
               style::kGreenEdge)
        .onClick.connect([&match] { match.rematch(); });
    wideButton(*win.card, "home", {0, -200}, MenuIcon::Exit, "HOME", style::kBlue, style::kBlueEdge)
        .onClick.connect([&match] { match.clickHome(); });
    // The result turned round for player 2, above the card.
    match.winnerTitleFar = &kit::label(*win.panel, "winnerFar", {0, 420}, {600, 90},
                                       "PLAYER 1 WINS!", look(style::kHeadingSize));
    match.winnerTitleFar->gameObject().setLocalRotation(180);
    match.panelWinner = win.panel;

    // The back dialog, as in play.
    kit::Dialog back = kit::dialog(root, "panelBackMainMenu", {0, 0}, {560, 460}, "PAUSED",
                                   style::kOrange, style::kOrangeEdge);
    wideButton(*back.card, "resume", {0, 50}, MenuIcon::Play, "RESUME", style::kGreen,
               style::kGreenEdge)
        .onClick.connect([&match] { match.clickResume(); });
    wideButton(*back.card, "home", {0, -90}, MenuIcon::Exit, "HOME", style::kBlue, style::kBlueEdge)
        .onClick.connect([&match] { match.clickHome(); });
    match.panelBack = back.panel;

    // The archers: player 1 in the player's rig, player 2 in the enemy's.
    engine::Graphics& g = rt.system<engine::Graphics>();
    const ArcherRigParts lower = buildPlayerRig(scene);
    // Neither bow stops a shot (the enemy rig's never does): the one held out in front is
    // no cover for either side.
    if (lower.bow) lower.bow->setLayer(Layers::Bow);
    ArcherRigParts upper = buildEnemyRig(scene, kPlayer2Look, nullptr);
    // Player 2 holds the player's arrows and draws the string by hand, as player 1 does.
    GameObject& holder = scene.createObject("posLHand", upper.bowHand);
    holder.setLocalPosition({rig::kGripOnHand.x + rig::kPlayerHolderAhead, 0, 0});
    holder.setLocalRotation(180);
    GameObject& grip = scene.createObject("posRHand", upper.drawHand);
    GameObject& rest = scene.createObject("boneBow", upper.bow);
    rest.setLocalPosition(rig::kStringRestOnBow);
    upper.arms.nockHolder = &holder;
    upper.arms.drawHand = &grip;
    upper.arms.stringRest = &rest;
    if (upper.lineBow) upper.lineBow->hand = &grip;
    if (auto* picture = upper.bow ? upper.bow->getComponent<engine::SpriteRenderer>() : nullptr) {
        if (!bow.sprite.empty()) picture->sprite = archerSprite(g, bow.sprite);
    }

    const std::array<const ArcherRigParts*, 2> rigs{&lower, &upper};
    const std::array<TouchPad*, 2> pads{&pad1, &pad2};
    for (int side = 0; side < 2; ++side) {
        const ArcherRigParts& r = *rigs[static_cast<size_t>(side)];
        GameObject& archerRoot = *r.root;
        archerRoot.setName(side == 0 ? "Player1" : "Player2");
        archerRoot.addComponent<ArrowTarget>();
        auto& a = archerRoot.addComponent<VersusArcher>();
        a.side = side;
        a.pad = pads[static_cast<size_t>(side)];
        a.arms = r.arms;
        a.prefabArrow = &playerArrowTemplate();
        a.ragdoll = side == 0 ? &playerRagdollTemplate(false) : &enemyRagdollTemplate(true);
        a.animator = archerRoot.getComponent<engine::Animator>();
        a.idleClip = side == 0 ? "idle" : "eidle";
        a.lineBow = r.lineBow;
        a.shield = r.shield;
        a.standAt = side == 0 ? p1At : p2At;
        a.facing = side == 0 ? 1.0f : -1.0f;
        a.flightLayer = side == 0 ? Layers::Arrow : Layers::ArrowEnemy;
        archerRoot.setPosition(a.standAt);
        archerRoot.setLocalScale({a.facing, 1, 1});
        match.archers[static_cast<size_t>(side)] = &a;
    }
    match.ramps = {ramps[kDuelRamp - 1], ramps[kDuelRamp]};
    match.fullHp = 100 + bow.hp;
    match.atk = bow.atk;
    match.def = bow.def;
    life.endBuild();
}

}  // namespace content

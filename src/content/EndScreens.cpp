/*
 * Builds the four full-screen panels that CanvasScript shows over the game: level won, revive
 * offer, game over and the rating request. One call of buildEndScreens runs the four builders on
 * the same canvas root; each makes a dimmed root, fills a card or body on it, connects the
 * buttons, hides the root and stores its address in CanvasScript. After that only the button
 * handlers run, passing taps on to CanvasScript, RescurePlayer or WayOn. The handlers hold
 * references or pointers to those objects, so they must live as long as the buttons. Object names
 * and child order matter too, because parts are looked up by path or by index.
 */
#include "content/EndScreens.h"

#include <cmath>
#include <string>
#include <utility>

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
#include "ui/CanvasScript.h"
#include "ui/EnableDisableBanner.h"
#include "ui/RescurePlayer.h"
#include "ui/WayOn.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::UiAnchor;
using engine::Vec2;
using kit::LabelLook;

using kit::look;

const LabelLook kDark{style::kSmallSize, style::kInkSoft, Color::white(), 0, false, true};

// Pops `obj` in each time it is shown; on real time, for screens shown while paused.
void popOnShow(GameObject& obj, float peak) {
    // Callers pass the card or the body, not the dimmed root, so only the content scales while the
    // dim keeps covering the whole screen.
    kit::playOnShow(obj, "pop", engine::UiClip::pop(peak, 0.3f), true);
}

// "panel/panel/Score", "Best" and "Coin" of the win and game-over screens, `drop` units
// below their place on the game-over card.
void scoreBlock(GameObject& cardObj, Color scoreOutline, float drop = 0) {
    // This child supplies the inner "panel" of the path. loseScreen looks up "panel/Coin" from its
    // card, so a new name here or on the coin row would leave WayOn without its coin line.
    GameObject& body = kit::cover(cardObj, "panel");
    // Every y below has `drop` taken off, so the block moves as one piece. The win card passes 40
    // and the game-over card -40: the score, at 20 - drop, lands at -20 on the first and at 60 on
    // the second.
    kit::label(body, "scoreCaption", {0, 80 - drop}, {400, 44}, "SCORE", kDark);
    kit::label(body, "Score", {0, 20 - drop}, {400, 90}, "0",
               look(style::kTitleSize - 16, scoreOutline, 6));
    kit::flat(body, "line", {0, -46 - drop}, {440, 4}, style::kCardLine, 2);
    LabelLook info{style::kBodySize - 2, style::kInk, Color::white(), 0, false, true};
    kit::label(body, "Best", {0, -90 - drop}, {440, 52}, "Best : 0", info);
    kit::picture(body, "coin", UiIcon::Coin, {-120, -150 - drop}, {48, 48});
    // Placed by its left edge: the row starts at x -84, 12 units right of the coin picture, which
    // ends at -120 + 24 = -96. With the text aligned left, a longer amount grows to the right and
    // never runs into the coin.
    GameObject& coinRow = kit::anchored(body, "Coin", UiAnchor::Centre, {-84, -148 - drop},
                                        {280, 52}, UiAnchor::Left);
    // The Text sits on the "Coin" object itself, because loseScreen asks that very object for its
    // Text component.
    auto& coin = coinRow.addComponent<engine::Text>();
    coin.setText("Coin : 0");
    coin.font = engine::FontStyle::Bold;
    coin.fontSize = info.size;
    coin.color = info.color;
    coin.align = engine::TextAlign::Left;
}

// The handler keeps a reference to the CanvasScript itself, not to this function's parameter, so
// it stays good after the return for as long as the CanvasScript lives.
void homeButton(GameObject& parent, CanvasScript& cs, Vec2 pos) {
    kit::Chunky home =
        kit::chunkyButton(parent, "home", pos, {120, 110}, style::kOrange, style::kOrangeEdge, 32);
    kit::picture(*home.face, "icon", UiIcon::Home, {0, 2}, {64, 64});
    home.button->onClick.connect([&cs] { cs.clickHome(); });
}

// Bits of coloured paper around the win card.
void confetti(GameObject& parent) {
    struct Bit {
        Vec2 pos;
        float angle;
        Color color;
    };
    const Bit bits[] = {
        {{-300, 470}, 20, style::kRed},     {{-220, 540}, -35, style::kBlue},
        {{-120, 500}, 60, style::kGold},    {{130, 520}, -15, style::kGreen},
        {{240, 470}, 40, style::kPurple},   {{310, 550}, -60, style::kGold},
        {{-330, 300}, 75, style::kGreen},   {{335, 330}, 15, style::kRed},
        {{-280, -420}, -25, style::kGold},  {{290, -440}, 30, style::kBlue},
        {{-330, -250}, 50, style::kPurple}, {{320, -230}, -45, style::kGreen},
    };
    int i = 0;
    for (const Bit& b : bits) {
        // Even pieces are 22 x 22 squares and odd ones 14 x 30 strips. The size is picked before
        // the i++ in the name below, so piece 0 is "confetti0" and a square, piece 1 "confetti1"
        // and a strip.
        const Vec2 size = i % 2 ? Vec2{14, 30} : Vec2{22, 22};
        kit::flat(parent, "confetti" + std::to_string(i++), b.pos, size, b.color, 4)
            .gameObject()
            .setLocalRotation(b.angle);
    }
}

// Glow and confetti are made before the card so that they lie behind it. The root is hidden only
// once it is complete, and the card's pop plays when CanvasScript shows it.
GameObject& winScreen(GameObject& root, CanvasScript& cs) {
    engine::Graphics& g = root.runtime().system<engine::Graphics>();
    GameObject& win = kit::dimmed(root, "panelGameWin");
    kit::flat(win, "glow", {0, 260}, {760, 760}, Color{1, 0.93f, 0.6f, 0.55f}).sprite =
        uiIcon(g, UiIcon::Glow);
    confetti(win);

    // Taller than the game-over card: the prize's coin toast comes up in the gap between
    // the stars and the score (the toast sits 130 units above the screen's centre).
    const Vec2 size{600, 780};
    GameObject& c = kit::card(win, "panel", {0, 10}, size);
    kit::ribbon(c, "title", {0, size.y * 0.5f}, {500, 112}, "LEVEL CLEAR!", style::kHeadingSize,
                style::kOrange, style::kOrangeEdge);
    const float starX[3] = {-140, 0, 140};
    const float starY[3] = {246, 262, 246};
    const float starS[3] = {110, 140, 110};
    // Each star a dim place with the earned star as its child 0 (CanvasScript::showWinStars),
    // and under them the line that says what the stars were given for.
    for (int i = 0; i < 3; ++i) {
        const Vec2 sz{starS[i], starS[i]};
        GameObject& star = kit::node(c, "star" + std::to_string(i), {starX[i], starY[i]}, sz);
        // The dim picture goes on the star object itself rather than on a child; that is what
        // leaves index 0 free for "lit".
        kit::pictureOn(star, UiIcon::Star).color = Color{0.45f, 0.5f, 0.62f, 0.45f};
        kit::picture(star, "lit", UiIcon::Star, {0, 0}, sz);
    }
    kit::label(c, "starsRule", {0, 196}, {540, 30}, "",
               {style::kSmallSize - 8, style::kInkSoft, Color::white(), 0, false, true});
    // The 40 opens the gap for the toast. On the card the rule line ends at 181 and the score
    // caption starts at 40 + 22 = 62; with the card 10 up, that is 72 to 191 on the screen. The
    // coin toast's pill, 110 tall around 130, covers 75 to 185 and just fits, so moving the stars,
    // the score or the card means checking this again.
    scoreBlock(c, style::kInk, 40);
    homeButton(c, cs, {-200, -296});
    kit::Chunky next =
        kit::chunkyButton(c, "next", {70, -296}, {330, 110}, style::kGreen, style::kGreenEdge, 32);
    kit::label(*next.face, "caption", {-26, 2}, {240, 110}, "NEXT",
               look(style::kHeadingSize, style::kGreenEdge, 5));
    kit::picture(*next.face, "icon", UiIcon::Next, {100, 2}, {56, 56});
    next.button->onClick.connect([&cs] { cs.clickNextLevel(); });
    popOnShow(c, 1.08f);

    win.addComponent<EnableDisableBanner>();
    win.setActive(false);
    cs.panelGameWin = &win;
    return win;
}

// Heights on this card are tight. With the score block raised by 40, its caption tops out at 142
// under the badge's foot at 145, and its coin row ends at -134; the offer takes -160 to -252 and
// the buttons -271 to -381, on a card that ends at -410.
GameObject& loseScreen(GameObject& root, CanvasScript& cs) {
    GameObject& lose = kit::dimmed(root, "panelGameLose", Color{0.1f, 0.03f, 0.06f, 0.62f});
    // Taller than it was: the way on sits between the coins and the buttons.
    const Vec2 size{600, 820};
    GameObject& c = kit::card(lose, "panel", {0, -30}, size);
    kit::ribbon(c, "title", {0, size.y * 0.5f}, {500, 112}, "GAME OVER", style::kHeadingSize,
                style::kRed, style::kRedEdge);
    GameObject& badge = kit::node(c, "badge", {0, 220}, {150, 150});
    // A corner radius of half the side turns a square into a circle: 150 with 75, then 130 with
    // 65, which leaves a rim 10 units wide.
    kit::flat(badge, "ring", {0, 0}, {150, 150}, style::kRedEdge, 75);
    kit::flat(badge, "disc", {0, 0}, {130, 130}, style::kRed, 65);
    kit::picture(badge, "skull", UiIcon::Skull, {0, 2}, {96, 96});
    scoreBlock(c, style::kRedEdge, -40);

    // The way on: what the coins buy for the next try (see WayOn).
    auto& way = c.addComponent<WayOn>();
    // WayOn keeps the addresses of the bow data and the settings, so both must stay where they are
    // while this screen exists.
    way.dataBow = &dataBow(c.runtime());
    way.gameSettings = &gameSettings(c.runtime());
    kit::Chunky offer =
        kit::chunkyButton(c, "wayOn", {0, -206}, {480, 92}, style::kBlue, style::kBlueEdge, 30);
    way.caption = &kit::label(*offer.face, "caption", {-60, 2}, {300, 92}, "UPGRADE BOW",
                              look(style::kSmallSize, style::kBlueEdge, 4));
    kit::picture(*offer.face, "coin", UiIcon::Coin, {118, 2}, {40, 40});
    way.price = &kit::label(*offer.face, "price", {182, 2}, {90, 92}, "0",
                            look(style::kSmallSize - 2, style::kBlueEdge, 3));
    // `way` is a reference to the component on the card, so the handler reaches the component
    // itself and not a local that ends with this function.
    offer.button->onClick.connect([&way] { way.click(); });
    way.button = offer.root;
    LabelLook tipLook{style::kSmallSize - 4, style::kInkSoft, Color::white(), 0, false, true};
    // The tip has the same centre and height as the offer button, so the two would overlap if both
    // were active. WayOn is given both objects, as `button` and `tip`.
    auto& tip = kit::label(c, "tip", {0, -206}, {500, 92},
                           "Aim at the head: a head shot\ndoes ten times the damage!", tipLook);
    tip.wrap = true;
    way.tip = &tip.gameObject();
    // This has to come after scoreBlock, which creates the row. If the path is not found the line
    // stays null instead of the build failing.
    way.coinLine =
        c.find("panel/Coin") ? c.find("panel/Coin")->getComponent<engine::Text>() : nullptr;

    homeButton(c, cs, {-200, -326});
    kit::Chunky retry =
        kit::chunkyButton(c, "retry", {70, -326}, {330, 110}, style::kGreen, style::kGreenEdge, 32);
    kit::label(*retry.face, "caption", {0, 2}, {300, 110}, "RETRY",
               look(style::kHeadingSize, style::kGreenEdge, 5));
    retry.button->onClick.connect([&cs] { cs.clickRestart(); });
    popOnShow(c, 1.08f);

    lose.addComponent<EnableDisableBanner>();
    lose.setActive(false);
    cs.panelGameLose = &lose;
    return lose;
}

// The rescue offer: the seconds left in a ring of stars that light one after another,
// the video button that revives, and the way out.
GameObject& rescueScreen(GameObject& root, CanvasScript& cs) {
    engine::Graphics& g = root.runtime().system<engine::Graphics>();
    GameObject& panel = kit::dimmed(root, "panelGameRescure", Color{0.04f, 0.07f, 0.15f, 0.8f});
    auto& rp = panel.addComponent<RescurePlayer>();

    GameObject& body = kit::node(panel, "body", {0, 60}, {720, 1000});
    kit::label(body, "title", {0, 400}, {700, 120}, "REVIVE?",
               look(style::kTitleSize, style::kInk, 7));
    kit::label(body, "subtitle", {0, 318}, {700, 56}, "Your archer can fight on!",
               {style::kBodySize - 4, Color::white(), style::kInk, 3, true, true});

    GameObject& dial = kit::node(body, "dial", {0, 40}, {440, 440});
    kit::flat(dial, "glow", {0, 0}, {520, 520}, Color{1, 0.9f, 0.5f, 0.45f}).sprite =
        uiIcon(g, UiIcon::Glow);
    kit::flat(dial, "ring", {0, 0}, {300, 300}, Color::white(), 150);
    kit::flat(dial, "disc", {0, 0}, {270, 270}, style::kOrange, 135);
    kit::flat(dial, "inner", {0, -6}, {240, 240}, style::kOrangeEdge.withAlpha(0.35f), 120);
    rp.textTime =
        &kit::label(dial, "textTime", {0, 4}, {240, 200}, "9", look(150, style::kOrangeEdge, 8));
    constexpr int kStars = 12;
    constexpr float kRadius = 196;
    for (int i = 0; i < kStars; ++i) {
        // Starts at the top and goes clockwise, a twelfth of a turn each: star 0 is at (0, 196),
        // star 3 at (196, 0). At that radius a lit star, 70 wide, reaches in to 161 and clears the
        // dial's ring, whose radius is 150.
        const float a = 1.5707963f - 6.2831853f * static_cast<float>(i) / kStars;
        const Vec2 at{kRadius * std::cos(a), kRadius * std::sin(a)};
        GameObject& star = kit::node(dial, "star" + std::to_string(i), at, {56, 56});
        engine::Image& dim = kit::pictureOn(star, UiIcon::Star);
        dim.color = Color{0.45f, 0.5f, 0.62f, 0.65f};
        GameObject& lit = kit::node(star, "lit", {0, 0}, {70, 70});
        kit::flat(lit, "glow", {0, 0}, {120, 120}, Color{1, 0.95f, 0.6f, 0.8f}).sprite =
            uiIcon(g, UiIcon::Glow);
        kit::picture(lit, "star", UiIcon::Star, {0, 0}, {70, 70});
        // Only the top star starts lit. "lit" is child 0 of its star, as the dim picture is on the
        // star itself, and arrStar is filled in clockwise order, so an index there is also a place
        // on the dial.
        lit.setActive(i == 0);
        rp.arrStar.push_back(&star);
    }

    GameObject& offer = kit::node(body, "offer", {0, -236}, {560, 70});
    kit::picture(offer, "heart", UiIcon::Heart, {-230, 0}, {64, 64});
    auto& t = kit::label(offer, "text", {40, 0}, {480, 70}, "Full health for a video",
                         {style::kBodySize - 4, Color::white(), style::kInk, 3, true, true});
    t.align = engine::TextAlign::Centre;

    kit::Chunky watch = kit::chunkyButton(body, "btnWatchVideo", {0, -340}, {460, 124},
                                          style::kGreen, style::kGreenEdge, 38);
    kit::label(*watch.face, "caption", {30, 2}, {340, 124}, "REVIVE",
               look(style::kHeadingSize + 4, style::kGreenEdge, 6));
    GameObject& ad = kit::node(*watch.face, "ad", {-150, 2}, {96, 60});
    kit::flat(ad, "back", {0, 0}, {96, 60}, style::kGold, 16);
    kit::label(ad, "text", {0, 1}, {96, 60}, "AD", look(style::kSmallSize, style::kCoinEdge, 3));
    {  // a slow pulse draws the eye to the way back into the duel
        auto& anim = watch.root->addComponent<engine::UiAnimation>();
        engine::UiClip beat;
        beat.loop = true;
        beat.duration = 0.9f;
        // The first and last keys are both at scale 1, so the loop joins without a jump.
        beat.scale = {{0, {1, 1}},
                      {0.45f, {1.07f, 1.07f}, engine::UiEase::InOut},
                      {0.9f, {1, 1}, engine::UiEase::InOut}};
        anim.addClip("pulse", std::move(beat));
        anim.playOnEnable = "pulse";
        // Real time keeps the button beating even when the game's own time is stopped.
        anim.useUnscaledTime = true;
    }
    RescurePlayer* r = &rp;
    watch.button->onClick.connect([r] { r->watchVideo(); });

    GameObject& no = kit::node(body, "btnNoThanks", {0, -456}, {320, 80});
    // A clear Image draws nothing but gives the button its 320 x 80 area for taps; images take
    // them unless raycastTarget is switched off.
    no.addComponent<engine::Image>().color = Color::clear();
    no.addComponent<engine::Button>().onClick.connect([r] { r->noThank(); });
    kit::label(no, "text", {0, 0}, {320, 80}, "No, thanks",
               {style::kBodySize - 6, Color{1, 1, 1, 0.85f}, style::kInk, 2, false, true});
    popOnShow(body, 1.06f);

    panel.setActive(false);
    cs.panelGameRescure = &panel;
    return panel;
}

// The same pattern with three answers, each going straight to CanvasScript; nothing here closes
// the popup, so that is left to those methods.
GameObject& ratePopup(GameObject& root, CanvasScript& cs) {
    GameObject& rate = kit::dimmed(root, "panelRate");
    const Vec2 size{600, 620};
    GameObject& c = kit::card(rate, "panel", {0, 0}, size);
    kit::ribbon(c, "title", {0, size.y * 0.5f}, {460, 104}, "RATE US", style::kHeadingSize,
                style::kBlue, style::kBlueEdge);
    for (int i = 0; i < 5; ++i) {
        const float x = -200 + 100 * static_cast<float>(i);
        // Lifts the row into a shallow arch: the outer stars at 170, the next pair at 176, the
        // middle one at 184.
        const float y = 170 + (i == 2 ? 14.0f : (i == 1 || i == 3 ? 6.0f : 0.0f));
        kit::picture(c, "star" + std::to_string(i), UiIcon::Star, {x, y}, {96, 96});
    }
    LabelLook text{style::kBodySize - 4, style::kInk, Color::white(), 0, false, true};
    kit::label(c, "question", {0, 70}, {540, 56}, "Enjoying the duels?", text);
    kit::label(c, "ask", {0, 20}, {540, 44}, "A rating helps us a lot!", kDark);

    kit::Chunky ok =
        kit::chunkyButton(c, "btnRate", {0, -80}, {420, 104}, style::kGreen, style::kGreenEdge, 34);
    kit::label(*ok.face, "caption", {0, 2}, {400, 104}, "RATE 5 STARS",
               look(style::kBodySize + 2, style::kGreenEdge, 4));
    ok.button->onClick.connect([&cs] { cs.clickRate(); });
    kit::Chunky later =
        kit::chunkyButton(c, "btnLater", {0, -200}, {420, 88}, style::kBlue, style::kBlueEdge, 30);
    kit::label(*later.face, "caption", {0, 2}, {400, 88}, "LATER",
               look(style::kBodySize - 4, style::kBlueEdge, 4));
    later.button->onClick.connect([&cs] { cs.clickRateMeLater(); });
    GameObject& no = kit::node(c, "btnNoThanks", {0, -285}, {300, 60});
    no.addComponent<engine::Image>().color = Color::clear();
    no.addComponent<engine::Button>().onClick.connect([&cs] { cs.clickNoThank(); });
    kit::label(no, "text", {0, 0}, {300, 60}, "No, thanks", kDark);
    popOnShow(c, 1.08f);

    rate.setActive(false);
    cs.panelRate = &rate;
    return rate;
}

}  // namespace

// Call it once per canvas: a second call would build another set of panels and point CanvasScript
// at those, leaving the first set hidden under the root. The rating popup is made last, so among
// these siblings it lies on top.
void buildEndScreens(GameObject& root, CanvasScript& cs) {
    winScreen(root, cs);
    rescueScreen(root, cs);
    loseScreen(root, cs);
    ratePopup(root, cs);
    const GameSettings& settings = gameSettings(root.runtime());
    cs.storePageAddress = settings.storePageAddress;
    cs.moreGamesAddress = settings.moreGamesAddress;
}

}  // namespace content

/*
 * Plays both sides of a duel by adding pointer events to each frame's input. A call to frame first
 * lifts the fingers that tapped on the call before, then finds which screen is up and either taps
 * its button or hands over to the round. In a round each side keeps a record of its own drag: a
 * press starts it, later frames turn it towards the solved angle, and a release shoots or cancels.
 * Buttons have fingers of their own, so a tap can fall in the middle of a drag. Taps, shots, new
 * rounds and finished matches restart the count of idle frames that ends a stuck run.
 */
#include "bot/VersusAutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "bot/AimHold.h"
#include "bot/ScreenReading.h"
#include "bot/ShotSolver.h"
#include "engine/BoxCollider.h"
#include "engine/CircleCollider.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/PhysicsWorld.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"
#include "player/ShotRules.h"
#include "player/TouchPad.h"
#include "ui/CanvasScript.h"
#include "versus/VersusArcher.h"
#include "versus/VersusMatch.h"

namespace bot {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using namespace aim;

// The winner screen's time on show before REMATCH (or the end of the run).
constexpr int64_t kWinnerFrames = 90;
// A side takes a moment before each draw, as a person does (at most this many frames, drawn
// afresh each time): two sides that aim alike do not shoot in lockstep for ever.
constexpr int kMostReactionFrames = 24;
// The draw it shoots with, a little past the full draw so rounding keeps it full.
constexpr float kDraw = shot::kFullDraw + 2;
// Each side's drawing finger, and the fingers that tap buttons: each side's own, then the
// one for the screens.
constexpr int64_t kFingerOf[2] = {1, 2};
constexpr int64_t kTapFinger[3] = {3, 4, 5};
// Where each side presses: the middle of its own half, clear of its strip of buttons.
constexpr float kPressHeight[2] = {0.3f, 0.7f};

// The scene's match: on the versus canvas's root.
VersusMatch* matchOf(engine::Runtime& rt) {
    // Outside the Versus scene the result is null, which frame takes to mean that no match is
    // running.
    if (rt.activeScene().name() != "Versus") return nullptr;
    GameObject* canvas = rt.activeScene().find("Canvas");
    return canvas ? canvas->getComponent<VersusMatch>() : nullptr;
}

}  // namespace

VersusAutoPlayer::VersusAutoPlayer(engine::Runtime& runtime, std::array<float, 2> skills,
                                   int matches, uint64_t seed)
    : rt_(runtime),
      skills_(skills),
      matches_(std::max(matches, 1)),
      random_(seed ^ 0x2a1a'7e55'0b07'd0e1ULL) {
    // aim raises 1 - skill to the power 1.5, which is not a number for a skill above 1.
    for (float& s : skills_) s = std::clamp(s, 0.0f, 1.0f);
}

// The drag is kept in units of a 720 by 1280 canvas and turned into pixels here. On a screen 1440
// pixels wide sx is 0.5, so a drag of 100 units moves the pointer 200 pixels.
Vec2 VersusAutoPlayer::pointerAt(const Side& s) const {
    const float sx = 720.0f / static_cast<float>(rt_.screenWidth());
    const float sy = 1280.0f / static_cast<float>(rt_.screenHeight());
    return s.pressAt + Vec2{s.drag.x / sx, s.drag.y / sy};
}

// Sends the press alone; the next call to frame sends the release. It does nothing when the finger
// is still down or resting, or when the button is absent or not interactable, so callers can ask
// again on each frame until the tap goes through.
void VersusAutoPlayer::tapButton(engine::FrameInput& input, GameObject* under, const char* name,
                                 int who) {
    Tap& t = taps_[static_cast<size_t>(who)];
    if (!under || t.held || frame_ < t.next) return;
    GameObject* o = findActiveButton(*under, name);
    if (!o) return;
    const auto* button = o->getComponent<engine::Button>();
    const auto* rect = o->getComponent<engine::UiRect>();
    if (!button || !button->interactable() || !rect || !rect->canvas()) return;
    // The point is stored so that the release lands on the same pixel even if the button has moved
    // by then.
    t.at = rect->canvas()->canvasToScreen(rect->canvasBounds().centre());
    input.pointers.push_back({engine::PointerPhase::Down, kTapFinger[who], t.at});
    t.held = true;
    progressed();
}

void VersusAutoPlayer::frame(int64_t frame, engine::FrameInput& input) {
    frame_ = frame;
    if (done_ || stuck_) return;
    // Releases come before the early returns below, so a tap is lifted on the next frame even when
    // the screen has changed. A finger released on frame 11 can press again from frame 13.
    for (size_t who = 0; who < taps_.size(); ++who) {
        Tap& t = taps_[who];
        if (!t.held) continue;
        input.pointers.push_back({engine::PointerPhase::Up, kTapFinger[who], t.at});
        t.held = false;
        t.next = frame_ + 2;
    }
    if (frame_ - lastProgress_ > kStuckFrames) {
        LOG_ERROR("autoplay: nothing to do for %lld frames; giving up",
                  static_cast<long long>(kStuckFrames));
        stuck_ = true;
        rt_.quit();
        return;
    }

    // The screen up decides; each waits a moment after it came up.
    const GameObject* screen = nullptr;
    VersusMatch* match = matchOf(rt_);
    // The static instance is read only while its own scene is the active one.
    CanvasScript* cs = rt_.activeScene().name() == "GamePlay" ? CanvasScript::instance : nullptr;
    if (match) {
        // The winner panel takes precedence over the back panel. With neither up, the match's own
        // object stands for the round in play, so screen is an identity to compare and not always
        // a panel.
        screen = isUp(match->panelWinner) ? match->panelWinner
                 : isUp(match->panelBack) ? match->panelBack
                                          : &match->gameObject();
    } else if (cs) {
        screen = cs->taptoplay;
        // When several panels are up, the last one in this list wins and is closed first.
        for (GameObject* p : {cs->panelDailyGift, cs->panelSpin, cs->panelSpindaily,
                              cs->panelSetting, cs->panelQuit, cs->panelShop}) {
            if (isUp(p)) screen = p;
        }
    }
    // A change of screen restarts the clock, so upFor is 0 on the first frame a panel shows.
    if (screen != panel_) {
        panel_ = screen;
        panelSince_ = frame_;
    }
    const int64_t upFor = frame_ - panelSince_;
    if (!screen) return;

    if (cs) {
        if (upFor < kPanelSettleFrames) return;
        if (screen == cs->taptoplay) {
            tapButton(input, cs->taptoplay, "btnVersus");
        } else if (screen == cs->panelQuit) {
            tapButton(input, cs->panelQuit, "no");
        } else {
            tapButton(input, const_cast<GameObject*>(screen), "close");
        }
        return;
    }
    if (screen == match->panelWinner) {
        // The panel stays up for many frames; comparing with the count already seen logs each
        // match once and marks progress once.
        if (match->matchesPlayed > matchesSeen_) {
            matchesSeen_ = match->matchesPlayed;
            LOG_INFO("autoplay: match %d: player %d wins %d - %d in %d rounds", matchesSeen_,
                     match->score.winner() + 1, match->score.wins[0], match->score.wins[1],
                     match->score.roundsPlayed);
            progressed();
        }
        if (upFor < kWinnerFrames) return;
        if (matchesSeen_ >= matches_) {
            // The run ends with the winner screen up (after this frame's tap is let go).
            done_ = true;
            rt_.quit();
            return;
        }
        tapButton(input, match->panelWinner, "rematch");
        return;
    }
    if (screen == match->panelBack) {
        if (upFor >= kPanelSettleFrames) tapButton(input, match->panelBack, "resume");
        return;
    }
    playRound(input, *match);
}

// ---- a round ----

bool VersusAutoPlayer::canShoot(const VersusArcher& me, const VersusArcher& other) const {
    // An arrow counts as ready while it is kinematic and still hangs from this archer's nock
    // holder. The test runs before the press and again on each frame of the drag, so a shield
    // raised or a pause begun halfway through cancels the shot.
    const engine::Rigidbody* arrow = me.nockedArrow();
    return me.alive() && me.gameObject().activeInHierarchy() && other.alive() && arrow &&
           arrow->isKinematic() && arrow->gameObject().parent() == me.arms.nockHolder &&
           me.gauge >= 1 && me.pad && isUp(&me.pad->gameObject()) && !other.shieldUp() &&
           rt_.time().timeScale() > 0;
}

void VersusAutoPlayer::playRound(engine::FrameInput& input, VersusMatch& match) {
    // roundsSeen_ starts at -1, so round 0 of the first match also counts as new. Testing for a
    // difference rather than an increase catches the count falling back to 0 as well.
    if (match.score.roundsPlayed != roundsSeen_) {
        roundsSeen_ = match.score.roundsPlayed;
        for (Side& s : sides_) {
            s.shotsThisRound = 0;
            s.waitUntil = frame_ + random_.range(0, kMostReactionFrames + 1);
        }
        progressed();
    }
    // Aiming comes before the phase test below, so a drag in progress still gets its move or
    // release when the phase is no longer Playing.
    for (int side = 0; side < 2; ++side) {
        VersusArcher* me = match.archers[static_cast<size_t>(side)];
        VersusArcher* other = match.archers[static_cast<size_t>(1 - side)];
        if (!me || !other) continue;
        aim(input, side, *me, *other);
    }
    if (match.phase != VersusMatch::Phase::Playing) return;
    // The powers: the shield when the other side has just shot, the fire on the arrow of
    // the first shot of a round.
    for (int side = 0; side < 2; ++side) {
        Side& s = sides_[static_cast<size_t>(side)];
        const VersusArcher* me = match.archers[static_cast<size_t>(side)];
        const VersusArcher* other = match.archers[static_cast<size_t>(1 - side)];
        if (!me || !other || !me->alive()) continue;
        GameObject* strip = match.hud ? match.hud->find(side == 0 ? "hudP1" : "hudP2") : nullptr;
        const bool otherShot = other->shots > s.opponentShots;
        // Storing the count at once means a shot is noticed on one frame only, and a count that
        // has dropped is picked up again without a false alarm.
        s.opponentShots = other->shots;
        if (otherShot && !me->shieldUsed) {
            tapButton(input, strip, "btnShield", side);
        } else if (!me->fireUsed && s.shotsThisRound == 0 && me->nockedArrow() && me->gauge >= 1) {
            tapButton(input, strip, "btnFire", side);
        }
    }
}

// Works in two stages across frames. With no finger down it waits for a possible shot and presses;
// with one down it compares the arrow's direction with the solved one, turns the drag and decides
// when to release.
void VersusAutoPlayer::aim(engine::FrameInput& input, int side, VersusArcher& me,
                           const VersusArcher& other) {
    Side& s = sides_[static_cast<size_t>(side)];
    const int64_t finger = kFingerOf[side];
    if (!s.holding) {
        const bool can = canShoot(me, other);
        // A moment to react each time a shot becomes possible (the other's shield went
        // down, an arrow came to hand), so that the two sides do not move as one.
        if (can && !s.couldShoot) {
            // The later of the two waits holds, so the pause drawn at the start of a round is not
            // cut short.
            s.waitUntil = std::max(s.waitUntil, frame_ + random_.range(0, kMostReactionFrames + 1));
        }
        s.couldShoot = can;
        if (frame_ < s.waitUntil || !can) return;
        const Vec3 nock = me.nockedArrow()->gameObject().position();
        const GameObject* part =
            other.gameObject().find(skills_[side] >= kHeadSkill ? "bone/than/head" : "bone/than");
        const Vec3 target = part ? colliderCentre(*part) : other.gameObject().position();
        Vec2 towards{target.x - nock.x, target.y - nock.y};
        const float len = towards.length();
        if (len <= 0) return;
        // The drag points away from the target with length kDraw. For a target 3 across and 4 up,
        // len is 5 and the drag is (-0.6, -0.8) times kDraw.
        s.drag = towards * (-kDraw / len);
        // Skill 1 gives no spread, 0 the full kWorstAimSpread and 0.5 about 0.35 of it. The two
        // uniform draws become one normally distributed error (Box-Muller), with u1 kept above
        // zero for the logarithm. It is drawn once a shot, so the steering settles on one angle.
        const float spread = std::pow(1.0f - skills_[side], 1.5f) * kWorstAimSpread;
        const float u1 = std::max(random_.value(), 1e-6f);
        const float u2 = random_.value();
        s.aimError = spread * std::sqrt(-2.0f * std::log(u1)) * std::cos(2 * engine::kPi * u2);
        s.pressAt = {static_cast<float>(rt_.screenWidth()) * 0.5f,
                     static_cast<float>(rt_.screenHeight()) * kPressHeight[side]};
        s.settled = 0;
        s.frames = 0;
        s.holding = true;
        input.pointers.push_back({engine::PointerPhase::Down, finger, s.pressAt});
        return;
    }
    ++s.frames;
    if (!canShoot(me, other)) {
        letGo(input, side, false);
        return;
    }
    const engine::Rigidbody& body = *me.nockedArrow();
    const GameObject& arrow = body.gameObject();
    // Two transformed points give the direction in the world, with any mirroring by the parents
    // included.
    const Vec3 n0 = arrow.transformPoint({0, 0, 0});
    const Vec3 n1 = arrow.transformPoint({1, 0, 0});
    const Vec2 pointing = Vec2{n1.x - n0.x, n1.y - n0.y}.normalized();

    Ballistics b;
    b.step = rt_.time().fixedDeltaTime();
    b.gravity = rt_.system<engine::PhysicsWorld>().gravity() * body.gravityScale();
    b.damping = body.linearDamping();
    if (const auto* col = arrow.getComponent<engine::BoxCollider>()) {
        b.pointAhead = col->offset().x + col->size().x * 0.5f;
    }
    const ShotSolver solver(b);
    // kDraw lies past the full draw, so the smaller value counts: the extra 2 units add no speed.
    const float speed =
        b.launchSpeed(std::min(kDraw, shot::kFullDraw) * shot::kForcePerDraw, body.mass());
    const Vec3 from3 = arrow.position();
    const Vec2 from{from3.x, from3.y};
    const GameObject* part =
        other.gameObject().find(skills_[side] >= kHeadSkill ? "bone/than/head" : "bone/than");
    const Vec3 t3 = part ? colliderCentre(*part) : other.gameObject().position();
    const Vec2 target{t3.x, t3.y};
    const bool right = target.x > from.x;
    // Solved afresh each frame, because the arrow's position shifts as the drag turns. The target
    // is treated as standing still. Without a solution the angle falls back to 45 degrees.
    const std::optional<ShotPlan> plan =
        solver.solve(from, speed, right, [target](int) { return target; });
    const float angle = (plan ? plan->angle : 45 * kDeg) + s.aimError;
    // The angle is measured up from the horizontal on the shooter's facing side: 30 degrees to the
    // left becomes a direction of 150 degrees.
    const Vec2 wanted{(right ? 1.0f : -1.0f) * std::cos(angle), std::sin(angle)};
    // Wrapping takes the short way round: from -170 to 170 degrees is a turn of -20, not 340.
    const float error =
        wrapRadians(std::atan2(wanted.y, wanted.x) - std::atan2(pointing.y, pointing.x));
    // The first frame after the press only sends the drag; the arrow is judged and steered from
    // the second on.
    if (s.frames > 1) s.settled = std::fabs(error) < kAimTolerance ? s.settled + 1 : 0;
    if ((s.frames >= kShortestHold && s.settled >= kSettledFrames) || s.frames >= kLongestHold) {
        letGo(input, side, true);
        return;
    }
    // The arrow points opposite to the drag, so turning the drag by some angle turns the arrow the
    // same way.
    if (s.frames > 1) s.drag = rotated(s.drag, error * kSteerGain);
    input.pointers.push_back({engine::PointerPhase::Move, finger, pointerAt(s)});
}

// Ends the drag either way. A shot is released where the last move left the pointer, and only that
// path counts as a shot and as progress.
void VersusAutoPlayer::letGo(engine::FrameInput& input, int side, bool shoot) {
    Side& s = sides_[static_cast<size_t>(side)];
    const int64_t finger = kFingerOf[side];
    if (shoot) {
        input.pointers.push_back({engine::PointerPhase::Up, finger, pointerAt(s)});
        s.shots += 1;
        s.shotsThisRound += 1;
        progressed();
    } else {
        // Back to where it went down and up: too short a draw to shoot.
        input.pointers.push_back({engine::PointerPhase::Move, finger, s.pressAt});
        input.pointers.push_back({engine::PointerPhase::Up, finger, s.pressAt});
    }
    s.holding = false;
    // Clearing this makes the next possible shot count as new, so it draws a fresh reaction time.
    s.couldShoot = false;
    s.waitUntil = frame_ + 2;
}

}  // namespace bot

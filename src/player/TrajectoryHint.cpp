/*
 * While a draw strong enough to shoot is held, this works out the arrow's coming flight every
 * frame and lays a row of UI dots along it. onUpdate collects the launch from the archer's body,
 * the physics world and the fixed time step, predict turns it into one point per physics step in
 * path_, and every third point places a dot. As soon as the aim ends, the level's opacity reaches
 * zero or the component is disabled, hide() switches the dots off and empties shown_.
 */
#include "player/TrajectoryHint.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/PhysicsWorld.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "player/ArcherMan.h"
#include "player/ShotRules.h"
#include "player/TouchPad.h"
#include "services/Progress.h"
#include "ui/CanvasScript.h"
#include "world/GameController.h"

// `out` is cleared first, so a mass or step that is zero, negative or not a number yields no
// points.
void TrajectoryHint::predict(const Flight& f, int steps, std::vector<engine::Vec2>& out) {
    out.clear();
    if (!(f.mass > 0) || !(f.step > 0)) return;
    engine::Vec2 p = f.start;
    engine::Vec2 v{};
    const float h = f.step;
    const engine::Vec2 g = f.gravity * f.gravityScale;
    for (int i = 0; i < steps; ++i) {
        // The push acts in the first step only. With force 50, mass 1, step 0.02 and neither
        // gravity nor damping, the speed becomes 50 * 0.02 = 1 and the first point lies 0.02 from
        // the start.
        const engine::Vec2 push = i == 0 ? f.force * (1 / f.mass) : engine::Vec2{};
        v = (v + (push + g) * h) * (1 / (1 + h * f.damping));
        p = p + v * h;
        out.push_back(p);
    }
}

float TrajectoryHint::levelOpacity(int level, bool keepOn) {
    if (keepOn || level < kFullLevels) return 1;
    const int into = level - kFullLevels + 1;  // 1 in the first fading level
    // With three full levels and two fading ones, levels 0 to 2 give 1, level 3 gives 1 - 1/3 =
    // 0.67, level 4 gives 0.33 and level 5 onwards 0.
    return std::max(0.0f, 1 - static_cast<float>(into) / (kFadeLevels + 1));
}

void TrajectoryHint::hide() {
    shown_.clear();
    for (engine::Image* d : dots) {
        if (d) d->gameObject().setActive(false);
    }
}

void TrajectoryHint::onDisable() {
    hide();
}

void TrajectoryHint::onUpdate() {
    const CanvasScript* cs = CanvasScript::instance;
    const ArcherMan* archer = ArcherMan::instance;
    const TouchPad* pad = TouchPad::Instance;
    const GameController* gc = GameController::instance;
    // With no game controller the level counts as 0, which shows the hint in full.
    const int level = gc ? gc->currentLevel : 0;
    // While a draw that would shoot is held: the gauge full, an arrow nocked.
    const bool aiming = cs && cs->p2 && cs->p2->activeSelf() && pad && pad->touched && archer &&
                        archer->rg2D && archer->dist > ArcherMan::kMinShotDraw &&
                        (!cs->imgFillProcess || cs->imgFillProcess->fillAmount >= 1);
    // The setting is read as each aim begins, not every frame.
    if (aiming && !aimedBefore_)
        keepOn_ = Progress::read(runtime().store(), Progress::aimGuide) != 0;
    // Stored before the early return below, so that a released draw is noticed and the next aim
    // reads the setting afresh.
    aimedBefore_ = aiming;
    const float opacity = levelOpacity(level, keepOn_);
    if (!aiming || opacity <= 0 || dots.empty()) {
        hide();
        return;
    }
    const engine::Rigidbody& body = *archer->rg2D;
    const engine::GameObject& arrow = body.gameObject();
    Flight f;
    const engine::Vec3 at = arrow.position();
    f.start = {at.x, at.y};
    f.force = shot::launchForce(arrow, archer->dist * shot::kForcePerDraw);
    f.mass = body.mass();
    f.gravity = runtime().system<engine::PhysicsWorld>().gravity();
    f.gravityScale = body.gravityScale();
    f.damping = body.linearDamping();
    f.step = time().fixedDeltaTime();
    predict(f, static_cast<int>(dots.size()) * kStepsPerDot, path_);
    shown_.clear();
    for (size_t i = 0; i < dots.size(); ++i) {
        engine::Image* d = dots[i];
        if (!d) continue;
        // Dot 0 takes point 2 and dot 1 takes point 5, so the last dot falls on the last of the
        // dots.size() * kStepsPerDot points asked for.
        const engine::Vec2 p = path_[(i + 1) * kStepsPerDot - 1];
        shown_.push_back(p);
        d->gameObject().setActive(true);
        d->gameObject().setLocalPosition(cs->worldToCanvas({p.x, p.y, 0}));
        // Fainter and smaller along the path: it is a start, not an answer.
        const float along = static_cast<float>(i) / static_cast<float>(dots.size());
        // With ten dots the first has strength 0.95 and full size; the last, at 0.9 along, has
        // 0.95 - 0.54 = 0.41 and size 0.595.
        const float a = opacity * (0.95f - 0.6f * along);
        d->color.a = a * 0.5f;  // the rim
        if (engine::GameObject* face = d->gameObject().child(0)) {
            if (auto* img = face->getComponent<engine::Image>()) img->color.a = a;
        }
        const float size = 1 - 0.45f * along;
        d->gameObject().setLocalScale({size, size, 1});
    }
}

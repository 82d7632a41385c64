/*
 * Turns a drag into a draw, and the draw into arm poses and a launch. drawOf bounds direction and
 * length first; pose, releaseShoots and amplier then work from that result. Nothing is stored
 * between calls.
 */
#include "player/ShotRules.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Rigidbody.h"

namespace shot {

Draw drawOf(engine::Vec3 drag, bool aimsLeft) {
    drag.z = 0;
    // Also keeps the length at 30 or more, so the division below is never by zero. Aiming left,
    // (10, 40) becomes (30, 40), length 50.
    drag.x = aimsLeft ? std::max(drag.x, kMinSideDrag) : std::min(drag.x, -kMinSideDrag);
    const float len = drag.length();
    return {drag * (1.0f / len), std::clamp(len, 1.0f, kFullDraw)};
}

void pose(const Arms& arms, const Draw& draw) {
    if (arms.bowArmTarget && arms.elbow) {
        arms.bowArmTarget->setPosition(arms.elbow->position() -
                                       draw.dir * (draw.length * kAimReach));
    }
    if (arms.drawHandTarget && arms.stringRest) {
        arms.drawHandTarget->setPosition(arms.stringRest->position() +
                                         draw.dir * (draw.length * kHandPull));
    }
}

float nockSlide(const Arms& arms) {
    if (!arms.nockHolder || !arms.drawHand) return 0;
    return distance(arms.nockHolder->position(), arms.drawHand->position()) - kNockBehindRoot;
}

bool releaseShoots(bool dragShown, float drawLength, bool gaugeFull) {
    // Strictly greater: a draw of exactly 50 does not shoot.
    return dragShown && drawLength > kMinShotDraw && gaugeFull;
}

// A full draw of 180 facing -1 gives -45; launchForce drops the sign because the arrow's axis
// already carries the facing.
float amplier(float drawLength, float facing) {
    return drawLength * kForcePerDraw * facing;
}

engine::Vec2 launchForce(const engine::GameObject& arrow, float amplier) {
    return arrow.right() * std::fabs(amplier);
}

void launch(engine::Rigidbody& body, float amplier) {
    engine::GameObject& arrow = body.gameObject();
    arrow.setParent(nullptr, true);
    body.setKinematic(false);
    body.addForce(launchForce(arrow, amplier), engine::ForceMode::Force);
}

}  // namespace shot

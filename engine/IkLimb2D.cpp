#include "engine/IkLimb2D.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"

namespace engine {
namespace {

constexpr float kTiny = 1e-6f;

}  // namespace

void IkLimb2D::setChain(GameObject* upper, GameObject* lower, GameObject* effector) {
    upper_ = upper;
    lower_ = lower;
    effector_ = effector;
    warnedChain_ = false;
    chainChanged();
}

void IkLimb2D::setEffector(GameObject* effector) {
    GameObject* lower = effector ? effector->parent() : nullptr;
    setChain(lower ? lower->parent() : nullptr, lower, effector);
}

void IkLimb2D::solve() {
    GameObject* up = upper_.get();
    GameObject* lo = lower_.get();
    GameObject* ef = effector_.get();
    const GameObject* tg = target();
    if (!up || !lo || !ef || !tg) return;
    if (!lo->isChildOf(*up) || !ef->isChildOf(*lo)) {
        if (!warnedChain_) {
            LOG_WARN("%s: IK chain %s > %s > %s is not a parent-child chain",
                     gameObject().path().c_str(), up->name().c_str(), lo->name().c_str(),
                     ef->name().c_str());
        }
        warnedChain_ = true;
        return;
    }

    // Everything in the space of the upper bone's parent (the archer's own, mirrored or not).
    const GameObject* parent = up->parent();
    const Affine2 toSpace = parent ? parent->worldToLocal() : Affine2{};
    const Affine2 toWorld = parent ? parent->localToWorld() : Affine2{};
    const Vec2 a = up->localPosition().xy();
    const Vec2 b = toSpace.transformPoint(lo->position().xy());
    const Vec2 c = toSpace.transformPoint(ef->position().xy());
    const Vec2 t = toSpace.transformPoint(tg->position().xy());
    const float l1 = (b - a).length();
    const float l2 = (c - b).length();
    const float upper0 = up->localRotation();
    const float lower0 = lo->localRotation();

    const Vec2 toTarget = t - a;
    const float d = toTarget.length();
    Vec2 dir = d > kTiny ? toTarget / d : (c - a).normalized();
    if (dir.sqrLength() < 0.5f) dir = (b - a).normalized();
    if (dir.sqrLength() < 0.5f) dir = {1, 0};

    if (l1 < kTiny || l2 < kTiny) {
        // A bone of no length cannot bend: turn the whole chain at the target.
        aimBone(*up, ef->position().xy(), toWorld.transformPoint(a + dir), weight);
        return;
    }
    // The reachable distance nearest the target's, and the shoulder angle that gets there
    // (law of cosines).
    const float reach = std::max(std::clamp(d, std::fabs(l1 - l2), l1 + l2), kTiny);
    float shoulder = 0;  // stretched out, or folded with the longer upper bone leading
    if (reach <= std::fabs(l1 - l2) && l2 > l1) {
        shoulder = 180;  // folded, the upper bone turned away so the lower reaches back
    } else if (reach > std::fabs(l1 - l2) && reach < l1 + l2) {
        // acos is steep near the ends, where the rounding of the cosine alone would bend
        // a straight arm by a visible fraction of a degree; the ends are taken exactly.
        const float cosShoulder =
            std::clamp((l1 * l1 + reach * reach - l2 * l2) / (2 * l1 * reach), -1.0f, 1.0f);
        shoulder = std::acos(cosShoulder) * kRad2Deg;
    }
    if (flip) shoulder = -shoulder;
    const Vec2 elbow = a + rotate(dir, shoulder) * l1;
    const Vec2 hand = a + dir * reach;

    aimBone(*up, lo->position().xy(), toWorld.transformPoint(elbow));
    aimBone(*lo, ef->position().xy(), toWorld.transformPoint(hand));

    const float w = clamp01(weight);
    if (w < 1) {
        up->setLocalRotation(upper0 + wrapAngle(up->localRotation() - upper0) * w);
        lo->setLocalRotation(lower0 + wrapAngle(lo->localRotation() - lower0) * w);
    }
}

}  // namespace engine

#include "engine/IkSolver2D.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/IkSystem.h"
#include "engine/Runtime.h"

namespace engine {
namespace {

constexpr float kTiny = 1e-6f;

}  // namespace

IkSolver2D::~IkSolver2D() {
    if (system_) system_->remove(*this);
}

void IkSolver2D::onCreate() {
    system_ = &runtime().system<IkSystem>();
    system_->add(*this);
}

void IkSolver2D::onDestroy() {
    if (system_) system_->remove(*this);
    system_ = nullptr;
}

void IkSolver2D::chainChanged() {
    if (system_) system_->reorder();
}

void aimBone(GameObject& bone, Vec2 childWorld, Vec2 desiredWorld, float weight) {
    // In the parent's space a change of the local rotation is a plain turn about the
    // bone's origin, whatever mirroring lies above.
    const GameObject* parent = bone.parent();
    const Affine2 toParent = parent ? parent->worldToLocal() : Affine2{};
    const Vec2 pivot = bone.localPosition().xy();
    const Vec2 have = toParent.transformPoint(childWorld) - pivot;
    const Vec2 want = toParent.transformPoint(desiredWorld) - pivot;
    if (have.sqrLength() < kTiny * kTiny || want.sqrLength() < kTiny * kTiny) return;
    const float turn = wrapAngle(angleOf(want) - angleOf(have));
    if (!std::isfinite(turn)) return;
    bone.setLocalRotation(wrapAngle(bone.localRotation() + turn * clamp01(weight)));
}

}  // namespace engine

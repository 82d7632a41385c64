/*
 * Turns two edge heights into a rotation of the ramp's root, then corrects the upright child and
 * resets the tint. The order matters: keepUpright reads the parent's world matrix, so the root
 * must be tilted before it runs.
 */
#include "world/GenRamp2.h"

#include <cmath>

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/SpriteRenderer.h"

namespace {
constexpr float kRadToDeg = 57.29578f;
}

void GenRamp2::reGenRamp(float w, float left, float right, bool isLR) {
    width = w;
    h1 = left;
    h2 = right;
    isLeftRight = isLR;
    // With width 6 and heights 0 and 3 this is atan(3 / 12), about 14 degrees.
    const float theta = std::atan((h2 - h1) / (width + width)) * kRadToDeg;
    gameObject().setLocalRotation(isLeftRight ? theta : -theta);
    if (engine::GameObject* upright = gameObject().child(3)) keepUpright(*upright);
    setColor(0);
}

void GenRamp2::setColor(float deepColor) {
    engine::Color tint{deepColor, deepColor, deepColor, 1};
    if (engine::GameObject* drawing = gameObject().child(0)) {
        if (auto* mr = drawing->getComponent<engine::MeshRenderer>()) {
            mr->material.color = tint;
            // Read back so the sprites below copy the colour as the material holds it.
            tint = mr->material.color;
        }
    }
    for (size_t i = 3; i < gameObject().childCount(); ++i) {
        if (auto* sr = gameObject().child(i)->getComponent<engine::SpriteRenderer>()) {
            sr->material.color = tint;
        }
    }
}

void GenRamp2::keepUpright(engine::GameObject& child) {
    engine::GameObject* parent = child.parent();
    if (!parent) {
        child.setLocalRotation(0);
        return;
    }
    // The child's local up must map onto the world's up: local up = M^-1 (0, 1), which is
    // (-c, a) / det for the parent's linear part M = [a c; b d].
    const engine::Affine2& m = parent->localToWorld();
    const float det = m.determinant();
    // A parent scaled flat has no inverse, so the child keeps its rotation.
    if (std::fabs(det) < 1e-12f) return;
    const engine::Vec2 up{-m.c / det, m.a / det};
    // An unrotated parent gives up = (0, 1), at 90 degrees, hence a rotation of 0.
    child.setLocalRotation(engine::angleOf(up) - 90.0f);
}

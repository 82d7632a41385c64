/*
 * Polls the banner on enabling and at every update, and sets the control's height from one
 * remembered home height, so repeated calls never add up.
 */
#include "ui/ClearOfBanner.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "services/AdBanner.h"
#include "services/AdManager.h"

namespace {

bool bannerUp() {
    const AdManager* ads = AdManager::Instance;
    return ads && ads->banner && ads->banner->isShown();
}

}  // namespace

void ClearOfBanner::onEnable() {
    // Read once only: on a later enabling the control may still be lowered, and home would sink by
    // `drop`.
    if (!homeKnown_) {
        homeY_ = gameObject().localPosition().y;
        homeKnown_ = true;
    }
    follow();
}

void ClearOfBanner::onUpdate() {
    follow();
}

void ClearOfBanner::follow() {
    lowered_ = bannerUp();
    engine::Vec3 p = gameObject().localPosition();
    const float y = lowered_ ? homeY_ - drop : homeY_;
    if (p.y == y) return;
    p.y = y;
    gameObject().setLocalPosition(p);
}

void ClearOfBanner::dump(nlohmann::json& out) const {
    out["lowered"] = lowered_;
}

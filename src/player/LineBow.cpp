#include "player/LineBow.h"

#include "engine/GameObject.h"
#include "engine/LineRenderer.h"

namespace {

// `target` in the space of `self`: the offset between them taken as a direction, so the
// translation of the world-to-local matrix does not apply.
engine::Vec3 localPointOf(const engine::GameObject& self, const engine::GameObject& target) {
    const engine::Vec3 d = target.position() - self.position();
    const engine::Vec2 v = self.worldToLocal().transformVector(d.xy());
    return {v.x, v.y, d.z};
}

}  // namespace

void LineBow::onStart() {
    lineRender = gameObject().getComponent<engine::LineRenderer>();
}

void LineBow::updateKhiKeoday() {
    if (!lineRender) lineRender = gameObject().getComponent<engine::LineRenderer>();
    if (!lineRender || !hand || !p2) return;
    lineRender->setPositionCount(3);
    lineRender->setPosition(0, {0, 0, 0});
    lineRender->setPosition(1, localPointOf(gameObject(), *hand));
    lineRender->setPosition(2, localPointOf(gameObject(), *p2));
}

void LineBow::updateWhenIdle() {
    if (!lineRender) lineRender = gameObject().getComponent<engine::LineRenderer>();
    if (!lineRender || !p2) return;
    lineRender->setPositionCount(2);
    lineRender->setPosition(0, {0, 0, 0});
    lineRender->setPosition(1, localPointOf(gameObject(), *p2));
}

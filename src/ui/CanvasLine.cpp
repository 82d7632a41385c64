/*
 * Draws a line renderer's points as a narrowing band of quads, one per segment. drawUi walks the
 * segments twice, all the wide edges first and then the bodies, so no segment's edge covers its
 * neighbour's body.
 */
#include "ui/CanvasLine.h"

#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/LineRenderer.h"

namespace {

void band(engine::RenderContext& ctx, engine::Vec2 a, engine::Vec2 b, float wa, float wb,
          engine::Color c) {
    const engine::Vec2 d = (b - a).normalized();
    // The unit direction turned a quarter; half a width along it to either side gives the corners.
    const engine::Vec2 n{-d.y, d.x};
    const engine::Vec2 corners[4] = {a - n * (wa * 0.5f), b - n * (wb * 0.5f), b + n * (wb * 0.5f),
                                     a + n * (wa * 0.5f)};
    ctx.drawQuad(nullptr, corners, c);
}

}  // namespace

void CanvasLine::drawUi(engine::RenderContext& ctx, const engine::UiDrawInfo& info) {
    const auto* line = gameObject().getComponent<engine::LineRenderer>();
    if (!line || line->positionCount() < 2) return;
    const engine::Color body = info.shade(color);
    const engine::Color edge = info.shade(edgeColor);
    const int n = line->positionCount();
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i + 1 < n; ++i) {
            // Points are positions in the world, which on a canvas are canvas positions.
            const engine::Vec2 a = gameObject().inverseTransformPoint(line->getPosition(i)).xy();
            const engine::Vec2 b =
                gameObject().inverseTransformPoint(line->getPosition(i + 1)).xy();
            // Points less than 0.001 units apart give no usable direction for band, so the segment
            // is dropped.
            if ((b - a).sqrLength() < 1e-6f) continue;
            // Width follows the point's index, not the distance: of three points with widths 14 to
            // 6, the middle gets 10.
            const float ta = static_cast<float>(i) / static_cast<float>(n - 1);
            const float tb = static_cast<float>(i + 1) / static_cast<float>(n - 1);
            const float wa = engine::lerp(startWidth, endWidth, ta);
            const float wb = engine::lerp(startWidth, endWidth, tb);
            if (pass == 0) {
                band(ctx, a, b, wa + 2 * edgeWidth, wb + 2 * edgeWidth, edge);
            } else {
                band(ctx, a, b, wa, wb, body);
            }
        }
    }
}

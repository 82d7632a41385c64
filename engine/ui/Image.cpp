/*
 * Draws a picture or a flat colour as textured quads cut off at a right-hand limit. drawUi settles
 * the rect first (ratio fit, then fill), and drawGrid turns it into triangles: one cell for a
 * picture or plain colour, up to nine for a rounded flat image. Rounded corners use a tile from
 * UiSystem; when that tile has no texture, the plain quad is drawn instead.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/Graphics.h"
#include "engine/Runtime.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {

// Draws a grid of quads with columns xs/us and rows ys/vs (ys bottom to top), cut off at
// `clipX` on the right; u and v are texture coordinates (v down the texture).
void drawGrid(RenderContext& ctx, const Texture* tex, const float* xs, const float* us, int nx,
              const float* ys, const float* vs, int ny, float clipX, Color color) {
    // Sized for the largest grid, 4 x 4 points: 16 vertices, and 9 cells of 6 indices.
    Vertex verts[16];
    int idx[54];
    float cx[4];
    float cu[4];
    int cols = 0;
    cx[0] = xs[0];
    cu[0] = us[0];
    // With xs 0, 10, 90, 100 and clipX 50, the second column is cut at t = (50 - 10) / (90 - 10) =
    // 0.5, so u stops halfway too. The loop then ends because cx[cols] has reached clipX; the same
    // test keeps that divisor above zero.
    for (int i = 1; i < nx && cx[cols] < clipX; ++i) {
        float x = xs[i];
        float u = us[i];
        if (x > clipX) {
            const float t = (clipX - xs[i - 1]) / (x - xs[i - 1]);
            u = us[i - 1] + (u - us[i - 1]) * t;
            x = clipX;
        }
        ++cols;
        cx[cols] = x;
        cu[cols] = u;
    }
    if (cols == 0) return;
    const int w = cols + 1;
    int n = 0;
    for (int j = 0; j < ny; ++j) {
        for (int i = 0; i < w; ++i) verts[n++] = {{cx[i], ys[j]}, color, {cu[i], vs[j]}};
    }
    int k = 0;
    for (int j = 0; j + 1 < ny; ++j) {
        for (int i = 0; i + 1 < w; ++i) {
            const int a = j * w + i;
            const int b = a + 1;
            const int c = a + w + 1;
            const int d = a + w;
            // Columns of no width arise when the corner radius is half the rect's width, which
            // leaves no middle.
            if (cx[i + 1] <= cx[i]) continue;
            idx[k++] = a;
            idx[k++] = b;
            idx[k++] = c;
            idx[k++] = a;
            idx[k++] = c;
            idx[k++] = d;
        }
    }
    if (k > 0)
        ctx.drawTriangles(tex, std::span<const Vertex>(verts, static_cast<size_t>(n)),
                          std::span<const int>(idx, static_cast<size_t>(k)));
}

}  // namespace

void Image::drawUi(RenderContext& ctx, const UiDrawInfo& info) {
    UiBounds r = info.rect;
    const Color c = info.shade(color);
    if (c.a <= 0) return;
    // A picture without an SDL texture draws nothing, rather than a flat block of colour.
    if (sprite && !sprite->sdl()) return;
    if (sprite && preserveRatio && sprite->width() > 0 && sprite->height() > 0) {
        const Vec2 s = r.size();
        const float ratio =
            static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
        Vec2 fit = s;
        // A 200 x 100 picture (ratio 2) in a 300 x 100 rect: 3 > 2, so the width shrinks to 200
        // and the result is centred.
        if (s.x / std::max(s.y, 1e-6f) > ratio) {
            fit.x = s.y * ratio;
        } else {
            fit.y = s.x / ratio;
        }
        const Vec2 mid = r.centre();
        r = {mid - fit * 0.5f, mid + fit * 0.5f};
    }
    const Vec2 s = r.size();
    if (s.x <= 0 || s.y <= 0) return;
    const float fill = type == ImageType::Filled ? clamp01(fillAmount) : 1.0f;
    if (fill <= 0) return;
    const float clipX = r.min.x + s.x * fill;

    if (!sprite && cornerRadius > 0 && info.pixelsPerUnit > 0) {
        // Capped at half of each side: 16 on a 100 x 20 rect becomes 10, so opposite corners can
        // meet but not overlap.
        const float radius = std::min({cornerRadius, s.x * 0.5f, s.y * 0.5f});
        const int radiusPx =
            std::max(1, static_cast<int>(std::lround(radius * info.pixelsPerUnit)));
        UiSystem& ui = runtime().system<UiSystem>();
        const Texture* tile = ui.roundedCornerTexture(radiusPx);
        if (tile && tile->sdl()) {
            const float edge = static_cast<float>(radiusPx) / static_cast<float>(tile->width());
            const float xs[4] = {r.min.x, r.min.x + radius, r.max.x - radius, r.max.x};
            const float ys[4] = {r.min.y, r.min.y + radius, r.max.y - radius, r.max.y};
            const float us[4] = {0, edge, 1 - edge, 1};
            const float vs[4] = {1, 1 - edge, edge, 0};
            drawGrid(ctx, tile, xs, us, 4, ys, vs, 4, clipX, c);
            return;
        }
    }
    const float xs[2] = {r.min.x, r.max.x};
    const float ys[2] = {r.min.y, r.max.y};
    const float us[2] = {0, 1};
    const float vs[2] = {1, 0};
    drawGrid(ctx, sprite, xs, us, 2, ys, vs, 2, clipX, c);
}

}  // namespace engine

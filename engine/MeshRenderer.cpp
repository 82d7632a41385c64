/*
 * Draws the mesh held by the object's MeshFilter, including texture coordinates that run outside
 * 0..1. When the mesh or its version changes, render works out which repeats the coordinates
 * cover. It then asks for a texture holding all of them and rescales the coordinates to fit; if
 * there is none, buildRepeated cuts the triangles along the repeat borders instead. Pieces and
 * ranges are cached in local space, while the world transform and tint are applied on each draw.
 */
#include "engine/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MeshFilter.h"

namespace engine {
namespace {

// Slack for rounding: a coordinate of 1.00005 still counts as 1 and doesn't open another repeat.
constexpr float kEps = 1e-4f;
// A triangle spanning more repeats than this is drawn clamped instead (runaway UVs).
constexpr long kMaxCellsPerTriangle = 4096;

struct ClipVertex {
    Vec2 p;
    Vec2 uv;
    Color c;
};

// Position, texture coordinate and colour move together, so a vertex made by a cut lies on the old
// edge and looks as that spot did before.
ClipVertex mix(const ClipVertex& a, const ClipVertex& b, float t) {
    return {lerp(a.p, b.p, t), lerp(a.uv, b.uv, t), lerp(a.c, b.c, t)};
}

// Keeps the part of `in` where sign * (uv[axis] - edge) >= 0 (Sutherland-Hodgman).
void clip(const std::vector<ClipVertex>& in, std::vector<ClipVertex>& out, int axis, float edge,
          float sign) {
    // The two lists must be different ones, since out is emptied before in is read.
    out.clear();
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % n];
        const float da = sign * ((axis == 0 ? a.uv.x : a.uv.y) - edge);
        const float db = sign * ((axis == 0 ? b.uv.x : b.uv.y) - edge);
        if (da >= 0) out.push_back(a);
        // The edge crosses the border, and the fraction is where the distance reaches zero: da = 1
        // and db = -3 cut at 0.25. Exactly one of the two is negative, so the divisor is never
        // zero.
        if ((da >= 0) != (db >= 0)) out.push_back(mix(a, b, da / (da - db)));
    }
}

}  // namespace

// The pointer is borrowed from the filter's shared pointer; null means there is no filter or it
// holds no mesh.
Mesh* MeshRenderer::mesh() const {
    const auto* filter = gameObject().getComponent<MeshFilter>();
    return filter ? filter->mesh.get() : nullptr;
}

// Indexes vertices and coordinates unchecked, so it relies on render having passed valid() and
// found one coordinate per vertex.
void MeshRenderer::buildRepeated(const Mesh& mesh) {
    pieces_.clear();
    pieceIndices_.clear();
    const auto& verts = mesh.vertices();
    const auto& uv = mesh.uv();
    const auto& colors = mesh.colors();
    const bool hasColors = colors.size() == verts.size();
    const auto& tris = mesh.triangles();
    std::vector<ClipVertex> poly, tmp;
    for (size_t t = 0; t + 2 < tris.size(); t += 3) {
        ClipVertex tri[3];
        float umin = INFINITY, umax = -INFINITY, vmin = INFINITY, vmax = -INFINITY;
        for (int k = 0; k < 3; ++k) {
            const auto i = static_cast<size_t>(tris[t + static_cast<size_t>(k)]);
            tri[k] = {verts[i].xy(), uv[i], hasColors ? colors[i] : Color::white()};
            umin = std::min(umin, uv[i].x);
            umax = std::max(umax, uv[i].x);
            vmin = std::min(vmin, uv[i].y);
            vmax = std::max(vmax, uv[i].y);
        }
        const long i0 = std::lround(std::floor(umin + kEps));
        // The last cell touched: u from 0.5 to 2 gives cells 0 to 1, as ending on a border doesn't
        // enter the next cell. The max keeps one cell when u is constant.
        const long i1 = std::max(i0, std::lround(std::ceil(umax - kEps)) - 1);
        const long j0 = std::lround(std::floor(vmin + kEps));
        const long j1 = std::max(j0, std::lround(std::ceil(vmax - kEps)) - 1);
        if ((i1 - i0 + 1) * (j1 - j0 + 1) > kMaxCellsPerTriangle) {
            // Too many repeats to cut: draw the triangle with clamped coordinates.
            const auto base = static_cast<int>(pieces_.size());
            for (const ClipVertex& v : tri) pieces_.push_back({v.p, v.uv, v.c});
            for (int k = 0; k < 3; ++k) pieceIndices_.push_back(base + k);
            continue;
        }
        for (long i = i0; i <= i1; ++i) {
            for (long j = j0; j <= j1; ++j) {
                poly.assign(tri, tri + 3);
                const auto fi = static_cast<float>(i), fj = static_cast<float>(j);
                // Four cuts keep what lies within this cell's left, right, bottom and top borders.
                // The lists swap roles each time, so the result ends in poly.
                clip(poly, tmp, 0, fi, 1);
                clip(tmp, poly, 0, fi + 1, -1);
                clip(poly, tmp, 1, fj, 1);
                clip(tmp, poly, 1, fj + 1, -1);
                // The cells cover the triangle's bounding box, so some may miss the triangle
                // itself.
                if (poly.size() < 3) continue;
                const auto base = static_cast<int>(pieces_.size());
                for (const ClipVertex& v : poly) {
                    // Taking off the cell number brings the coordinates back to 0..1.
                    pieces_.push_back({v.p, {v.uv.x - fi, v.uv.y - fj}, v.c});
                }
                // A triangle cut by straight borders stays convex, so a fan from its first vertex
                // fills it: five corners give 0-1-2, 0-2-3 and 0-3-4.
                for (size_t k = 1; k + 1 < poly.size(); ++k) {
                    pieceIndices_.push_back(base);
                    pieceIndices_.push_back(base + static_cast<int>(k));
                    pieceIndices_.push_back(base + static_cast<int>(k) + 1);
                }
            }
        }
    }
}

void MeshRenderer::render(RenderContext& ctx) {
    const Mesh* m = mesh();
    if (!m || m->triangles().empty()) return;
    if (!m->valid()) {
        if (!warned_) {
            LOG_WARN("mesh of %s has triangles that name missing vertices; not drawn",
                     gameObject().path().c_str());
            warned_ = true;
        }
        return;
    }
    const Texture* tex = material.mainTexture;
    const auto& verts = m->vertices();
    const auto& uv = m->uv();
    const bool hasUV = uv.size() == verts.size();

    // Comparing the version as well catches a mesh edited in place. Clearing tiledBase_ makes the
    // repeated texture be requested again, since the tile counts may differ.
    if (cachedMesh_ != m || cachedVersion_ != m->version()) {
        cachedMesh_ = m;
        cachedVersion_ = m->version();
        cachedRepeat_ = false;
        piecesBuilt_ = false;
        tiledBase_ = nullptr;
        if (hasUV && !uv.empty()) {
            float umin = INFINITY, umax = -INFINITY, vmin = INFINITY, vmax = -INFINITY;
            for (const Vec2& t : uv) {
                umin = std::min(umin, t.x);
                umax = std::max(umax, t.x);
                vmin = std::min(vmin, t.y);
                vmax = std::max(vmax, t.y);
            }
            cachedRepeat_ = umin < -kEps || umax > 1 + kEps || vmin < -kEps || vmax > 1 + kEps;
            // The lower-left corner of the covered repeats. For u from -0.5 to 1.5 the origin is
            // -1 and three tiles are needed, up to 2.
            tileOrigin_ = {std::floor(umin + kEps), std::floor(vmin + kEps)};
            const double nx = std::ceil(umax - kEps) - tileOrigin_.x;
            const double ny = std::ceil(vmax - kEps) - tileOrigin_.y;
            // Clamped while still a double, so a huge range can't overflow the int.
            tilesX_ = static_cast<int>(std::clamp(nx, 1.0, 1e6));
            tilesY_ = static_cast<int>(std::clamp(ny, 1.0, 1e6));
        }
    }

    const Affine2& world = gameObject().localToWorld();
    const Color tint = material.color;
    const bool vertexColors = material.useVertexColors;
    ctx.blendMode = material.blend;

    // Repeating coordinates: draw the mesh as it is with a texture that holds every
    // repeat, so no edge gains vertices a neighbouring mesh lacks (those show as cracks).
    const Texture* drawTex = tex;
    Vec2 uvOrigin{0, 0};
    Vec2 uvScale{1, 1};
    if (tex && cachedRepeat_) {
        if (tiledBase_ != tex) {
            // Set before the request, so a null answer is remembered too and not asked for again
            // on each draw.
            tiledBase_ = tex;
            tiled_ = graphics().repeatedTexture(*tex, tilesX_, tilesY_);
        }
        if (!tiled_) {
            // Too big to hold (or a render texture): cut the mesh along the repeats.
            if (!piecesBuilt_) {
                // The pieces don't depend on the texture or the transform, so they last until the
                // mesh changes.
                buildRepeated(*m);
                piecesBuilt_ = true;
            }
            scratch_.resize(pieces_.size());
            for (size_t i = 0; i < pieces_.size(); ++i) {
                const LocalVertex& v = pieces_[i];
                scratch_[i] = {world.transformPoint(v.position),
                               (vertexColors ? v.color : Color{}) * tint,
                               {v.uv.x, 1 - v.uv.y}};
            }
            ctx.drawTriangles(tex, scratch_, pieceIndices_);
            return;
        }
        drawTex = tiled_;
        uvOrigin = tileOrigin_;
        uvScale = {1.0f / static_cast<float>(tilesX_), 1.0f / static_cast<float>(tilesY_)};
    }
    const auto& colors = m->colors();
    // A colour list of the wrong length is ignored as a whole rather than read past its end.
    const bool hasColors = vertexColors && colors.size() == verts.size();
    scratch_.resize(verts.size());
    for (size_t i = 0; i < verts.size(); ++i) {
        const Vec2 t = hasUV ? uv[i] : Vec2{0, 0};
        // Shifts and shrinks the coordinates into the repeated texture: with origin -1 and three
        // tiles, u = 0.5 becomes 1.5 / 3 = 0.5. v is flipped because the mesh counts it from the
        // bottom.
        scratch_[i] = {world.transformPoint(verts[i].xy()),
                       (hasColors ? colors[i] : Color{}) * tint,
                       {(t.x - uvOrigin.x) * uvScale.x, 1 - (t.y - uvOrigin.y) * uvScale.y}};
    }
    ctx.drawTriangles(drawTex, scratch_, m->triangles());
}

}  // namespace engine

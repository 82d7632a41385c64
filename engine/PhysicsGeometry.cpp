/*
 * Turns an arbitrary outline into convex pieces of limited size, and computes hulls and areas. An
 * outline is cleaned, tested for self-crossing and made counter-clockwise; then it is fanned if
 * convex, or cut into triangles that are joined again into larger convex pieces. The steps depend
 * on that order, since triangulation and merging assume a simple counter-clockwise loop without
 * repeated points. When the outline cannot be used, its convex hull takes its place and the result
 * says so.
 */
#include "engine/PhysicsGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kWeldDistance = 1e-4f;  // points closer than this are one point
constexpr float kSinEpsilon = 1e-5f;    // turns flatter than this are straight

bool samePoint(Vec2 a, Vec2 b) {
    return (a - b).sqrLength() < kWeldDistance * kWeldDistance;
}

// Sign of the turn a -> b -> c: > 0 left (counter-clockwise), 0 straight, < 0 right.
int turn(Vec2 a, Vec2 b, Vec2 c) {
    const Vec2 u = b - a, v = c - b;
    const float cr = cross(u, v);
    const float scale = u.length() * v.length();
    // Dividing by both lengths would give the sine of the turning angle, so the tolerance is an
    // angle and does not depend on the outline's size. A zero-length side counts as straight.
    if (std::fabs(cr) <= kSinEpsilon * scale) return 0;
    return cr > 0 ? 1 : -1;
}

// Drops repeated points and straight-through (or doubling-back) points.
std::vector<Vec2> clean(std::span<const Vec2> in) {
    std::vector<Vec2> pts;
    pts.reserve(in.size());
    for (Vec2 p : in) {
        // Non-finite points are dropped here, as every comparison with NaN is false and would slip
        // through the later tests.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (pts.empty() || !samePoint(pts.back(), p)) pts.push_back(p);
    }
    while (pts.size() > 1 && samePoint(pts.front(), pts.back())) pts.pop_back();
    bool changed = true;
    // Removing a point gives its neighbours new turns, so passes repeat until one removes nothing.
    // For (0,0), (1,0), (2,0), (2,2) the point (1,0) goes and a triangle is left.
    while (changed && pts.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            const size_t n = pts.size();
            const Vec2 a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
            if (samePoint(a, b) || turn(a, b, c) == 0) {
                pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                // For i = 0 this wraps round, and the loop's ++i brings it back to 0, so the point
                // that moved into the slot is tested too.
                --i;
            }
        }
    }
    // Fewer than three points enclose no area; callers see an empty list.
    if (pts.size() < 3) pts.clear();
    return pts;
}

// Tells whether segments ab and cd meet. Endpoints strictly on opposite sides of each other's line
// mean a proper crossing; the tests after that catch an end touching the other segment and overlap
// along one line.
bool segmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    auto side = [](Vec2 p, Vec2 q, Vec2 r) { return cross(q - p, r - p); };
    const float d1 = side(c, d, a), d2 = side(c, d, b), d3 = side(a, b, c), d4 = side(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    auto onSegment = [](Vec2 p, Vec2 q, Vec2 r) {
        // The caller has already found r to be on the line through p and q, so a bounding-box test
        // is enough to place it between them.
        return std::min(p.x, q.x) - kWeldDistance <= r.x &&
               r.x <= std::max(p.x, q.x) + kWeldDistance &&
               std::min(p.y, q.y) - kWeldDistance <= r.y &&
               r.y <= std::max(p.y, q.y) + kWeldDistance;
    };
    const float tol = kWeldDistance * kWeldDistance;
    if (std::fabs(d1) <= tol && onSegment(c, d, a)) return true;
    if (std::fabs(d2) <= tol && onSegment(c, d, b)) return true;
    if (std::fabs(d3) <= tol && onSegment(a, b, c)) return true;
    if (std::fabs(d4) <= tol && onSegment(a, b, d)) return true;
    return false;
}

// Compares every pair of edges that are not neighbours, so the cost grows with the square of the
// point count.
bool isSimple(const std::vector<Vec2>& p) {
    const size_t n = p.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a point
            if (segmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
        }
    }
    return true;
}

// Straight turns pass. Only the turns are checked, so a loop that winds round more than once would
// pass as well; callers use it on simple outlines or on joined pieces of one.
bool convexLoop(const std::vector<Vec2>& p, const std::vector<size_t>& loop) {
    const size_t n = loop.size();
    for (size_t i = 0; i < n; ++i) {
        if (turn(p[loop[i]], p[loop[(i + 1) % n]], p[loop[(i + 2) % n]]) < 0) return false;
    }
    return true;
}

bool insideOrOn(Vec2 q, Vec2 a, Vec2 b, Vec2 c) {
    // Expects a, b, c counter-clockwise. Points on an edge count as inside, so an ear that another
    // corner touches is not cut.
    return cross(b - a, q - a) >= 0 && cross(c - b, q - b) >= 0 && cross(a - c, q - c) >= 0;
}

// Ear clipping of a simple counter-clockwise outline into triangles of indices.
bool triangulate(const std::vector<Vec2>& p, std::vector<std::vector<size_t>>& tris) {
    std::vector<size_t> idx(p.size());
    for (size_t i = 0; i < idx.size(); ++i) idx[i] = i;
    while (idx.size() > 3) {
        const size_t m = idx.size();
        bool clipped = false;
        for (size_t i = 0; i < m; ++i) {
            const size_t a = idx[(i + m - 1) % m], b = idx[i], c = idx[(i + 1) % m];
            const int t = turn(p[a], p[b], p[c]);
            if (t == 0) {  // a straight run left by earlier cuts: no area to keep
                idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
                clipped = true;
                break;
            }
            // A right turn is a reflex corner, which cannot be an ear.
            if (t < 0) continue;
            bool blocked = false;
            for (size_t j : idx) {
                if (j == a || j == b || j == c) continue;
                if (insideOrOn(p[j], p[a], p[b], p[c])) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            tris.push_back({a, b, c});
            idx.erase(idx.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            // The scan restarts after each cut, because the removal changes the corners on both
            // sides.
            break;
        }
        // No corner could be cut. The caller then ignores the triangles gathered so far and falls
        // back to the hull.
        if (!clipped) return false;
    }
    if (idx.size() == 3 && turn(p[idx[0]], p[idx[1]], p[idx[2]]) > 0) tris.push_back(idx);
    return true;
}

// Greedily joins pieces that share an edge while the union stays convex and small.
void mergePieces(const std::vector<Vec2>& p, std::vector<std::vector<size_t>>& pieces,
                 size_t maxVertices) {
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t a = 0; a < pieces.size() && !merged; ++a) {
            for (size_t b = a + 1; b < pieces.size() && !merged; ++b) {
                const auto& P = pieces[a];
                const auto& Q = pieces[b];
                for (size_t k = 0; k < P.size() && !merged; ++k) {
                    const size_t u = P[k], v = P[(k + 1) % P.size()];
                    for (size_t m = 0; m < Q.size(); ++m) {
                        // Both pieces run counter-clockwise, so a shared edge appears in opposite
                        // directions. For (0,1,2) and (0,2,3) the edge 2 to 0 in P matches 0 to 2
                        // in Q, and the join is (0,1,2,3).
                        if (Q[m] != v || Q[(m + 1) % Q.size()] != u) continue;
                        // P from v round to u, then Q's points strictly between u and v.
                        std::vector<size_t> joined;
                        for (size_t s = 1; s <= P.size(); ++s)
                            joined.push_back(P[(k + s) % P.size()]);
                        for (size_t s = 2; s < Q.size(); ++s)
                            joined.push_back(Q[(m + s) % Q.size()]);
                        if (joined.size() <= maxVertices && convexLoop(p, joined)) {
                            pieces[a] = std::move(joined);
                            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(b));
                            merged = true;
                        }
                        // Leaves at once: after a merge the erase has shifted the slot Q refers
                        // to. After a refused join the search goes on with P's next edge.
                        break;
                    }
                }
            }
        }
    }
}

// A convex counter-clockwise outline cut into fans of at most maxVertices points.
void fanSplit(const std::vector<Vec2>& convex, size_t maxVertices,
              std::vector<std::vector<Vec2>>& out) {
    // Needs maxVertices of at least 3, since with 2 the step below would be zero and the loop
    // would not end.
    const size_t n = convex.size();
    if (n <= maxVertices) {
        out.push_back(convex);
        return;
    }
    // Each fan starts at point 0 and shares one more point with the fan before it. Ten points with
    // a limit of 8 give 0 to 7, then 0, 7, 8, 9.
    for (size_t k = 1; k + 1 < n; k += maxVertices - 2) {
        std::vector<Vec2> piece{convex[0]};
        for (size_t i = k; i < n && i < k + maxVertices - 1; ++i) piece.push_back(convex[i]);
        if (piece.size() >= 3) out.push_back(std::move(piece));
    }
}

}  // namespace

// Positive for a counter-clockwise outline, negative for a clockwise one, and 0 when it is empty.
// The unit square sums to 2 and gives 1.
float signedArea(std::span<const Vec2> outline) {
    float twice = 0;
    const size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) twice += cross(outline[i], outline[(i + 1) % n]);
    return twice * 0.5f;
}

// Builds the lower chain from left to right, then the upper chain back again, popping each point
// that does not make a left turn. The result is counter-clockwise without straight-through points,
// or empty when the points are too few or lie on one line. The points must not be a view of hull
// or work, which are cleared before the input is read.
void convexHull(std::span<const Vec2> points, std::vector<Vec2>& hull, std::vector<Vec2>& work) {
    hull.clear();
    work.clear();
    for (Vec2 p : points) {
        if (std::isfinite(p.x) && std::isfinite(p.y)) work.push_back(p);
    }
    std::sort(work.begin(), work.end(),
              [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    work.erase(std::unique(work.begin(), work.end(), samePoint), work.end());
    if (work.size() < 3) return;
    hull.resize(2 * work.size());
    size_t k = 0;
    for (size_t i = 0; i < work.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], work[i]) <= 0) --k;
        hull[k++] = work[i];
    }
    // The last sorted point already ends the lower chain, so this starts one before it. The bound
    // in lower keeps the popping from eating into the finished lower chain.
    for (size_t i = work.size() - 1, lower = k + 1; i-- > 0;) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], work[i]) <= 0) --k;
        hull[k++] = work[i];
    }
    // The upper chain ends on the starting point again, so the repeat is cut off.
    hull.resize(k - 1);
    if (hull.size() < 3) hull.clear();
}

std::vector<Vec2> convexHull(std::span<const Vec2> points) {
    std::vector<Vec2> hull;
    std::vector<Vec2> work;
    convexHull(points, hull, work);
    return hull;
}

// True means the pieces cover the cleaned outline itself. False means they cover its hull instead,
// or that there are none because even the hull has next to no area; a caller has to check for an
// empty list.
bool splitConvex(std::span<const Vec2> outline, size_t maxVertices,
                 std::vector<std::vector<Vec2>>& pieces) {
    pieces.clear();
    if (maxVertices < 3) maxVertices = 3;
    std::vector<Vec2> p = clean(outline);
    bool ok = p.size() >= 3 && isSimple(p);
    // Turn signs below read left as convex, so a clockwise outline is reversed first.
    if (ok && signedArea(p) < 0) std::reverse(p.begin(), p.end());
    if (ok && std::fabs(signedArea(p)) <= kWeldDistance * kWeldDistance) ok = false;

    if (ok) {
        std::vector<size_t> all(p.size());
        for (size_t i = 0; i < all.size(); ++i) all[i] = i;
        // A convex outline needs no triangulation, and fans give it fewer pieces than joining
        // triangles might.
        if (convexLoop(p, all)) {
            fanSplit(p, maxVertices, pieces);
            return true;
        }
        std::vector<std::vector<size_t>> tris;
        if (triangulate(p, tris)) {
            mergePieces(p, tris, maxVertices);
            for (const auto& loop : tris) {
                std::vector<Vec2> piece;
                for (size_t i : loop) piece.push_back(p[i]);
                pieces.push_back(std::move(piece));
            }
            return true;
        }
    }
    // Not a usable simple outline: its hull is the best shape we can give.
    std::vector<Vec2> hull = convexHull(outline);
    if (!hull.empty() && signedArea(hull) > kWeldDistance * kWeldDistance) {
        fanSplit(hull, maxVertices, pieces);
    }
    return false;
}

}  // namespace engine

/*
 * Paints the arms, legs and torso of an archer look as signed-distance shapes, one named picture
 * per call. Each function passes uploadLater a rectangle in bone space and a painter, and the
 * painter captures by value, so it keeps no reference to the caller's look or name. Limb bones run
 * from the origin along +x for the rig's length, which keeps pictures and joints in step when a
 * rig length changes. Inside a painter later shapes cover earlier ones, so the order of the calls
 * is the layering.
 */
#include "art/ArcherBody.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/ArcherArt.h"
#include "art/ArcherCanvas.h"
#include "art/ArcherRig.h"
#include "art/Sdf.h"

namespace content::archer {
namespace {

// The rig's limb lengths; the pictures cover them end to end.
using rig::kForearm;
using rig::kShin;
using rig::kThigh;
using rig::kTorso;
using rig::kUpperArm;

}  // namespace

void drawUpperArm(engine::Graphics& g, const std::string& name, const ArcherLook& l, float dim) {
    const float b = l.build;
    ArcherCanvas::uploadLater(
        g, name, {-0.12f, -0.12f}, {kUpperArm + 0.12f, 0.12f}, [=](ArcherCanvas& cv) {
            limb(cv, {0, 0}, {kUpperArm, 0}, 0.068f * b, 0.058f * b, shade(l.shirt, dim), 1);
        });
}

void drawForearm(engine::Graphics& g, const std::string& name, const ArcherLook& l, float dim) {
    const float b = l.build;
    ArcherCanvas::uploadLater(
        g, name, {-0.11f, -0.11f}, {kForearm + 0.11f, 0.11f}, [=](ArcherCanvas& cv) {
            limb(cv, {0, 0}, {kForearm, 0}, 0.058f * b, 0.05f * b, shade(l.sleeve, dim), 1);
            // A bracer at the wrist.
            cv.fill(
                [=](Vec2 p) {
                    // The larger of two distances is the overlap of their shapes: here the
                    // sleeve's own taper cut to a band 0.055 either side of 78% of the forearm.
                    // Keep these radii equal to the limb's above, or the bracer no longer ends
                    // flush with the sleeve.
                    return std::max(sdf::taper(p, {0, 0}, {kForearm, 0}, 0.058f * b, 0.05f * b),
                                    std::fabs(p.x - kForearm * 0.78f) - 0.055f);
                },
                limbPaint(shade(l.accent, 0.8f * dim), {0, 0}, {kForearm, 0}, 0.06f * b, 1));
        });
}

void drawHand(engine::Graphics& g, const std::string& name, const ArcherLook& l, float dim) {
    ArcherCanvas::uploadLater(g, name, {-0.1f, -0.12f}, {0.18f, 0.12f}, [=](ArcherCanvas& cv) {
        // The square root softens build for hands, so a build of 1.44 gives a hand 1.2 times as
        // large, not 1.44.
        const float r = 0.066f * std::sqrt(l.build);
        cv.inked(
            [=](Vec2 p) {
                return sdf::circle(p, {0.05f, 0}, r);
            },
            limbPaint(shade(l.skin, dim), {0, 0}, {1, 0}, r, 1));
    });
}

void drawThigh(engine::Graphics& g, const std::string& name, const ArcherLook& l, float dim) {
    const float b = l.build;
    ArcherCanvas::uploadLater(
        g, name, {-0.13f, -0.13f}, {kThigh + 0.12f, 0.13f}, [=](ArcherCanvas& cv) {
            limb(cv, {0, 0}, {kThigh, 0}, 0.085f * b, 0.072f * b, shade(l.pants, dim), 1);
        });
}

void drawShin(engine::Graphics& g, const std::string& name, const ArcherLook& l, float dim) {
    const float b = l.build;
    ArcherCanvas::uploadLater(
        g, name, {-0.12f, -0.12f}, {kShin + 0.11f, 0.12f}, [=](ArcherCanvas& cv) {
            const Color boot = shade(l.boots, dim);
            limb(cv, {0, 0}, {kShin, 0}, 0.072f * b, 0.062f * b, shade(l.pants, dim), 1);
            // The boot from mid-shin down, with a turned-down cuff.
            cv.inked(
                [=](Vec2 p) {
                    // Keeps the part of the taper beyond x = 0.22. Its radii are 0.002 wider than
                    // the leg's, so the boot covers the trouser colour beneath.
                    return std::max(sdf::taper(p, {0, 0}, {kShin, 0}, 0.074f * b, 0.064f * b),
                                    0.22f - p.x);
                },
                limbPaint(boot, {0, 0}, {kShin, 0}, 0.07f * b, 1));
            // Spans x from 0.215 to 0.285, hiding the boot's cut edge at 0.22, and stands slightly
            // wider than the boot.
            cv.fill(
                [=](Vec2 p) {
                    return sdf::box(p, {0.25f, 0}, {0.035f, 0.082f * b}, 0.02f);
                },
                shade(boot, 1.18f));
        });
}

void drawFoot(engine::Graphics& g, const std::string& name, const ArcherLook& l, float dim) {
    const float b = std::sqrt(l.build);
    const Color boot = shade(l.boots, dim);
    ArcherCanvas::uploadLater(g, name, {-0.14f, -0.12f}, {0.3f, 0.13f}, [=](ArcherCanvas& cv) {
        // The smaller distance joins the ankle circle and the shoe into one shape, so a single
        // outline runs round both.
        auto shape = [=](Vec2 p) {
            return std::min(sdf::circle(p, {0, 0.0f}, 0.066f * b),
                            sdf::box(p, {0.07f, -0.005f}, {0.135f * b, 0.04f}, 0.04f));
        };
        cv.inked(shape, [=](Vec2 p) {
            // Brightness climbs from 0.9 at y = -0.02 and below; at y = 0.03 it is 0.9 + 0.5 *
            // 0.05 * 3 = 0.975.
            return shade(boot, 0.9f + 0.5f * std::clamp(p.y + 0.02f, 0.0f, 0.1f) * 3);
        });
        // Reuses the foot's shape, keeping what lies below y = -0.028, so the sole follows the
        // same edge.
        cv.fill([=](Vec2 p) { return std::max(shape(p), p.y + 0.028f); }, shade(kInk, 1.8f));
    });
}

// Takes no dim, unlike the limbs. Cape, arrows, quiver and torso are painted in that order, from
// back to front.
void drawBody(engine::Graphics& g, const std::string& name, const ArcherLook& l) {
    const float b = l.build;
    const float r0 = 0.125f * b;  // hips
    const float r1 = 0.142f * b;  // chest
    ArcherCanvas::uploadLater(
        g, name, {-0.2f, -0.24f}, {kTorso + 0.34f, 0.46f}, [=](ArcherCanvas& cv) {
            // Bone space: +x up the spine, +y toward the archer's back.
            if (l.cape) {
                const Color cape = l.headgear == Headgear::Crown ? Color{0.50f, 0.08f, 0.30f}
                                                                 : shade(l.gear, 0.85f);
                std::vector<Vec2> cloth{
                    {kTorso + 0.02f, -0.02f}, {kTorso - 0.05f, 0.2f}, {0.3f, 0.36f},
                    {-0.12f, 0.42f},          {-0.16f, 0.22f},        {0.05f, 0.1f}};
                // Subtracting 0.02 swells and rounds the polygon. The hem at y = 0.42 thus reaches
                // 0.44, close to the rectangle's 0.46, so a longer cape needs a larger rectangle.
                cv.inked([cloth](Vec2 p) { return sdf::polygon(p, cloth) - 0.02f; },
                         [cape](Vec2 p) {
                             return shade(cape,
                                          0.8f + 0.25f * std::sin(p.x * 18.0f) * 0.5f + 0.15f);
                         });
            }
            // The quiver on the back, slung so that its arrows stick out behind the shoulder.
            const float qa = 24.0f;
            const Vec2 qc{0.52f, 0.2f};
            // Turns a point back into the quiver's upright frame, so the box and its bands can be
            // written unrotated.
            auto inQuiver = [qa, qc](Vec2 p) { return rotated(p - qc, -qa); };
            for (int i = 0; i < 3; ++i) {
                // Offsets are -0.045, 0 and 0.045. The shafts start at 0.2, inside the quiver's
                // half length of 0.27, so the quiver painted afterwards hides their lower ends;
                // the middle one reaches 0.03 further out.
                const float off = -0.045f + 0.045f * static_cast<float>(i);
                const Vec2 a = qc + rotated({0.2f, off}, qa);
                const Vec2 t =
                    qc + rotated({0.46f + 0.03f * static_cast<float>(i % 2), off * 1.3f}, qa);
                cv.inked([=](Vec2 p) { return sdf::segment(p, a, t, 0.011f); },
                         Color{0.62f, 0.45f, 0.28f}, 0.01f);
                const Color fl = i == 1 ? l.accent : Color{0.97f, 0.96f, 0.92f};
                cv.inked(
                    [=](Vec2 p) {
                        return sdf::taper(p, t - rotated({0.13f, 0}, qa),
                                          t + rotated({0.01f, 0}, qa), 0.034f, 0.014f);
                    },
                    fl, 0.016f);
            }
            cv.inked(
                [=](Vec2 p) {
                    return sdf::box(inQuiver(p), {0, 0}, {0.27f, 0.085f}, 0.07f);
                },
                [=](Vec2 p) {
                    const Vec2 q = inQuiver(p);
                    const Color leather{0.50f, 0.30f, 0.16f};
                    Color c = shade(leather, 0.8f + 0.35f * (q.y / 0.085f * 0.5f + 0.5f));
                    if (q.x > 0.2f || std::fabs(q.x + 0.12f) < 0.02f) c = shade(l.accent, 0.85f);
                    return c;
                });
            // The torso.
            const Vec2 a{0, 0};
            const Vec2 t{kTorso, 0};
            cv.inked([=](Vec2 p) { return sdf::taper(p, a, t, r0, r1); },
                     [=](Vec2 p) {
                         // Each test below overrides the colour before it, so the buckle must
                         // follow the belt, and the collar trim wins over the strap where they
                         // meet.
                         Color c = limbPaint(l.shirt, a, t, r1, -1)(p);
                         // Belt.
                         if (p.x > 0.1f && p.x < 0.19f) c = shade(Color{0.30f, 0.20f, 0.12f}, 1.0f);
                         if (p.x > 0.115f && p.x < 0.175f && std::fabs(p.y + 0.02f) < 0.035f)
                             c = l.accent;
                         // The quiver strap across the chest.
                         const float strap = std::fabs((p.x - 0.55f) + (p.y) * 1.6f);
                         if (strap < 0.03f && p.x > 0.22f) c = Color{0.42f, 0.26f, 0.14f};
                         // Trim at the collar.
                         if (p.x > kTorso - 0.05f) c = shade(l.accent, 0.9f);
                         return c;
                     });
        });
}

}  // namespace content::archer

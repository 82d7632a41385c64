#include "engine/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/BoxCollider.h"
#include "engine/CircleCollider.h"
#include "engine/Collider.h"
#include "engine/Collision.h"
#include "engine/FixedJoint.h"
#include "engine/GameObject.h"
#include "engine/HingeJoint.h"
#include "engine/Joint.h"
#include "engine/LayerTable.h"
#include "engine/Log.h"
#include "engine/PhysicsGeometry.h"
#include "engine/PolygonCollider.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/TargetJoint.h"

// Box2D times every island of every step with its own stopwatch (several readings of the
// wall clock per island, for a profile nothing here reads): a third of its step in a busy
// duel, where each animated part is an island of its own. These definitions stand in for
// the library's (the dynamic linker binds Box2D's calls to the program's own), and the
// stopwatch reads nothing; the physics layer times the step itself (lastStepTimes). A web
// build compiles Box2D's sources in, stopwatch and all.
#if !defined(__EMSCRIPTEN__)
b2Timer::b2Timer() = default;
void b2Timer::Reset() {}
float b2Timer::GetMilliseconds() const {
    return 0.0f;
}
#endif

// Reaching two of b2Body's private fields, its transform and its sweep, for turnBodyInPlace
// below. Naming a private member in an explicit instantiation is allowed (access is not
// checked there), so the pointers to them are taken once, at namespace scope. If Box2D
// renames the fields this stops compiling.
namespace b2access {
struct BodyTransform {
    using type = b2Transform b2Body::*;
    friend type member(BodyTransform);
};
struct BodySweep {
    using type = b2Sweep b2Body::*;
    friend type member(BodySweep);
};
template <typename Tag, typename Tag::type Member>
struct Expose {
    friend typename Tag::type member(Tag) { return Member; }
};
template struct Expose<BodyTransform, &b2Body::m_xf>;
template struct Expose<BodySweep, &b2Body::m_sweep>;
}  // namespace b2access

namespace engine {
namespace {

int clampLayer(int layer) {
    return layer >= 0 && layer < PhysicsWorld::kMaxLayers ? layer : LayerTable::kDefault;
}

b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
Vec2 fromB2(b2Vec2 v) {
    return {v.x, v.y};
}

float wrapRadians(float a) {
    // Within half a turn it is its own remainder (the common case: no call).
    if (std::fabs(a) < kPi) return a;
    return std::remainder(a, 2.0f * kPi);
}

// A rigid frame (position, angle in radians) taken from a world matrix. The angle is
// that of the object's y axis, so a mirror in x (scale x = -1) stays in the shape.
struct Frame {
    Vec2 p;
    float angle = 0;
};

// What b2Body::SetTransform does to the body itself (its transform and its swept motion),
// without moving its shapes in the broad phase. For an awake body the step that follows
// moves them there anyway, from this pose to where the step takes it; SetTransform's own
// move would throw away the broad phase's margin ahead of a fast body and re-insert it
// twice a step (an arrow turned along its path every frame pays that).
void turnBodyInPlace(b2Body* b, b2Vec2 position, float angle) {
    b2Transform& xf = b->*member(b2access::BodyTransform{});
    b2Sweep& sweep = b->*member(b2access::BodySweep{});
    xf.q.Set(angle);
    xf.p = position;
    sweep.c = b2Mul(xf, sweep.localCenter);
    sweep.a = angle;
    sweep.c0 = sweep.c;
    sweep.a0 = angle;
}

Frame frameOf(const Affine2& m) {
    const bool noY = m.c == 0 && m.d == 0;
    return {{m.tx, m.ty}, noY ? std::atan2(m.b, m.a) : std::atan2(-m.c, m.d)};
}

// frameOf(o.localToWorld()), the angle read off the object's own rotation where that is
// its y axis's (an object with no parent whose y scale is positive) rather than worked out
// again from the matrix.
Frame frameOfObject(const GameObject& o) {
    const Affine2& m = o.localToWorld();
    if (o.parent() || !(o.localScale().y > 0)) return frameOf(m);
    return {{m.tx, m.ty}, o.localRotation() * kDeg2Rad};
}

// `m` seen from the rigid frame of `body` (its frameOf: a turn by that angle about its origin),
// the angle's cosine and sine read off the axis itself rather than through atan2 and back.
Affine2 inFrameOf(const Affine2& body, const Affine2& m) {
    const bool noY = body.c == 0 && body.d == 0;
    float cs = noY ? body.a : body.d;
    float sn = noY ? body.b : -body.c;
    const float r = std::sqrt(cs * cs + sn * sn);
    if (r > 0) {
        cs /= r;
        sn /= r;
    } else {
        cs = 1;
        sn = 0;
    }
    Affine2 out;
    out.a = cs * m.a + sn * m.b;
    out.b = -sn * m.a + cs * m.b;
    out.c = cs * m.c + sn * m.d;
    out.d = -sn * m.c + cs * m.d;
    const float dx = m.tx - body.tx, dy = m.ty - body.ty;
    out.tx = cs * dx + sn * dy;
    out.ty = -sn * dx + cs * dy;
    out.tz = m.tz;
    return out;
}

bool finite(const Affine2& m) {
    // Zero times a finite number is zero, times an infinity or a NaN a NaN: one test for
    // all six.
    const float z = 0.0f * m.a + 0.0f * m.b + 0.0f * m.c + 0.0f * m.d + 0.0f * m.tx + 0.0f * m.ty;
    return z == 0.0f;
}

bool nearlySame(const Affine2& x, const Affine2& y) {
    constexpr float kTol = 1e-5f;
    auto close = [](float a, float b) {
        return std::fabs(a - b) <= kTol * (1.0f + std::fabs(a) + std::fabs(b));
    };
    return close(x.a, y.a) && close(x.b, y.b) && close(x.c, y.c) && close(x.d, y.d) &&
           close(x.tx, y.tx) && close(x.ty, y.ty);
}

// Which ancestors an object hangs under (compared only for equality).
uint64_t chainKeyOf(const GameObject& o) {
    uint64_t h = 1469598103934665603ull;
    for (const GameObject* p = o.parent(); p; p = p->parent()) {
        h = (h ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p))) * 1099511628211ull;
    }
    return h;
}

Collider* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

// A contact that began during the step, kept until the step is over.
struct ContactEvent {
    Collider* a = nullptr;
    Collider* b = nullptr;
    Rigidbody* bodyA = nullptr;
    Rigidbody* bodyB = nullptr;
    Vec2 normal;  // from a to b
    std::array<Vec2, ContactList::kCapacity> points{};
    size_t count = 0;
    Vec2 velA, velB;
};

}  // namespace

// Component objects are only freed at the end of the frame (destroys are deferred), so
// the raw pointers held here stay valid through a step and its reports; every component
// takes itself out of these lists in its disable hook.
struct PhysicsWorld::Impl final : b2ContactListener, b2ContactFilter, b2DestructionListener {
    b2World world{b2Vec2(0.0f, -9.81f)};
    b2Body* ground = nullptr;
    // The collision matrix in force (the names are not used here).
    LayerTable matrix;
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
    std::vector<Joint*> joints;
    std::vector<ContactEvent> events;
    std::vector<Rigidbody*> movers;
    std::vector<std::vector<Vec2>> pieceScratch;
    std::vector<Vec2> pointScratch;
    std::vector<Vec2> hullWork;  // the sorted points of convexHull
    std::vector<Vec2> outlineScratch;

    explicit Impl(const LayerTable& layers) : matrix(layers) {
        world.SetContactListener(this);
        world.SetContactFilter(this);
        world.SetDestructionListener(this);
        b2BodyDef def;
        def.type = b2_staticBody;
        ground = world.CreateBody(&def);
        events.reserve(64);
        movers.reserve(256);
    }

    // ---- Box2D callbacks (inside Step: record only) ----

    bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
        const Collider* a = colliderOf(fa);
        const Collider* b = colliderOf(fb);
        if (!a || !b) return true;
        if (((matrix.mask(a->layer_) >> b->layer_) & 1u) == 0) return false;
        const int ga = a->body_ ? a->body_->group_ : 0;
        const int gb = b->body_ ? b->body_->group_ : 0;
        return !(ga < 0 && ga == gb);
    }

    void BeginContact(b2Contact* contact) override {
        b2Fixture* fa = contact->GetFixtureA();
        b2Fixture* fb = contact->GetFixtureB();
        Collider* a = colliderOf(fa);
        Collider* b = colliderOf(fb);
        if (!a || !b) return;
        // Several pieces of one collider pair begin together: one report.
        for (const ContactEvent& e : events) {
            if ((e.a == a && e.b == b) || (e.a == b && e.b == a)) return;
        }
        ContactEvent ev;
        ev.a = a;
        ev.b = b;
        ev.bodyA = a->body_;
        ev.bodyB = b->body_;
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        const int n = contact->GetManifold()->pointCount;
        ev.normal = fromB2(wm.normal);
        for (int i = 0; i < n && ev.count < ev.points.size(); ++i) {
            ev.points[ev.count++] = fromB2(wm.points[i]);
        }
        if (ev.count == 0) {  // touching without a manifold point: use the midpoint
            ev.points[0] =
                fromB2(0.5f * (fa->GetBody()->GetWorldCenter() + fb->GetBody()->GetWorldCenter()));
            ev.count = 1;
        }
        ev.velA = ownVelocity(fa->GetBody());
        ev.velB = ownVelocity(fb->GetBody());
        events.push_back(ev);
    }

    // A body's velocity as its rigid body has it: a kinematic part carried to its animated
    // pose moves by the transform, not by a velocity of its own.
    static Vec2 ownVelocity(b2Body* body) {
        const auto* rb = reinterpret_cast<const Rigidbody*>(body->GetUserData().pointer);
        if (rb && rb->following_) return rb->velocity_;
        return fromB2(body->GetLinearVelocity());
    }

    void SayGoodbye(b2Joint* joint) override {
        // A body went away and took the joint with it; the component makes it again when
        // both bodies are back.
        if (auto* j = reinterpret_cast<Joint*>(joint->GetUserData().pointer)) {
            j->joint_ = nullptr;
            j->dirty_ = true;
        }
    }
    void SayGoodbye(b2Fixture* /*fixture*/) override {}

    // Wakes the sleeping bodies touching `body` (before it is moved away from under them).
    static void wakeTouching(b2Body* body) {
        for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) e->other->SetAwake(true);
    }

    // Wakes the sleeping bodies overlapping `body`, after it was moved or re-shaped from
    // outside (a sleeping body would not notice a static body arriving).
    void wakeAround(b2Body* body) {
        struct Waker final : b2QueryCallback {
            bool ReportFixture(b2Fixture* f) override {
                b2Body* b = f->GetBody();
                if (b->GetType() == b2_dynamicBody && !b->IsAwake()) b->SetAwake(true);
                return true;
            }
        } waker;
        for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
            for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                world.QueryAABB(&waker, f->GetAABB(i));
            }
        }
    }
};

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : EngineSystem(runtime), impl_(std::make_unique<Impl>(runtime.config().layers)) {}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world (a runtime torn down without hooks) must not
    // reach into it afterwards.
    for (Rigidbody* rb : impl_->bodies) {
        rb->world_ = nullptr;
        rb->body_ = nullptr;
        rb->colliders_.clear();
    }
    for (Collider* c : impl_->colliders) {
        c->world_ = nullptr;
        c->body_ = nullptr;
        c->staticBody_ = nullptr;
        c->fixtures_.clear();
    }
    for (Joint* j : impl_->joints) {
        j->world_ = nullptr;
        j->joint_ = nullptr;
    }
}

Vec2 PhysicsWorld::gravity() const {
    return fromB2(impl_->world.GetGravity());
}

void PhysicsWorld::setGravity(Vec2 g) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y)) return;
    impl_->world.SetGravity(toB2(g));
    for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

bool PhysicsWorld::layersCollide(int a, int b) const {
    return impl_->matrix.collide(a, b);
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
    if (a < 0 || b < 0 || a >= kMaxLayers || b >= kMaxLayers) return;
    impl_->matrix.setCollide(a, b, collide);
    for (Collider* c : impl_->colliders) {
        for (b2Fixture* f : c->fixtures_) f->Refilter();
    }
}

void PhysicsWorld::resetCollisionMatrix() {
    impl_->matrix = runtime().config().layers;
    for (Collider* c : impl_->colliders) {
        for (b2Fixture* f : c->fixtures_) f->Refilter();
    }
}

size_t PhysicsWorld::bodyCount() const {
    return static_cast<size_t>(impl_->world.GetBodyCount() - 1);  // not the ground
}

uint64_t PhysicsWorld::stateHash() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](float v) {
        uint32_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            h = (h ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
        }
    };
    for (const Rigidbody* rb : impl_->bodies) {
        const b2Body* b = rb->body_;
        mix(b->GetPosition().x);
        mix(b->GetPosition().y);
        mix(b->GetAngle());
        mix(b->GetLinearVelocity().x);
        mix(b->GetLinearVelocity().y);
        mix(b->GetAngularVelocity());
    }
    return h;
}

// ---- registration ----

void PhysicsWorld::addBody(Rigidbody& rb) {
    if (rb.world_) return;
    GameObject& o = rb.gameObject();
    const Affine2& m = o.localToWorld();
    const Frame f = finite(m) ? frameOf(m) : Frame{};
    b2BodyDef def;
    def.type = rb.kinematic_ ? b2_kinematicBody : b2_dynamicBody;
    def.position = toB2(f.p);
    def.angle = f.angle;
    def.linearVelocity = toB2(rb.velocity_);
    def.angularVelocity = rb.angularVelocity_ * kDeg2Rad;
    def.gravityScale = rb.gravityScale_;
    def.linearDamping = rb.linearDamping_;
    def.angularDamping = rb.angularDamping_;
    def.bullet = rb.bullet_;
    def.fixedRotation = rb.freezeRotation_;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = impl_->world.CreateBody(&def);
    rb.world_ = this;
    rb.slot_ = impl_->bodies.size();
    impl_->bodies.push_back(&rb);
    rb.syncedVersion_ = o.transformVersion();
    applyMass(rb);
    // Colliders at or below it may belong to it now.
    for (Collider* c : impl_->colliders) {
        GameObject& co = c->gameObject();
        if (&co == &o || co.isChildOf(o)) c->resolveDirty_ = true;
    }
}

void PhysicsWorld::removeBody(Rigidbody& rb) {
    if (rb.world_ != this) return;
    for (Collider* c : rb.colliders_) {
        c->fixtures_.clear();  // they go with the body
        c->body_ = nullptr;
        c->resolveDirty_ = true;
    }
    rb.colliders_.clear();
    impl_->world.DestroyBody(rb.body_);  // joints on it say goodbye
    rb.body_ = nullptr;
    rb.following_ = false;
    auto& list = impl_->bodies;
    list[rb.slot_] = list.back();
    list[rb.slot_]->slot_ = rb.slot_;
    list.pop_back();
    rb.world_ = nullptr;
}

void PhysicsWorld::applyBodyType(Rigidbody& rb) {
    b2Body* b = rb.body_;
    if (!b) return;
    const b2BodyType type = rb.kinematic_ ? b2_kinematicBody : b2_dynamicBody;
    if (b->GetType() == type) return;
    if (rb.following_) stopFollowing(rb);
    b->SetType(type);
    if (rb.kinematic_) {
        b->SetLinearVelocity(b2Vec2(0, 0));
        b->SetAngularVelocity(0);
    }
    b->SetAwake(true);
    applyMass(rb);
}

void PhysicsWorld::refilter(Rigidbody& rb) {
    for (Collider* c : rb.colliders_) {
        for (b2Fixture* f : c->fixtures_) f->Refilter();
    }
    if (rb.body_) rb.body_->SetAwake(true);
}

void PhysicsWorld::addCollider(Collider& c) {
    if (c.world_) return;
    c.world_ = this;
    c.slot_ = impl_->colliders.size();
    impl_->colliders.push_back(&c);
    c.resolveDirty_ = true;
    c.shapeDirty_ = true;
    c.layer_ = clampLayer(c.gameObject().layer());
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (c.world_ != this) return;
    dropPieces(c);
    auto& list = impl_->colliders;
    list[c.slot_] = list.back();
    list[c.slot_]->slot_ = c.slot_;
    list.pop_back();
    c.world_ = nullptr;
}

void PhysicsWorld::addJoint(Joint& j) {
    if (j.world_) return;
    j.world_ = this;
    j.slot_ = impl_->joints.size();
    impl_->joints.push_back(&j);
    j.dirty_ = true;
}

void PhysicsWorld::removeJoint(Joint& j) {
    if (j.world_ != this) return;
    destroyJoint(j);
    auto& list = impl_->joints;
    list[j.slot_] = list.back();
    list[j.slot_]->slot_ = j.slot_;
    list.pop_back();
    j.world_ = nullptr;
}

// ---- the step ----

void PhysicsWorld::stepPhysics(float dt) {
    if (!(dt > 0)) return;
    using SteadyClock = std::chrono::steady_clock;
    const auto t0 = SteadyClock::now();
    sync(dt);
    const auto t1 = SteadyClock::now();
    impl_->world.Step(dt, velocityIterations, positionIterations);
    const auto t2 = SteadyClock::now();
    writeBack();
    deliverReports();
    const auto t3 = SteadyClock::now();
    lastStep_.layerMs = std::chrono::duration<double, std::milli>(t3 - t0).count();
    lastStep_.box2dMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
}

void PhysicsWorld::sync(float dt) {
    // Bodies moved from outside go where their transform says. A kinematic body that only
    // follows its transform (its own velocity nil) is carried there over the step by the
    // velocity that gets it there, as an animated part moves: Box2D then sweeps it through
    // the step and keeps its broad-phase box ahead of it. A real jump, or any other body,
    // is put there at once. The angle stays continuous so hinge angles do not jump.
    for (Rigidbody* rb : impl_->bodies) {
        GameObject& o = rb->gameObject();
        b2Body* b = rb->body_;
        const uint64_t v = o.transformVersion();
        if (v == rb->syncedVersion_) {
            if (rb->following_) stopFollowing(*rb);
            continue;
        }
        rb->syncedVersion_ = v;
        const Affine2& m = o.localToWorld();
        if (!finite(m)) continue;
        const Frame f = frameOfObject(o);
        const float turn = wrapRadians(f.angle - b->GetAngle());
        const b2Vec2 d = toB2(f.p) - b->GetPosition();
        if (d.LengthSquared() <= 1e-12f && std::fabs(turn) <= 1e-7f) {
            if (rb->following_) stopFollowing(*rb);
            continue;
        }
        const bool follows = followByVelocity && rb->kinematic_ && rb->velocity_ == Vec2{} &&
                             rb->angularVelocity_ == 0 &&
                             d.LengthSquared() <= kLongestFollow * kLongestFollow &&
                             std::fabs(turn) <= kWidestFollowTurn;
        if (follows) {
            b->SetLinearVelocity((1.0f / dt) * d);
            b->SetAngularVelocity(turn / dt);
            b->SetAwake(true);
            rb->following_ = true;
        } else if (turnInPlace && d.LengthSquared() <= kLongestInPlaceMove * kLongestInPlaceMove &&
                   std::fabs(turn) <= kWidestFollowTurn && b->GetType() == b2_dynamicBody &&
                   b->IsAwake() && b->IsEnabled() && !rb->following_) {
            // Turned where it is, as an arrow along its path: the step moves its shapes.
            turnBodyInPlace(b, toB2(f.p), b->GetAngle() + turn);
        } else {
            if (rb->following_) stopFollowing(*rb);
            b->SetTransform(toB2(f.p), b->GetAngle() + turn);
            b->SetAwake(true);
        }
    }
    for (size_t i = 0; i < impl_->colliders.size(); ++i) syncCollider(*impl_->colliders[i]);
    for (Rigidbody* rb : impl_->bodies) {
        if (rb->massDirty_) applyMass(*rb);
    }
    for (Joint* j : impl_->joints) syncJoint(*j);
}

void PhysicsWorld::settle(Rigidbody& rb) {
    b2Body* b = rb.body_;
    if (!b || !rb.following_) return;
    stopFollowing(rb);
    const Frame f = frameOf(rb.gameObject().localToWorld());
    b->SetTransform(toB2(f.p), b->GetAngle() + wrapRadians(f.angle - b->GetAngle()));
}

void PhysicsWorld::stopFollowing(Rigidbody& rb) {
    rb.following_ = false;
    if (!rb.body_) return;
    rb.body_->SetLinearVelocity(toB2(rb.velocity_));
    rb.body_->SetAngularVelocity(rb.angularVelocity_ * kDeg2Rad);
}

void PhysicsWorld::syncCollider(Collider& c) {
    GameObject& o = c.gameObject();
    const uint64_t v = o.transformVersion();
    const bool moved = v != c.syncedVersion_;
    if (moved && !c.resolveDirty_ && chainKeyOf(o) != c.chainKey_) c.resolveDirty_ = true;
    if (c.resolveDirty_) resolveOwner(c);

    const int layer = clampLayer(o.layer());
    if (layer != c.layer_) {
        c.layer_ = layer;
        for (b2Fixture* f : c.fixtures_) f->Refilter();
        if (c.body_ && c.body_->body_) c.body_->body_->SetAwake(true);
    }

    b2Body* owner = c.body_ ? c.body_->body_ : c.staticBody_;
    if (!owner) {
        c.syncedVersion_ = v;
        return;
    }
    if (!moved && !c.shapeDirty_) return;
    c.syncedVersion_ = v;
    const Affine2& m = o.localToWorld();
    if (!finite(m)) return;
    Affine2 pose;
    if (c.staticBody_) {
        const Frame f = frameOf(m);
        const b2Vec2 d = toB2(f.p) - owner->GetPosition();
        const float angle = owner->GetAngle() + wrapRadians(f.angle - owner->GetAngle());
        if (d.LengthSquared() > 1e-12f || std::fabs(angle - owner->GetAngle()) > 1e-7f) {
            Impl::wakeTouching(owner);
            owner->SetTransform(toB2(f.p), angle);
            impl_->wakeAround(owner);
        }
        pose = inFrameOf(m, m);
    } else {
        const Affine2& bm = c.body_->gameObject().localToWorld();
        if (!finite(bm)) return;
        pose = inFrameOf(bm, m);
    }
    if (c.shapeDirty_ || !nearlySame(pose, c.builtPose_)) {
        c.builtPose_ = pose;
        rebuildPieces(c);
    }
}

void PhysicsWorld::resolveOwner(Collider& c) {
    GameObject& o = c.gameObject();
    c.resolveDirty_ = false;
    c.chainKey_ = chainKeyOf(o);
    Rigidbody* rb = o.getComponentInParent<Rigidbody>();
    // A rigid body that is switched off takes its colliders out with it.
    Rigidbody* attach = rb && rb->body_ ? rb : nullptr;
    const bool wantStatic = rb == nullptr;
    if (attach == c.body_ && wantStatic == (c.staticBody_ != nullptr)) return;
    dropPieces(c);
    c.body_ = attach;
    if (attach) attach->colliders_.push_back(&c);
    if (wantStatic) {
        b2BodyDef def;
        def.type = b2_staticBody;
        const Affine2& m = o.localToWorld();
        const Frame f = finite(m) ? frameOf(m) : Frame{};
        def.position = toB2(f.p);
        def.angle = f.angle;
        c.staticBody_ = impl_->world.CreateBody(&def);
    }
    c.shapeDirty_ = true;
}

void PhysicsWorld::dropPieces(Collider& c) {
    b2Body* owner = c.body_ ? c.body_->body_ : c.staticBody_;
    if (owner) {
        for (b2Fixture* f : c.fixtures_) owner->DestroyFixture(f);
    }
    c.fixtures_.clear();
    if (c.body_) {
        std::erase(c.body_->colliders_, &c);
        c.body_->markMassDirty();
        c.body_ = nullptr;
    }
    if (c.staticBody_) {
        impl_->world.DestroyBody(c.staticBody_);
        c.staticBody_ = nullptr;
    }
    c.shapeDirty_ = true;
}

void PhysicsWorld::rebuildPieces(Collider& c) {
    b2Body* owner = c.body_ ? c.body_->body_ : c.staticBody_;
    if (!c.body_) Impl::wakeTouching(owner);
    for (b2Fixture* f : c.fixtures_) owner->DestroyFixture(f);
    c.fixtures_.clear();
    c.shapeDirty_ = false;

    b2FixtureDef fd;
    fd.density = 1;  // the body's mass is set as a whole afterwards
    fd.friction = c.friction_;
    fd.restitution = c.bounciness_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    const Affine2& pose = c.builtPose_;

    auto addPolygon = [&](std::span<const Vec2> pts) {
        // Box2D wants a convex outline of 3 to 8 points with area; anything less is
        // dropped rather than handed over (it would assert).
        std::vector<Vec2>& hull = impl_->pointScratch;
        convexHull(pts, hull, impl_->hullWork);
        if (hull.size() < 3 || hull.size() > static_cast<size_t>(b2_maxPolygonVertices)) return;
        if (signedArea(hull) < 1e-5f) return;
        for (size_t i = 0; i < hull.size(); ++i) {
            if ((hull[i] - hull[(i + 1) % hull.size()]).length() < b2_linearSlop) return;
        }
        std::array<b2Vec2, b2_maxPolygonVertices> v{};
        for (size_t i = 0; i < hull.size(); ++i) v[i] = toB2(hull[i]);
        b2PolygonShape shape;
        shape.Set(v.data(), static_cast<int32>(hull.size()));
        fd.shape = &shape;
        c.fixtures_.push_back(owner->CreateFixture(&fd));
    };

    switch (c.shape_) {
        case Collider::Shape::Box: {
            const Vec2 h = static_cast<const BoxCollider&>(c).size() * 0.5f;
            const Vec2 o = c.offset_;
            const std::array<Vec2, 4> corners = {pose.transformPoint(Vec2{o.x - h.x, o.y - h.y}),
                                                 pose.transformPoint(Vec2{o.x + h.x, o.y - h.y}),
                                                 pose.transformPoint(Vec2{o.x + h.x, o.y + h.y}),
                                                 pose.transformPoint(Vec2{o.x - h.x, o.y + h.y})};
            addPolygon(corners);
            break;
        }
        case Collider::Shape::Circle: {
            const float scale =
                std::max(Vec2{pose.a, pose.b}.length(), Vec2{pose.c, pose.d}.length());
            const float r = static_cast<const CircleCollider&>(c).radius() * scale;
            if (!(r > 0) || !std::isfinite(r)) break;
            b2CircleShape shape;
            shape.m_p = toB2(pose.transformPoint(c.offset_));
            shape.m_radius = r;
            fd.shape = &shape;
            c.fixtures_.push_back(owner->CreateFixture(&fd));
            break;
        }
        case Collider::Shape::Polygon: {
            const auto& src = static_cast<const PolygonCollider&>(c).points();
            std::vector<Vec2>& world = impl_->outlineScratch;
            world.clear();
            for (Vec2 p : src) world.push_back(pose.transformPoint(p + c.offset_));
            if (!splitConvex(world, static_cast<size_t>(b2_maxPolygonVertices),
                             impl_->pieceScratch)) {
                LOG_WARN(
                    "polygon collider on \"%s\": the outline crosses itself or has no area; "
                    "using its convex hull",
                    c.gameObject().name().c_str());
            }
            for (const auto& piece : impl_->pieceScratch) addPolygon(piece);
            break;
        }
    }
    if (c.body_) {
        c.body_->markMassDirty();
        c.body_->body_->SetAwake(true);
    } else {
        impl_->wakeAround(owner);
    }
}

void PhysicsWorld::applyMass(Rigidbody& rb) {
    rb.massDirty_ = false;
    b2Body* b = rb.body_;
    if (!b || b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();  // shares by area, at density 1
    b2MassData md;
    b->GetMassData(&md);
    const float m = rb.mass_;
    float centreInertia = 0;
    if (!b->GetFixtureList()) {
        md.center.SetZero();
        centreInertia = 0.05f * m;  // a shapeless body still turns, like a small disc
    } else {
        const float c2 = b2Dot(md.center, md.center);
        const float shapeMass = md.mass > 0 ? md.mass : 1.0f;
        centreInertia = (md.I - md.mass * c2) * (m / shapeMass);
    }
    // Box2D takes the inertia about the body origin and subtracts m * |c|^2 again; keep
    // what is left clearly positive.
    const float c2 = b2Dot(md.center, md.center);
    centreInertia = std::max(centreInertia, 1e-9f + 1e-5f * m * c2);
    md.mass = m;
    md.I = centreInertia + m * c2;
    b->SetMassData(&md);
}

// ---- joints ----

Rigidbody* PhysicsWorld::ownBodyOf(Joint& j) {
    Rigidbody* rb = j.own_.get();
    if (!rb || rb->destroyPending()) {
        rb = j.gameObject().getComponent<Rigidbody>();
        j.own_ = rb;
    }
    return rb;
}

void PhysicsWorld::syncJoint(Joint& j) {
    Rigidbody* own = ownBodyOf(j);
    b2Body* ownBody = own ? own->body_ : nullptr;
    b2Body* otherBody = impl_->ground;
    if (j.kind_ != Joint::Kind::Target && j.hasConnected_) {
        Rigidbody* rb = j.connected_.get();
        otherBody = rb ? rb->body_ : nullptr;
    }
    if (j.joint_) {
        const bool sameBodies =
            j.kind_ == Joint::Kind::Target
                ? j.joint_->GetBodyB() == ownBody
                : j.joint_->GetBodyA() == otherBody && j.joint_->GetBodyB() == ownBody;
        if (j.dirty_ || !sameBodies) destroyJoint(j);
    }
    if (!j.joint_) {
        if (!ownBody || !otherBody || ownBody == otherBody) return;
        j.dirty_ = false;
        buildJoint(j);
        if (!j.joint_) return;
    }
    b2Joint* bj = j.joint_;
    switch (j.kind_) {
        case Joint::Kind::Fixed: {
            auto& fj = static_cast<FixedJoint&>(j);
            auto* weld = static_cast<b2WeldJoint*>(bj);
            float k = 0, d = 0;
            if (fj.frequency_ > 0) {
                b2AngularStiffness(k, d, fj.frequency_, fj.dampingRatio_, bj->GetBodyA(),
                                   bj->GetBodyB());
            }
            weld->SetStiffness(k);
            weld->SetDamping(d);
            break;
        }
        case Joint::Kind::Hinge: {
            auto& hj = static_cast<HingeJoint&>(j);
            auto* rev = static_cast<b2RevoluteJoint*>(bj);
            if (rev->IsLimitEnabled() != hj.useLimits_) rev->EnableLimit(hj.useLimits_);
            rev->SetLimits(hj.lower_ * kDeg2Rad, hj.upper_ * kDeg2Rad);
            break;
        }
        case Joint::Kind::Target: {
            auto& tj = static_cast<TargetJoint&>(j);
            auto* mouse = static_cast<b2MouseJoint*>(bj);
            float k = 0, d = 0;
            b2LinearStiffness(k, d, tj.frequency_, tj.dampingRatio_, impl_->ground, bj->GetBodyB());
            mouse->SetStiffness(k);
            mouse->SetDamping(d);
            mouse->SetMaxForce(tj.maxForce_);
            mouse->SetTarget(toB2(tj.target_));
            break;
        }
    }
}

void PhysicsWorld::buildJoint(Joint& j) {
    Rigidbody* own = ownBodyOf(j);
    b2Body* ownBody = own->body_;
    b2Body* otherBody = impl_->ground;
    Rigidbody* connected = nullptr;
    if (j.kind_ != Joint::Kind::Target && j.hasConnected_) {
        connected = j.connected_.get();
        otherBody = connected->body_;
    }
    // A joint is made between the bodies where their objects are now.
    settle(*own);
    if (connected) settle(*connected);
    switch (j.kind_) {
        case Joint::Kind::Fixed: {
            b2WeldJointDef def;
            def.Initialize(otherBody, ownBody, ownBody->GetPosition());
            def.collideConnected = j.collideConnected_;
            def.userData.pointer = reinterpret_cast<uintptr_t>(&j);
            j.joint_ = impl_->world.CreateJoint(&def);
            break;
        }
        case Joint::Kind::Hinge: {
            auto& hj = static_cast<HingeJoint&>(j);
            const Vec2 pin = j.gameObject().transformPoint(Vec3{hj.anchor_}).xy();
            b2RevoluteJointDef def;
            def.bodyA = otherBody;
            def.bodyB = ownBody;
            def.localAnchorB = ownBody->GetLocalPoint(toB2(pin));
            def.localAnchorA = otherBody->GetLocalPoint(toB2(pin));
            def.referenceAngle = ownBody->GetAngle() - otherBody->GetAngle();
            def.enableLimit = hj.useLimits_;
            def.lowerAngle = hj.lower_ * kDeg2Rad;
            def.upperAngle = hj.upper_ * kDeg2Rad;
            def.collideConnected = j.collideConnected_;
            def.userData.pointer = reinterpret_cast<uintptr_t>(&j);
            j.joint_ = impl_->world.CreateJoint(&def);
            break;
        }
        case Joint::Kind::Target: {
            auto& tj = static_cast<TargetJoint&>(j);
            const Vec2 pin = j.gameObject().transformPoint(Vec3{tj.anchor_}).xy();
            b2MouseJointDef def;
            def.bodyA = impl_->ground;
            def.bodyB = ownBody;
            def.target = toB2(pin);  // fixes the pulled point on the body
            def.maxForce = tj.maxForce_;
            b2LinearStiffness(def.stiffness, def.damping, tj.frequency_, tj.dampingRatio_,
                              impl_->ground, ownBody);
            def.collideConnected = true;
            def.userData.pointer = reinterpret_cast<uintptr_t>(&j);
            j.joint_ = impl_->world.CreateJoint(&def);
            if (!tj.targetSet_) tj.target_ = pin;
            break;
        }
    }
}

void PhysicsWorld::destroyJoint(Joint& j) {
    if (!j.joint_) return;
    impl_->world.DestroyJoint(j.joint_);
    j.joint_ = nullptr;
}

// ---- after the step ----

void PhysicsWorld::writeBack() {
    auto& movers = impl_->movers;
    movers.clear();
    for (Rigidbody* rb : impl_->bodies) {
        const b2Body* b = rb->body_;
        if (!b->IsAwake()) continue;
        if (rb->following_ ||
            (b->GetType() == b2_kinematicBody && b->GetLinearVelocity().LengthSquared() == 0 &&
             b->GetAngularVelocity() == 0)) {
            continue;  // moved by its transform, nothing to give back
        }
        movers.push_back(rb);
    }
    // A body inside another moving body's hierarchy is moved again by its ancestor's
    // write; such bodies are written again until every pose holds.
    for (int pass = 0; pass < 16; ++pass) {
        bool wrote = false;
        for (Rigidbody* rb : movers) {
            GameObject& o = rb->gameObject();
            if (pass > 0 && o.transformVersion() == rb->syncedVersion_) continue;
            const b2Body* b = rb->body_;
            const Vec2 p = fromB2(b->GetPosition());
            const Frame cur = frameOfObject(o);
            const float delta = wrapRadians(b->GetAngle() - cur.angle) * kRad2Deg;
            const GameObject* parent = o.parent();
            const float turnSign =
                parent && parent->localToWorld().determinant() < 0 ? -1.0f : 1.0f;
            const Vec3 at{p.x, p.y, o.position().z};
            if (std::fabs(delta) > 1e-6f) {
                o.setPositionAndLocalRotation(at, o.localRotation() + turnSign * delta);
            } else {
                o.setPosition(at);
            }
            rb->syncedVersion_ = o.transformVersion();
            wrote = true;
        }
        if (!wrote) break;
    }
    for (Rigidbody* rb : movers) {
        for (Collider* c : rb->colliders_) c->syncedVersion_ = c->gameObject().transformVersion();
    }
}

namespace {

void sendTo(GameObject& obj, const Collision& col) {
    const auto& comps = obj.components();
    const size_t n = comps.size();  // components added by a handler wait for the next report
    for (size_t k = 0; k < n && k < comps.size(); ++k) {
        Component* c = comps[k].get();
        if (c->isActiveAndEnabled()) c->onCollisionBegin(col);
    }
}

void report(Collider* self, Rigidbody* selfBody, Collider* other, Rigidbody* otherBody, Vec2 normal,
            Vec2 relativeVelocity, const ContactEvent& e) {
    Collision col;
    col.gameObject = otherBody ? &otherBody->gameObject() : &other->gameObject();
    col.collider = other;
    col.rigidbody = otherBody;
    col.ownCollider = self;
    col.ownRigidbody = selfBody;
    for (size_t i = 0; i < e.count; ++i) col.contacts.push({e.points[i], normal});
    col.relativeVelocity = relativeVelocity;
    GameObject& first = self->gameObject();
    sendTo(first, col);
    if (selfBody && &selfBody->gameObject() != &first) sendTo(selfBody->gameObject(), col);
}

}  // namespace

void PhysicsWorld::deliverReports() {
    auto& events = impl_->events;
    // Handlers cannot add events (no step runs while they do), so indices are stable.
    for (size_t i = 0; i < events.size(); ++i) {
        const ContactEvent e = events[i];
        report(e.a, e.bodyA, e.b, e.bodyB, -e.normal, e.velA - e.velB, e);
        report(e.b, e.bodyB, e.a, e.bodyA, e.normal, e.velB - e.velA, e);
    }
    events.clear();
}

}  // namespace engine

#pragma once
// The report handed to Component::onCollisionBegin when two colliders start touching.
// Reports are gathered during the world step and delivered after it, to every component of
// the collider's object and, when the collider belongs to a rigid body on another object,
// of the body's object too. Both sides of a contact get their own report.
//
// Conventions, seen from the reporting side ("self"):
//   - normal: points from the other side towards self. A push along it moves self away
//     from what it hit (a deflected arrow adds a force along it).
//   - relativeVelocity: self's velocity minus the other side's, both as they were just
//     before the contact was resolved. For an arrow reporting a hit it points along the
//     arrow's flight, so a push along it carries the struck body along that flight.
//   - velocities are those of the bodies' centres; a collider without a rigid body is at
//     rest.
// The pointers are valid during the call; keep a Weak handle to hold on to them.

#include <array>
#include <cstddef>

#include "engine/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vec2 point;   // world position of the contact
    Vec2 normal;  // unit normal, from the other side towards the reporting side
};

// The contact points of one report: one or two, never zero.
class ContactList {
  public:
    static constexpr size_t kCapacity = 2;
    [[nodiscard]] size_t size() const { return count_; }
    [[nodiscard]] bool empty() const { return count_ == 0; }
    [[nodiscard]] const ContactPoint& operator[](size_t i) const { return points_[i]; }
    [[nodiscard]] const ContactPoint* begin() const { return points_.data(); }
    [[nodiscard]] const ContactPoint* end() const { return points_.data() + count_; }
    void push(const ContactPoint& p) {
        if (count_ < kCapacity) points_[count_++] = p;
    }

  private:
    std::array<ContactPoint, kCapacity> points_{};
    size_t count_ = 0;
};

struct Collision {
    // The hit object: the other side's rigid body's object, else its collider's object.
    GameObject* gameObject = nullptr;
    // The other side's collider, and its rigid body (nullptr for a static collider).
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    // The reporting side's own collider and rigid body (nullptr when static).
    Collider* ownCollider = nullptr;
    Rigidbody* ownRigidbody = nullptr;
    ContactList contacts;
    Vec2 relativeVelocity;  // self minus other, world units per second
};

}  // namespace engine

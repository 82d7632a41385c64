/*
 * Keeps a tree of objects in which each owns its children and components. Two states are derived
 * down the tree: the active flag is refreshed at once, while the world transform is only marked
 * dirty and rebuilt from the parent at the next read. Reparenting hands the owning pointer from
 * one child or root list to another, then refreshes both. Changes of effective activity, new
 * components and requests to remove or destroy go to the runtime's lifecycle.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, then components; hooks have already run (or never will: a runtime
    // being torn down).
    children_.clear();
    // Every token is released before the first component is deleted, so no component's destructor
    // runs while a sibling's token is still held.
    for (auto& c : components_) c->token_.release();
    components_.clear();
    token_.release();
}

Runtime& GameObject::runtime() const {
    return scene_->runtime();
}

void GameObject::setLayer(int layer) {
    layer_ = layer;
}

void GameObject::setLayerRecursive(int layer) {
    layer_ = layer;
    for (auto& ch : children_) ch->setLayerRecursive(layer);
}

// Under a hidden parent only activeSelf_ changes and nothing is reported; the new value takes
// effect once the parent is shown. When the effective state does flip, the whole subtree has its
// new flags before the lifecycle is told.
void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    const bool before = activeInHierarchy_;
    updateActiveInHierarchy(parentActive);
    if (before != activeInHierarchy_) runtime().lifecycle().activeChanged(*this);
}

void GameObject::updateActiveInHierarchy(bool parentActive) {
    activeInHierarchy_ = parentActive && activeSelf_;
    for (auto& ch : children_) ch->updateActiveInHierarchy(activeInHierarchy_);
}

// ---- transform ----

void GameObject::markWorldDirty() {
    // Visits the whole subtree even if it is already dirty, because transformVersion_ must rise
    // with each change, whether or not the pose was read in between.
    worldDirty_ = true;
    ++transformVersion_;
    for (auto& ch : children_) ch->markWorldDirty();
}

void GameObject::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markWorldDirty();
}

void GameObject::setLocalRotation(float degrees) {
    localRotation_ = degrees;
    markWorldDirty();
}

void GameObject::setLocalScale(Vec3 s) {
    localScale_ = s;
    markWorldDirty();
}

const Affine2& GameObject::localToWorld() const {
    if (worldDirty_) {
        Affine2 local = Affine2::trs(localPosition_, localRotation_, localScale_.xy());
        if (parent_) {
            // Must come before the parent's cached rotation and scale are used below, since this
            // call is what refreshes them.
            world_ = parent_->localToWorld() * local;
            // A plain sum, which can differ from the drawn angle under a mirrored parent: with a
            // parent scale x of -1 and a child rotation of 30, this gives 30 while the child's x
            // axis points at 150 degrees.
            worldRotation_ = parent_->worldRotation_ + localRotation_;
            const Vec3 ps = parent_->worldScale_;
            worldScale_ = {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
        } else {
            world_ = local;
            worldRotation_ = localRotation_;
            worldScale_ = localScale_;
        }
        worldDirty_ = false;
    }
    return world_;
}

Vec3 GameObject::position() const {
    const Affine2& m = localToWorld();
    return {m.tx, m.ty, m.tz};
}

// Stores the point in the parent's space: under an unrotated parent at x = 10 with scale 2, a
// world x of 14 is stored as 2.
void GameObject::setPosition(Vec3 p) {
    if (parent_) {
        setLocalPosition(parent_->worldToLocal().transformPoint(p));
    } else {
        setLocalPosition(p);
    }
}

void GameObject::setPositionAndLocalRotation(Vec3 p, float degrees) {
    localPosition_ = parent_ ? parent_->worldToLocal().transformPoint(p) : p;
    localRotation_ = degrees;
    markWorldDirty();
}

// localToWorld() is called only to bring worldRotation_ up to date; lossyScale() does the same for
// worldScale_.
float GameObject::rotation() const {
    (void)localToWorld();
    return worldRotation_;
}

void GameObject::setRotation(float degrees) {
    setLocalRotation(parent_ ? degrees - parent_->rotation() : degrees);
}

Vec3 GameObject::lossyScale() const {
    (void)localToWorld();
    return worldScale_;
}

// ---- hierarchy ----

GameObject* GameObject::child(size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

// Empty parts are skipped, so "a//b" equals "a/b" and an empty path returns this object. There is
// no backtracking: if the first "a" has no "b", a second "a" isn't tried. Hidden children are
// found too.
GameObject* GameObject::find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (const auto& ch : cur->children_) {
            if (ch->name_ == part) {
                next = ch.get();
                break;
            }
        }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<GameObject*>(cur);
}

size_t GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return i;
    }
    return 0;
}

void GameObject::setSiblingIndex(size_t index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    const size_t from = siblingIndex();
    // The list holds at least this object, so size() - 1 doesn't wrap.
    const size_t to = std::min(index, list.size() - 1);
    if (from == to) return;
    auto first = list.begin();
    if (from < to) {
        // Closes the gap by shifting the siblings between down one place: moving 1 to 3 in A B C D
        // gives A C D B.
        std::rotate(first + static_cast<std::ptrdiff_t>(from),
                    first + static_cast<std::ptrdiff_t>(from + 1),
                    first + static_cast<std::ptrdiff_t>(to + 1));
    } else {
        // The other direction shifts them up: moving 3 to 1 in A B C D gives A D B C.
        std::rotate(first + static_cast<std::ptrdiff_t>(to),
                    first + static_cast<std::ptrdiff_t>(from),
                    first + static_cast<std::ptrdiff_t>(from + 1));
    }
}

GameObject& GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

// Starts at the parent, so an object doesn't count as its own child.
bool GameObject::isChildOf(const GameObject& ancestor) const {
    for (const GameObject* o = parent_; o; o = o->parent_) {
        if (o == &ancestor) return true;
    }
    return false;
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

// The caller receives ownership; dropping the result deletes the object with its subtree.
std::unique_ptr<GameObject> GameObject::detachFromParent() {
    if (!parent_) return scene_->releaseRoot(*this);
    auto& list = parent_->children_;
    auto it =
        std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    // Moved out before the erase, which would otherwise delete this object.
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    return self;
}

void GameObject::setSceneRecursive(Scene& scene) {
    scene_ = &scene;
    for (auto& ch : children_) ch->setSceneRecursive(scene);
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    if (parent == this || (parent && parent->isChildOf(*this))) return;  // no cycles
    // Keep what is drawn: the world matrix (mirroring included), not just the angle.
    const Affine2 world = localToWorld();
    // Read while the old parent is still in place, and kept apart because the decomposition below
    // yields only the x and y scales.
    const float worldScaleZ = lossyScale().z;

    std::unique_ptr<GameObject> self = detachFromParent();
    if (parent) {
        // Has to follow the detaching, which needs the old scene_ to release a root.
        if (&parent->scene() != scene_) setSceneRecursive(parent->scene());
        parent_ = parent;
        parent->children_.push_back(std::move(self));
    } else {
        scene_->adoptRoot(std::move(self));
    }

    if (keepWorldPose) {
        // Solves parent * local = world for the new local matrix.
        const Affine2 local = parent_ ? parent_->localToWorld().inverse() * world : world;
        // Decompose into translate * rotate * scale. A mirrored result is put on x, the
        // axis the game mirrors archers and arrows on.
        const float det = local.determinant();
        const float len0 = std::sqrt(local.a * local.a + local.b * local.b);
        float sx = len0;
        float rot = std::atan2(local.b, local.a) * kRad2Deg;
        // Negating both the length and the axis moves the mirror into sx. For an unrotated scale
        // of (-2, 3), det is -6, so sx becomes -2, the angle 0 instead of 180, and sy = -6 / -2 =
        // 3.
        if (det < 0) {
            sx = -len0;
            rot = std::atan2(-local.b, -local.a) * kRad2Deg;
        }
        // The determinant of a rotation times a scale is sx * sy. A collapsed x axis gives 0 here
        // instead of a division by zero.
        const float sy = sx != 0 ? det / sx : 0;
        const float pz = parent_ ? parent_->lossyScale().z : 1;
        localPosition_ = {local.tx, local.ty, local.tz};
        localRotation_ = rot;
        localScale_ = {sx, sy, pz != 0 ? worldScaleZ / pz : worldScaleZ};
    }
    // Needed without keepWorldPose as well: an unchanged local pose under another parent is a new
    // world pose.
    markWorldDirty();

    // The new parent may be hidden where the old one was shown, or the reverse, so effective
    // activity is worked out again and a flip reported as in setActive().
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    const bool before = activeInHierarchy_;
    updateActiveInHierarchy(parentActive);
    if (before != activeInHierarchy_) runtime().lifecycle().activeChanged(*this);
}

// ---- components ----

void GameObject::attach(std::unique_ptr<Component> component) {
    // The reference is taken before the move empties the pointer. Owner and list entry are set
    // before the lifecycle is told, so the component can already reach its object then.
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    runtime().lifecycle().componentAdded(c);
}

void GameObject::removeComponent(Component& component) {
    if (component.object_ != this) return;
    runtime().lifecycle().requestRemove(component);
}

void GameObject::destroy() {
    // Repeated calls make only one request.
    if (destroyPending_ || destroyed_) return;
    runtime().lifecycle().requestDestroy(*this);
}

}  // namespace engine

#pragma once
// A scene object: name, tag, layer, active flag, a transform, a parent with ordered
// children, and the components that give it behaviour. The object owns its components and
// its children; its scene owns the roots.
//
// Transform: local position (z is depth), rotation about z in degrees, scale (x = -1
// mirrors). World rotation is the sum of the rotations up the chain; the world matrix is
// the full product, so a mirrored parent mirrors its children's points.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Weak.h"

namespace engine {

class Scene;
class Runtime;
struct Template;

class GameObject {
  public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void setTag(std::string tag) {
        tag_ = std::move(tag);
        tagKey_ = tagKeyOf(tag_);
    }
    [[nodiscard]] bool compareTag(std::string_view tag) const { return tag_ == tag; }
    // A number for the tag (equal tags, equal numbers), so searches compare numbers first.
    [[nodiscard]] uint64_t tagKey() const { return tagKey_; }
    [[nodiscard]] static uint64_t tagKeyOf(std::string_view tag) {
        return std::hash<std::string_view>{}(tag);
    }
    // Layer number, 0 to 31; the runtime's layer table names them (LayerTable.h).
    [[nodiscard]] int layer() const { return layer_; }
    void setLayer(int layer);
    // Sets the layer of this object and everything below it.
    void setLayerRecursive(int layer);

    // Active flags. Hiding runs onDisable (and ends the timed sequences) of every
    // component that stops being active; showing runs onEnable.
    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // ---- transform ----
    [[nodiscard]] Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p);
    [[nodiscard]] float localRotation() const { return localRotation_; }
    void setLocalRotation(float degrees);
    [[nodiscard]] Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s);

    [[nodiscard]] Vec3 position() const;
    void setPosition(Vec3 p);
    [[nodiscard]] float rotation() const;
    void setRotation(float degrees);
    // setPosition(p) and setLocalRotation(degrees) in one change of pose (its children are
    // told once).
    void setPositionAndLocalRotation(Vec3 p, float degrees);
    // Product of the scales up the chain (exact without rotated non-uniform scale).
    [[nodiscard]] Vec3 lossyScale() const;

    [[nodiscard]] const Affine2& localToWorld() const;
    [[nodiscard]] Affine2 worldToLocal() const { return localToWorld().inverse(); }
    [[nodiscard]] Vec3 transformPoint(Vec3 local) const {
        return localToWorld().transformPoint(local);
    }
    [[nodiscard]] Vec3 inverseTransformPoint(Vec3 world) const {
        return worldToLocal().transformPoint(world);
    }
    // The object's +x and +y axes as drawn in the world, unit length: mirroring (its own
    // and its parents') included, so a mirrored arrow's right() is the way it points.
    [[nodiscard]] Vec2 right() const { return localToWorld().transformVector({1, 0}).normalized(); }
    [[nodiscard]] Vec2 up() const { return localToWorld().transformVector({0, 1}).normalized(); }
    // Bumps whenever this object's world pose changes (its own or an ancestor's move).
    [[nodiscard]] uint64_t transformVersion() const { return transformVersion_; }

    // ---- hierarchy ----
    [[nodiscard]] GameObject* parent() const { return parent_; }
    // Moves the object under `parent` (nullptr = a root of its scene). With
    // `keepWorldPose` the world position, rotation and scale stay as they were.
    void setParent(GameObject* parent, bool keepWorldPose = true);
    [[nodiscard]] size_t childCount() const { return children_.size(); }
    // Makes room for `count` children, so that adding up to that many during play does not
    // allocate (an arrow sticking in a body part becomes its child).
    void reserveChildren(size_t count) { children_.reserve(count); }
    // The child at `index`, or nullptr when out of range.
    [[nodiscard]] GameObject* child(size_t index) const;
    // Finds a descendant by a "a/b/c" path of child names (first match at each level).
    [[nodiscard]] GameObject* find(std::string_view path) const;
    [[nodiscard]] size_t siblingIndex() const;
    // Moves the object to place `index` among its siblings (past the end: the last place).
    // Under a canvas, earlier siblings are drawn first, behind the later ones.
    void setSiblingIndex(size_t index);
    [[nodiscard]] GameObject& root();
    [[nodiscard]] bool isChildOf(const GameObject& ancestor) const;
    // "Root/child/grandchild".
    [[nodiscard]] std::string path() const;

    // ---- components ----
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        // A class that does not override a frame or step hook has the base's, which does
        // nothing: the frame and step passes need not visit it.
        owned->noUpdateHook_ = std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>;
        owned->noPhysicsStepHook_ =
            std::is_same_v<decltype(&T::onPhysicsStep), void (Component::*)()>;
        T& ref = *owned;
        attach(std::move(owned));
        return ref;
    }
    template <class T>
    [[nodiscard]] T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        }
        return out;
    }
    // Depth first, this object first; hidden objects only with `includeInactive`.
    template <class T>
    [[nodiscard]] T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const auto& ch : children_) {
            if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    // This object first, then up the parents.
    template <class T>
    [[nodiscard]] T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_) {
            if (T* t = o->getComponent<T>()) return t;
        }
        return nullptr;
    }
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const {
        return components_;
    }
    // Removes a component at the end of the frame (onDisable and onDestroy run then).
    void removeComponent(Component& component);

    // Destroys the object and its subtree at the end of the current frame.
    void destroy();
    [[nodiscard]] bool destroyPending() const { return destroyPending_; }

    [[nodiscard]] Scene& scene() const { return *scene_; }
    [[nodiscard]] Runtime& runtime() const;
    [[nodiscard]] const LifeToken& lifeToken() const { return token_; }
    // The template the pool made this object from (nullptr if it did not).
    [[nodiscard]] const Template* pooledFrom() const { return pooledFrom_; }
    // Which life of a pooled object this is: 0 as made, one more each time the pool hands
    // it out again (counted before it is shown, so its enable hooks see the new life).
    [[nodiscard]] uint32_t life() const { return life_; }

  private:
    friend class Scene;
    friend class ObjectPool;
    friend class Runtime;
    friend class Lifecycle;

    void attach(std::unique_ptr<Component> component);
    void markWorldDirty();
    void updateActiveInHierarchy(bool parentActive);
    void setSceneRecursive(Scene& scene);
    std::unique_ptr<GameObject> detachFromParent();
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : getComponents<T>()) out.push_back(t);
        for (const auto& ch : children_) ch->collectInChildren<T>(out, includeInactive);
    }

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    uint64_t tagKey_ = tagKeyOf("Untagged");
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool destroyed_ = false;

    Vec3 localPosition_{};
    float localRotation_ = 0;
    Vec3 localScale_{1, 1, 1};
    mutable Affine2 world_{};
    mutable float worldRotation_ = 0;
    mutable Vec3 worldScale_{1, 1, 1};
    mutable bool worldDirty_ = true;
    uint64_t transformVersion_ = 1;

    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    const Template* pooledFrom_ = nullptr;
    uint32_t life_ = 0;
    LifeToken token_;
};

}  // namespace engine

/*
 * Links a component to the services of its runtime, which it reaches through its owning object:
 * time, random numbers, sequences and the lifecycle. A change of the enabled flag is stored here
 * and reported to the lifecycle, which is told only about created components.
 */
#include "engine/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

namespace engine {

Component::~Component() = default;

// object_ stays null until GameObject::attach() sets it, so this and the accessors built on it
// can't be used in a component's constructor.
Runtime& Component::runtime() const {
    return object_->runtime();
}
Scene& Component::scene() const {
    return object_->scene();
}
Time& Component::time() const {
    return runtime().time();
}
Random& Component::random() const {
    return runtime().random();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && object_ && object_->activeInHierarchy();
}

void Component::onUpdate() {
    noUpdateHook_ = true;
}

void Component::onPhysicsStep() {
    noPhysicsStepHook_ = true;
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (object_ && created_) runtime().lifecycle().enabledChanged(*this);
}

SequenceId Component::startSequence(Sequence seq) {
    // created_ is checked apart, because isActiveAndEnabled() can already be true before creation.
    if (!isActiveAndEnabled() || !created_) return 0;
    return runtime().sequences().start(this, std::move(seq));
}

void Component::stopSequence(SequenceId id) {
    if (object_) runtime().sequences().stop(id);
}

void Component::stopAllSequences() {
    if (object_) runtime().sequences().stopAll(this);
}

bool Component::isSequenceRunning(SequenceId id) const {
    return object_ && runtime().sequences().isRunning(id);
}

std::string Component::typeName() const {
    // typeid on *this gives the most derived class, so subclasses get their own name without
    // overriding this. The demangled text is malloc'ed, hence std::free as the deleter.
    const char* raw = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : raw;
    // Drop namespaces: dumps show the class name as the game calls it.
    if (auto pos = name.rfind("::"); pos != std::string::npos) name = name.substr(pos + 2);
    return name;
}

void Component::dump(nlohmann::json& /*out*/) const {}

}  // namespace engine

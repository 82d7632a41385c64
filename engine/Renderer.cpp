/*
 * Registers the component with Graphics while it is enabled and answers the sorting queries from
 * its object. The Graphics pointer is remembered from onEnable until onDisable, so it also tells
 * the destructor whether a registration is still left to undo.
 */
#include "engine/Renderer.h"

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Runtime.h"

namespace engine {

Renderer::~Renderer() {
    if (graphics_) graphics_->removeDrawable(*this);
}

float Renderer::depth() const {
    return gameObject().position().z;
}

int Renderer::layer() const {
    return gameObject().layer();
}

Graphics& Renderer::graphics() const {
    return runtime().system<Graphics>();
}

void Renderer::onEnable() {
    graphics_ = &graphics();
    graphics_->addDrawable(*this);
}

void Renderer::onDisable() {
    if (graphics_) graphics_->removeDrawable(*this);
    graphics_ = nullptr;
}

void Renderer::dump(nlohmann::json& out) const {
    out["sortingOrder"] = sortingOrder_;
    const Color& c = material.color;
    out["color"] = {c.r, c.g, c.b, c.a};
}

}  // namespace engine

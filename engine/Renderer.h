#pragma once
// The base of the drawing components (sprites, meshes, lines, trails, particles): a
// component that registers with Graphics as a World drawable while it is active and
// enabled, with its own material, a sorting order and its object's depth (world z) and
// layer.

#include <nlohmann/json_fwd.hpp>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/Graphics.h"

namespace engine {

// Per-renderer drawing settings; each renderer has its own copy, so tinting one renderer
// never tints another.
struct Material {
    // Multiplies every vertex colour.
    Color color = Color::white();
    // Null draws flat colour.
    const Texture* mainTexture = nullptr;
    BlendMode blend = BlendMode::Alpha;
    // Meshes: multiply by the mesh's vertex colours (off: only `color`).
    bool useVertexColors = true;
};

class Renderer : public Component, public Drawable {
  public:
    ~Renderer() override;

    Material material;

    [[nodiscard]] int sortingOrder() const override { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    [[nodiscard]] bool visible() const override { return isActiveAndEnabled(); }
    [[nodiscard]] float depth() const override;
    [[nodiscard]] int layer() const override;

    void onEnable() override;
    void onDisable() override;
    void dump(nlohmann::json& out) const override;

  protected:
    [[nodiscard]] Graphics& graphics() const;

  private:
    Graphics* graphics_ = nullptr;
    int sortingOrder_ = 0;
};

}  // namespace engine

#pragma once
// Layers tie scene content to physics: every object has a layer number (0 to 31), and a
// collision matrix says which pairs of layers touch. The engine knows no layer but layer 0,
// "Default"; the game names its layers and fills the matrix once, at start, in the
// RuntimeConfig it makes its runtime with (App: AppSetup::runtime):
//
//     engine::LayerTable t;            // only "Default", every layer touching every layer
//     t.setName(4, "Ramp");
//     t.clearMatrix();                 // from here on only what is allowed touches
//     t.setCollide(4, 4, true);
//
// The physics world starts from this matrix and can change it at run time
// (PhysicsWorld::setLayersCollide, resetCollisionMatrix). The names are what the scene
// dump writes for an object's layer.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class LayerTable {
  public:
    static constexpr int kMaxLayers = 32;
    static constexpr int kDefault = 0;

    // Layer 0 is called "Default", the others have no name yet; every layer touches every
    // layer.
    LayerTable();

    // Names `layer` (ignored outside 0..31).
    void setName(int layer, std::string_view name);
    // The name of `layer`; a layer without a name is called by its number ("9"), and a
    // number outside 0..31 is "Default".
    [[nodiscard]] std::string layerName(int layer) const;
    // The layer called `name`, or -1 when there is none.
    [[nodiscard]] int layerFromName(std::string_view name) const;

    // Whether layers a and b touch (false for numbers outside 0..31). Symmetric.
    [[nodiscard]] bool collide(int a, int b) const;
    // Lets a and b touch or not (both ways; ignored outside 0..31).
    void setCollide(int a, int b, bool collide);
    // No layer touches any.
    void clearMatrix();
    // The layers that `layer` touches, one bit per layer (0 outside 0..31).
    [[nodiscard]] uint32_t mask(int layer) const;

  private:
    std::array<std::string, kMaxLayers> names_;
    std::array<uint32_t, kMaxLayers> masks_{};
};

}  // namespace engine

#pragma once
// A trail of fading afterimages behind the player's archer: a chain of flat quads, each
// pulled a fixed fraction of the way toward the one before it every frame (the first
// toward this object, which follows the archer), each showing a snapshot of the archer.
// A camera of its own renders the archer into a ring of render textures, one per quad,
// moving on to the next every 0.01 s, so the quads show a series of recent snapshots.
// The camera draws only while this component is enabled (the trail is shown): a hidden
// trail costs no drawing.
//
// Everything here is state updated per frame: what the quads show changes only in drawn
// frames, where the snapshot camera draws, and nothing else depends on it.

#include <array>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Weak.h"

namespace engine {
class Camera;
class GameObject;
class Texture;
}  // namespace engine

class EffectShaddow : public engine::Component {
  public:
    // Seconds between two snapshots.
    static constexpr float kSnapshotEvery = 0.01f;
    // Opacity of quad k: kFirstOpacity - kOpacityStep x k.
    static constexpr float kFirstOpacity = 0.6f;
    static constexpr float kOpacityStep = 0.1f;
    // The fraction of its gap each of the first four quads closes per frame.
    static constexpr std::array<float, 4> kPull{0.25f, 0.2f, 0.15f, 0.1f};

    engine::Camera* goCam = nullptr;  // the snapshot camera
    // The object followed (tagged "Player").
    engine::Weak<engine::GameObject> target;
    // The afterimage quads; once detached they are roots of the scene, which may destroy
    // them before this component.
    std::vector<engine::Weak<engine::GameObject>> arrShaddow;
    std::vector<engine::Texture*> arrRDT;  // one render texture per quad
    float time = 0;                        // since the camera last moved on
    int i = 0;                             // quad and texture being captured

    void onStart() override;
    void onEnable() override;
    void onDisable() override;
    void onUpdate() override;
    // time, i, and each quad's place and opacity.
    void dump(nlohmann::json& out) const override;

  private:
    bool started_ = false;
};

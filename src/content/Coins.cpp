#include "content/Coins.h"

#include <cmath>

#include "art/UiArt.h"
#include "data/Layers.h"
#include "enemy/Coin.h"
#include "engine/AnimationClip.h"
#include "engine/Animator.h"
#include "engine/CircleCollider.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Math.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Template.h"

namespace content {
namespace {

using engine::GameObject;

// World units across the coin, and seconds of one turn about its upright axis.
constexpr float kCoinSize = 0.62f;
constexpr float kSpinSeconds = 0.7f;
// Drawn over the ramps and the archers, under the effects.
constexpr int kCoinOrder = 38;

// The turn seen edge-on: the picture's width follows |cos| of the turn.
engine::AnimationClip spinClip() {
    engine::AnimationClip clip;
    clip.name = "spin";
    clip.length = kSpinSeconds;
    clip.loop = true;
    engine::AnimationTrack track;
    track.path = "art";
    track.property = engine::AnimProperty::ScaleX;
    constexpr int kKeys = 16;
    for (int i = 0; i <= kKeys; ++i) {
        const float t = static_cast<float>(i) / kKeys;
        const float w = std::fabs(std::cos(t * 2 * engine::kPi));
        track.keys.push_back({t * kSpinSeconds, std::max(w, 0.08f)});
    }
    clip.tracks.push_back(track);
    return clip;
}

GameObject& buildCoin(engine::Scene& s) {
    engine::Graphics& g = s.runtime().system<engine::Graphics>();
    GameObject& root = s.createObject("Coin");
    auto& body = root.addComponent<engine::Rigidbody>();
    body.setMass(0.05f);
    body.setAngularDamping(2);
    body.setFreezeRotation(true);  // the picture spins by itself; it stays upright
    auto& col = root.addComponent<engine::CircleCollider>();
    col.setRadius(kCoinSize * 0.45f);
    col.setBounciness(0.55f);
    col.setFriction(0.3f);

    GameObject& art = s.createObject("art", &root);
    auto& picture = art.addComponent<engine::SpriteRenderer>();
    const engine::Texture* tex = uiIcon(g, UiIcon::Coin);
    if (tex)
        picture.sprite = engine::Sprite::of(*tex, static_cast<float>(tex->width()) / kCoinSize);
    picture.setSortingOrder(kCoinOrder);

    auto& animator = root.addComponent<engine::Animator>();
    animator.addState(spinClip());
    root.addComponent<Coin>();
    // The ramp the duel was on is made solid on its own layer ("Default") and the one below
    // on "Ramp"; a coin lands on either as a ramp would, so it shares the ramps' layer.
    root.setLayerRecursive(Layers::Ramp);
    return root;
}

}  // namespace

const engine::Template& coinTemplate() {
    static const engine::Template tpl{"Coin", buildCoin};
    return tpl;
}

}  // namespace content

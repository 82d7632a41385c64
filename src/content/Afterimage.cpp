/*
 * Builds the objects behind the archer's trail and wires them together, leaving its running to the
 * components added to the root. The camera and the quads share one centre and one span, so a
 * picture shown on a quad has the size and place at which the camera saw it. Texture k goes to
 * quad k's material, and both are pushed in the same pass, which keeps the effect's two lists in
 * step.
 */
#include "content/Afterimage.h"

#include <memory>
#include <string>

#include "data/Layers.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "player/AfterimageSwitch.h"
#include "player/EffectShaddow.h"

namespace content {
namespace {

using engine::GameObject;
using engine::Vec3;

constexpr int kQuads = 4;
// The snapshot's middle above the archer's feet (its object's origin).
constexpr float kMiddleAbove = 1.0f;
// Under every part of the archer, over the ramps.
constexpr int kQuadOrder = 8;

// A square of the snapshot's span, its middle kMiddleAbove over the object's origin.
std::shared_ptr<engine::Mesh> snapshotQuad() {
    auto mesh = std::make_shared<engine::Mesh>();
    const float h = kAfterimageSpan * 0.5f;
    // With a span of 3.6, h is 1.8 and the square runs from -0.8 to 2.8 in y. The UVs follow the
    // vertex order (bottom left, top left, bottom right, top right), so the picture stands
    // upright.
    const float lo = kMiddleAbove - h, hi = kMiddleAbove + h;
    mesh->setVertices({{-h, lo, 0}, {-h, hi, 0}, {h, lo, 0}, {h, hi, 0}});
    mesh->setTriangles({0, 1, 2, 1, 3, 2});
    mesh->setUV({{0, 0}, {0, 1}, {1, 0}, {1, 1}});
    return mesh;
}

}  // namespace

GameObject& buildAfterimage(engine::Scene& scene) {
    engine::Graphics& g = scene.runtime().system<engine::Graphics>();
    GameObject& root = scene.createObject("EffectShaddow");
    auto& effect = root.addComponent<EffectShaddow>();

    GameObject& camObj = scene.createObject("ShaddowCamera", &root);
    camObj.setLocalPosition({0, kMiddleAbove, -10});
    auto& cam = camObj.addComponent<engine::Camera>();
    // An orthographic size is half the view's height, so this must stay half the quad's span or
    // the trail would change scale against the archer.
    cam.orthographicSize = kAfterimageSpan * 0.5f;
    cam.backgroundColor = engine::Color{0, 0, 0, 0};
    cam.cullingMask = 1u << Layers::PlayerBody;
    cam.depth = -10;
    effect.goCam = &cam;

    const std::shared_ptr<engine::Mesh> quad = snapshotQuad();
    for (int k = 0; k < kQuads; ++k) {
        engine::Texture& rt = g.createRenderTexture("fx/afterimage/" + std::to_string(k),
                                                    kAfterimagePixels, kAfterimagePixels);
        GameObject& q = scene.createObject("shaddow" + std::to_string(k), &root);
        q.setLocalPosition({0, 0, 0.5f});
        q.addComponent<engine::MeshFilter>().mesh = quad;
        auto& mr = q.addComponent<engine::MeshRenderer>();
        mr.material.mainTexture = &rt;
        mr.setSortingOrder(kQuadOrder);
        effect.arrShaddow.push_back(&q);
        effect.arrRDT.push_back(&rt);
    }
    // The camera starts on the first texture, so this has to come after the loop that fills the
    // list.
    cam.targetTexture = effect.arrRDT[0];
    root.addComponent<AfterimageSwitch>().effect = &effect;
    return root;
}

}  // namespace content

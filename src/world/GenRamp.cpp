/*
 * Turns a width and two end heights into a sloped body, a lid on top and a strip underneath, using
 * the same fields for all three so that their edges meet. onCreate has to run first, since it
 * makes the body mesh that buildBody refills; reGenRamp then stores new sizes and repeats the
 * three builds. setColor changes materials and leaves the geometry alone.
 */
#include "world/GenRamp.h"

#include "engine/Color.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "engine/PolygonCollider.h"

namespace {

constexpr float kStrip = 0.5f;  // thickness of the lid and of the bottom strip

std::vector<engine::Vec3> facingNormals() {
    return std::vector<engine::Vec3>(4, {0, 0, -1});
}

// Matches vertices listed as left, right, left, right, one edge after the other.
std::vector<engine::Vec2> stretchedUV() {
    return {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
}

// A new mesh on child `index`'s mesh holder (none when the child or its holder is missing).
std::shared_ptr<engine::Mesh> freshChildMesh(engine::GameObject& obj, size_t index) {
    engine::GameObject* c = obj.child(index);
    auto* holder = c ? c->getComponent<engine::MeshFilter>() : nullptr;
    if (!holder) return nullptr;
    holder->mesh = std::make_shared<engine::Mesh>();
    return holder->mesh;
}

}  // namespace

void GenRamp::onCreate() {
    mf = gameObject().getComponent<engine::MeshFilter>();
    mesh = std::make_shared<engine::Mesh>();
    // The holder and the field share one mesh, so refilling it later updates what is drawn.
    if (mf) mf->mesh = mesh;
    buildLid();
    buildBody();
    buildBottom();
}

void GenRamp::reGenRamp(float w, float left, float right, bool isLR) {
    width = w;
    h1 = left;
    h2 = right;
    isLeftRight = isLR;
    buildLid();
    buildBody();
    buildBottom();
}

void GenRamp::buildLid() {
    const float w = width;
    if (auto lid = freshChildMesh(gameObject(), 0)) {
        lid->setVertices({{-w, h1, 0}, {w, h2, 0}, {-w, h1 + kStrip, 0}, {w, h2 + kStrip, 0}});
        lid->setNormals(facingNormals());
        lid->setTriangles({0, 2, 1, 2, 3, 1});
        lid->setUV(stretchedUV());
    }
    if (auto* col = gameObject().getComponent<engine::PolygonCollider>()) {
        // The points walk around the outline; the mesh's vertex order would make the edges cross.
        col->setPoints({{-w, h1}, {w, h2}, {w, h2 + kStrip}, {-w, h1 + kStrip}});
    }
}

void GenRamp::buildBody() {
    if (!mesh) return;
    const float w = width;
    // The body is h1 thick at both ends: heights 3 and 5.5 give a lower edge from 0 to 2.5.
    _vertexArray = {{-w, 0, 0}, {w, h2 - h1, 0}, {-w, h1, 0}, {w, h2, 0}};
    mesh->setVertices(_vertexArray);
    mesh->setTriangles({0, 2, 1, 2, 3, 1});
    mesh->setColors(std::vector<engine::Color>(4, engine::Color{1, 0, 0, 1}));
    mesh->setNormals(facingNormals());
    std::vector<engine::Vec2> uv;
    uv.reserve(_vertexArray.size());
    // Texture coordinates follow position, so the pattern keeps its scale when the ramp changes
    // size.
    for (const engine::Vec3& v : _vertexArray) uv.push_back(v.xy());
    mesh->setUV(std::move(uv));
}

void GenRamp::buildBottom() {
    auto strip = freshChildMesh(gameObject(), 1);
    if (!strip) return;
    const float w = width;
    const float rise = h2 - h1;
    strip->setVertices({{-w, 0, 0}, {w, rise, 0}, {-w, -kStrip, 0}, {w, rise - kStrip, 0}});
    strip->setNormals(facingNormals());
    // This strip lists its upper edge first, so it needs a different index order from the lid to
    // stay clockwise.
    strip->setTriangles({1, 2, 0, 1, 3, 2});
    strip->setUV(stretchedUV());
}

void GenRamp::setColor(float deepColor) {
    engine::Color tint{deepColor, deepColor, deepColor, 1};
    if (auto* own = gameObject().getComponent<engine::MeshRenderer>()) {
        own->material.color = tint;
        tint = own->material.color;
    }
    for (size_t i = 0; i < 2; ++i) {
        engine::GameObject* c = gameObject().child(i);
        if (auto* mr = c ? c->getComponent<engine::MeshRenderer>() : nullptr)
            mr->material.color = tint;
    }
}

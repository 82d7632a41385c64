#include "DrawFixture.h"
#include "engine/Log.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"

namespace {

using drawtest::describe;
using drawtest::near;
using engine::Color;

struct MeshRendererTest : drawtest::DrawFixture {
    engine::MeshRenderer* renderer = nullptr;
    std::shared_ptr<engine::Mesh> mesh = std::make_shared<engine::Mesh>();

    // A quad from (x0, y0) to (x1, y1) with uv (0,0)..(u, v), wound clockwise like a ramp.
    void quad(float x0, float y0, float x1, float y1, float u = 1, float v = 1) {
        mesh->setVertices({{x0, y0, 0}, {x1, y0, 0}, {x0, y1, 0}, {x1, y1, 0}});
        mesh->setTriangles({0, 2, 1, 2, 3, 1});
        mesh->setUV({{0, 0}, {u, 0}, {0, v}, {u, v}});
    }

    void SetUp() override {
        DrawFixture::SetUp();
        engine::GameObject& o = scene().createObject("mesh");
        o.addComponent<engine::MeshFilter>().mesh = mesh;
        renderer = &o.addComponent<engine::MeshRenderer>();
    }
};

TEST_F(MeshRendererTest, VertexColoursTimesTheMaterialTint) {
    quad(-2, -2, 2, 2);
    mesh->setColors({Color{1, 0, 0, 1}, Color{1, 0, 0, 1}, Color{1, 0, 0, 1}, Color{1, 0, 0, 1}});
    renderer->material.color = Color{0.5f, 0.5f, 0.5f, 1};
    drawFrame();
    EXPECT_TRUE(near(at(0, 0), Color{0.5f, 0, 0, 1})) << describe(at(0, 0));
    // Vertex colours off: the tint alone.
    renderer->material.useVertexColors = false;
    drawFrame();
    EXPECT_TRUE(near(at(0, 0), Color{0.5f, 0.5f, 0.5f, 1})) << describe(at(0, 0));
}

TEST_F(MeshRendererTest, TextureCoordinatesStartAtTheBottomLeft) {
    // Top half of the picture red, bottom half blue.
    renderer->material.mainTexture = &halves("rows", 0xff0000ffu, 0xffff0000u, true);
    quad(-2, -2, 2, 2);
    drawFrame();
    EXPECT_TRUE(near(at(0, 1), Color{1, 0, 0, 1})) << describe(at(0, 1));
    EXPECT_TRUE(near(at(0, -1), Color{0, 0, 1, 1})) << describe(at(0, -1));
}

TEST_F(MeshRendererTest, CoordinatesPastOneRepeatTheTexture) {
    // Left half red, right blue; uv 0..2 across the quad shows it twice.
    renderer->material.mainTexture = &halves("cols", 0xff0000ffu, 0xffff0000u);
    quad(-2, -1, 2, 1, 2, 1);
    drawFrame();
    const float xs[] = {-1.5f, -0.5f, 0.5f, 1.5f};
    const Color expected[] = {{1, 0, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}, {0, 0, 1, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(near(at(xs[i], 0), expected[i]))
            << "x " << xs[i] << ": " << describe(at(xs[i], 0));
    }
    // A rebuild of the same mesh is picked up (the cut pieces are cached per version).
    quad(-2, -1, 2, 1, 1, 1);
    drawFrame();
    EXPECT_TRUE(near(at(-0.25f, 0), Color{1, 0, 0, 1})) << describe(at(-0.25f, 0));
    EXPECT_TRUE(near(at(0.25f, 0), Color{0, 0, 1, 1})) << describe(at(0.25f, 0));
}

TEST_F(MeshRendererTest, ARepeatingMeshLeavesNoCrackAgainstItsNeighbour) {
    // A turned ramp: a body with a repeating texture under a lid that shares its top edge.
    renderer->material.mainTexture = &halves("bricks", 0xff204080u, 0xff306090u);
    mesh->setVertices({{-4, -1.5f, 0}, {4, -1.5f, 0}, {-4, 0, 0}, {4, 0, 0}});
    mesh->setTriangles({0, 2, 1, 2, 3, 1});
    mesh->setUV({{-4, -1.5f}, {4, -1.5f}, {-4, 0}, {4, 0}});
    renderer->gameObject().setLocalRotation(11.5f);
    auto lidMesh = std::make_shared<engine::Mesh>();
    lidMesh->setVertices({{-4, 0, 0}, {4, 0, 0}, {-4, 0.4f, 0}, {4, 0.4f, 0}});
    lidMesh->setTriangles({0, 2, 1, 2, 3, 1});
    engine::GameObject& lid = scene().createObject("lid");
    lid.setLocalRotation(11.5f);
    lid.addComponent<engine::MeshFilter>().mesh = lidMesh;
    lid.addComponent<engine::MeshRenderer>().material.color = Color{0, 1, 0, 1};
    drawFrame();
    // Walk along the shared edge: every pixel is lid or body, none is background.
    int cracks = 0;
    for (float x = -2.6f; x <= 2.6f; x += 0.01f) {
        const float y = x * std::tan(11.5f * engine::kDeg2Rad);
        const int px = static_cast<int>(360 + x * 128), py = static_cast<int>(640 - y * 128);
        for (int dy = -2; dy <= 2; ++dy) {
            if (near(image.pixel(px, py + dy), background)) ++cracks;
        }
    }
    EXPECT_EQ(cracks, 0);
}

TEST_F(MeshRendererTest, RepeatsTooBigToHoldAreCutInstead) {
    // 3 x 3 repeats of a 1024-pixel texture would take 9.4 million pixels.
    std::vector<uint32_t> px(1024 * 1024);
    for (size_t i = 0; i < px.size(); ++i) px[i] = (i % 1024) < 512 ? 0xff0000ffu : 0xffff0000u;
    engine::Texture& big = gfx.createTexture("big", 1024, 1024, px.data());
    EXPECT_EQ(gfx.repeatedTexture(big, 3, 3), nullptr);
    renderer->material.mainTexture = &big;
    quad(-3, -1, 3, 1, 3, 3);
    drawFrame();
    const float xs[] = {-2.5f, -1.5f, -0.5f, 0.5f, 1.5f, 2.5f};
    for (int i = 0; i < 6; ++i) {
        const Color want = i % 2 == 0 ? Color{1, 0, 0, 1} : Color{0, 0, 1, 1};
        EXPECT_TRUE(near(at(xs[i], 0.1f), want))
            << "x " << xs[i] << ": " << describe(at(xs[i], 0.1f));
    }
}

TEST_F(MeshRendererTest, TrianglesNamingMissingVerticesAreNotDrawn) {
    quad(-2, -2, 2, 2);
    mesh->setTriangles({0, 2, 1, 2, 3, 7});
    const auto before = engine::logCounters().warnings;
    drawFrame();
    drawFrame();
    EXPECT_TRUE(near(at(0, 0), background));
    EXPECT_EQ(engine::logCounters().warnings, before + 1);  // said once, not every frame
}

TEST_F(MeshRendererTest, EachRendererHasItsOwnMaterial) {
    quad(-2, -2, 0, 2);
    engine::GameObject& other = scene().createObject("other");
    other.setLocalPosition({2, 0, 0});
    other.addComponent<engine::MeshFilter>().mesh = mesh;  // the same mesh, shared
    auto& second = other.addComponent<engine::MeshRenderer>();
    renderer->material.color = Color{0, 1, 0, 1};
    second.material.color = Color{0, 0, 1, 1};
    drawFrame();
    EXPECT_TRUE(near(at(-1, 0), Color{0, 1, 0, 1}));
    EXPECT_TRUE(near(at(1, 0), Color{0, 0, 1, 1}));
}

}  // namespace

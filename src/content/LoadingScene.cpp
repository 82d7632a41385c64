/*
 * Builds the loading screen: a wide landscape, the title and a progress track with an arrow on it.
 * The sound player and the ad manager are made sure of first, then the pictures are added from
 * back to front. One marker object links the progress parts: PreLoading and TrackFill both get it
 * with the two track ends, and TrackFill works out the gold bar from where the marker stands.
 * Moving the marker is therefore enough to move the arrow and fill the bar.
 */
#include "content/LoadingScene.h"

#include <algorithm>

#include "art/UiArt.h"
#include "art/UiStyle.h"
#include "content/HouseAds.h"
#include "content/SoundPlayer.h"
#include "content/UiKit.h"
#include "data/CanvasSize.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAnimation.h"
#include "engine/ui/UiRect.h"
#include "world/BG.h"
#include "world/PreLoading.h"

namespace content {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Fills the track up to the sliding marker.
struct TrackFill : engine::Component {
    // All four are set after the component is added and are not owned; onUpdate() does nothing
    // while one is missing.
    engine::Image* fill = nullptr;
    GameObject* marker = nullptr;
    GameObject* from = nullptr;
    GameObject* to = nullptr;
    void onUpdate() override {
        if (!fill || !marker || !from || !to) return;
        const float span = to->position().x - from->position().x;
        // Guards the division below against ends that coincide or are swapped; the bar then keeps
        // its last fill.
        if (span <= 0) return;
        // With the ends at -240 and 240 and the marker at 0 this gives 240 / 480 = 0.5. Being a
        // ratio of distances, it does not change with the canvas scale, and the clamp keeps a
        // marker beyond an end at 0 or 1.
        fill->fillAmount = engine::clamp01((marker->position().x - from->position().x) / span);
    }
};

// The panorama: sky, far mountains, hills and clouds, wide enough for any offset.
GameObject& backdrop(GameObject& canvas) {
    engine::Graphics& g = canvas.runtime().system<engine::Graphics>();
    // The extra width leaves 1024 + 32 = 1056 units beyond the canvas on each side, so a sideways
    // shift up to that size uncovers no gap.
    GameObject& bg = kit::node(canvas, "BG", {0, 0}, {kCanvasWidth + 2 * 1024 + 64, kCanvasHeight});
    bg.addComponent<BG>();

    GameObject& sky = kit::cover(bg, "sky");
    auto& skyImg = sky.addComponent<engine::Image>();
    skyImg.sprite = skyGradient(g);
    // The sky is just scenery, so it must not catch touches.
    skyImg.raycastTarget = false;

    const float w = engine::uiRect(bg).sizeDelta.x;
    kit::flat(bg, "sunGlow", {260, 330}, {520, 520}, Color{1, 0.97f, 0.85f, 0.55f}).sprite =
        uiIcon(g, UiIcon::Glow);
    kit::flat(bg, "sun", {260, 330}, {120, 120}, Color::hex(0xfff6d8), 60);

    // A layer of strips side by side, each about as many units wide as its picture has
    // pixels so it stays sharp; the picture repeats seamlessly. `shift` moves the
    // pattern, so two layers of one picture do not line up.
    using Layer = const engine::Texture* (*)(engine::Graphics&);
    auto panorama = [&](const char* name, Layer layer, float y, float h, Color tint, float shift) {
        const float tile = w * 0.5f;
        // Starts a whole tile left of the edge, so a positive shift leaves no gap there; this
        // holds for shifts up to one tile.
        for (float x = -w * 0.5f + shift - tile; x < w * 0.5f; x += tile) {
            // Drops a strip that ends at or before the left edge. With shift 0 the first one ends
            // exactly there, which leaves two strips; with shift 520 it still shows 520 units, so
            // three are made.
            if (x + tile <= -w * 0.5f) continue;
            // One unit wider than the step, so neighbours overlap and no seam shows between them.
            engine::Image& img = kit::flat(bg, name, {x + tile * 0.5f, y}, {tile + 1, h}, tint);
            img.sprite = layer(g);
        }
    };
    panorama("mountains", farMountains, -190, 700, Color::white(), 0);
    // A nearer range: the same peaks further along, hazier blue-green and lower.
    panorama("mountainsNear", farMountains, -330, 560, Color::hex(0xb4d6c8), 520);
    const Vec2 clouds[] = {{-900, 420}, {-420, 250}, {60, 470},
                           {520, 180},  {980, 400},  {-1250, 200}};
    int i = 0;
    for (const Vec2& c : clouds) {
        // Gives the sizes 0.7, 0.85 and 1.0 in turn, so the clouds are 210, 255 and 300 wide and
        // then repeat.
        const float s = 0.7f + 0.15f * static_cast<float>(i % 3);
        engine::Image& img = kit::picture(bg, "cloud", UiIcon::Cloud, c, Vec2{300, 125} * s);
        img.color = Color{1, 1, 1, 0.92f};
        ++i;
    }
    // Added after the clouds, so the hills are drawn in front of them while the mountains stay
    // behind.
    panorama("hills", nearHills, -470, 560, Color::white(), 0);
    return bg;
}

}  // namespace

void buildLoadingScene(engine::Scene& scene) {
    ensureSoundPlayer(scene.runtime());
    // The manager outlives the scene, so a later load of this one finds it and builds nothing new.
    ensureAdManager(scene);

    GameObject& root = scene.createObject("PreLoading");
    GameObject& canvasObj = scene.createObject("Canvas", &root);
    auto& canvas = canvasObj.addComponent<engine::Canvas>();
    backdrop(canvasObj);

    // Title: the bow over a glow, the name on a ribbon.
    engine::Graphics& g = scene.runtime().system<engine::Graphics>();
    kit::flat(canvasObj, "titleGlow", {0, 330}, {560, 560}, Color{1, 1, 1, 0.6f}).sprite =
        uiIcon(g, UiIcon::Glow);
    kit::picture(canvasObj, "emblem", UiIcon::Bow, {0, 340}, {260, 260});
    kit::label(canvasObj, "title", {0, 150}, {700, 130}, "ARCHER",
               {style::kTitleSize, Color::white(), style::kInk, 6, true, true});
    GameObject& ribbon = kit::node(canvasObj, "ribbon", {0, 50}, {300, 84});
    kit::flat(ribbon, "edge", {0, -6}, {300, 84}, style::kOrangeEdge, 30);
    kit::flat(ribbon, "face", {0, 0}, {300, 84}, style::kOrange, 30);
    kit::label(ribbon, "text", {0, 2}, {300, 84}, "DUEL",
               {style::kHeadingSize + 8, Color::white(), style::kOrangeEdge, 5, false, true});

    // The progress track; p1 and p2 are its ends, the arrow rides between them.
    GameObject& bar = kit::node(canvasObj, "progress", {0, -380}, {520, 40});
    kit::flat(bar, "track", {0, -3}, {520, 40}, style::kInk.withAlpha(0.55f), 20);
    // 500 by 24 inside the 520 by 40 track, so a dark rim stays visible round the gold.
    engine::Image& fill = kit::flat(bar, "fill", {0, 0}, {500, 24}, style::kGold, 12);
    fill.type = engine::ImageType::Filled;
    fill.fillAmount = 0;
    // The ends have no size or picture, as just their positions are used.
    GameObject& p1 = kit::node(bar, "p1", {-240, 0}, {0, 0});
    GameObject& p2 = kit::node(bar, "p2", {240, 0}, {0, 0});
    // Starts exactly on p1, which agrees with the bar's starting fill of 0.
    GameObject& marker = kit::node(bar, "marker", {-240, 0}, {100, 100});
    // A child of the marker, so it rides along. It is set 30 units back, but the fill is measured
    // at the marker, not at this picture.
    GameObject& arrow = kit::node(marker, "arrow", {-30, 0}, {100, 100});
    kit::pictureOn(arrow, UiIcon::Arrow);
    kit::label(canvasObj, "loading", {0, -315}, {400, 50}, "LOADING",
               {style::kSmallSize, Color::white(), style::kInk, 3, true, true});
    engine::Text& percent =
        kit::label(canvasObj, "percent", {0, -450}, {300, 70}, "0%",
                   {style::kHeadingSize, Color::white(), style::kInk, 5, true, true});
    kit::label(canvasObj, "hint", {0, -575}, {680, 50}, "Drag back to aim, let go to shoot!",
               {style::kSmallSize, Color::white(), style::kInk, 3, true, true});

    auto& tf = bar.addComponent<TrackFill>();
    tf.fill = &fill;
    tf.marker = &marker;
    tf.from = &p1;
    tf.to = &p2;

    auto& pre = root.addComponent<PreLoading>();
    pre.textPercen = &percent;
    // The same marker and ends as TrackFill has. If one of them is replaced, both components need
    // the new object, or the bar and the arrow drift apart.
    pre.trPercent = &marker;
    pre.p1 = &p1;
    pre.p2 = &p2;
    pre.canvas = &canvas;
}

}  // namespace content

#pragma once
// The UI's engine system: routes pointer events to the topmost raycast target (canvases by
// sorting order, then by creation; inside a canvas, later siblings over earlier ones and
// children over parents), and holds what labels and images share: the fonts, texture
// names for label textures, and the rounded-corner textures.

#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/EngineSystem.h"
#include "engine/Weak.h"
#include "engine/ui/Font.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class Canvas;
class Component;
class GameObject;
class Texture;
class UiGraphic;

class UiSystem : public EngineSystem {
  public:
    explicit UiSystem(Runtime& runtime);
    ~UiSystem() override;

    void processInput(std::span<const PointerEvent> events) override;

    void addCanvas(Canvas& canvas);
    void removeCanvas(Canvas& canvas);

    struct Hit {
        UiGraphic* graphic = nullptr;
        Canvas* canvas = nullptr;
    };
    // The topmost raycast target under a screen point over all canvases.
    [[nodiscard]] Hit raycast(Vec2 screen) const;
    // The object that takes the events of `obj`: itself or the nearest parent with an
    // active pointer handler, or nullptr.
    [[nodiscard]] static GameObject* handlerObject(GameObject* obj);
    // Whether a pointer is held down on some UI object.
    [[nodiscard]] bool isPointerDown(int64_t pointerId) const;
    // Pointers followed at once; the events of any more are dropped (and counted).
    static constexpr size_t kMaxLivePointers = 32;
    [[nodiscard]] int64_t ignoredPointerEvents() const { return ignoredPointerEvents_; }
    [[nodiscard]] size_t livePointers() const { return pointers_.size(); }

    [[nodiscard]] FontCache& fonts() { return fonts_; }
    // A texture name for a label to own; released names are handed out again, so labels
    // that come and go reuse the same textures.
    std::string acquireTextureName();
    void releaseTextureName(std::string name);
    // A white rounded-corner tile of `radiusPx` (made once): corners of that radius around
    // a small solid middle, for nine-slice drawing.
    const Texture* roundedCornerTexture(int radiusPx);

    // Label rasterisations so far (all labels).
    [[nodiscard]] int64_t labelRenders() const { return labelRenders_; }
    void countLabelRender() { ++labelRenders_; }

  private:
    struct PointerState {
        int64_t id = 0;
        bool down = false;
        bool seen = false;  // `last` holds a position
        Weak<GameObject> press;
        Weak<GameObject> hover;
        Vec2 last;
        Vec2 pressPosition;
    };
    PointerState& state(int64_t id);
    void setHover(PointerState& st, GameObject* obj, const UiPointerEvent& e);
    template <class Fn>
    void deliver(GameObject* target, UiPointerEvent e, Fn&& fn);

    std::vector<Canvas*> canvases_;
    mutable std::vector<Canvas*> sortedScratch_;
    std::vector<PointerState> pointers_;
    std::vector<std::pair<Weak<Component>, PointerHandler*>> handlerScratch_;
    FontCache fonts_;
    std::vector<std::string> freeTextureNames_;
    int64_t nextTextureName_ = 0;
    std::unordered_map<int, const Texture*> roundedCorners_;
    int64_t labelRenders_ = 0;
    int64_t ignoredPointerEvents_ = 0;
};

}  // namespace engine

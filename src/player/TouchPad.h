#pragma once
// The aiming surface: a full-screen UI element that turns a touch into the touch-origin
// and touch-drag markers, draws the line between them and tells its listeners.

#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Signal.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine

class TouchPad : public engine::Component, public engine::PointerHandler {
  public:
    static inline TouchPad* Instance = nullptr;

    bool touched = false;
    engine::LineRenderer* lineRenderP2 = nullptr;
    // The touch-origin and touch-drag markers this pad moves: the play screen's (its
    // CanvasScript's p1 and p2) unless the builder gives a pad markers of its own, as the
    // two-player duel does for each player's half.
    engine::GameObject* p1 = nullptr;
    engine::GameObject* p2 = nullptr;
    // Listeners: connect to add one, disconnect to remove it; they run in the order added.
    engine::Signal<> actPointerDown;
    engine::Signal<> actPointerDrag;
    engine::Signal<> actPointerUp;
    // A held drag that the pad stops hearing because its object was hidden (an enemy fell,
    // the archer died, the move to the next ramp began): the markers are put away and the
    // listeners told, so nothing is left half-drawn and no shot follows.
    engine::Signal<> actPointerCancel;

    // A screen position (pixels, bottom-left origin) as a marker's local position in canvas
    // units: its offset from the screen centre (halved in whole pixels) times sx and sy.
    [[nodiscard]] engine::Vec3 screenToMarker(engine::Vec2 screen) const;

    void onPointerDown(const engine::UiPointerEvent& e) override;
    void onPointerDrag(const engine::UiPointerEvent& e) override;
    void onPointerUp(const engine::UiPointerEvent& e) override;

    void onCreate() override;
    void onStart() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    // The finger the drag under way follows: another one on the same pad (a second finger,
    // a palm) neither moves the markers nor ends the drag while that finger is still down.
    int64_t pointerId_ = 0;
    // The markers in use: the pad's own, else the play screen's.
    [[nodiscard]] engine::GameObject* originMarker() const;
    [[nodiscard]] engine::GameObject* dragMarker() const;
    // Whether the finger of the drag under way is still down.
    [[nodiscard]] bool following() const;
};

/*
 * Drives pointer input through the UI system and checks which scene object receives it, in what
 * order and with which coordinates. Some tests only ask the raycast what lies on top at a canvas
 * point. The others queue pointer phases, run a frame so that the queue is delivered, then compare
 * the event names that recording components wrote down. Queued input has no effect on a log until
 * that frame runs, so the place of each frame call between sends is part of what a test checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::PointerPhase;
using engine::UiPointerEvent;
using engine::Vec2;
using uitest::UiFixture;

// Writes down every pointer event it gets.
struct Recorder : engine::Component, engine::PointerHandler {
    // Runs parallel to events: the same index in both describes one event, so a test finds a
    // position in the name list and reads the details there.
    std::vector<std::string> log;
    std::vector<UiPointerEvent> events;
    void note(const char* what, const UiPointerEvent& e) {
        log.emplace_back(what);
        events.push_back(e);
    }
    void onPointerEnter(const UiPointerEvent& e) override { note("enter", e); }
    void onPointerExit(const UiPointerEvent& e) override { note("exit", e); }
    void onPointerDown(const UiPointerEvent& e) override { note("down", e); }
    void onPointerDrag(const UiPointerEvent& e) override { note("drag", e); }
    void onPointerUp(const UiPointerEvent& e) override { note("up", e); }
    void onPointerClick(const UiPointerEvent& e) override { note("click", e); }
};

using Log = std::vector<std::string>;

// A full-screen transparent target, the way the touch pad takes touches anywhere.
struct Pad {
    // Neither pointer is owned; both refer to objects in the fixture's scene, so a Pad must not
    // outlive the UiFixture it was made from.
    GameObject* obj;
    Recorder* rec;
};
// The zero size is only a placeholder, since stretch() makes the rect fill its parent. Call this
// before creating other images: later siblings lie on top, so a pad made last would cover them and
// take their touches.
Pad makePad(UiFixture& f) {
    engine::Image& img = f.image("pad", nullptr, {0, 0}, {0, 0}, Color::clear());
    engine::uiRect(img.gameObject()).stretch();
    return {&img.gameObject(), &img.gameObject().addComponent<Recorder>()};
}

// The raycast works in screen pixels, so the canvas point is converted first. Gives nullptr when
// no graphic is hit.
GameObject* topAt(UiFixture& f, Vec2 canvasPos) {
    auto hit = f.ui().raycast(f.toScreen(canvasPos));
    return hit.graphic ? &hit.graphic->gameObject() : nullptr;
}

TEST(PointerRoutingTest, TopmostTargetWinsInDrawOrder) {
    UiFixture f;
    GameObject& back = f.image("back", nullptr, {0, 0}, {300, 300}).gameObject();
    GameObject& front = f.image("front", nullptr, {50, 0}, {100, 100}).gameObject();
    GameObject& child = f.image("child", &back, {-100, 0}, {50, 50}).gameObject();
    EXPECT_EQ(topAt(f, {50, 0}), &front);    // later sibling over earlier
    EXPECT_EQ(topAt(f, {-100, 0}), &child);  // child over its parent
    // back reaches 150 units from the centre, front only 50 up and child only 25, so y = 120
    // leaves back alone and y = 200 misses everything.
    EXPECT_EQ(topAt(f, {0, 120}), &back);
    EXPECT_EQ(topAt(f, {0, 200}), nullptr);

    // Rotated and scaled rects are tested in their own space.
    front.setLocalRotation(45);
    // Turned by 45 degrees, the 100-unit square reaches 50 * 1.414 = 70.7 units above its centre,
    // so 65 is inside. The next point is 45 right and 45 up, 63.6 units along one of the square's
    // own axes, past its half width of 50.
    EXPECT_EQ(topAt(f, {50, 65}), &front);  // inside the diamond's top corner
    EXPECT_EQ(topAt(f, {95, 45}), &back);   // inside the unrotated square, outside the diamond
}

TEST(PointerRoutingTest, HiddenObjectsAndNonTargetsLetPointersThrough) {
    UiFixture f;
    GameObject& back = f.image("back", nullptr, {0, 0}, {300, 300}).gameObject();
    GameObject& group = f.make("group", nullptr, {0, 0}, {300, 300});
    engine::Image& front = f.image("front", &group, {0, 0}, {100, 100});
    auto& label = front.gameObject().addComponent<engine::Text>();  // labels pass through
    (void)label;
    GameObject& labelOnly = f.make("labelOnly", nullptr, {100, 100}, {80, 80});
    labelOnly.addComponent<engine::Text>().setText("9");

    EXPECT_EQ(topAt(f, {0, 0}), &front.gameObject());
    EXPECT_EQ(topAt(f, {100, 100}), &back);  // a label is no target by default

    // From here each switch is put back before the next is tried, so every miss has a single
    // cause.
    front.raycastTarget = false;
    EXPECT_EQ(topAt(f, {0, 0}), &back);
    front.raycastTarget = true;

    group.setActive(false);  // a hidden parent hides its children
    EXPECT_EQ(topAt(f, {0, 0}), &back);
    group.setActive(true);

    front.setEnabled(false);
    EXPECT_EQ(topAt(f, {0, 0}), &back);
    front.setEnabled(true);

    back.setActive(false);
    // This point also lies inside labelOnly, which spans 60 to 140, so the null result shows that
    // the label still takes no hit with nothing behind it.
    EXPECT_EQ(topAt(f, {120, 120}), nullptr);
}

TEST(PointerRoutingTest, HigherCanvasSortingOrderIsOnTop) {
    UiFixture f;
    GameObject& low = f.image("low", nullptr, {0, 0}, {200, 200}).gameObject();
    GameObject& popupRoot = f.rt.activeScene().createObject("Popup");
    auto& popup = popupRoot.addComponent<engine::Canvas>();
    GameObject& high = f.image("high", &popupRoot, {0, 0}, {200, 200}).gameObject();

    // Both images cover the same area, so only the order of their canvases can decide the hit.
    EXPECT_EQ(topAt(f, {0, 0}), &high);  // equal orders: the later canvas
    popup.setSortingOrder(-1);
    EXPECT_EQ(topAt(f, {0, 0}), &low);
    popup.setSortingOrder(5);
    EXPECT_EQ(topAt(f, {0, 0}), &high);
    popup.setEnabled(false);
    EXPECT_EQ(topAt(f, {0, 0}), &low);
}

TEST(PointerRoutingTest, FullScreenPadGetsDownDragUpWithScreenPositions) {
    // On this screen the canvas scale is 1.5 and the centre is (540, 960), so screen and canvas
    // positions cannot be mistaken for each other.
    UiFixture f(1080, 1920);
    Pad pad = makePad(f);
    f.rt.queuePointer({PointerPhase::Down, 3, {100, 200}});
    f.rt.queuePointer({PointerPhase::Move, 3, {130, 240}});
    f.rt.queuePointer({PointerPhase::Move, 3, {160, 250}});
    f.frame();
    f.rt.queuePointer({PointerPhase::Up, 3, {160, 250}});
    f.frame();

    // Both moves arrive as separate drags although they were queued in one frame. The click comes
    // even after a drag of 60 by 50 pixels, because the release is still over the pad.
    EXPECT_EQ(pad.rec->log, (Log{"enter", "down", "drag", "drag", "up", "click", "exit"}));
    const auto& ev = pad.rec->events;
    ASSERT_EQ(ev.size(), 7u);
    EXPECT_EQ(ev[1].pointerId, 3);
    EXPECT_EQ(ev[1].position, (Vec2{100, 200}));
    // The canvas origin is the screen centre: x = (100 - 540) / 1.5 = -293.3 and y = (200 - 960) /
    // 1.5 = -506.7.
    EXPECT_NEAR(ev[1].canvasPosition.x, (100 - 540) / 1.5f, 1e-3f);
    EXPECT_NEAR(ev[1].canvasPosition.y, (200 - 960) / 1.5f, 1e-3f);
    // Each delta counts from the previous event, not from the press: 130 - 100 = 30 and 240 - 200
    // = 40, then 160 - 130 = 30 and 250 - 240 = 10.
    EXPECT_EQ(ev[2].delta, (Vec2{30, 40}));
    EXPECT_EQ(ev[3].delta, (Vec2{30, 10}));
    EXPECT_EQ(ev[3].pressPosition, (Vec2{100, 200}));
    EXPECT_EQ(ev[4].position, (Vec2{160, 250}));
}

TEST(PointerRoutingTest, DragOnlyBetweenDownAndUp) {
    UiFixture f;
    Pad pad = makePad(f);
    f.send(PointerPhase::Move, {0, 0});
    f.send(PointerPhase::Move, {10, 0});
    f.frame();
    EXPECT_EQ(pad.rec->log, (Log{"enter"}));  // hovering is no drag

    f.send(PointerPhase::Down, {10, 0});
    f.send(PointerPhase::Up, {10, 0});
    f.send(PointerPhase::Move, {20, 0});
    f.frame();
    // The press adds no second enter, as the pointer was already over the pad. Lifting ends the
    // hover with an exit, so the move after it enters afresh.
    EXPECT_EQ(pad.rec->log, (Log{"enter", "down", "up", "click", "exit", "enter"}));
}

TEST(PointerRoutingTest, HiddenPadReceivesNothing) {
    UiFixture f;
    Pad pad = makePad(f);
    pad.obj->setActive(false);
    f.send(PointerPhase::Down, {0, 0});
    f.send(PointerPhase::Move, {50, 0});
    f.send(PointerPhase::Up, {50, 0});
    f.frame();
    EXPECT_TRUE(pad.rec->log.empty());

    // Hidden in the middle of a drag: the rest of the drag goes nowhere.
    pad.obj->setActive(true);
    f.send(PointerPhase::Down, {0, 0});
    // This frame delivers the press while the pad is still active; without it the pad would be
    // hidden before the press reached it.
    f.frame();
    pad.obj->setActive(false);
    f.send(PointerPhase::Move, {50, 0});
    f.send(PointerPhase::Up, {50, 0});
    f.frame();
    EXPECT_EQ(pad.rec->log, (Log{"enter", "down"}));
    pad.obj->setActive(true);
    f.send(PointerPhase::Move, {60, 0});
    f.frame();
    EXPECT_EQ(pad.rec->log, (Log{"enter", "down", "enter"}));  // the old press is gone
}

TEST(PointerRoutingTest, ButtonOverThePadTakesTheTouchAlone) {
    UiFixture f;
    Pad pad = makePad(f);
    engine::Image& img = f.image("button", nullptr, {0, 300}, {200, 80});
    auto& button = img.gameObject().addComponent<engine::Button>();
    int clicks = 0;
    button.onClick.connect([&] { ++clicks; });

    f.tap({0, 300});
    EXPECT_EQ(clicks, 1);
    // Not even an enter reaches the pad, although it lies under the button.
    EXPECT_TRUE(pad.rec->log.empty());

    f.tap({0, -300});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(pad.rec->log, (Log{"enter", "down", "up", "click", "exit"}));
}

TEST(PointerRoutingTest, EventsGoToTheNearestHandlerUpTheChainAndEveryHandlerOnIt) {
    UiFixture f;
    GameObject& panel = f.make("panel", nullptr, {0, 0}, {400, 400});
    auto& outer = panel.addComponent<Recorder>();
    GameObject& row = f.make("row", &panel, {0, 0}, {300, 100});
    auto& first = row.addComponent<Recorder>();
    auto& second = row.addComponent<Recorder>();
    f.image("icon", &row, {0, 0}, {50, 50});

    f.tap({0, 0});
    EXPECT_EQ(first.log, (Log{"enter", "down", "up", "click", "exit"}));
    EXPECT_EQ(second.log, first.log);
    EXPECT_TRUE(outer.log.empty());
    ASSERT_FALSE(first.events.empty());
    // Entry 1 is the down event. Its hit names the icon that was touched, not the row whose
    // handlers received it.
    EXPECT_EQ(first.events[1].hit, row.find("icon"));
}

TEST(PointerRoutingTest, EnterAndExitFollowThePointerWhileHeld) {
    UiFixture f;
    GameObject& a = f.image("a", nullptr, {-100, 0}, {100, 100}).gameObject();
    GameObject& b = f.image("b", nullptr, {100, 0}, {100, 100}).gameObject();
    auto& ra = a.addComponent<Recorder>();
    auto& rb = b.addComponent<Recorder>();
    f.send(PointerPhase::Down, {-100, 0});
    f.send(PointerPhase::Move, {100, 0});
    f.send(PointerPhase::Up, {100, 0});
    f.frame();
    // The drag and the up stay with the object pressed; no click lands on either.
    EXPECT_EQ(ra.log, (Log{"enter", "down", "exit", "drag", "up"}));
    EXPECT_EQ(rb.log, (Log{"enter", "exit"}));
}

}  // namespace

namespace {

// 20,000 fingers down at once (a hostile script): the first kMaxLivePointers are followed
// and the rest dropped, so the frame's work stays linear; the followed ones still work and
// once they are lifted new ones are taken.
TEST(PointerRoutingTest, LivePointersAreBoundedSoManyFingersCostLinearWork) {
    UiFixture f;
    Pad pad = makePad(f);
    // Must stay above kMaxLivePointers, or no finger would be dropped and the checks on the last
    // id would fail.
    constexpr int64_t kFingers = 20'000;
    for (int64_t id = 1; id <= kFingers; ++id)
        f.rt.queuePointer({PointerPhase::Down, id, {10, 10}});
    f.frame();
    const size_t bound = engine::UiSystem::kMaxLivePointers;
    EXPECT_EQ(f.ui().livePointers(), bound);
    // One ignored event for each finger past the bound, read before the lifts are queued.
    EXPECT_EQ(f.ui().ignoredPointerEvents(), kFingers - static_cast<int64_t>(bound));
    EXPECT_EQ(std::count(pad.rec->log.begin(), pad.rec->log.end(), "down"),
              static_cast<long>(bound));
    EXPECT_TRUE(f.ui().isPointerDown(1));
    EXPECT_FALSE(f.ui().isPointerDown(kFingers));

    for (int64_t id = 1; id <= kFingers; ++id) f.rt.queuePointer({PointerPhase::Up, id, {10, 10}});
    f.frame();
    EXPECT_EQ(f.ui().livePointers(), 0u);
    // Lifts of the dropped fingers produce no clicks, so clicks match the accepted presses.
    EXPECT_EQ(std::count(pad.rec->log.begin(), pad.rec->log.end(), "click"),
              static_cast<long>(bound));
    // Uses the very id that was turned away before, showing that a refusal is not remembered.
    f.rt.queuePointer({PointerPhase::Down, kFingers, {10, 10}});
    f.frame();
    EXPECT_TRUE(f.ui().isPointerDown(kFingers));
}

}  // namespace

/*
 * Routes pointer events to PointerHandler components and supplies shared UI textures and texture
 * names. processInput() casts each event onto the canvases, climbs from the hit graphic to an
 * object with a handler, and sends hover, press, drag and click calls through deliver(). Handlers
 * may change the scene or the pointer list while they run, so pointer state is looked up again by
 * id and components are rechecked before each call.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Graphics.h"
#include "engine/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

UiSystem::UiSystem(Runtime& runtime) : EngineSystem(runtime), fonts_(runtime.config().assetDir) {}

UiSystem::~UiSystem() = default;

// Stores a bare pointer, so a canvas must be removed before it dies. A second add is ignored, and
// the order of adding settles ties in raycast().
void UiSystem::addCanvas(Canvas& canvas) {
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end()) {
        canvases_.push_back(&canvas);
    }
}

void UiSystem::removeCanvas(Canvas& canvas) {
    std::erase(canvases_, &canvas);
}

UiSystem::Hit UiSystem::raycast(Vec2 screen) const {
    // Sorts a copy, so canvases_ keeps its order of adding; the member buffer saves an allocation
    // per event.
    sortedScratch_ = canvases_;
    // The same order as drawing: by sorting order, ties by creation; the last drawn wins.
    std::stable_sort(
        sortedScratch_.begin(), sortedScratch_.end(),
        [](const Canvas* a, const Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
    // Walks from the front: with sorting orders 0, 5 and 5, the canvas added third is asked first.
    for (auto it = sortedScratch_.rbegin(); it != sortedScratch_.rend(); ++it) {
        if (UiGraphic* g = (*it)->raycast(screen)) return {g, *it};
    }
    return {};
}

// Lets a touch on a button's label reach the button. Disabled handlers do not stop the climb, and
// the canvas object itself is still checked before it ends.
GameObject* UiSystem::handlerObject(GameObject* obj) {
    for (GameObject* o = obj; o; o = o->parent()) {
        for (const auto& c : o->components()) {
            if (c->isActiveAndEnabled() && dynamic_cast<PointerHandler*>(c.get())) return o;
        }
        if (o->getComponent<Canvas>()) break;  // events stay on their canvas
    }
    return nullptr;
}

bool UiSystem::isPointerDown(int64_t pointerId) const {
    for (const auto& p : pointers_) {
        if (p.id == pointerId) return p.down;
    }
    return false;
}

// Adds an entry for an unknown id. The reference may dangle once pointers_ grows or shrinks, so do
// not hold it across a handler call.
UiSystem::PointerState& UiSystem::state(int64_t id) {
    for (auto& p : pointers_) {
        if (p.id == id) return p;
    }
    pointers_.push_back({});
    pointers_.back().id = id;
    return pointers_.back();
}

// Takes the event by value because canvasPosition is filled in for each target's own canvas.
template <class Fn>
void UiSystem::deliver(GameObject* target, UiPointerEvent e, Fn&& fn) {
    if (!target || !target->activeInHierarchy() || target->destroyPending()) return;
    if (const Canvas* cv = target->getComponentInParent<Canvas>()) {
        e.canvasPosition = cv->screenToCanvas(e.position);
    } else {
        e.canvasPosition = e.position;
    }
    // A handler may hide, destroy or add things; each one is checked when its turn comes.
    std::vector<std::pair<Weak<Component>, PointerHandler*>> handlers;
    // Takes the buffer out of the member, so a deliver() nested inside a handler cannot overwrite
    // the list being walked here.
    handlers.swap(handlerScratch_);
    handlers.clear();
    for (const auto& c : target->components()) {
        if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->isActiveAndEnabled()) {
            handlers.emplace_back(c.get(), h);
        }
    }
    for (auto& [weak, h] : handlers) {
        // h is a bare pointer into the component and may be used only while the weak reference
        // still resolves.
        Component* c = weak.get();
        if (c && c->isActiveAndEnabled()) fn(*h, e);
    }
    handlers.clear();
    // Hands the buffer back so its capacity serves the next event.
    handlerScratch_.swap(handlers);
}

void UiSystem::setHover(PointerState& st, GameObject* obj, const UiPointerEvent& e) {
    GameObject* old = st.hover.get();
    if (old == obj) return;
    // Set before the hooks run, so they see the new state; st must not be touched after the first
    // deliver(), which may move pointers_. Exit is sent before enter.
    st.hover = obj;
    deliver(old, e, [](PointerHandler& h, const UiPointerEvent& ev) { h.onPointerExit(ev); });
    deliver(obj, e, [](PointerHandler& h, const UiPointerEvent& ev) { h.onPointerEnter(ev); });
}

void UiSystem::processInput(std::span<const PointerEvent> events) {
    for (const PointerEvent& pe : events) {
        // A hand has ten fingers: pointers past kMaxLivePointers at once are not followed,
        // so the work of a frame stays linear in its events whatever a script sends.
        if (pointers_.size() >= kMaxLivePointers &&
            std::none_of(pointers_.begin(), pointers_.end(),
                         [&](const PointerState& p) { return p.id == pe.pointerId; })) {
            // Pointers already followed get past this check even when the list is full, so their
            // Up still arrives and can free a place.
            ++ignoredPointerEvents_;
            continue;
        }
        const Hit hit = raycast(pe.position);
        GameObject* hitObj = hit.graphic ? &hit.graphic->gameObject() : nullptr;
        GameObject* handler = handlerObject(hitObj);
        // Hooks may add pointers, so the state is found again by id after each call.
        const int64_t id = pe.pointerId;
        UiPointerEvent ev;
        ev.pointerId = id;
        ev.position = pe.position;
        ev.hit = hitObj;
        {
            PointerState& st = state(id);
            // The first event of a pointer has no earlier position to measure from, so its delta
            // is zero.
            ev.delta = st.seen ? pe.position - st.last : Vec2{};
            ev.pressPosition = st.pressPosition;
        }
        switch (pe.phase) {
            case PointerPhase::Down: {
                if (state(id).down) {
                    // A second down without an up (a lost event): let the first one go.
                    GameObject* old = state(id).press.get();
                    // Released before the hook runs, so isPointerDown() is already false inside
                    // onPointerUp(). No click follows this forced release.
                    state(id).down = false;
                    state(id).press.reset();
                    deliver(old, ev,
                            [](PointerHandler& h, const UiPointerEvent& x) { h.onPointerUp(x); });
                }
                ev.delta = {};
                ev.pressPosition = pe.position;
                state(id).pressPosition = pe.position;
                // Hover comes first, so a handler gets its enter before its down.
                setHover(state(id), handler, ev);
                state(id).down = true;
                state(id).press = handler;
                deliver(handler, ev,
                        [](PointerHandler& h, const UiPointerEvent& x) { h.onPointerDown(x); });
                break;
            }
            case PointerPhase::Move: {
                setHover(state(id), handler, ev);
                if (state(id).down) {
                    // Drags go to the object that was pressed, not the one now under the pointer,
                    // so a drag continues beyond its edges.
                    deliver(state(id).press.get(), ev,
                            [](PointerHandler& h, const UiPointerEvent& x) { h.onPointerDrag(x); });
                }
                break;
            }
            case PointerPhase::Up: {
                setHover(state(id), handler, ev);
                if (state(id).down) {
                    GameObject* press = state(id).press.get();
                    state(id).down = false;
                    state(id).press.reset();
                    deliver(press, ev,
                            [](PointerHandler& h, const UiPointerEvent& x) { h.onPointerUp(x); });
                    // A click needs press and release on the same handler object. Pressing A and
                    // releasing over B gives A only the up, and an object destroyed in between
                    // reads as null.
                    if (press && press == handler) {
                        deliver(press, ev, [](PointerHandler& h, const UiPointerEvent& x) {
                            h.onPointerClick(x);
                        });
                    }
                }
                // A lifted finger is over nothing.
                setHover(state(id), nullptr, ev);
                break;
            }
        }
        state(id).last = pe.position;
        state(id).seen = true;
        // Drops pointers that neither press nor hover over a live object, which keeps the list
        // short. One that comes back later starts anew with a zero delta.
        std::erase_if(pointers_, [](const PointerState& p) { return !p.down && !p.hover.get(); });
    }
}

// A name belongs to one holder until released; freed names are reused before the counter makes new
// ones.
std::string UiSystem::acquireTextureName() {
    if (!freeTextureNames_.empty()) {
        std::string n = std::move(freeTextureNames_.back());
        freeTextureNames_.pop_back();
        return n;
    }
    return "ui/label/" + std::to_string(nextTextureName_++);
}

void UiSystem::releaseTextureName(std::string name) {
    // Empty names are ignored, so a holder that never acquired one can still call this. Release a
    // name only once, or two holders would later share it.
    if (!name.empty()) freeTextureNames_.push_back(std::move(name));
}

const Texture* UiSystem::roundedCornerTexture(int radiusPx) {
    // Clamped before the lookup, so 0 and 1 share one entry, and no image is larger than 514
    // pixels a side.
    radiusPx = std::clamp(radiusPx, 1, 256);
    auto it = roundedCorners_.find(radiusPx);
    // A cached entry whose sdl() is null is not reused; the texture is built again below and the
    // entry replaced.
    if (it != roundedCorners_.end() && it->second->sdl()) return it->second;
    // Two corner radii plus a two-pixel middle: radius 8 gives 18 pixels, with the middle from 8
    // to 10.
    const int size = radiusPx * 2 + 2;
    std::vector<uint32_t> pixels(static_cast<size_t>(size) * static_cast<size_t>(size));
    const float r = static_cast<float>(radiusPx);
    const float far = static_cast<float>(size) - r;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // Finds the nearest point of the middle square, so only the corners are rounded. At
            // radius 8, pixel (0, 0) is about 10.6 away and gets alpha 0, while pixel (8, 0) is
            // 7.5 away and gets full alpha.
            const float cx = std::clamp(px, r, far);
            const float cy = std::clamp(py, r, far);
            const float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
            // The half pixel centres a one-pixel soft rim on the radius.
            const float a = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
            const auto alpha = static_cast<uint32_t>(a * 255.0f + 0.5f);
            // RGBA bytes in memory: white with coverage in alpha.
            uint8_t bytes[4] = {255, 255, 255, static_cast<uint8_t>(alpha)};
            uint32_t v = 0;
            // Copying the bytes keeps their order in memory the same on little- and big-endian
            // machines, which shifting them into an integer would not.
            std::memcpy(&v, bytes, 4);
            pixels[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)] = v;
        }
    }
    Texture& t = runtime().system<Graphics>().createTexture(
        "ui/rounded/" + std::to_string(radiusPx), size, size, pixels.data());
    roundedCorners_[radiusPx] = &t;
    return &t;
}

}  // namespace engine

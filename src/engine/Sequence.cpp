/*
 * Runs timed coroutines for components: the scheduler keeps a slot for a started sequence and
 * resumes it when its wait is over. Starting runs the body at once up to its first wait, which
 * arms the slot; a later resume pass finds it ready and continues the innermost coroutine, the
 * slot's leaf. Awaiting a child moves the leaf down, and the child's end moves it back up. A body
 * may start or stop sequences while it runs, so ended slots are erased only when no run or pass is
 * on the stack.
 */
#include "engine/Sequence.h"

#include <algorithm>
#include <exception>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
    // The child shares its parent's slot, so a stop or a wait deep in a nest acts on the whole
    // chain. Returning the child's handle runs it at once, without waiting for a pass.
    SequenceSlot* slot = parent.promise().slot;
    h_.promise().slot = slot;
    h_.promise().continuation = parent;
    if (slot) slot->leaf = h_;
    return h_;
}

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    // A stopped slot does not go back to the parent. Control returns to run() through the no-op
    // coroutine, and run() retires the chain.
    if (p.continuation && p.slot && !p.slot->stopped) {
        p.slot->leaf = p.continuation;
        return p.continuation;
    }
    if (p.slot) p.slot->finished = true;
    return std::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() noexcept {
    // A failing sequence ends, with its parents; the game goes on.
    try {
        throw;
    } catch (const std::exception& e) {
        LOG_ERROR("a timed sequence ended with an exception: %s", e.what());
    } catch (...) {
        LOG_ERROR("a timed sequence ended with an unknown exception");
    }
    if (slot) slot->stopped = true;
}

void WaitAwaiter::await_suspend(Sequence::Handle h) {
    SequenceSlot* slot = h.promise().slot;
    if (!slot) return;
    slot->leaf = h;
    slot->scheduler->arm(*slot, *this);
}

WaitAwaiter waitSeconds(float seconds) { return {WaitKind::GameSeconds, seconds, {}}; }
WaitAwaiter waitRealSeconds(float seconds) { return {WaitKind::RealSeconds, seconds, {}}; }
WaitAwaiter waitFrameStep() { return {WaitKind::GameSeconds, -1.0f, {}}; }
WaitAwaiter waitNextFrame() { return {WaitKind::NextFrame, 0, {}}; }
WaitAwaiter waitEndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
WaitAwaiter waitPhysicsStep() { return {WaitKind::PhysicsStep, 0, {}}; }
WaitAwaiter waitUntil(std::function<bool()> condition) {
    return {WaitKind::Until, 0, std::move(condition)};
}

SequenceScheduler::~SequenceScheduler() {
    for (auto& s : slots_) {
        if (s->root) s->root.destroy();
    }
}

void SequenceScheduler::arm(SequenceSlot& slot, const WaitAwaiter& wait) {
    slot.kind = wait.kind;
    slot.frame = time_.frameCount();
    slot.step = time_.physicsStepCount();
    // The serial orders waits against passes: one armed during a pass gets a number at or above
    // that pass's own, so it cannot resume twice in it.
    slot.serial = serial_++;
    slot.until = wait.until;
    switch (wait.kind) {
        case WaitKind::GameSeconds: {
            // A negative length marks "one frame step", read when the wait starts.
            const double len = wait.seconds < 0 ? time_.deltaTime() : wait.seconds;
            slot.target = time_.time() + len;
            break;
        }
        case WaitKind::RealSeconds: slot.target = time_.realtime() + wait.seconds; break;
        default: slot.target = 0; break;
    }
}

SequenceId SequenceScheduler::start(const Component* owner, Sequence seq) {
    if (!seq.valid()) return 0;
    auto slot = std::make_unique<SequenceSlot>();
    slot->scheduler = this;
    slot->owner = owner;
    slot->id = nextId_++;
    slot->root = seq.release();
    // The promise holds a plain pointer to the slot. It stays good when slots_ grows, since the
    // vector moves the unique_ptr and not the slot.
    slot->root.promise().slot = slot.get();
    slot->leaf = slot->root;
    slot->serial = serial_++;
    SequenceSlot& ref = *slot;
    slots_.push_back(std::move(slot));
    // Hold compaction off until the outcome is read: a sequence that ends at once frees
    // its slot.
    ++depth_;
    run(ref);
    // An id of 0 means the sequence ended before its first wait; stop() ignores 0.
    const SequenceId id = (ref.finished || ref.stopped) ? 0 : ref.id;
    --depth_;
    if (depth_ == 0) compact();
    return id;
}

void SequenceScheduler::run(SequenceSlot& slot) {
    slot.executing = true;
    ++depth_;
    slot.kind = WaitKind::None;
    slot.leaf.resume();
    --depth_;
    slot.executing = false;
    if (slot.finished || slot.stopped) retire(slot);
    if (depth_ == 0) compact();
}

void SequenceScheduler::retire(SequenceSlot& slot) {
    // Marked before the frames are destroyed, so a destructor in them that calls stop() or
    // stopAll() passes this slot by.
    slot.finished = true;
    slot.until = nullptr;
    if (slot.root) {
        Sequence::Handle root = slot.root;
        slot.root = nullptr;
        root.destroy();
    }
    dirty_ = true;
}

void SequenceScheduler::compact() {
    if (!dirty_) return;
    dirty_ = false;
    std::erase_if(slots_, [](const std::unique_ptr<SequenceSlot>& s) { return s->finished && !s->root; });
}

void SequenceScheduler::stop(SequenceId id) {
    if (id == 0) return;
    for (auto& s : slots_) {
        if (s->id != id || s->finished) continue;
        s->stopped = true;
        // A sequence that stops itself cannot have its frame destroyed under it; it is only
        // marked, and run() retires it once it suspends or ends.
        if (!s->executing) retire(*s);
        break;
    }
    if (depth_ == 0) compact();
}

void SequenceScheduler::stopAll(const Component* owner) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        SequenceSlot& s = *slots_[i];
        if (s.owner != owner || s.finished) continue;
        s.stopped = true;
        if (!s.executing) retire(s);
    }
    if (depth_ == 0) compact();
}

bool SequenceScheduler::isRunning(SequenceId id) const {
    return std::any_of(slots_.begin(), slots_.end(), [id](const auto& s) {
        return s->id == id && !s->finished && !s->stopped;
    });
}

size_t SequenceScheduler::runningCount() const {
    return static_cast<size_t>(std::count_if(slots_.begin(), slots_.end(),
                                             [](const auto& s) { return !s->finished && !s->stopped; }));
}

bool SequenceScheduler::ready(const SequenceSlot& s, Pass pass, uint64_t passSerial) const {
    if (s.finished || s.stopped || s.executing || s.serial >= passSerial) return false;
    const bool laterFrame = time_.frameCount() > s.frame;
    switch (pass) {
        case Pass::Time:
            switch (s.kind) {
                case WaitKind::GameSeconds:
                    // Even a wait of 0 seconds lasts until a later frame, and a time scale of 0
                    // holds game waits back. The small margin absorbs rounding in the summed time.
                    return laterFrame && time_.timeScale() > 0 && time_.time() + 1e-5 >= s.target;
                case WaitKind::RealSeconds: return laterFrame && time_.realtime() + 1e-5 >= s.target;
                case WaitKind::NextFrame: return laterFrame;
                case WaitKind::Until: return laterFrame && (!s.until || s.until());
                default: return false;
            }
        // No later frame is needed here: a wait armed during the frame ends with that same frame,
        // while one armed in this pass is held back by its serial.
        case Pass::EndOfFrame: return s.kind == WaitKind::EndOfFrame;
        case Pass::PhysicsStep:
            return s.kind == WaitKind::PhysicsStep && time_.physicsStepCount() > s.step;
    }
    return false;
}

void SequenceScheduler::resume(Pass pass) {
    const uint64_t passSerial = serial_;
    ++depth_;
    // Counted by index because a resumed body can start sequences, which grows slots_ and would
    // invalidate iterators.
    for (size_t i = 0; i < slots_.size(); ++i) {
        SequenceSlot& s = *slots_[i];
        if (ready(s, pass, passSerial)) run(s);
    }
    --depth_;
    if (depth_ == 0) compact();
}

}  // namespace engine

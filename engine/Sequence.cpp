/*
 * Drives coroutines through slots, each holding a root frame, the innermost suspended frame (the
 * leaf) and the wait it is on. Starting a sequence runs it until a wait awaiter arms the slot;
 * each later pass resumes the leaves whose waits are over. An awaited sub-sequence shares its
 * parent's slot and hands control back when it ends. Slots leave the list only by compaction,
 * which is put off while depth_ is above 0, because running code still holds indexes and
 * references to them.
 */
#include "engine/Sequence.h"

#include <algorithm>
#include <exception>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine {
namespace {

// Freed coroutine frames by size, in steps of kGrain bytes, kept for reuse: a linked list
// through the first word of each free frame. Per thread, as frames are made and freed on
// the thread that runs them. Under the address sanitizer frames go straight to the heap,
// so that a frame used after its sequence ended is still caught.
class FramePool {
  public:
    static constexpr std::size_t kGrain = 64;
    static constexpr std::size_t kClasses = 64;  // frames up to 4 KB are kept

    FramePool() = default;
    FramePool(const FramePool&) = delete;
    FramePool& operator=(const FramePool&) = delete;
    ~FramePool() {
        for (void*& head : free_) {
            while (head) {
                // The link lives inside the frame, so it is read before the frame is freed.
                void* next = *static_cast<void**>(head);
                ::operator delete(head);
                head = next;
            }
        }
    }

    void* take(std::size_t size) {
        const std::size_t cls = classOf(size);
        if (cls >= kClasses) return ::operator new(size);
        if (void* frame = free_[cls]) {
            free_[cls] = *static_cast<void**>(frame);
            return frame;
        }
        // Allocates the full class size, not the requested one, so that the frame fits any later
        // request of its class: 100 bytes is class 2 and gets 128.
        return ::operator new(cls* kGrain);
    }

    // `size` must fall in the same class as the one passed to take(), or the frame would join a
    // list of frames of another size.
    void give(void* frame, std::size_t size) noexcept {
        const std::size_t cls = classOf(size);
        if (cls >= kClasses) {
            ::operator delete(frame);
            return;
        }
        *static_cast<void**>(frame) = free_[cls];
        free_[cls] = frame;
    }

  private:
    // Rounds up: 1 to 64 bytes give class 1, 65 gives 2, and 4032 gives 63, the last class with a
    // list. From 4033 on the heap is used directly.
    static std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }
    void* free_[kClasses] = {};
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif

FramePool& framePool() {
    thread_local FramePool pool;
    return pool;
}

}  // namespace

void* Sequence::promise_type::operator new(std::size_t size) {
    if constexpr (!kPoolFrames) return ::operator new(size);
    return framePool().take(size);
}

void Sequence::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if constexpr (!kPoolFrames) {
        ::operator delete(frame);
        return;
    }
    framePool().give(frame, size);
}

Sequence& Sequence::operator=(Sequence&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

// Passes the parent's slot down and makes the child the leaf, so waits inside the child arm that
// slot and the next resume enters the child directly. Returning the handle transfers control to it
// at once.
std::coroutine_handle<> Sequence::await_suspend(Handle parent) noexcept {
    SequenceSlot* slot = parent.promise().slot;
    h_.promise().slot = slot;
    h_.promise().continuation = parent;
    if (slot) slot->leaf = h_;
    return h_;
}

// Goes on with the parent unless the slot was stopped. Otherwise it marks the slot finished and
// returns a no-op handle, which brings control back to run(), where the frames are destroyed.
std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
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
    // Makes the final awaiter skip the parent, so run() retires the whole chain from the root.
    if (slot) slot->stopped = true;
}

void WaitAwaiter::await_suspend(Sequence::Handle h) {
    SequenceSlot* slot = h.promise().slot;
    if (!slot) return;
    slot->leaf = h;
    slot->scheduler->arm(*slot, *this);
}

WaitAwaiter waitSeconds(float seconds) {
    return {WaitKind::GameSeconds, seconds, {}};
}
WaitAwaiter waitRealSeconds(float seconds) {
    return {WaitKind::RealSeconds, seconds, {}};
}
// The step length is not known here, so -1 stands for it until arm() reads the clock.
WaitAwaiter waitFrameStep() {
    return {WaitKind::GameSeconds, -1.0f, {}};
}
WaitAwaiter waitNextFrame() {
    return {WaitKind::NextFrame, 0, {}};
}
WaitAwaiter waitEndOfFrame() {
    return {WaitKind::EndOfFrame, 0, {}};
}
WaitAwaiter waitPhysicsStep() {
    return {WaitKind::PhysicsStep, 0, {}};
}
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
    // A fresh serial is never below the one resume() noted at the start of its pass, so a wait
    // armed during a pass cannot end in that pass.
    slot.serial = serial_++;
    slot.until = wait.until;
    switch (wait.kind) {
        case WaitKind::GameSeconds: {
            // A negative length marks "one frame step", read when the wait starts.
            const double len = wait.seconds < 0 ? time_.deltaTime() : wait.seconds;
            slot.target = time_.time() + len;
            break;
        }
        case WaitKind::RealSeconds:
            slot.target = time_.realtime() + wait.seconds;
            break;
        default:
            slot.target = 0;
            break;
    }
}

SequenceId SequenceScheduler::start(const Component* owner, Sequence seq) {
    if (!seq.valid()) return 0;
    std::unique_ptr<SequenceSlot> slot;
    if (spareSlots_.empty()) {
        slot = std::make_unique<SequenceSlot>();
    } else {
        slot = std::move(spareSlots_.back());
        spareSlots_.pop_back();
        *slot = SequenceSlot{};
    }
    slot->scheduler = this;
    slot->owner = owner;
    slot->id = nextId_++;
    slot->root = seq.release();
    // Must be set before the first run, as the first wait finds its slot through the promise.
    slot->root.promise().slot = slot.get();
    slot->leaf = slot->root;
    slot->serial = serial_++;
    // Stays valid if the sequence starts others and slots_ reallocates, since the vector holds
    // pointers to the slots.
    SequenceSlot& ref = *slot;
    slots_.push_back(std::move(slot));
    // Hold compaction off until the outcome is read: a sequence that ends at once frees
    // its slot.
    ++depth_;
    run(ref);
    const SequenceId id = (ref.finished || ref.stopped) ? 0 : ref.id;
    --depth_;
    if (depth_ == 0) compact();
    return id;
}

void SequenceScheduler::run(SequenceSlot& slot) {
    slot.executing = true;
    ++depth_;
    // A leaf that suspends without arming a wait keeps None, which no pass accepts.
    slot.kind = WaitKind::None;
    slot.leaf.resume();
    --depth_;
    slot.executing = false;
    // Only now is the coroutine suspended and fit to be destroyed; a stop from inside it merely
    // set the flag.
    if (slot.finished || slot.stopped) retire(slot);
    if (depth_ == 0) compact();
}

// Marks the slot finished and clears its root before destroying the frame, so a destructor in the
// frame that stops this same sequence finds nothing left to destroy.
void SequenceScheduler::retire(SequenceSlot& slot) {
    slot.finished = true;
    slot.until = nullptr;
    if (slot.root) {
        Sequence::Handle root = slot.root;
        slot.root = nullptr;
        root.destroy();
    }
    dirty_ = true;
}

// With slots A, B, C and B ended, B's slot moves to the spares, C moves to index 1 and the list
// shrinks to 2.
void SequenceScheduler::compact() {
    if (!dirty_) return;
    dirty_ = false;
    // In order, keeping the running ones' order; the ended ones' slots are kept for reuse.
    size_t w = 0;
    for (size_t r = 0; r < slots_.size(); ++r) {
        if (slots_[r]->finished && !slots_[r]->root) {
            spareSlots_.push_back(std::move(slots_[r]));
        } else {
            if (w != r) slots_[w] = std::move(slots_[r]);
            ++w;
        }
    }
    slots_.resize(w);
}

void SequenceScheduler::stop(SequenceId id) {
    if (id == 0) return;
    for (auto& s : slots_) {
        if (s->id != id || s->finished) continue;
        s->stopped = true;
        // An executing sequence is left to run(), which retires it when it next suspends.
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

// False as soon as a stop is requested, even while the sequence is still executing up to its next
// suspension.
bool SequenceScheduler::isRunning(SequenceId id) const {
    return std::any_of(slots_.begin(), slots_.end(),
                       [id](const auto& s) { return s->id == id && !s->finished && !s->stopped; });
}

size_t SequenceScheduler::runningCount() const {
    return static_cast<size_t>(std::count_if(
        slots_.begin(), slots_.end(), [](const auto& s) { return !s->finished && !s->stopped; }));
}

bool SequenceScheduler::ready(const SequenceSlot& s, Pass pass, uint64_t passSerial) const {
    if (s.finished || s.stopped || s.executing || s.serial >= passSerial) return false;
    // A wait armed in frame 7 can end from frame 8 on, even with zero length.
    const bool laterFrame = time_.frameCount() > s.frame;
    switch (pass) {
        case Pass::Time:
            switch (s.kind) {
                case WaitKind::GameSeconds:
                    // The small slack accepts a time just short of the target: 10.5 is met from
                    // 10.49999.
                    return laterFrame && time_.timeScale() > 0 && time_.time() + 1e-5 >= s.target;
                case WaitKind::RealSeconds:
                    return laterFrame && time_.realtime() + 1e-5 >= s.target;
                case WaitKind::NextFrame:
                    return laterFrame;
                case WaitKind::Until:
                    // Tested last, so the condition is not called in the frame that armed it; an
                    // empty one counts as met.
                    return laterFrame && (!s.until || s.until());
                default:
                    return false;
            }
        case Pass::EndOfFrame:
            // No frame check: the wait may end in the frame that armed it, if armed before this
            // pass began.
            return s.kind == WaitKind::EndOfFrame;
        case Pass::PhysicsStep:
            return s.kind == WaitKind::PhysicsStep && time_.physicsStepCount() > s.step;
    }
    return false;
}

void SequenceScheduler::resume(Pass pass) {
    // If this is 12, sequences started or armed again during the pass get 12 or more and are left
    // for a later one.
    const uint64_t passSerial = serial_;
    ++depth_;
    // The size is read again each turn because a resumed sequence may add slots; the raised depth
    // keeps the indexes from shifting.
    for (size_t i = 0; i < slots_.size(); ++i) {
        SequenceSlot& s = *slots_[i];
        if (ready(s, pass, passSerial)) run(s);
    }
    --depth_;
    if (depth_ == 0) compact();
}

}  // namespace engine

#pragma once
// Timed sequences: C++20 coroutines owned by a component. A sequence runs a step, waits
// (game seconds, real seconds, one frame step, the next frame, the end of the frame, the
// next physics step, or a condition) and goes on. Awaiting another Sequence runs it as a
// sub-sequence. Starting one runs it at once up to its first wait.
//
//     Sequence Door::coOpen() {
//         co_await waitSeconds(0.5f);
//         open = true;
//     }
//
// A game-time wait never completes in a frame whose time scale is 0, even a wait of zero
// seconds. Stopping a sequence destroys its frames, so locals are released (RAII holds).

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
class Time;
class SequenceScheduler;
struct SequenceSlot;

class [[nodiscard]] Sequence {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        SequenceSlot* slot = nullptr;
        std::coroutine_handle<> continuation;
        Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
        // Frames come from a recycling pool: starting a sequence allocates nothing once
        // frames of its size have been made and freed before.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Sequence& operator=(Sequence&& o) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() {
        if (h_) h_.destroy();
    }

    // Awaiting a sequence runs it inside the awaiting one, which goes on once it ends.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    [[nodiscard]] bool valid() const { return static_cast<bool>(h_); }

  private:
    friend class SequenceScheduler;
    explicit Sequence(Handle h) : h_(h) {}
    Handle release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }
    Handle h_;
};

enum class WaitKind : uint8_t {
    None,
    GameSeconds,
    RealSeconds,
    NextFrame,
    EndOfFrame,
    PhysicsStep,
    Until
};

// What a sequence is waiting for; made by the wait functions below.
struct WaitAwaiter {
    WaitKind kind = WaitKind::None;
    float seconds = 0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
};

// Waits `seconds` of game time (scaled; frozen while the time scale is 0).
WaitAwaiter waitSeconds(float seconds);
// Waits `seconds` of real time (moves while the game is paused).
WaitAwaiter waitRealSeconds(float seconds);
// Waits as many game seconds as the current frame step (the physics step inside a
// physics hook): in a steady run, the next frame.
WaitAwaiter waitFrameStep();
// Waits until the next frame's sequence pass, whatever the time scale.
WaitAwaiter waitNextFrame();
// Waits until the end of the current frame, after drawing.
WaitAwaiter waitEndOfFrame();
// Waits until after the next physics step.
WaitAwaiter waitPhysicsStep();
// Waits until `condition` is true, checked once per frame in the sequence pass.
WaitAwaiter waitUntil(std::function<bool()> condition);

using SequenceId = uint64_t;

struct SequenceSlot {
    SequenceScheduler* scheduler = nullptr;
    const Component* owner = nullptr;
    SequenceId id = 0;
    Sequence::Handle root;
    std::coroutine_handle<> leaf;
    WaitKind kind = WaitKind::None;
    double target = 0;
    int64_t frame = 0;
    int64_t step = 0;
    uint64_t serial = 0;
    std::function<bool()> until;
    bool finished = false;
    bool stopped = false;
    bool executing = false;
};

// Runs the sequences of one runtime. Components reach it through their own start and
// stop calls; the runtime resumes it at fixed points of the frame.
class SequenceScheduler {
  public:
    enum class Pass { Time, EndOfFrame, PhysicsStep };

    explicit SequenceScheduler(const Time& time) : time_(time) {}
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    // Runs `seq` up to its first wait; returns 0 if it already ended.
    SequenceId start(const Component* owner, Sequence seq);
    void stop(SequenceId id);
    void stopAll(const Component* owner);
    [[nodiscard]] bool isRunning(SequenceId id) const;
    [[nodiscard]] size_t runningCount() const;

    // Resumes every sequence whose wait belongs to `pass` and is over.
    void resume(Pass pass);

    // Used by the wait awaiters.
    void arm(SequenceSlot& slot, const WaitAwaiter& wait);

  private:
    void run(SequenceSlot& slot);
    void retire(SequenceSlot& slot);
    void compact();
    [[nodiscard]] bool ready(const SequenceSlot& slot, Pass pass, uint64_t passSerial) const;

    const Time& time_;
    std::vector<std::unique_ptr<SequenceSlot>> slots_;
    // Slots of ended sequences, for the next ones to start.
    std::vector<std::unique_ptr<SequenceSlot>> spareSlots_;
    SequenceId nextId_ = 1;
    uint64_t serial_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine

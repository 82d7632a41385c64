/*
 * Runs the engine one frame at a time and swaps the active scene. frame() turns real seconds into
 * game seconds, sends them through the systems, component hooks and sequences, and leaves destroys
 * and loads to the end, when those phases are over. A loadScene() made during a frame waits in
 * pendingLoad_ and an async one in loads_; both end in performLoad(), which empties the old scene
 * before building the next. Loops over systems_ go by index because system() can append to that
 * vector while one of them runs.
 */
#include "engine/Runtime.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace engine {

// sequences_ is built from time_ and lifecycle_ from sequences_, so the header has to declare them
// in that order.
Runtime::Runtime(RuntimeConfig config)
    : config_(config),
      random_(config.seed),
      clock_(std::make_shared<SystemClock>()),
      store_(Store::inMemory()),
      sequences_(time_),
      lifecycle_(sequences_),
      screenWidth_(config.screenWidth),
      screenHeight_(config.screenHeight),
      drawEveryFrame_(config.drawEveryFrame) {
    time_.setFixedDeltaTime(config.fixedDeltaTime);
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
    active_ = std::make_unique<Scene>(*this, "Empty");
}

Runtime::~Runtime() {
    // Run the destroy hooks while every system is still there (bodies leave the world,
    // sounds stop), then drop the systems. Destroys asked for and not yet done go first.
    lifecycle_.flushDestroys();
    for (Scene* s : {active_.get(), persistent_.get()}) {
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->onSceneUnloading(*s);
        while (!s->roots().empty()) lifecycle_.destroyNow(*s->roots().back());
    }
    lifecycle_.flushDestroys();
    active_.reset();
    persistent_.reset();
    systems_.clear();
}

void Runtime::setClock(std::shared_ptr<Clock> clock) {
    if (clock) clock_ = std::move(clock);
}

void Runtime::setScreenSize(int w, int h) {
    if (w > 0 && h > 0) {
        screenWidth_ = w;
        screenHeight_ = h;
    }
}

// ---- scenes ----

void Runtime::registerScene(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

bool Runtime::hasScene(const std::string& name) const {
    return builders_.count(name) != 0;
}

void Runtime::loadScene(const std::string& name) {
    if (!hasScene(name)) {
        LOG_ERROR("no scene called \"%s\"", name.c_str());
        return;
    }
    if (inFrame_) {
        pendingLoad_ = name;
    } else {
        performLoad(name);
    }
}

void Runtime::loadSceneNow(const std::string& name) {
    if (!hasScene(name)) {
        LOG_ERROR("no scene called \"%s\"", name.c_str());
        return;
    }
    performLoad(name);
}

std::shared_ptr<AsyncLoad> Runtime::loadSceneAsync(const std::string& name) {
    auto op = std::make_shared<AsyncLoad>();
    op->scene_ = name;
    if (!hasScene(name)) {
        LOG_ERROR("no scene called \"%s\"", name.c_str());
        // An unknown name gives an operation that is already finished, so a caller waiting on
        // isDone() is not left waiting.
        op->progress_ = 1;
        op->done_ = true;
        return op;
    }
    loads_.push_back(op);
    return op;
}

void Runtime::performLoad(const std::string& name) {
    const SceneBuilder& builder = builders_.at(name);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->onSceneUnloading(*active_);
    while (!active_->roots().empty()) lifecycle_.destroyNow(*active_->roots().back());
    lifecycle_.flushDestroys();
    active_ = std::make_unique<Scene>(*this, name);
    ++sceneLoads_;
    // The build bracket holds creation hooks back until the builder has returned, so they find the
    // whole scene.
    lifecycle_.beginBuild();
    builder(*active_);
    lifecycle_.endBuild();
}

// Takes at least two frame ends: a load requested during frame 10 reaches 0.9 at the end of 10 and
// switches at the end of 11, or later if activation is held back.
void Runtime::advanceLoads() {
    for (auto& op : loads_) {
        if (op->done_) continue;
        if (!op->prepared_) {
            // Our scenes are built from code and data already in memory, so preparing
            // them is one step; the switch itself waits for activation.
            op->prepared_ = true;
            op->progress_ = 0.9f;
            continue;
        }
        if (op->allowSceneActivation) {
            performLoad(op->scene_);
            op->progress_ = 1;
            op->done_ = true;
        }
    }
    std::erase_if(loads_, [](const auto& op) { return op->done_; });
}

void Runtime::dontDestroyOnLoad(GameObject& obj) {
    GameObject& root = obj.root();
    if (&root.scene() == persistent_.get()) return;
    std::unique_ptr<GameObject> owned = root.scene().releaseRoot(root);
    if (owned) persistent_->adoptRoot(std::move(owned));
}

// ---- frames ----

void Runtime::frame(float realSeconds) {
    inFrame_ = true;
    // Negative input counts as 0 and a long stall is cut to maximumDeltaTime; realtime_ adds the
    // cut value, so it falls behind by the rest.
    const float real = std::clamp(realSeconds, 0.0f, time_.maximumDeltaTime);
    time_.unscaledDeltaTime_ = real;
    time_.deltaTime_ = real * time_.timeScale_;
    time_.time_ += time_.deltaTime_;
    time_.realtime_ += real;
    ++time_.frameCount_;

    // 1. input
    pointerScratch_.clear();
    std::swap(pointerScratch_, pointerQueue_);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->processInput(pointerScratch_);
    if (backPending_) {
        // Cleared before the signal, so a back queued by a handler is kept for the next frame.
        backPending_ = false;
        onBack.emit();
    }
    if (pausePending_) {
        pausePending_ = false;
        onPause.emit();
        // Saved after the handlers, so what they wrote to the store is included.
        store_.save();
    }

    // 2. first-frame hooks
    lifecycle_.runStarts();

    // 3. physics steps
    time_.physicsAccumulator_ += time_.deltaTime_;
    const double step = time_.fixedDeltaTime_;
    int steps = 0;
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over. The 1e-9
    // accepts a step that rounding left just short; the tiny negative rest this can leave is
    // zeroed after the loop. A step of 0 would never use up the time, hence the second test.
    while (time_.physicsAccumulator_ + 1e-9 >= step && step > 0) {
        if (steps >= time_.maxPhysicsStepsPerFrame) {
            time_.physicsAccumulator_ = 0;  // drop what cannot be caught up
            break;
        }
        time_.physicsAccumulator_ -= step;
        ++steps;
        time_.inPhysics_ = true;
        lifecycle_.runPhysicsSteps();
        for (size_t i = 0; i < systems_.size(); ++i)
            systems_[i]->stepPhysics(time_.fixedDeltaTime_);
        ++time_.physicsSteps_;
        sequences_.resume(SequenceScheduler::Pass::PhysicsStep);
        time_.inPhysics_ = false;
    }
    if (time_.physicsAccumulator_ < 0) time_.physicsAccumulator_ = 0;

    // 4. frame hooks, 5. sequences on time
    lifecycle_.runUpdates();
    sequences_.resume(SequenceScheduler::Pass::Time);

    // 6. animation, IK; 7. late updates, then drawing when this frame draws
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->animate(time_.deltaTime_);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->solveIK();
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->lateUpdate(time_.deltaTime_);
    frameDraws_ = drawEveryFrame_ || drawRequested_;
    // Reset before drawing, so a drawNextFrame() made from draw() applies to the next frame.
    drawRequested_ = false;
    if (frameDraws_) {
        ++drawnFrames_;
        for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->draw();
    }

    // 8. end of frame
    sequences_.resume(SequenceScheduler::Pass::EndOfFrame);

    // 9. destroys and loads
    lifecycle_.flushDestroys();
    inFrame_ = false;
    if (!pendingLoad_.empty()) {
        std::string name;
        name.swap(pendingLoad_);
        performLoad(name);
    }
    // Runs after a plain load, so an async switch due in the same frame decides which scene stays.
    if (!loads_.empty()) advanceLoads();
}

}  // namespace engine

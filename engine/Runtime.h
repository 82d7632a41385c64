#pragma once
// The runtime: owns time, randomness, the clock, the store, the timed sequences, the
// engine systems and the scenes, and runs one frame at a time.
//
// One frame, in order:
//   1. input events (pointer events to the systems, then back and pause signals; a
//      pause also makes the store durable)
//   2. first-frame hooks (onStart) of components that are new and active
//   3. physics steps, as many as the accumulated game time holds (none at time scale 0):
//      onPhysicsStep hooks, the world step with its collision reports, then the sequences
//      waiting for the next physics step
//   4. frame hooks (onUpdate)
//   5. sequences waiting on game time, real time, the next frame or a condition
//   6. animation, then IK
//   7. late updates of what draws (trails sample, particles move), then drawing, when
//      this frame draws: in a window every frame; headless only the frames somebody
//      looks at (drawNextFrame: a screenshot, a test's picture). Drawing never changes
//      the simulation, so a run is the same with or without pictures.
//   8. sequences waiting for the end of the frame
//   9. deferred destroys, then a requested scene load (or background-load activation)

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/Clock.h"
#include "engine/EngineSystem.h"
#include "engine/Input.h"
#include "engine/LayerTable.h"
#include "engine/Lifecycle.h"
#include "engine/Random.h"
#include "engine/Sequence.h"
#include "engine/Signal.h"
#include "engine/Store.h"
#include "engine/Time.h"

namespace engine {

class GameObject;
class Scene;

// A background scene load. Progress climbs to 0.9 while the scene is prepared and stays
// there until `allowSceneActivation` is set; the switch happens at the end of that frame,
// after which progress is 1 and isDone is true.
class AsyncLoad {
  public:
    [[nodiscard]] float progress() const { return progress_; }
    [[nodiscard]] bool isDone() const { return done_; }
    bool allowSceneActivation = true;

  private:
    friend class Runtime;
    std::string scene_;
    float progress_ = 0;
    bool done_ = false;
    bool prepared_ = false;
};

// What a runtime is made with. The game's own facts come in here (the engine knows none):
// its layers and their collision matrix (see LayerTable.h) and the folder its fonts,
// sounds and data are read from.
struct RuntimeConfig {
    uint64_t seed = 0x5eed;
    float fixedDeltaTime = 0.02f;
    int screenWidth = 720;
    int screenHeight = 1280;
    bool headless = true;
    // Draw every frame (a window) instead of only the frames asked for (headless).
    bool drawEveryFrame = false;
    // The asset folder: fonts are read from `<assetDir>/fonts/`, and a relative sound path
    // that does not exist as given is looked up here.
    std::string assetDir = "assets";
    LayerTable layers;
    // The environment variable that, set to "opengl" or "software", overrides the renderer
    // a headless run draws with (see OffscreenRenderer in Graphics.h); the app names its
    // own. Empty: none is read.
    std::string rendererVariable = "ENGINE_RENDERER";
};

class Runtime {
  public:
    using SceneBuilder = std::function<void(Scene&)>;

    explicit Runtime(RuntimeConfig config = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    [[nodiscard]] Time& time() { return time_; }
    [[nodiscard]] const Time& time() const { return time_; }
    [[nodiscard]] Random& random() { return random_; }
    [[nodiscard]] SequenceScheduler& sequences() { return sequences_; }
    [[nodiscard]] Lifecycle& lifecycle() { return lifecycle_; }
    [[nodiscard]] const RuntimeConfig& config() const { return config_; }

    // Local date and time; tests put in a FixedClock.
    [[nodiscard]] const Clock& clock() const { return *clock_; }
    void setClock(std::shared_ptr<Clock> clock);

    // The persistent store: in memory until the app opens the save file.
    [[nodiscard]] Store& store() { return store_; }
    void setStore(Store store) { store_ = std::move(store); }

    // The system of kind T, created on first use.
    template <class T>
    T& system() {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        if (it != systemIndex_.end()) return static_cast<T&>(*systems_[it->second]);
        systems_.push_back(std::make_unique<T>(*this));
        systemIndex_.emplace(std::type_index(typeid(T)), systems_.size() - 1);
        return static_cast<T&>(*systems_.back());
    }
    template <class T>
    [[nodiscard]] T* findSystem() const {
        auto it = systemIndex_.find(std::type_index(typeid(T)));
        return it == systemIndex_.end() ? nullptr : static_cast<T*>(systems_[it->second].get());
    }

    // ---- scenes ----
    void registerScene(const std::string& name, SceneBuilder builder);
    [[nodiscard]] bool hasScene(const std::string& name) const;
    // Replaces the active scene at the end of the current frame (at once between frames
    // when nothing is running: the first load).
    void loadScene(const std::string& name);
    // Builds the scene right now; for start-up and tests, never from inside a frame.
    void loadSceneNow(const std::string& name);
    std::shared_ptr<AsyncLoad> loadSceneAsync(const std::string& name);
    [[nodiscard]] Scene& activeScene() { return *active_; }
    // Objects moved here survive scene loads.
    [[nodiscard]] Scene& persistentScene() { return *persistent_; }
    // Moves a root object (or the root of its tree) to the persistent scene.
    void dontDestroyOnLoad(GameObject& obj);
    // Scene loads done so far.
    [[nodiscard]] int64_t sceneLoadCount() const { return sceneLoads_; }

    // ---- frames ----
    // Runs one frame that took `realSeconds` of real time.
    void frame(float realSeconds);
    [[nodiscard]] bool inFrame() const { return inFrame_; }

    // ---- drawing ----
    // Whether every frame draws, or only the frames asked for (a test that looks at each).
    void setDrawEveryFrame(bool every) { drawEveryFrame_ = every; }
    // Makes the next frame draw (asked between frames) or the current one (asked during
    // it, before its drawing phase).
    void drawNextFrame() { drawRequested_ = true; }
    // Whether the frame running now draws, or the last one drew (between frames).
    [[nodiscard]] bool frameDraws() const { return frameDraws_; }
    // Frames drawn so far.
    [[nodiscard]] int64_t drawnFrameCount() const { return drawnFrames_; }

    // ---- input and app events ----
    void queuePointer(const PointerEvent& e) { pointerQueue_.push_back(e); }
    void queueBack() { backPending_ = true; }
    void queuePause() { pausePending_ = true; }
    Signal<> onBack;
    Signal<> onPause;

    // Screen size in pixels.
    [[nodiscard]] int screenWidth() const { return screenWidth_; }
    [[nodiscard]] int screenHeight() const { return screenHeight_; }
    void setScreenSize(int w, int h);

    // Asks the app loop to end after this frame.
    void quit() { quitRequested_ = true; }
    [[nodiscard]] bool quitRequested() const { return quitRequested_; }

  private:
    void performLoad(const std::string& name);
    void advanceLoads();

    RuntimeConfig config_;
    Time time_;
    Random random_;
    std::shared_ptr<Clock> clock_;
    Store store_;
    SequenceScheduler sequences_;
    Lifecycle lifecycle_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::map<std::type_index, size_t> systemIndex_;

    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::string pendingLoad_;
    std::vector<std::shared_ptr<AsyncLoad>> loads_;
    int64_t sceneLoads_ = 0;

    std::vector<PointerEvent> pointerQueue_;
    std::vector<PointerEvent> pointerScratch_;
    bool backPending_ = false;
    bool pausePending_ = false;
    int screenWidth_;
    int screenHeight_;
    bool inFrame_ = false;
    bool quitRequested_ = false;
    bool drawEveryFrame_ = false;
    bool drawRequested_ = false;
    bool frameDraws_ = false;
    int64_t drawnFrames_ = 0;
};

}  // namespace engine

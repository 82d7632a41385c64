/*
 * Pins down when components receive their hooks as objects are created, shown, hidden, moved,
 * removed and destroyed. Most tests attach Recorders that append "label:hook" to a shared log,
 * drive the runtime with chosen frame times, and compare the log with an exact list. Creation,
 * enabling and disabling are logged inside the call that causes them, while start, physics and
 * update wait for a frame. Destruction is deferred: a doomed object still gets its hooks for the
 * frame and goes at the end of it. Frame times matter, because physics steps come from accumulated
 * time.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Template.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Runtime;

// Records every hook call into a shared log as "name:hook".
struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    std::string label;
    // The log is borrowed, so it must outlive the component, including the disable and destroy
    // hooks at teardown.
    Recorder(std::vector<std::string>* l, std::string n) : log(l), label(std::move(n)) {}
    void put(const char* hook) const { log->push_back(label + ":" + hook); }
    void onCreate() override { put("create"); }
    void onEnable() override { put("enable"); }
    void onStart() override { put("start"); }
    void onUpdate() override { put("update"); }
    void onPhysicsStep() override { put("physics"); }
    void onDisable() override { put("disable"); }
    void onDestroy() override { put("destroy"); }
};

// GoogleTest builds a new fixture for every test, so the log and the accumulated physics time
// start empty; the step counts worked out in the tests rely on that.
struct LifecycleTest : ::testing::Test {
    std::vector<std::string> log;  // outlives the runtime, whose teardown runs hooks
    Runtime rt;
    engine::Scene& scene() { return rt.activeScene(); }
};

// Shows (or hides) another object from inside its own enable (or disable) hook.
struct Toggler : Recorder {
    GameObject* other = nullptr;
    Toggler(std::vector<std::string>* l, std::string n) : Recorder(l, std::move(n)) {}
    void onEnable() override {
        put("enable");
        // Logged before the other object is touched, so this component's line comes ahead of the
        // ones the inner call produces.
        if (other) other->setActive(true);
    }
    void onDisable() override {
        put("disable");
        if (other) other->setActive(false);
    }
};

TEST_F(LifecycleTest, ShowingAndHidingFromInsideAHookReachesEveryComponentOnceEachTime) {
    // a (a1, a2 with the toggler between them) shows and hides b (b1, b2, and b3 on a
    // child) from its hooks; the walk over a's components goes on after the inner walk.
    GameObject& b = scene().createObject("b");
    b.addComponent<Recorder>(&log, "b1");
    b.addComponent<Recorder>(&log, "b2");
    scene().createObject("bc", &b).addComponent<Recorder>(&log, "b3");
    b.setActive(false);
    GameObject& a = scene().createObject("a");
    a.addComponent<Recorder>(&log, "a1");
    // The enable hook already ran inside addComponent, when other was still null, so b stays
    // hidden here.
    a.addComponent<Toggler>(&log, "t").other = &b;
    a.addComponent<Recorder>(&log, "a2");
    // Hiding a also runs the toggler's disable hook on the already hidden b; the log is cleared
    // next so that both rounds start from the same state.
    a.setActive(false);
    log.clear();
    // Twice, so the second round runs on the lists the first one left.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        a.setActive(true);
        EXPECT_EQ(log, (std::vector<std::string>{"a1:enable", "t:enable", "b1:enable", "b2:enable",
                                                 "b3:enable", "a2:enable"}));
        log.clear();
        a.setActive(false);
        EXPECT_EQ(log, (std::vector<std::string>{"a1:disable", "t:disable", "b1:disable",
                                                 "b2:disable", "b3:disable", "a2:disable"}));
        log.clear();
    }
}

TEST_F(LifecycleTest, HookOrderAcrossCreationFramesPhysicsAndDisable) {
    GameObject& a = scene().createObject("a");
    a.addComponent<Recorder>(&log, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable"}));
    log.clear();

    // 0.02 s frame = exactly one physics step of 0.02 s.
    rt.frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:start", "a:physics", "a:update"}));
    log.clear();

    rt.frame(0.01f);  // half a step: no physics
    EXPECT_EQ(log, (std::vector<std::string>{"a:update"}));
    log.clear();
    // 0.01 s was left over from the previous frame, and 0.01 + 0.03 = 0.04 s.
    rt.frame(0.03f);  // 0.04 accumulated: two steps
    EXPECT_EQ(log, (std::vector<std::string>{"a:physics", "a:physics", "a:update"}));
    log.clear();

    a.setActive(false);
    // Hidden for a whole frame that is long enough for a step, yet nothing is logged. Showing the
    // object again gives enable but no second start.
    rt.frame(0.02f);
    a.setActive(true);
    a.destroy();
    EXPECT_EQ(log, (std::vector<std::string>{"a:disable", "a:enable"}));
    log.clear();
    // destroy() only marked the object, so it still gets its physics step and update before
    // disable and destroy.
    rt.frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:physics", "a:update", "a:disable", "a:destroy"}));
}

TEST_F(LifecycleTest, TemplateRunsCreationHooksInsideTheCallParentFirstAfterTheTreeIsBuilt) {
    std::vector<std::string> sawChild;
    struct Probe : Component {
        std::vector<std::string>* out;
        explicit Probe(std::vector<std::string>* o) : out(o) {}
        void onCreate() override {
            // The whole tree exists when creation hooks run.
            out->push_back(gameObject().find("child") ? "child-there" : "child-missing");
        }
    };
    // The builder runs inside instantiate() with creation hooks held back. Once it returns the
    // root, the hooks run parent first, with create and enable together for one object before the
    // next, and they have finished when instantiate() returns.
    engine::Template tpl{"thing", [&](engine::Scene& s) -> GameObject& {
                             GameObject& root = s.createObject("thing");
                             root.addComponent<Probe>(&sawChild);
                             root.addComponent<Recorder>(&log, "root");
                             GameObject& ch = s.createObject("child", &root);
                             ch.addComponent<Recorder>(&log, "child");
                             EXPECT_TRUE(log.empty());  // held back while building
                             return root;
                         }};
    GameObject& obj = scene().instantiate(tpl, {3, 4, 0}, 90);
    EXPECT_EQ(sawChild, (std::vector<std::string>{"child-there"}));
    EXPECT_EQ(log, (std::vector<std::string>{"root:create", "root:enable", "child:create",
                                             "child:enable"}));
    EXPECT_FLOAT_EQ(obj.position().x, 3);
    EXPECT_FLOAT_EQ(obj.rotation(), 90);
}

TEST_F(LifecycleTest, HiddenComponentStartsInTheFirstFrameItIsShown) {
    GameObject& a = scene().createObject("a");
    a.setActive(false);
    a.addComponent<Recorder>(&log, "a");
    // onCreate runs even on a hidden object; enable and start wait until it is shown.
    EXPECT_EQ(log, (std::vector<std::string>{"a:create"}));
    rt.frame(0.016f);
    rt.frame(0.016f);
    // The frames add up to 0.032 s, so a physics step fell due while the object was hidden, and it
    // was not passed on.
    EXPECT_EQ(log.size(), 1u);
    a.setActive(true);
    rt.frame(0.016f);
    // Three frames of 0.016 s hold two physics steps; the second falls in this frame.
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable", "a:start", "a:physics",
                                             "a:update"}));
}

TEST_F(LifecycleTest, HidingAParentDisablesChildrenAndAHiddenChildStaysHidden) {
    GameObject& p = scene().createObject("p");
    GameObject& c1 = scene().createObject("c1", &p);
    GameObject& c2 = scene().createObject("c2", &p);
    p.addComponent<Recorder>(&log, "p");
    c1.addComponent<Recorder>(&log, "c1");
    c2.addComponent<Recorder>(&log, "c2");
    // c2 is now hidden by its own flag, apart from its parent's. Hiding p therefore has nothing to
    // disable on it, and showing p does not bring it back.
    c2.setActive(false);
    log.clear();
    p.setActive(false);
    EXPECT_EQ(log, (std::vector<std::string>{"p:disable", "c1:disable"}));
    EXPECT_FALSE(c1.activeInHierarchy());
    // activeSelf is the object's own flag and ignores the parent; activeInHierarchy needs the
    // ancestors to be active too.
    EXPECT_TRUE(c1.activeSelf());
    log.clear();
    p.setActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"p:enable", "c1:enable"}));
    EXPECT_FALSE(c2.activeInHierarchy());
}

TEST_F(LifecycleTest, DeferredDestroyKeepsTheObjectUntilTheEndOfTheFrameThenWeakHandlesEmpty) {
    GameObject& p = scene().createObject("p");
    GameObject& c = scene().createObject("c", &p);
    // The recorder sits on the child, so its destroy line shows that destroying p takes the
    // subtree with it.
    auto& rec = c.addComponent<Recorder>(&log, "c");
    engine::Weak<GameObject> wp(&p), wc(&c);
    engine::Weak<Recorder> wr(&rec);

    struct Killer : Component {
        GameObject* target = nullptr;
        void onUpdate() override {
            if (target) target->destroy();
            // The killer lives on and updates again in the later frame, when p is gone; without
            // this it would call destroy() through a dangling pointer.
            target = nullptr;
        }
    };
    scene().createObject("k").addComponent<Killer>().target = &p;
    rt.frame(0.016f);
    // The object, its child and the child's component are gone once the frame returns, and their
    // handles read as empty instead of dangling.
    EXPECT_FALSE(wp);
    EXPECT_FALSE(wc);
    EXPECT_FALSE(wr);
    EXPECT_EQ(scene().find("p"), nullptr);
    EXPECT_NE(std::find(log.begin(), log.end(), "c:destroy"), log.end());

    // Destroying twice, or after the fact through a handle, is harmless.
    GameObject& q = scene().createObject("q");
    q.destroy();
    // The second call on a pending object changes nothing; the object is still valid until the
    // frame ends.
    q.destroy();
    EXPECT_TRUE(q.destroyPending());
    EXPECT_NE(scene().find("q"), nullptr);  // still there until the frame ends
    rt.frame(0.016f);
    EXPECT_EQ(scene().find("q"), nullptr);
}

TEST_F(LifecycleTest, DestroyHooksRunChildFirstAndMayDestroyMore) {
    GameObject& p = scene().createObject("p");
    GameObject& c = scene().createObject("c", &p);
    GameObject& other = scene().createObject("other");
    struct Chain : Component {
        GameObject* also = nullptr;
        std::vector<std::string>* out = nullptr;
        void onDestroy() override {
            out->push_back(gameObject().name());
            // Asks for another destruction while the current batch is being carried out.
            if (also) also->destroy();
        }
    };
    auto& pc = p.addComponent<Chain>();
    pc.out = &log;
    pc.also = &other;
    c.addComponent<Chain>().out = &log;
    other.addComponent<Chain>().out = &log;
    p.destroy();
    rt.frame(0.016f);
    // The child goes before its parent. other was marked from p's own destroy hook and is still
    // removed in the same frame, not the next one.
    EXPECT_EQ(log, (std::vector<std::string>{"c", "p", "other"}));
    EXPECT_TRUE(scene().roots().empty());
}

TEST_F(LifecycleTest, RemovedComponentGetsItsHooksAndLeavesTheObject) {
    GameObject& a = scene().createObject("a");
    auto& rec = a.addComponent<Recorder>(&log, "a");
    // Gets onStart out of the way. The two frames total 0.015 s, less than one step, so no physics
    // line appears in the expected log.
    rt.frame(0.01f);
    log.clear();
    // Removal is deferred like destroy(): the component gets one more update before disable and
    // destroy at the end of the frame.
    a.removeComponent(rec);
    rt.frame(0.005f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:update", "a:disable", "a:destroy"}));
    EXPECT_EQ(a.getComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameHooksAndStartsWhenEnabled) {
    GameObject& a = scene().createObject("a");
    auto& rec = a.addComponent<Recorder>(&log, "a");
    // The object is active, so addComponent has already run create and enable; switching the
    // component off logs disable at once.
    rec.setEnabled(false);
    // Long enough for a physics step, yet a disabled component gets neither start, physics nor
    // update.
    rt.frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:create", "a:enable", "a:disable"}));
    log.clear();
    rec.setEnabled(true);
    rt.frame(0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"a:enable", "a:start", "a:physics", "a:update"}));
}

TEST_F(LifecycleTest, HiddenComponentsStartInTheFrameAfterAnyWayOfShowingThemInCreationOrder) {
    // Each way a waiting component can come to be active and enabled, done between frames
    // or from another component's frame hook; frames in between show nothing, and the
    // waiting ones must still start the frame after they are shown.
    enum class Show { Object, Ancestor, MovedUnderShown, Enabled, FromAFrameHook };
    struct Case {
        const char* name;
        Show how;
    };
    struct Shower : Component {
        std::function<void()> act;
        void onUpdate() override {
            // The exchange empties act before calling it, so the action runs in one frame and not
            // again in the next.
            if (act) std::exchange(act, nullptr)();
        }
    };
    const Case cases[] = {{"object", Show::Object},
                          {"ancestor", Show::Ancestor},
                          {"moved", Show::MovedUnderShown},
                          {"enabled", Show::Enabled},
                          {"frame hook", Show::FromAFrameHook}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<std::string> events;
        engine::RuntimeConfig config;
        config.fixedDeltaTime = 1;  // no physics step in these frames
        Runtime r{config};
        engine::Scene& s = r.activeScene();
        GameObject& hidden = s.createObject("hidden");
        hidden.setActive(false);
        GameObject& shown = s.createObject("shown");
        auto& shower = shown.addComponent<Shower>();
        // Three waiting components, the first and last to be shown: a, b, c in creation order.
        std::vector<Recorder*> recs;
        std::vector<GameObject*> objs;
        for (const char* label : {"a", "b", "c"}) {
            GameObject& o = s.createObject(label, &hidden);
            // Each case leaves one thing holding the recorders back: their own object's flag here,
            // the component's enabled flag below, or the hidden parent alone for the ancestor and
            // moved cases.
            if (k.how == Show::Object || k.how == Show::FromAFrameHook) o.setActive(false);
            recs.push_back(&o.addComponent<Recorder>(&events, label));
            if (k.how == Show::Enabled) recs.back()->setEnabled(false);
            objs.push_back(&o);
        }
        // With the parent shown, only the object's or the component's own flag still keeps them
        // waiting.
        if (k.how != Show::Ancestor && k.how != Show::MovedUnderShown) hidden.setActive(true);
        for (int f = 0; f < 3; ++f) r.frame(0.01f);  // nothing shown: nothing starts
        events.clear();
        // c before a: they still start in creation order.
        const auto show = [&] {
            for (size_t i : {size_t{2}, size_t{0}}) {
                switch (k.how) {
                    case Show::Object:
                    case Show::FromAFrameHook:
                        objs[i]->setActive(true);
                        break;
                    // Nothing to do per object; the parent is shown once after the loop.
                    case Show::Ancestor:
                        break;
                    case Show::MovedUnderShown:
                        objs[i]->setParent(&shown, false);
                        break;
                    case Show::Enabled:
                        recs[i]->setEnabled(true);
                        break;
                }
            }
            if (k.how == Show::Ancestor) {
                // Showing the parent would reveal all three, so b is hidden by its own flag first.
                // That leaves a and c, as in the other cases.
                objs[1]->setActive(false);
                hidden.setActive(true);
            }
        };
        if (k.how == Show::FromAFrameHook) {
            shower.act = show;
            r.frame(0.01f);  // shown during the frame's hooks
            // Both are enabled inside the hook, in the order c, a, but neither starts in the frame
            // that showed it.
            EXPECT_EQ(events, (std::vector<std::string>{"c:enable", "a:enable"}));
            events.clear();
        } else {
            show();
            // The order of the enable lines depends on the way of showing, so they are dropped. A
            // start that came too early would stay in the list and fail the comparison below.
            std::erase_if(events, [](const std::string& e) { return e.ends_with(":enable"); });
        }
        r.frame(0.01f);
        EXPECT_EQ(events, (std::vector<std::string>{"a:start", "c:start", "a:update", "c:update"}));
    }
}

TEST_F(LifecycleTest, ComponentsWithOnlyOneOfTheFrameAndStepHooksKeepGettingIt) {
    struct Frames : Component {
        int updates = 0;
        void onUpdate() override { ++updates; }
    };
    struct Steps : Component {
        int steps = 0;
        void onPhysicsStep() override { ++steps; }
    };
    GameObject& o = scene().createObject("o");
    auto& frames = o.addComponent<Frames>();
    auto& steps = o.addComponent<Steps>();
    // A component overriding no hooks sits beside the others and must not disturb their calls.
    o.addComponent<Component>();  // neither
    for (int f = 0; f < 4; ++f) rt.frame(0.02f);
    EXPECT_EQ(frames.updates, 4);
    EXPECT_EQ(steps.steps, 4);
    // Hidden and shown again, and a frame-hook component added after the others.
    o.setActive(false);
    // This frame counts for neither: 4 before, 0 while hidden and 3 after make 7.
    rt.frame(0.02f);
    o.setActive(true);
    auto& late = scene().createObject("late").addComponent<Frames>();
    for (int f = 0; f < 3; ++f) rt.frame(0.02f);
    EXPECT_EQ(frames.updates, 7);
    EXPECT_EQ(steps.steps, 7);
    EXPECT_EQ(late.updates, 3);
}

}  // namespace

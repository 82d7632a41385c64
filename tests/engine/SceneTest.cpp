/*
 * Exercises scene loading, the scene's object pool, deferred destruction and tree walks against a
 * real Runtime. Most tests share a fixture that registers two small scenes, load one by name and
 * then step the runtime by hand with frame(). Destruction is deferred, so a test that calls
 * destroy() runs a frame, loads a scene or tears the runtime down before it expects the object to
 * be gone. Boss and Keeper count in static members, because the counts have to outlive the
 * components that a reload replaces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/LifeRef.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Template.h"

namespace {

using engine::Component;
using engine::GameObject;
using engine::Runtime;

struct Boss : Component {
    static inline Boss* instance = nullptr;
    static inline int destroyed = 0;
    // Not reset between tests, so its value depends on what ran before. Compare it with an earlier
    // reading, not with a fixed number.
    static inline int generation = 0;
    int born = 0;
    void onCreate() override {
        instance = this;
        born = ++generation;
    }
    void onDestroy() override {
        ++destroyed;
        // Only the registered boss clears the pointer. If a replacement has been created before
        // this one dies, its registration has to survive.
        if (instance == this) instance = nullptr;
    }
};

struct Keeper : Component {
    static inline int created = 0;
    static inline int updates = 0;
    // Hands its own object to the persistent scene while the loading scene is still being built,
    // so that later loads leave it alone.
    void onCreate() override {
        ++created;
        runtime().dontDestroyOnLoad(gameObject());
    }
    void onUpdate() override { ++updates; }
};

struct SceneTest : ::testing::Test {
    Runtime rt;
    void SetUp() override {
        // Each test gets a new fixture, but statics live as long as the process, so counts from an
        // earlier test would show up here.
        Boss::destroyed = 0;
        Keeper::created = Keeper::updates = 0;
        // The builder runs again on each load of "Play", which is why a reload gives a new boss
        // and a new ramp.
        rt.registerScene("Play", [](engine::Scene& s) {
            s.createObject("boss").addComponent<Boss>();
            GameObject& world = s.createObject("world");
            s.createObject("ramp", &world);
            // The first load has already made a Keeper that survives reloads; without this check
            // each further load would add another one.
            if (!Keeper::created) s.createObject("sound").addComponent<Keeper>();
        });
        rt.registerScene("Loading", [](engine::Scene& s) { s.createObject("label"); });
    }
};

TEST_F(SceneTest, ReloadRebuildsTheSceneAndKeepsKeptAliveObjects) {
    rt.loadSceneNow("Play");
    // Copied out as a number, since the Boss it is read from is destroyed by the reload.
    const int first = Boss::instance->born;
    engine::Weak<GameObject> ramp(rt.activeScene().find("world/ramp"));
    ASSERT_TRUE(ramp);
    GameObject* keeper = rt.persistentScene().find("sound");
    ASSERT_NE(keeper, nullptr);

    rt.frame(0.016f);
    rt.loadScene("Play");  // between frames: at once
    rt.frame(0.016f);
    EXPECT_FALSE(ramp);
    EXPECT_EQ(Boss::destroyed, 1);
    ASSERT_NE(Boss::instance, nullptr);
    EXPECT_EQ(Boss::instance->born, first + 1);
    EXPECT_EQ(&Boss::instance->gameObject().scene(), &rt.activeScene());
    EXPECT_EQ(rt.persistentScene().find("sound"), keeper);
    EXPECT_EQ(Keeper::created, 1);
    // One update in the frame before the reload and one in the frame after it.
    EXPECT_EQ(Keeper::updates, 2);  // it kept running through the load
}

TEST_F(SceneTest, LoadRequestedInsideAFrameTakesEffectAfterTheFrame) {
    rt.loadSceneNow("Play");
    struct Loader : Component {
        bool asked = false;
        void onUpdate() override {
            if (asked) return;
            asked = true;
            runtime().loadScene("Loading");
            // Still the old scene for the rest of this frame.
            EXPECT_EQ(scene().name(), "Play");
            EXPECT_NE(scene().find("boss"), nullptr);
        }
    };
    rt.activeScene().createObject("loader").addComponent<Loader>();
    // The load is requested during the update and carried out before frame() returns, so the
    // checks below need no second frame.
    rt.frame(0.016f);
    EXPECT_EQ(rt.activeScene().name(), "Loading");
    EXPECT_EQ(rt.activeScene().find("boss"), nullptr);
}

TEST_F(SceneTest, BackgroundLoadHoldsAtNinetyPercentUntilActivationIsAllowed) {
    rt.loadSceneNow("Loading");
    auto op = rt.loadSceneAsync("Play");
    // Set before any frame runs, so the load has no chance to activate the scene first.
    op->allowSceneActivation = false;
    EXPECT_EQ(op->progress(), 0.0f);
    for (int i = 0; i < 10; ++i) rt.frame(0.016f);
    // Ten frames are more than the load needs here; progress then stands still, and the last tenth
    // is reached only by activation.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(rt.activeScene().name(), "Loading");
    op->allowSceneActivation = true;
    // One frame after the hold is lifted is enough for the switch, isDone and full progress
    // together.
    rt.frame(0.016f);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(rt.activeScene().name(), "Play");
}

TEST_F(SceneTest, UnknownSceneIsRefusedAndTheCurrentOneStays) {
    rt.loadSceneNow("Play");
    rt.loadScene("Nope");
    rt.frame(0.016f);
    EXPECT_EQ(rt.activeScene().name(), "Play");
    // Even a refused load returns an operation, and it is already done, so a caller that waits for
    // isDone does not wait forever.
    auto op = rt.loadSceneAsync("Nope");
    EXPECT_TRUE(op->isDone());
}

// ---- pool ----

struct Counter : Component {
    int enables = 0;
    int creates = 0;
    void onCreate() override { ++creates; }
    void onEnable() override { ++enables; }
};

// A template of one object called `name` with a component C.
template <class C>
engine::Template withComponent(const std::string& name) {
    // The factory runs at later spawns, when the string behind the reference parameter may be
    // gone, so the lambda keeps its own copy.
    return {name, [name](engine::Scene& s) -> GameObject& {
                GameObject& g = s.createObject(name);
                g.addComponent<C>();
                return g;
            }};
}

TEST_F(SceneTest, PoolReusesRecycledInstancesAndRunsEnableHooksOnEverySpawn) {
    rt.loadSceneNow("Loading");
    const engine::Template coin = withComponent<Counter>("coin");
    auto& pool = rt.activeScene().pool();
    GameObject& holder = rt.activeScene().createObject("holder");
    // Placed away from the origin so that a mix-up of local and world positions shows: a spawn at
    // x = 5 treated as local would read back as 15.
    holder.setPosition({10, 0, 0});

    GameObject& a = pool.spawn(coin, {1, 2, 0}, 30);
    GameObject& b = pool.spawn(coin, {0, 0, 0}, 0);
    EXPECT_NE(&a, &b);
    pool.recycle(a);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_EQ(pool.idleCount(coin), 1u);
    pool.recycle(a);  // twice is once
    EXPECT_EQ(pool.idleCount(coin), 1u);
    engine::Template other{"other",
                           [](engine::Scene& s) -> GameObject& { return s.createObject("other"); }};
    pool.recycle(pool.spawn(other, {}, 0));
    EXPECT_EQ(pool.idleCount(), 2u);  // every template's idle instances

    // b is still in use, so the only idle coin is a, and the pool has to hand that one back.
    GameObject& c = pool.spawn(coin, {5, 6, 0}, 45, &holder);
    EXPECT_EQ(&c, &a);
    EXPECT_TRUE(c.activeInHierarchy());
    EXPECT_EQ(c.parent(), &holder);
    EXPECT_FLOAT_EQ(c.position().x, 5);
    EXPECT_FLOAT_EQ(c.position().y, 6);
    EXPECT_FLOAT_EQ(c.rotation(), 45);
    auto* counter = c.getComponent<Counter>();
    // Creation ran once because the object was reused, while the enable hook ran for the first
    // spawn and again for this one.
    EXPECT_EQ(counter->creates, 1);
    EXPECT_EQ(counter->enables, 2);
}

TEST_F(SceneTest, PoolDestroysAStrangerHandedToRecycle) {
    rt.loadSceneNow("Loading");
    // Made directly by the scene, so the pool has no template to file it under; recycle then ends
    // its life instead of keeping it idle.
    GameObject& stranger = rt.activeScene().createObject("stranger");
    engine::Weak<GameObject> w(&stranger);
    rt.activeScene().pool().recycle(stranger);
    rt.frame(0.016f);
    EXPECT_FALSE(w);
}

TEST_F(SceneTest, PoolSkipsIdleInstancesThatWereDestroyed) {
    rt.loadSceneNow("Loading");
    engine::Template t{"t", [](engine::Scene& s) -> GameObject& { return s.createObject("t"); }};
    auto& pool = rt.activeScene().pool();
    GameObject& a = pool.spawn(t, {}, 0);
    pool.recycle(a);
    // Destroyed while it sits idle in the pool. The next spawn has to pass over it and build a new
    // object, which also leaves the idle count at 0.
    a.destroy();
    rt.frame(0.016f);
    GameObject& b = pool.spawn(t, {}, 0);
    EXPECT_TRUE(b.activeSelf());
    EXPECT_EQ(pool.idleCount(t), 0u);
}

// Records the life of its object each time it is shown.
struct LifeWatcher : Component {
    std::vector<uint32_t> seen;
    void onEnable() override { seen.push_back(gameObject().life()); }
};

TEST_F(SceneTest, EverySpawnOfARecycledInstanceIsANewLifeThatOldLifeRefsDoNotFollow) {
    rt.loadSceneNow("Loading");
    const engine::Template t = withComponent<LifeWatcher>("arrow");
    auto& pool = rt.activeScene().pool();
    GameObject& a = pool.spawn(t, {}, 0);
    auto* watcher = a.getComponent<LifeWatcher>();
    EXPECT_EQ(a.life(), 0u);
    engine::LifeRef<GameObject> firstLife(&a);
    // A LifeRef to a component follows the life of the object it sits on, so it expires together
    // with firstLife.
    engine::LifeRef<LifeWatcher> firstWatcher(watcher);
    engine::Weak<GameObject> weak(&a);

    pool.recycle(a);
    EXPECT_EQ(firstLife.get(), &a);  // hidden in the pool, still that life
    // The life number moves on at the respawn, not at the recycle: 0 for the first spawn, 1 from
    // here.
    EXPECT_EQ(&pool.spawn(t, {}, 0), &a);
    EXPECT_EQ(a.life(), 1u);
    EXPECT_EQ(watcher->seen, (std::vector<uint32_t>{0, 1}));  // the hooks see the new life
    EXPECT_FALSE(firstLife);
    EXPECT_FALSE(firstWatcher);
    EXPECT_EQ(weak.get(), &a);  // a plain Weak follows it on
    engine::LifeRef<GameObject> secondLife(&a);
    EXPECT_EQ(secondLife.get(), &a);

    // A real destroy ends the current life too, although the life number was not moved on by a
    // respawn.
    a.destroy();
    rt.frame(0.016f);
    EXPECT_FALSE(secondLife);
    EXPECT_FALSE(engine::LifeRef<GameObject>(nullptr));
}

TEST_F(SceneTest, DestroyingAnObjectGivesThePooledInstancesInsideItBackToThePool) {
    rt.loadSceneNow("Loading");
    engine::Scene& s = rt.activeScene();
    engine::Template t{"arrow",
                       [](engine::Scene& sc) -> GameObject& { return sc.createObject("arrow"); }};
    auto& pool = s.pool();
    GameObject& ragdoll = s.createObject("ragdoll");
    ragdoll.setPosition({10, 0, 0});
    GameObject& limb = s.createObject("limb", &ragdoll);
    GameObject& inTheBody = pool.spawn(t, {11, 1, 0}, 0, &ragdoll);
    GameObject& inTheLimb = pool.spawn(t, {12, 2, 0}, 30, &limb);
    // Pooled below pooled: the inner one goes back with the outer one, still inside it.
    GameObject& inner = pool.spawn(t, {11, 1, 0}, 0, &inTheBody);
    GameObject& goingAnyway = pool.spawn(t, {}, 0, &limb);
    GameObject& plain = s.createObject("plain", &limb);
    engine::Weak<GameObject> gone(&goingAnyway), plainGone(&plain), limbGone(&limb);
    // Destroyed in its own right before the ragdoll goes, so being pooled does not bring it back.
    goingAnyway.destroy();

    ragdoll.destroy();
    rt.frame(0.016f);
    EXPECT_FALSE(limbGone);
    EXPECT_FALSE(plainGone);
    EXPECT_FALSE(gone);
    for (GameObject* back : {&inTheBody, &inTheLimb}) {
        EXPECT_EQ(back->parent(), nullptr);
        EXPECT_FALSE(back->activeSelf());
    }
    // limb stands at world x = 10, so this instance had local x = 2. Taking it out of the limb has
    // to preserve the world value, 12.
    EXPECT_FLOAT_EQ(inTheLimb.position().x, 12);  // it stays where it was until reused
    EXPECT_FLOAT_EQ(inTheLimb.rotation(), 30);
    EXPECT_EQ(inner.parent(), &inTheBody);
    // Two, not three or four: inner went back inside inTheBody and is not counted as idle on its
    // own, and goingAnyway was destroyed.
    EXPECT_EQ(pool.idleCount(t), 2u);

    // The doomed object itself is destroyed, pooled or not.
    engine::Template coin{"coin",
                          [](engine::Scene& sc) -> GameObject& { return sc.createObject("coin"); }};
    engine::Weak<GameObject> doomed(&pool.spawn(coin, {}, 0));
    doomed->destroy();
    rt.frame(0.016f);
    EXPECT_FALSE(doomed);
    EXPECT_EQ(pool.idleCount(coin), 0u);
}

}  // namespace

namespace {

TEST(SceneTeardown, PendingDestroysAndRemovalsAtTeardownOrLoadAreSafe) {
    // Declared outside the inner block because the runtime's teardown still writes to it through
    // Count::n.
    int destroyed = 0;
    struct Count : engine::Component {
        int* n = nullptr;
        void onDestroy() override { ++*n; }
    };
    {
        engine::Runtime rt;
        rt.registerScene("S", [](engine::Scene& s) { s.createObject("x"); });
        engine::GameObject& a = rt.activeScene().createObject("a");
        engine::GameObject& b = rt.activeScene().createObject("b", &a);
        b.addComponent<Count>().n = &destroyed;
        auto& removed = a.addComponent<Count>();
        removed.n = &destroyed;
        // Queues a child for destruction and, next, a component of its parent for removal. The
        // load then takes the whole tree, so each of the two is reachable both from a queue and
        // from the scene.
        b.destroy();
        a.removeComponent(removed);
        rt.loadSceneNow("S");  // the load takes them before the queue is flushed
        // One Count from b and one removed from a: each onDestroy ran exactly once, neither lost
        // nor repeated.
        EXPECT_EQ(destroyed, 2);
        engine::GameObject& c = rt.activeScene().createObject("c");
        c.addComponent<Count>().n = &destroyed;
        c.destroy();
    }  // teardown with a destroy pending
    EXPECT_EQ(destroyed, 3);
}

}  // namespace

namespace {

TEST(SceneWalk, EveryObjectIsVisitedDepthFirstWithoutAListAndNewOnesToo) {
    engine::Runtime rt;
    engine::Scene& s = rt.activeScene();
    // The tree before the walk: a holds b and d, b holds c, and e is a second root.
    GameObject& a = s.createObject("a");
    GameObject& b = s.createObject("b", &a);
    s.createObject("c", &b);
    s.createObject("d", &a);
    s.createObject("e");
    std::string order;
    s.forEachObject([&](GameObject& o) {
        order += o.name();
        // Made during the walk: a new child of a visited object lands behind the walk's
        // position in the tree and is visited as well, a new root too.
        if (o.name() == "d") s.createObject("f", &a);
        if (o.name() == "e") s.createObject("g");
    });
    EXPECT_EQ(order, "abcdfeg");
    std::string listed;
    for (const GameObject* o : s.allObjects()) listed += o->name();
    EXPECT_EQ(listed, "abcdfeg");
}

TEST(SceneWalk, FindWithTagSkipsObjectsBeingDestroyedAndFollowsRetagging) {
    engine::Runtime rt;
    engine::Scene& s = rt.activeScene();
    GameObject& root = s.createObject("root");
    // Comes before deep in the depth-first order, so it wins the search for as long as it is not
    // being destroyed.
    GameObject& first = s.createObject("first", &root);
    GameObject& deep = s.createObject("deep", &s.createObject("mid", &root));
    first.setTag("Enemy");
    deep.setTag("Enemy");
    struct Case {
        const char* tag;
        const GameObject* found;
    };
    // root matches "Untagged" because no tag was set on it. "Enem" and "Enemy2" make sure that
    // tags are compared whole, not by a shared beginning.
    const Case before[] = {{"Enemy", &first},
                           {"Untagged", &root},
                           {"Enem", nullptr},
                           {"Enemy2", nullptr},
                           {"", nullptr}};
    for (const Case& c : before) EXPECT_EQ(s.findWithTag(c.tag), c.found) << c.tag;
    first.destroy();  // deferred: still in the tree, but on its way out
    EXPECT_EQ(s.findWithTag("Enemy"), &deep);
    deep.setTag("Player");
    EXPECT_EQ(s.findWithTag("Enemy"), nullptr);
    EXPECT_EQ(s.findWithTag("Player"), &deep);
    // The key follows from the tag text, and setTag has to bring it up to date: an object retagged
    // to "Player" carries the same key as the one computed from the string.
    EXPECT_EQ(deep.tagKey(), GameObject::tagKeyOf("Player"));
    EXPECT_NE(deep.tagKey(), root.tagKey());
}

}  // namespace

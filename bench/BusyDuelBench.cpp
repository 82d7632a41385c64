// The busiest duel frame, without drawing: a triple shot in flight, the enemy drawing its
// bow, two ragdolls falling, five coins flying to the counter, rain and damage numbers on
// screen, all renewed every second (the coins every four, their time out) so the duel
// stays that busy and no busier. Reports p50 and p99 of the
// steady frames between renewals, their heap allocations per frame and how many of them
// allocated at all, and the renewal frames' p50 apart (they build two ragdolls, which a
// duel does once per death). The measured frames follow a warm-up long enough for the
// pools to hold what the duel keeps in play.
//
// Also the automatic player's speed headless: game seconds played per wall second over
// the first three and the first twenty levels from a fresh save, and the player's share of
// that wall time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "bot/AutoPlayer.h"
#include "content/Archers.h"
#include "content/Coins.h"
#include "content/Game.h"
#include "content/Ragdolls.h"
#include "enemy/ArrowEnemy.h"
#include "enemy/Coin.h"
#include "enemy/DelayAndDestroyRD.h"
#include "enemy/Enemy.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObjectPool.h"
#include "engine/ParticleSystem.h"
#include "engine/PhysicsWorld.h"
#include "engine/Rigidbody.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "player/ArcherMan.h"
#include "player/Arrow.h"
#include "player/TouchPad.h"
#include "ui/CanvasScript.h"
#include "world/GameController.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr float kStep = 1.0f / 60.0f;
constexpr int kRenewEvery = 60;
// A coin is out for its free fall and its flight to the counter, about four seconds.
constexpr int kCoinRenewals = 4;
// Rounds before the measured frames: longer than an arrow's flight and removal, so the
// pools hold as many as the duel keeps in play.
constexpr int kWarmUpRounds = static_cast<int>(ArrowEnemy::kRemoveDelay) + 4;

void resetStatics() {
    CanvasScript::resetRun();
    ArcherMan::lastHP = 0;
    ArcherMan::instance = nullptr;
}

Enemy* findEnemy(engine::Runtime& rt) {
    Enemy* found = nullptr;
    rt.activeScene().forEachObject([&found](GameObject& o) {
        if (!found && o.activeInHierarchy() && o.compareTag("Enemy")) {
            if (auto* e = o.getComponent<Enemy>(); e && e->hp > 0) found = e;
        }
    });
    return found;
}

struct BusyDuel {
    std::unique_ptr<engine::Runtime> rt;
    std::vector<engine::Weak<GameObject>> ragdolls;
    engine::Weak<Enemy> enemy;
    int renewals = 0;

    BusyDuel() {
        engine::setLogQuiet(true);
        resetStatics();
        rt = std::make_unique<engine::Runtime>(game::runtimeConfig());
        game::registerScenes(*rt);
        rt->loadSceneNow("GamePlay");
        for (int f = 0; f < 600 && !ready(); ++f) {
            if (f == 30) rt->queuePointer({engine::PointerPhase::Down, 0, {360, 500}});
            if (f == 32) rt->queuePointer({engine::PointerPhase::Up, 0, {360, 500}});
            rt->frame(kStep);
        }
        if (CanvasScript::instance && CanvasScript::instance->panelTut)
            CanvasScript::instance->panelTut->setActive(false);
        enemy = findEnemy(*rt);
        if (GameController* gc = GameController::instance) {
            gc->isRaining = true;
            if (gc->rainEff) gc->rainEff->play();
        }
        // Rounds enough to warm the pools up: an enemy arrow goes back to its pool eight
        // seconds after its shot, so until then every shot makes a new one.
        for (int f = 0; f < kWarmUpRounds * kRenewEvery; ++f) step(f);
    }
    ~BusyDuel() {
        rt.reset();
        resetStatics();
    }

    [[nodiscard]] bool ready() const {
        return findEnemy(*rt) && TouchPad::Instance &&
               TouchPad::Instance->gameObject().activeInHierarchy();
    }

    // Everything that makes the duel busy, again.
    void renew() {
        engine::Scene& s = rt->activeScene();
        ArcherMan* archer = ArcherMan::instance;
        Enemy* e = enemy.get();
        if (!archer || !e) return;
        // Nobody dies here.
        archer->hp = 1'000'000;
        e->hp = 1'000'000;
        const Vec3 at = archer->gameObject().position();
        const Vec3 foe = e->gameObject().position();
        const float away = foe.x > at.x ? -1.0f : 1.0f;
        // A triple shot lobbed away from the enemy: about two seconds in the air.
        for (int i = 0; i < 3; ++i) {
            GameObject& o = s.pool().spawn(content::playerArrowTemplate(), at + Vec3{0, 1, 0}, 0);
            Arrow& a = *o.getComponent<Arrow>();
            a.rig->setKinematic(false);
            a.rig->setVelocity({away * (3.0f + static_cast<float>(i)), 10.0f});
            a.startMoving();
        }
        // The enemy draws.
        if (!e->isAttcking) e->autoShoot();
        // Two ragdolls thrown up between the archers.
        for (auto& r : ragdolls) {
            if (GameObject* o = r.get()) o->destroy();
        }
        ragdolls.clear();
        // As a death makes them: the enemy's remains in its pose, joints on, facing its way.
        // These do not move the level on to the next segment: the duel stays on its ramp.
        const Vec3 facing = e->gameObject().localScale();
        for (int i = 0; i < 2; ++i) {
            const float k = static_cast<float>(i);
            GameObject& r = s.instantiate(content::enemyRagdollTemplate(facing.x < 0), foe, 0);
            if (GameObject* bones = e->gameObject().child(0)) e->dequyCopyTransform(*bones, r);
            r.setPosition((at + foe) * 0.5f + Vec3{2.0f * k - 1, 4, 0});
            r.setLocalScale(facing);
            if (auto* remains = r.getComponent<DelayAndDestroyRD>()) remains->setEnabled(false);
            if (GameObject* body = r.child(0)) {
                if (auto* rb = body->getComponent<engine::Rigidbody>())
                    rb->setVelocity({3.0f - 6.0f * k, 6});
            }
            ragdolls.emplace_back(&r);
        }
        // Five coins out of the enemy, on their way to the counter as a death sends them;
        // they are back in the pool when the next five come out.
        if (renewals++ % kCoinRenewals == 0) {
            for (int i = 0; i < 5; ++i) {
                GameObject& c = s.pool().spawn(content::coinTemplate(), foe + Vec3{0, 1, 0}, 0);
                if (auto* rb = c.getComponent<engine::Rigidbody>())
                    rb->setVelocity({-4.0f + 2.0f * static_cast<float>(i), 4});
                if (auto* coin = c.getComponent<Coin>()) coin->moveToCanvasTextCoin();
            }
        }
        // Damage numbers over both.
        if (CanvasScript* cs = CanvasScript::instance) {
            cs->showEffectTextTakeHP(foe, 0.5f, 30);
            cs->showEffectTextTakeHP(foe + Vec3{0, 1, 0}, 0.4f, 300);
            cs->showEffectTextTakeHPPlayer(at, 0.7f, 36);
        }
    }

    void step(int f) {
        if (f % kRenewEvery == 0) renew();
        rt->frame(kStep);
    }
};

void BM_BusyDuelFrame_NoDrawing(benchmark::State& state) {
    BusyDuel duel;
    // 1: animated kinematic parts carried to their pose by velocity; 0: put there at once.
    duel.rt->system<engine::PhysicsWorld>().followByVelocity = state.range(0) != 0;
    std::vector<double> ms, renewals;
    ms.reserve(20000);
    renewals.reserve(1000);
    int64_t steadyAllocs = 0, steadyFrames = 0, allocatingFrames = 0;
    // The physics layer's steps in the steady frames, and Box2D's own step inside each.
    std::vector<double> layerMs, box2dMs;
    layerMs.reserve(20000);
    box2dMs.reserve(20000);
    auto& world = duel.rt->system<engine::PhysicsWorld>();
    int f = 0;
    for (auto _ : state) {
        const bool renewing = f % kRenewEvery == 0;
        const int64_t before = bench::allocationCount().load();
        const int64_t stepsBefore = duel.rt->time().physicsStepCount();
        const auto t0 = std::chrono::steady_clock::now();
        duel.step(f);
        const auto t1 = std::chrono::steady_clock::now();
        if (!renewing && duel.rt->time().physicsStepCount() == stepsBefore + 1) {
            layerMs.push_back(world.lastStepTimes().layerMs);
            box2dMs.push_back(world.lastStepTimes().box2dMs);
        }
        const int64_t made = bench::allocationCount().load() - before;
        const double took = std::chrono::duration<double, std::milli>(t1 - t0).count();
        if (renewing) {
            renewals.push_back(took);
        } else {
            steadyAllocs += made;
            ++steadyFrames;
            if (made > 0) ++allocatingFrames;
            ms.push_back(took);
        }
        ++f;
    }
    const auto at = [](std::vector<double>& v, double q) {
        if (v.empty()) return 0.0;
        std::sort(v.begin(), v.end());
        return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
    };
    // The busy frame itself; the frames that throw everything in anew are timed apart.
    state.counters["p50_ms"] = at(ms, 0.50);
    state.counters["p99_ms"] = at(ms, 0.99);
    state.counters["renewal_p50_ms"] = at(renewals, 0.50);
    state.counters["p90_ms"] = at(ms, 0.90);
    state.counters["p97_ms"] = at(ms, 0.97);
    // The physics layer against Box2D's own step on the same world, step by step: medians,
    // their ratio, and the layer's p99.
    const double layer50 = at(layerMs, 0.50), box2d50 = at(box2dMs, 0.50);
    state.counters["physics_p50_ms"] = layer50;
    state.counters["physics_p99_ms"] = at(layerMs, 0.99);
    state.counters["box2d_step_p50_ms"] = box2d50;
    state.counters["physics_over_box2d"] = box2d50 > 0 ? layer50 / box2d50 : 0.0;
    // The world stays the same size (nothing piles up from round to round).
    state.counters["bodies"] = static_cast<double>(world.bodyCount());
    state.counters["allocs_per_steady_frame"] =
        steadyFrames > 0 ? static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames)
                         : 0.0;
    // How many of them allocated at all: a list growing to a size it never had before
    // allocates once, work done every frame would allocate in most of them.
    state.counters["steady_frames_allocating"] = static_cast<double>(allocatingFrames);
}
BENCHMARK(BM_BusyDuelFrame_NoDrawing)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(6000)
    ->ArgName("follow")
    ->Arg(1)
    ->Arg(0);

void BM_AutoplaySpeed(benchmark::State& state) {
    engine::setLogQuiet(true);
    const int levels = static_cast<int>(state.range(0));
    double game = 0, wall = 0, thinking = 0;
    for (auto _ : state) {
        resetStatics();
        engine::Runtime rt(game::runtimeConfig());
        game::registerScenes(rt);
        bot::AutoPlayer player(rt, {0.8f, levels}, 7);
        rt.loadSceneNow("Loading");
        engine::FrameInput input;
        const auto t0 = std::chrono::steady_clock::now();
        for (int64_t f = 0; f < 2'000'000 && !player.done() && !player.stuck(); ++f) {
            input.clear();
            const auto p0 = std::chrono::steady_clock::now();
            player.frame(f, input);
            thinking +=
                std::chrono::duration<double>(std::chrono::steady_clock::now() - p0).count();
            for (const engine::PointerEvent& e : input.pointers) rt.queuePointer(e);
            rt.frame(kStep);
        }
        const auto t1 = std::chrono::steady_clock::now();
        wall += std::chrono::duration<double>(t1 - t0).count();
        game += rt.time().time();
        state.counters["levels"] = static_cast<double>(player.report().rows.size());
    }
    resetStatics();
    state.counters["game_seconds"] = game;
    state.counters["times_real_time"] = wall > 0 ? game / wall : 0.0;
    // The automatic player's own share of the wall time (the rest is the game's frame).
    state.counters["player_share"] = wall > 0 ? thinking / wall : 0.0;
}
// The first three levels from a fresh save, and twenty (the later ones bring moving
// enemies and obstacles, the player's hardest aiming).
BENCHMARK(BM_AutoplaySpeed)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(3)->Arg(20);

}  // namespace

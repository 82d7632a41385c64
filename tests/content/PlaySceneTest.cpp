// The play scene's singletons (GameController.instance, CanvasScript.instance,
// ArcherMan.instance, TouchPad.Instance, SoundManager.instance): each points at the live
// object of its kind, and is cleared when that object goes, so that a reload or the end of
// a runtime never leaves one pointing at a freed object.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "content/Game.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "player/ArcherMan.h"
#include "player/TouchPad.h"
#include "services/SoundManager.h"
#include "ui/CanvasScript.h"
#include "world/GameController.h"

namespace {

struct Singleton {
    const char* name;
    // Adds the component to `o` and returns it.
    std::function<const void*(engine::GameObject& o)> add;
    // What the singleton points at now.
    std::function<const void*()> current;
};

template <class T>
Singleton singleton(const char* name, T*& instance) {
    return {name, [](engine::GameObject& o) -> const void* { return &o.addComponent<T>(); },
            [&instance]() -> const void* { return instance; }};
}

const Singleton kSingletons[] = {
    singleton<GameController>("GameController", GameController::instance),
    singleton<CanvasScript>("CanvasScript", CanvasScript::instance),
    singleton<ArcherMan>("ArcherMan", ArcherMan::instance),
    singleton<TouchPad>("TouchPad", TouchPad::Instance),
    singleton<SoundManager>("SoundManager", SoundManager::instance),
};

TEST(PlaySceneSingletons, EachIsClearedWhenItsObjectGoesUnlessANewerOneTookOver) {
    for (const Singleton& s : kSingletons) {
        SCOPED_TRACE(s.name);
        engine::Runtime rt{game::runtimeConfig()};
        engine::GameObject& older = rt.activeScene().createObject("older");
        const void* first = s.add(older);
        EXPECT_EQ(s.current(), first);
        engine::GameObject& newer = rt.activeScene().createObject("newer");
        const void* second = s.add(newer);
        EXPECT_EQ(s.current(), second);
        // The older one going leaves the newer one in place.
        older.destroy();
        rt.lifecycle().flushDestroys();
        EXPECT_EQ(s.current(), second);
        newer.destroy();
        rt.lifecycle().flushDestroys();
        EXPECT_EQ(s.current(), nullptr);
    }
}

TEST(PlaySceneSingletons, AReloadPointsEachAtTheNewSceneAndTheEndOfTheRuntimeClearsIt) {
    for (const Singleton& s : kSingletons) {
        SCOPED_TRACE(s.name);
        {
            engine::Runtime rt{game::runtimeConfig()};
            rt.registerScene("Play",
                             [&s](engine::Scene& scene) { s.add(scene.createObject("holder")); });
            for (int load = 0; load < 3; ++load) {
                rt.loadSceneNow("Play");
                engine::GameObject* holder = rt.activeScene().find("holder");
                ASSERT_NE(holder, nullptr);
                ASSERT_NE(s.current(), nullptr);
                bool onHolder = false;
                for (const auto& c : holder->components())
                    onHolder |= dynamic_cast<const void*>(c.get()) == s.current();
                EXPECT_TRUE(onHolder) << "load " << load;
            }
        }
        EXPECT_EQ(s.current(), nullptr);
    }
}

}  // namespace

#include "content/PlayScene.h"

#include "content/Afterimage.h"
#include "content/ArcherArt.h"
#include "content/Archers.h"
#include "content/Backdrop.h"
#include "content/CombatFeedback.h"
#include "content/GameData.h"
#include "content/HouseAds.h"
#include "content/Obstacles.h"
#include "content/PlayUi.h"
#include "content/Ramp.h"
#include "content/SoundPlayer.h"
#include "content/WorldEffects.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "world/GameController.h"

namespace content {
namespace {

// Half the width of the playing field that the start of play fits to the screen: the
// ramps span 2 x 7.68 units, with a little air on each side.
constexpr float kFieldHalfWidth = 8.2f;

}  // namespace

void buildPlayScene(engine::Scene& scene) {
    engine::Runtime& rt = scene.runtime();
    ensureSoundPlayer(rt);
    ensureAdManager(scene);

    // The world camera, close on the first ramp until the start of play zooms it out.
    engine::GameObject& camObj = scene.createObject("Main Camera");
    camObj.setTag("MainCamera");
    camObj.setLocalPosition({0, 2, -10});
    auto& cam = camObj.addComponent<engine::Camera>();
    cam.orthographicSize = 9;
    cam.backgroundColor = engine::Color::hex(0x9fd3f5);
    buildBackdrop(cam);

    // The span the camera fit makes as wide as the screen; it rides with the camera.
    engine::GameObject& a1 = scene.createObject("a1", &camObj);
    a1.setLocalPosition({-kFieldHalfWidth, 0, 10});
    engine::GameObject& a2 = scene.createObject("a2", &camObj);
    a2.setLocalPosition({kFieldHalfWidth, 0, 10});

    // The UI first: the touch pad must exist before the archer registers on it.
    buildPlayUi(scene, cam, a1, a2);

    const std::vector<engine::GameObject*> skinSets = buildSkinSets(scene);
    const WorldEffects fx = buildWorldEffects(scene, camObj);

    engine::GameObject& driverObj = scene.createObject("GameController");
    auto& gc = driverObj.addComponent<GameController>();
    gc.enemy = &enemyTemplate();
    gc.rampPrefab = &rampTemplate();
    gc.cam = &camObj;
    gc.smokeNinja = fx.smokeNinja;
    gc.smokeSkullEnemyDie = fx.smokeSkullEnemyDie;
    gc.goEffectShowCNV = fx.goEffectShowCNV;
    gc.prefabChuongNgaiVat = obstacleTemplates();
    gc.rainEff = fx.rain;
    gc.leavesEff = fx.leaves;
    gc.skinEnemy = skinSets;
    gc.skins = skinCharacters();
    gc.dataLevel = &dataLevel(scene.runtime());

    dressPlayerShield(buildPlayerArcher(scene));
    buildAfterimage(scene);
}

}  // namespace content

#include "content/PlayScene.h"

#include "art/ArcherArt.h"
#include "content/Afterimage.h"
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
#include "enemy/Skin.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "rewards/ShopScript.h"
#include "services/Progress.h"
#include "ui/CanvasScript.h"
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
    // What the bow shop saved, over the bow file, before the archer takes its bow.
    Progress::readBows(rt.store(), dataBow(rt));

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
    CanvasScript& cs = buildPlayUi(scene, cam, a1, a2);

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

    engine::GameObject& player = dressPlayerShield(buildPlayerArcher(scene));
    // The shop shows the bow it looks at in the archer's hand.
    ShopScript* shop = cs.panelShop ? cs.panelShop->getComponent<ShopScript>() : nullptr;
    if (const Skin* skin = player.getComponent<Skin>(); shop && skin) {
        shop->spriteRendererBowPlayer = skin->bow;
    }
    buildAfterimage(scene);
}

}  // namespace content

#pragma once
// The level driver of the play scene: chooses the level from the saved level number,
// builds the zigzag stack of ramps, walks the level's segments one duel at a time, raises
// the camera, keeps the booster counts and the weather.

#include <functional>
#include <vector>

#include "data/DataLevel.h"
#include "data/SkinCharacter.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Template.h"
#include "engine/Weak.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

class GenRamp2;

class GameController : public engine::Component {
public:
    static inline GameController* instance = nullptr;

    engine::Vec3 posRandom{};
    engine::Vec3 lastPos{};
    const engine::Template* enemy = nullptr;
    const engine::Template* rampPrefab = nullptr;
    engine::GameObject* cam = nullptr;
    std::vector<engine::GameObject*> listRamp;
    int rampIndex = 0;
    std::vector<engine::GameObject*> listRampRecycle;
    engine::GameObject* smokeNinja = nullptr;
    engine::GameObject* smokeSkullEnemyDie = nullptr;
    engine::ParticleSystem* rainEff = nullptr;
    bool isRaining = false;
    engine::ParticleSystem* leavesEff = nullptr;
    engine::GameObject* goEffectShowCNV = nullptr;
    std::vector<const engine::Template*> prefabChuongNgaiVat;
    engine::Weak<engine::GameObject> goCurChuongNgaiVat;
    std::vector<engine::GameObject*> skinEnemy;
    std::vector<SkinCharacter> skins;
    const DataLevel* dataLevel = nullptr;
    Level level;
    int indexSegmentOfCurrentLevel = 0;
    int currentLevel = 0;
    int numEnemyKilled = 0;
    int numTripleArrow = 0;
    int numFirer = 0;
    int numShield = 0;
    int numPlusHP = 0;
    bool showedTut = false;
    engine::Vec3 posEnemy{};

    void genNewRamp();
    void genPosRandom();
    void enableColliderRampBottom();
    void enableColliderRampBottomDelay();
    void showSmokeNinjaEffect();
    void showEffSkullEnemyDie(engine::Vec3 pos);
    void nextLevel();
    void addTripleArrow(int value);
    void addFirer(int value);
    void addPlusHP(int value);
    void addShield(int value);
    void stopAllEnemy();

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;
};

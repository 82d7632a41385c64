#pragma once
// The level driver of the play scene: chooses the level from the saved level number,
// builds the zigzag stack of ramps, walks the level's segments one duel at a time, raises
// the camera, keeps the booster counts and the weather.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/DataLevel.h"
#include "data/SkinCharacter.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sequence.h"
#include "engine/Template.h"
#include "engine/Weak.h"

namespace engine {
class GameObject;
class ParticleSystem;
class Text;
}  // namespace engine

class GenRamp2;

class GameController : public engine::Component {
  public:
    static inline GameController* instance = nullptr;

    // Where the player's archer stands for the segment (above its ramp's top).
    engine::Vec3 posRandom{};
    // The position of the ramp added last (the next goes above it).
    engine::Vec3 lastPos{};
    const engine::Template* enemy = nullptr;
    const engine::Template* rampPrefab = nullptr;
    engine::GameObject* cam = nullptr;
    // The live ramps, lowest first; how many were ever added; the retired ones waiting to
    // fall below the camera before they go back to the pool.
    std::vector<engine::GameObject*> listRamp;
    int rampIndex = 0;
    std::vector<engine::GameObject*> listRampRecycle;
    engine::GameObject* smokeNinja = nullptr;
    engine::GameObject* smokeSkullEnemyDie = nullptr;
    engine::ParticleSystem* rainEff = nullptr;
    bool isRaining = false;
    engine::ParticleSystem* leavesEff = nullptr;
    engine::GameObject* goEffectShowCNV = nullptr;  // shown where the last obstacle (CNV) went
    std::vector<const engine::Template*> prefabChuongNgaiVat;  // obstacle templates
    engine::Weak<engine::GameObject> goCurChuongNgaiVat;       // the current obstacle
    // The twelve posed sprite sets of the looks, and the picture names of each look's parts.
    std::vector<engine::GameObject*> skinEnemy;
    std::vector<SkinCharacter> skins;
    // The level asset; the play scene points it at the loaded one. Read at creation.
    const DataLevel* dataLevel = nullptr;
    Level level;
    int indexSegmentOfCurrentLevel = 0;
    int currentLevel = 0;
    int numEnemyKilled = 0;
    int numTripleArrow = 0;
    int numFirer = 0;
    int numShield = 0;
    int numPlusHP = 0;
    // The first level's tutorial has been shown in this scene.
    bool showedTut = false;
    // Where the segment's enemy stands (above its ramp's pad).
    engine::Vec3 posEnemy{};

    // Adds one ramp at the top of the stack.
    void genNewRamp();
    // Ends the finished segment and starts the next one, or shows the win screen when every
    // segment is done. The start chains through the player archer's hop and run; without a
    // player archer in the scene both moves are skipped and the segment is placed at once.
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
    // Shows a booster count in its label and plays the pop of the label's button (the
    // label's parent's parent).
    void showBoosterCount(engine::Text* label, int count);

    // "Level " followed by currentLevel + 1: the caption of the level being played.
    [[nodiscard]] std::string levelCaption() const;

    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

  private:
    // Tints live ramp i with (n - 2i) / n, n the number of live ramps.
    void recolorRamps();
    // Step 12 of a segment's start: the hop is over, run to the standing point.
    void afterHop(const RAMPINFO& segment, engine::Weak<GenRamp2> ramp);
    // Step 13: the archer has arrived; obstacle, enemy, touch pad, tutorial.
    void placeSegment(const RAMPINFO& segment, engine::Weak<GenRamp2> ramp);
    engine::Sequence cameraRise();
    engine::Sequence colliderDelay();
    engine::Sequence smokeNinjaSequence(engine::Vec3 pos);
    engine::Sequence skullSequence(engine::Vec3 pos);

    engine::SequenceId cameraRiseId_ = 0;
    uint32_t warnedObstacleKinds_ = 0;  // bit k: kind k had no template, said once
};

#include "world/GameController.h"

void GameController::genNewRamp() {}
void GameController::genPosRandom() {}
void GameController::enableColliderRampBottom() {}
void GameController::enableColliderRampBottomDelay() {}
void GameController::showSmokeNinjaEffect() {}
void GameController::showEffSkullEnemyDie(engine::Vec3 /*pos*/) {}
void GameController::nextLevel() {}
void GameController::addTripleArrow(int /*value*/) {}
void GameController::addFirer(int /*value*/) {}
void GameController::addPlusHP(int /*value*/) {}
void GameController::addShield(int /*value*/) {}
void GameController::stopAllEnemy() {}
void GameController::onCreate() {}
void GameController::onStart() {}
void GameController::onDestroy() {}

#include "ui/CanvasScript.h"

void CanvasScript::clickStartGame() {}
void CanvasScript::clickRestart() {}
void CanvasScript::clickHome() {}
void CanvasScript::clickNextLevel() {}
void CanvasScript::setTextLevel(const std::string& /*str*/) {}
void CanvasScript::updateTextCoins(int /*value*/) {}
void CanvasScript::updateScore(int /*value*/) {}
engine::Sequence CanvasScript::coShowEffect() { co_return; }
void CanvasScript::showProcessEnegy() {}
void CanvasScript::showHPPlayer2(engine::Vec3 /*pos*/, float /*percent*/) {}
void CanvasScript::showTextBoss() {}
void CanvasScript::showWinLevel() {}
void CanvasScript::onCreate() {}
void CanvasScript::onStart() {}
void CanvasScript::onDestroy() {}

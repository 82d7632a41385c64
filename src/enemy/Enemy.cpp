#include "enemy/Enemy.h"

void Enemy::setHP(int /*value*/) {}
void Enemy::setBoss() {}
void Enemy::setSkin(int /*index*/) {}
void Enemy::activeShield() {}
void Enemy::prepareArrow() {}
void Enemy::prepareArrowExten() {}
void Enemy::onCreate() {}
void Enemy::onStart() {}
void Enemy::onPhysicsStep() {}

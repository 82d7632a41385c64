#include "enemy/ArrowEnemy.h"

#include "engine/GameObject.h"
#include "engine/ObjectPool.h"
#include "engine/Scene.h"

void ArrowEnemy::myRecycle() {
    stopAllSequences();
    scene().pool().recycle(gameObject());
}

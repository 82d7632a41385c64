#include "player/Arrow.h"

#include "engine/GameObject.h"
#include "engine/ObjectPool.h"
#include "engine/Scene.h"

void Arrow::myRecycle() {
    stopAllSequences();
    scene().pool().recycle(gameObject());
}

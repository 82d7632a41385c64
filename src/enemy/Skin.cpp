#include "enemy/Skin.h"

void Skin::setSkin(SkinEnemy* /*skin*/, engine::Vec3 /*ofs*/) {}

/*
 * Dresses an archer by pairing its part table with the set's by index and copying look and
 * placement where both renderers exist.
 */
#include "enemy/Skin.h"

#include "enemy/SkinEnemy.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"

void Skin::setSkin(SkinEnemy* skin, engine::Vec3 ofs) {
    if (!skin) return;
    const auto mine = parts();
    const auto theirs = skin->parts();
    for (size_t i = 0; i < mine.size(); ++i) {
        engine::SpriteRenderer* r = mine[i];
        const engine::SpriteRenderer* s = theirs[i];
        if (!r || !s) continue;
        r->setSortingOrder(s->sortingOrder());
        r->sprite = s->sprite;
        engine::GameObject& ro = r->gameObject();
        const engine::GameObject& so = s->gameObject();
        // The set is posed around the origin, so the offset carries it to the archer: a part at
        // (0, 1) with offset (5, 2) lands at (5, 3).
        ro.setPosition(so.position() + ofs);
        ro.setRotation(so.rotation());
        ro.setLocalScale(so.localScale());
    }
}

/*
 * Poses one ragdoll from another by walking two tables of member pointers in step, so an index
 * must name the same part in both; missing parts are skipped.
 */
#include "enemy/RagdollCopy.h"

#include "enemy/RagdollPart.h"
#include "engine/GameObject.h"

void RagdollCopy::copyPosAndDirection(const RagdollPart& target) {
    const auto& mine = kRagdollFields<RagdollCopy>;
    const auto& theirs = kRagdollFields<RagdollPart>;
    for (std::size_t i = 0; i < mine.size(); ++i) {
        engine::GameObject* to = this->*mine[i];
        const engine::GameObject* from = target.*theirs[i];
        if (!to || !from) continue;
        to->setPosition(from->position());
        to->setRotation(from->rotation());
    }
}

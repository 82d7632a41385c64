#include "enemy/RagdollCopy.h"

#include "enemy/RagdollPart.h"
#include "engine/GameObject.h"

namespace {

template <class T>
std::array<engine::GameObject*, 10> partsOf(const T& p) {
    return {p.dau,      p.than,      p.tayphai1,  p.tayphai2,  p.taytrai1,
            p.taytrai2, p.chanphai1, p.chanphai2, p.chantrai1, p.chantrai2};
}

}  // namespace

void RagdollCopy::copyPosAndDirection(const RagdollPart& target) {
    const auto mine = partsOf(*this);
    const auto theirs = partsOf(target);
    for (size_t i = 0; i < mine.size(); ++i) {
        if (!mine[i] || !theirs[i]) continue;
        mine[i]->setPosition(theirs[i]->position());
        mine[i]->setRotation(theirs[i]->rotation());
    }
}

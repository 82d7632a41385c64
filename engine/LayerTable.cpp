/*
 * Keeps layer names and a symmetric collision matrix with one 32-bit word per layer: bit b of word
 * a says whether a and b touch. Layer numbers from callers pass valid() before they index or
 * shift.
 */
#include "engine/LayerTable.h"

namespace engine {
namespace {

bool valid(int layer) {
    return layer >= 0 && layer < LayerTable::kMaxLayers;
}

}  // namespace

LayerTable::LayerTable() {
    names_[kDefault] = "Default";
    masks_.fill(~0u);
}

void LayerTable::setName(int layer, std::string_view name) {
    if (valid(layer)) names_[static_cast<size_t>(layer)] = std::string(name);
}

std::string LayerTable::layerName(int layer) const {
    if (!valid(layer)) return names_[kDefault];
    const std::string& n = names_[static_cast<size_t>(layer)];
    return n.empty() ? std::to_string(layer) : n;
}

int LayerTable::layerFromName(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    for (size_t i = 0; i < names_.size(); ++i) {
        if (names_[i] == name) return static_cast<int>(i);
    }
    return -1;
}

bool LayerTable::collide(int a, int b) const {
    if (!valid(a) || !valid(b)) return false;
    return ((masks_[static_cast<size_t>(a)] >> b) & 1u) != 0;
}

void LayerTable::setCollide(int a, int b, bool collide) {
    if (!valid(a) || !valid(b)) return;
    if (collide) {
        // Both words change so that collide(a, b) equals collide(b, a): for layers 1 and 4, word 1
        // gains 0x10 and word 4 gains 0x2.
        masks_[static_cast<size_t>(a)] |= 1u << b;
        masks_[static_cast<size_t>(b)] |= 1u << a;
    } else {
        masks_[static_cast<size_t>(a)] &= ~(1u << b);
        masks_[static_cast<size_t>(b)] &= ~(1u << a);
    }
}

void LayerTable::clearMatrix() {
    masks_.fill(0);
}

uint32_t LayerTable::mask(int layer) const {
    return valid(layer) ? masks_[static_cast<size_t>(layer)] : 0u;
}

}  // namespace engine

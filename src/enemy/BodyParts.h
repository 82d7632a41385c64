#pragma once
// The fourteen body parts an archer is drawn with, in their fixed order: head, body, right
// arm (upper to lower), left arm, right leg, left leg. Skin and SkinEnemy name them the
// same way; this table is the one place that orders them.

#include <array>
#include <cstddef>

namespace engine {
class SpriteRenderer;
}

inline constexpr std::size_t kBodyPartCount = 14;
using BodyParts = std::array<engine::SpriteRenderer*, kBodyPartCount>;

template <class T>
inline constexpr std::array<engine::SpriteRenderer * T::*, kBodyPartCount> kBodyPartFields = {
    &T::head,      &T::body,      &T::tayphai1,  &T::tayphai2,  &T::tayphai3,
    &T::taytrai1,  &T::taytrai2,  &T::taytrai3,  &T::chanphai1, &T::chanphai2,
    &T::chanphai3, &T::chantrai1, &T::chantrai2, &T::chantrai3};

template <class T>
BodyParts bodyPartsOf(const T& holder) {
    BodyParts out{};
    for (std::size_t i = 0; i < kBodyPartCount; ++i) out[i] = holder.*kBodyPartFields<T>[i];
    return out;
}

template <class T>
void setBodyParts(T& holder, const BodyParts& parts) {
    for (std::size_t i = 0; i < kBodyPartCount; ++i) holder.*kBodyPartFields<T>[i] = parts[i];
}

#pragma once
// The one table of an archer's body parts. Every list of them is made from it: the fields
// of Skin, SkinEnemy and SkinCharacter, the rig's bones, the pictures of every look, and
// the ragdolls' nodes. A new part is one row here; the rig and the art then ask for its
// bone and its picture by its BodyPart.
//
// A row is X(A, field, ragdollName, inRagdoll). `field` names the part in the skins and the
// pictures, rows in the fixed order of every list. The ragdolls carry the part under
// `ragdollName` when `inRagdoll` is 1; the hands and the feet (0) stay with their arm and
// leg. `A` is passed through to X untouched (a field type, a class). Some names are
// Vietnamese: `tay` arm, `chan` leg, `phai` right, `trai` left (1 upper, 2 lower, 3 the
// hand or the foot), `dau` head, `than` body.
#define ARCHER_BODY_PARTS(X, A)                          \
    X(A, head, dau, 1)            /* the head */         \
    X(A, body, than, 1)           /* the torso */        \
    X(A, tayphai1, tayphai1, 1)   /* right arm, upper */ \
    X(A, tayphai2, tayphai2, 1)   /* right arm, lower */ \
    X(A, tayphai3, tayphai3, 0)   /* right hand */       \
    X(A, taytrai1, taytrai1, 1)   /* left arm, upper */  \
    X(A, taytrai2, taytrai2, 1)   /* left arm, lower */  \
    X(A, taytrai3, taytrai3, 0)   /* left hand */        \
    X(A, chanphai1, chanphai1, 1) /* right leg, thigh */ \
    X(A, chanphai2, chanphai2, 1) /* right leg, shin */  \
    X(A, chanphai3, chanphai3, 0) /* right foot */       \
    X(A, chantrai1, chantrai1, 1) /* left leg, thigh */  \
    X(A, chantrai2, chantrai2, 1) /* left leg, shin */   \
    X(A, chantrai3, chantrai3, 0) /* left foot */

// ARCHER_BODY_PART_IF_1(text) is the text, ARCHER_BODY_PART_IF_0(text) nothing.
#define ARCHER_BODY_PART_IF_1(...) __VA_ARGS__
#define ARCHER_BODY_PART_IF_0(...)

// In a class body: one field of type `Type` per part, value-initialised, named as the
// table names it (`ARCHER_BODY_PART_FIELDS(engine::SpriteRenderer*)`).
#define ARCHER_BODY_PART_FIELD(Type, field, ragdollName, inRagdoll) Type field{};
#define ARCHER_BODY_PART_FIELDS(Type) ARCHER_BODY_PARTS(ARCHER_BODY_PART_FIELD, Type)
// The same for the parts a ragdoll carries, under their ragdoll names
// (`ARCHER_RAGDOLL_FIELDS(engine::GameObject*)` declares dau, than, tayphai1, ...).
#define ARCHER_RAGDOLL_FIELD(Type, field, ragdollName, inRagdoll) \
    ARCHER_BODY_PART_IF_##inRagdoll(Type ragdollName{};)
#define ARCHER_RAGDOLL_FIELDS(Type) ARCHER_BODY_PARTS(ARCHER_RAGDOLL_FIELD, Type)

#include <array>
#include <cstddef>
#include <string_view>

namespace engine {
class SpriteRenderer;
}

// ---- the parts ----

// Enumerators are the fields' names, in the table's order.
enum class BodyPart : int {
#define ARCHER_BODY_PART_ENUM(A, field, ragdollName, inRagdoll) field,
    ARCHER_BODY_PARTS(ARCHER_BODY_PART_ENUM, )
#undef ARCHER_BODY_PART_ENUM
};

// Every part, in the table's order.
inline constexpr std::array kBodyParts = {
#define ARCHER_BODY_PART_VALUE(A, field, ragdollName, inRagdoll) BodyPart::field,
    ARCHER_BODY_PARTS(ARCHER_BODY_PART_VALUE, )
#undef ARCHER_BODY_PART_VALUE
};
inline constexpr std::size_t kBodyPartCount = kBodyParts.size();

[[nodiscard]] constexpr std::size_t indexOf(BodyPart part) {
    return static_cast<std::size_t>(part);
}

// "head", "body", "tayphai1", ...: the field's name, which is also the picture's and the
// bone's (but for the body, whose bone is "than").
inline constexpr std::array<std::string_view, kBodyPartCount> kBodyPartNames = {
#define ARCHER_BODY_PART_NAME(A, field, ragdollName, inRagdoll) #field,
    ARCHER_BODY_PARTS(ARCHER_BODY_PART_NAME, )
#undef ARCHER_BODY_PART_NAME
};
[[nodiscard]] constexpr std::string_view nameOf(BodyPart part) {
    return kBodyPartNames[indexOf(part)];
}

// Something for each part, indexed by BodyPart.
template <class T>
struct PerBodyPart {
    std::array<T, kBodyPartCount> items{};

    constexpr T& operator[](BodyPart p) { return items[indexOf(p)]; }
    constexpr const T& operator[](BodyPart p) const { return items[indexOf(p)]; }
    [[nodiscard]] static constexpr std::size_t size() { return kBodyPartCount; }
    constexpr auto begin() { return items.begin(); }
    constexpr auto end() { return items.end(); }
    [[nodiscard]] constexpr auto begin() const { return items.begin(); }
    [[nodiscard]] constexpr auto end() const { return items.end(); }
};

// ---- the ragdolls' parts ----

// The parts a ragdoll carries, in the table's order, and their names there.
inline constexpr std::array kRagdollParts = {
#define ARCHER_RAGDOLL_VALUE(A, field, ragdollName, inRagdoll) \
    ARCHER_BODY_PART_IF_##inRagdoll(BodyPart::field, )
    ARCHER_BODY_PARTS(ARCHER_RAGDOLL_VALUE, )
#undef ARCHER_RAGDOLL_VALUE
};
inline constexpr std::size_t kRagdollPartCount = kRagdollParts.size();
inline constexpr std::array<std::string_view, kRagdollPartCount> kRagdollPartNames = {
#define ARCHER_RAGDOLL_NAME(A, field, ragdollName, inRagdoll) \
    ARCHER_BODY_PART_IF_##inRagdoll(#ragdollName, )
    ARCHER_BODY_PARTS(ARCHER_RAGDOLL_NAME, )
#undef ARCHER_RAGDOLL_NAME
};

// The ragdoll fields of a class declared with ARCHER_RAGDOLL_FIELDS, in kRagdollParts order.
template <class T>
inline constexpr auto kRagdollFields = std::array{
#define ARCHER_RAGDOLL_MEMBER(A, field, ragdollName, inRagdoll) \
    ARCHER_BODY_PART_IF_##inRagdoll(&A::ragdollName, )
    ARCHER_BODY_PARTS(ARCHER_RAGDOLL_MEMBER, T)
#undef ARCHER_RAGDOLL_MEMBER
};

// ---- the fourteen renderers of Skin and SkinEnemy ----

using BodyParts = std::array<engine::SpriteRenderer*, kBodyPartCount>;

// The part fields of a class declared with ARCHER_BODY_PART_FIELDS, in the table's order.
template <class T>
inline constexpr auto kBodyPartFields = std::array{
#define ARCHER_BODY_PART_MEMBER(A, field, ragdollName, inRagdoll) &A::field,
    ARCHER_BODY_PARTS(ARCHER_BODY_PART_MEMBER, T)
#undef ARCHER_BODY_PART_MEMBER
};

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

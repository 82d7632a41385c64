#pragma once
// Pictures of the archers, drawn by code once per Graphics: the body parts of the twelve
// looks (rounded outlined limbs, a head with a face and its headgear), the bows and
// arrows named in the bow asset ("bow_01".., "arrow_01"..), the floating paddle and the
// shield bubble. Every picture is a texture of the same name and a sprite with its pivot
// on the bone it hangs from.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/BodyParts.h"
#include "data/SkinCharacter.h"
#include "engine/Color.h"
#include "engine/Sprite.h"

namespace engine {
class Graphics;
}

namespace content {

inline constexpr int kArcherLookCount = 12;
// The look that also dresses the player's archer.
inline constexpr int kPlayerLook = 9;

enum class Headgear : int {
    Bandana,
    Hood,
    Helmet,
    Turban,
    NinjaMask,
    HornedHelmet,
    GreatHelm,
    DarkHood,
    Kabuto,
    FeatherCap,
    SpikedHelmet,
    Crown,
};

// What makes one enemy type recognisable at a glance.
struct ArcherLook {
    const char* name;
    engine::Color skin;    // face and hands
    engine::Color shirt;   // torso and upper arms
    engine::Color sleeve;  // forearms
    engine::Color pants;   // thighs
    engine::Color boots;   // shins and feet
    engine::Color gear;    // headgear main colour
    engine::Color accent;  // belt, trims, plume
    Headgear headgear;
    float build;     // limb and torso thickness factor (1 = plain)
    float headSize;  // head radius factor
    bool cape;       // a cape falls from the shoulders
};

[[nodiscard]] const std::array<ArcherLook, kArcherLookCount>& archerLooks();

// "archer03_head", "archer03_tayphai1", ...
[[nodiscard]] std::string partSpriteName(int look, BodyPart part);

// The picture names of every look's fourteen parts, for the level driver's `skins` list.
[[nodiscard]] std::vector<SkinCharacter> skinCharacters();

// Draws every archer picture into `graphics` unless it is there already.
void ensureArcherArt(engine::Graphics& graphics);
// The sprite called `name` (body parts, "bow_NN", "arrow_NN", "paddle", "paddle_glow",
// "shield_bubble"); an empty sprite when there is no such picture.
[[nodiscard]] engine::Sprite archerSprite(engine::Graphics& graphics, std::string_view name);

// Where every bow's string is tied, in the bow's own space (the grip at the origin, +x
// toward the target): the upper tip and the lower tip.
inline constexpr engine::Vec2 kBowTopTip{-0.22f, 0.74f};
inline constexpr engine::Vec2 kBowBottomTip{-0.22f, -0.74f};
// Arrow pictures run from the nock (their pivot) along +x to the point.
inline constexpr float kArrowLength = 1.3f;

}  // namespace content

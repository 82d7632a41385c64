#pragma once
// A character's fourteen body-part pictures, by sprite name. The level driver keeps a list of
// them for the designers; archers are dressed from the posed sprite sets instead.

#include <string>

#include "data/BodyParts.h"

struct SkinCharacter {
    // head, body, tayphai1..3 (right arm, upper to lower), taytrai1..3 (left arm),
    // chanphai1..3 (right leg), chantrai1..3 (left leg): the table of BodyParts.h.
    ARCHER_BODY_PART_FIELDS(std::string)
};

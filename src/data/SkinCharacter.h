#pragma once
// A character's fourteen body-part pictures, by sprite name. The level driver keeps a list of
// them for the designers; archers are dressed from the posed sprite sets instead.

#include <string>

struct SkinCharacter {
    std::string head;
    std::string body;
    std::string tayphai1;  // right arm, upper to lower
    std::string tayphai2;
    std::string tayphai3;
    std::string taytrai1;  // left arm, upper to lower
    std::string taytrai2;
    std::string taytrai3;
    std::string chanphai1;  // right leg, upper to lower
    std::string chanphai2;
    std::string chanphai3;
    std::string chantrai1;  // left leg, upper to lower
    std::string chantrai2;
    std::string chantrai3;
};

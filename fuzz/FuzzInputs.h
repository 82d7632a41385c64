#pragma once
// What every fuzz target feeds the game: the parsers of outside input, each given the same
// bytes the ordinary tests replay from the corpora (fuzz/corpus/<target>/). Each returns
// normally for every input; a crash, a hang or a sanitizer report is the fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzzinput {

// The level data: parsed, and checked when it parses. False when it is refused; a refusal
// always carries a message.
bool level(std::string_view bytes, std::string& error);
// The bow data, the same way.
bool bow(std::string_view bytes, std::string& error);
// The settings file, the same way; what it accepts is also checked field by field.
bool settings(std::string_view bytes, std::string& error);
// An input script.
bool script(std::string_view bytes, std::string& error);
// Saved values: the bytes are "key=value" lines written into a store (as text, and as a
// number when they read as one); then every key the game keeps is read back through its
// reader, dates parsed. Returns the number of values that read as their defaults (a date
// that does not parse counts as one).
int store(std::string_view bytes);

}  // namespace fuzzinput

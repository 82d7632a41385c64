#pragma once
// Writing and reading dates by a fixed pattern, the same on every machine: no locale, no
// strftime. Saved cooldowns and gift weeks use "dd/MM/yyyy:HH:mm:ss" and "dd-MM-yyyy".
//
// Pattern tokens: "yyyy" four-digit year, "MM" month, "dd" day, "HH" hour (24-hour clock),
// "mm" minute, "ss" second, each two digits with a leading zero. Tokens are matched longest
// first, left to right; every other character is a literal that must appear as it stands.

#include <optional>
#include <string>
#include <string_view>

#include "engine/Clock.h"

namespace engine {

// Fields are zero-padded to the token's width; a value that needs more digits (year 12345)
// or is negative is written in full, and such text will not parse back.
[[nodiscard]] std::string formatDateTime(const DateTime& t, std::string_view pattern);

// Reads `text` as a whole against `pattern`. Each token takes exactly its width of ASCII
// digits. Fails (nullopt) on a literal mismatch, a short or over-long text, or a date or time
// out of range (month 13, 30 February, hour 24, second 60...). Fields the pattern lacks take
// DateTime's defaults (1 January 1970, midnight).
[[nodiscard]] std::optional<DateTime> parseDateTime(std::string_view text,
                                                    std::string_view pattern);

}  // namespace engine

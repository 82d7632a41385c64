/*
 * Formats and parses dates by walking the pattern from left to right. Both directions ask
 * tokenAt() whether a field or a literal stands at the current place, so they split a pattern the
 * same way, and a token's length is its field width. Parsing succeeds only when the whole text is
 * used up and isValid() accepts the fields.
 */
#include "engine/DateFormat.h"

#include <array>
#include <cstddef>

#include "engine/Calendar.h"

namespace engine {
namespace {

// Pairs a spelling with the DateTime member it stands for, so one table serves both writing and
// reading.
struct Token {
    std::string_view text;
    int DateTime::*field;
};

// Longest first, so "yyyy" is never read as two literal "yy".
constexpr std::array<Token, 6> kTokens{{
    {"yyyy", &DateTime::year},
    {"MM", &DateTime::month},
    {"dd", &DateTime::day},
    {"HH", &DateTime::hour},
    {"mm", &DateTime::minute},
    {"ss", &DateTime::second},
}};

// Matching is case-sensitive, which keeps "MM" and "mm" apart. substr() clips at the pattern's
// end, so a lone trailing "y" matches no token and counts as a literal.
const Token* tokenAt(std::string_view pattern, std::size_t pos) {
    for (const Token& token : kTokens) {
        if (pattern.substr(pos, token.text.size()) == token.text) return &token;
    }
    return nullptr;
}

// Digits are gathered lowest first, then written in reverse. The sign is not part of the width: at
// width 2, 7 gives "07" and -5 gives "-05".
void appendPadded(std::string& out, int value, std::size_t width) {
    const bool negative = value < 0;
    // Widened before negating, since the lowest int has no positive counterpart in int.
    long long v = negative ? -static_cast<long long>(value) : value;
    char digits[24];
    std::size_t n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    if (negative) out.push_back('-');
    for (std::size_t i = n; i < width; ++i) out.push_back('0');
    while (n > 0) out.push_back(digits[--n]);
}

}  // namespace

std::string formatDateTime(const DateTime& t, std::string_view pattern) {
    std::string out;
    out.reserve(pattern.size() + 4);
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        if (const Token* token = tokenAt(pattern, pos)) {
            appendPadded(out, t.*(token->field), token->text.size());
            pos += token->text.size();
        } else {
            out.push_back(pattern[pos++]);
        }
    }
    return out;
}

std::optional<DateTime> parseDateTime(std::string_view text, std::string_view pattern) {
    DateTime t;
    std::size_t pos = 0;  // in pattern
    std::size_t at = 0;   // in text
    while (pos < pattern.size()) {
        if (const Token* token = tokenAt(pattern, pos)) {
            const std::size_t width = token->text.size();
            // at never passes text.size(), so this unsigned subtraction can't wrap.
            if (text.size() - at < width) return std::nullopt;
            int value = 0;
            for (std::size_t i = 0; i < width; ++i) {
                const char c = text[at + i];
                if (c < '0' || c > '9') return std::nullopt;
                value = value * 10 + (c - '0');
            }
            t.*(token->field) = value;
            at += width;
            pos += width;
        } else {
            if (at >= text.size() || text[at] != pattern[pos]) return std::nullopt;
            ++at;
            ++pos;
        }
    }
    if (at != text.size()) return std::nullopt;
    if (!isValid(t)) return std::nullopt;
    return t;
}

}  // namespace engine

/*
 * Decides whether an address may be opened by cutting it up from left to right: scheme, authority
 * (host and optional port), then the tail. Each part must pass before the next is looked at, and
 * the first failure refuses the whole address. Nothing is decoded or rewritten, so the caller's
 * text is judged exactly as given.
 */
#include "engine/WebAddress.h"

#include <cctype>

namespace engine {
namespace {

constexpr size_t kMaxAddress = 2048;

bool isAlnum(char c) {
    // The cast matters: the ctype functions are undefined for negative values, which a plain char
    // can hold for non-ASCII bytes.
    return std::isalnum(static_cast<unsigned char>(c)) != 0;
}
bool isHex(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

// Only s is lowered, so prefix must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    }
    return true;
}

// Characters allowed after the host: unreserved, reserved, and '%' escapes, less the
// ones a shell acts on ($ ` ' ( )): desktop openers (xdg-open) are shell scripts, and the
// addresses the game opens never need them.
bool isUrlChar(char c) {
    if (isAlnum(c)) return true;
    switch (c) {
        case '-':
        case '.':
        case '_':
        case '~':  // unreserved
        case ':':
        case '/':
        case '?':
        case '#':
        case '[':
        case ']':
        case '@':  // gen-delims
        case '!':
        case '&':
        case '*':
        case '+':
        case ',':
        case ';':
        case '=':  // sub-delims
            return true;
        default:
            return false;
    }
}

bool validHost(std::string_view host) {
    if (host.empty()) return false;
    if (host.front() == '[') {  // an IPv6 literal
        // Three characters is the least that leaves something between the brackets, so "[]" is
        // refused.
        if (host.size() < 3 || host.back() != ']') return false;
        for (char c : host.substr(1, host.size() - 2)) {
            if (!isHex(c) && c != ':' && c != '.') return false;
        }
        return true;
    }
    if (host.front() == '.' || host.front() == '-' || host.back() == '-') return false;
    for (char c : host) {
        if (!isAlnum(c) && c != '.' && c != '-') return false;
    }
    return true;
}

}  // namespace

bool isOpenableWebAddress(std::string_view address) {
    if (address.empty() || address.size() > kMaxAddress) return false;
    size_t schemeEnd = 0;
    if (startsWithNoCase(address, "https://")) {
        schemeEnd = 8;
    } else if (startsWithNoCase(address, "http://")) {
        schemeEnd = 7;
    } else {
        return false;
    }
    const std::string_view rest = address.substr(schemeEnd);
    // With no path, query or fragment this is npos, and the substr below then takes all of rest.
    const size_t authorityEnd = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, authorityEnd);
    // No user@host: settings never need it and it is the classic way to disguise a host.
    if (authority.find('@') != std::string_view::npos) return false;
    std::string_view host = authority;
    const size_t colon = authority.rfind(':');
    // A ']' after the last colon means that colon belongs to an IPv6 literal: "[::1]" has no port,
    // while "[::1]:80" splits into "[::1]" and "80".
    if (colon != std::string_view::npos && authority.find(']', colon) == std::string_view::npos) {
        const std::string_view port = authority.substr(colon + 1);
        // Five digits at most keep number at 99999 or less, so the sum cannot overflow before the
        // range check.
        if (port.empty() || port.size() > 5) return false;
        long number = 0;
        for (char c : port) {
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            number = number * 10 + (c - '0');
        }
        if (number > 65535) return false;
        host = authority.substr(0, colon);
    }
    if (!validHost(host)) return false;
    if (authorityEnd == std::string_view::npos) return true;
    const std::string_view tail = rest.substr(authorityEnd);
    for (size_t i = 0; i < tail.size(); ++i) {
        if (tail[i] == '%') {
            // Both hex digits must lie inside the tail: "/%20" passes, "/%2" is refused. The skip
            // below, with the loop's own step, lands just after the escape.
            if (i + 2 >= tail.size() || !isHex(tail[i + 1]) || !isHex(tail[i + 2])) return false;
            i += 2;
        } else if (!isUrlChar(tail[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace engine

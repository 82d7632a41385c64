/*
 * Converts between ad modes and their names by scanning one table in both directions, so each name
 * is spelled once; a name must match exactly, case included.
 */
#include "data/AdsMode.h"

namespace {

struct Entry {
    AdsMode mode;
    const char* name;
};
constexpr Entry kModes[] = {
    {AdsMode::Finished, "finished"},
    {AdsMode::Skipped, "skipped"},
    {AdsMode::Failed, "failed"},
    {AdsMode::None, "none"},
};

}  // namespace

std::optional<AdsMode> adsModeFromName(std::string_view name) {
    for (const Entry& e : kModes) {
        if (name == e.name) return e.mode;
    }
    return std::nullopt;
}

const char* adsModeName(AdsMode mode) {
    for (const Entry& e : kModes) {
        if (e.mode == mode) return e.name;
    }
    return "?";
}

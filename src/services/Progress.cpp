#include "services/Progress.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Store.h"

namespace Progress {

namespace {

constexpr IntKey kClaim{"claim", 0, 0, 1};

int clampInt(IntKey key, long long value) {
    return static_cast<int>(std::clamp<long long>(value, key.min, key.max));
}

int readInt(const engine::Store& store, std::string_view name, IntKey key) {
    const int value = store.getInt(name, key.fallback);
    if (value < key.min || value > key.max) {
        LOG_WARN("saved %.*s = %d is outside %d..%d; using %d", static_cast<int>(name.size()),
                 name.data(), value, key.min, key.max, key.fallback);
        return key.fallback;
    }
    return value;
}

}  // namespace

std::string claimKeyName(int day) {
    return "claim" + std::to_string(day);
}

int readClaim(const engine::Store& store, int day) {
    return readInt(store, claimKeyName(day), kClaim);
}

void writeClaim(engine::Store& store, int day, int value) {
    store.setInt(claimKeyName(day), clampInt(kClaim, value));
    store.save();
}

int read(const engine::Store& store, IntKey key) {
    return readInt(store, key.name, key);
}

float read(const engine::Store& store, FloatKey key) {
    const float value = store.getFloat(key.name, key.fallback);
    if (!(value >= key.min && value <= key.max)) {  // NaN fails both
        LOG_WARN("saved %.*s = %g is outside %g..%g; using %g", static_cast<int>(key.name.size()),
                 key.name.data(), static_cast<double>(value), static_cast<double>(key.min),
                 static_cast<double>(key.max), static_cast<double>(key.fallback));
        return key.fallback;
    }
    return value;
}

std::string read(const engine::Store& store, StringKey key) {
    return store.getString(key.name, key.fallback);
}

int addClamped(IntKey key, int value, int delta) {
    return clampInt(key, static_cast<long long>(value) + delta);
}

void write(engine::Store& store, IntKey key, int value) {
    store.setInt(key.name, clampInt(key, value));
    store.save();
}
void write(engine::Store& store, FloatKey key, float value) {
    store.setFloat(key.name,
                   std::isnan(value) ? key.fallback : std::clamp(value, key.min, key.max));
    store.save();
}
void write(engine::Store& store, StringKey key, std::string_view value) {
    store.setString(key.name, value);
    store.save();
}

}  // namespace Progress

#include "services/Progress.h"

#include "engine/Store.h"

namespace Progress {

std::string claimKeyName(int day) { return "claim" + std::to_string(day); }

int readClaim(const engine::Store& store, int day) { return store.getInt(claimKeyName(day), 0); }

void writeClaim(engine::Store& store, int day, int value) {
    store.setInt(claimKeyName(day), value);
    store.save();
}

int read(const engine::Store& store, IntKey key) { return store.getInt(key.name, key.fallback); }
float read(const engine::Store& store, FloatKey key) { return store.getFloat(key.name, key.fallback); }
std::string read(const engine::Store& store, StringKey key) {
    return store.getString(key.name, key.fallback);
}

void write(engine::Store& store, IntKey key, int value) {
    store.setInt(key.name, value);
    store.save();
}
void write(engine::Store& store, FloatKey key, float value) {
    store.setFloat(key.name, value);
    store.save();
}
void write(engine::Store& store, StringKey key, std::string_view value) {
    store.setString(key.name, value);
    store.save();
}

}  // namespace Progress

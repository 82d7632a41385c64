/*
 * Examines a save folder after a kill through three separate checks that share only the folder and
 * the label used in messages. Each check reads the disk anew and reports to stderr under the
 * caller's trial number.
 */
#include "KilledSave.h"

#include <cstdio>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

KilledSave::KilledSave(fs::path dir, std::string what)
    : dir_(std::move(dir)), what_(std::move(what)) {}

long KilledSave::setAside(uint64_t trial) const {
    long n = 0;
    std::error_code ec;
    // With the error code passed, a folder that cannot be opened gives an empty loop, so the count
    // is 0.
    for (const auto& e : fs::directory_iterator(dir_, ec)) {
        if (e.path().filename().string().find(".corrupt-") == std::string::npos) continue;
        std::fprintf(stderr, "trial %llu: the %s was set aside as damaged: %s\n",
                     static_cast<unsigned long long>(trial), what_.c_str(), e.path().c_str());
        ++n;
    }
    return n;
}

std::optional<engine::Store> KilledSave::open(uint64_t trial) const {
    engine::Store store = engine::Store::open(storeFile());
    // A store with any other backing is dropped here, so a returned value is file-backed.
    if (store.backing() == engine::Store::Backing::File) return store;
    std::fprintf(stderr, "trial %llu: the %s does not open as a file\n",
                 static_cast<unsigned long long>(trial), what_.c_str());
    return std::nullopt;
}

bool KilledSave::integrityHolds(uint64_t trial) const {
    const std::string report = engine::Store::checkIntegrity(storeFile());
    if (report == "ok") return true;
    std::fprintf(stderr, "trial %llu: integrity check: %s\n",
                 static_cast<unsigned long long>(trial), report.c_str());
    return false;
}

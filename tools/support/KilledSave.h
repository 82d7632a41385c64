#pragma once
// What a kill left in a save folder, checked the way the game opens it: nothing set aside
// as damaged, the store opening as a file, SQLite's integrity check passing. Each fault is
// one line on stderr naming the trial.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/Store.h"

class KilledSave {
  public:
    // `what` names the store in the lines ("store", "save").
    KilledSave(std::filesystem::path dir, std::string what);

    [[nodiscard]] std::filesystem::path storeFile() const { return dir_ / "progress.db"; }
    // The files the store set aside as damaged, each named on stderr.
    [[nodiscard]] long setAside(uint64_t trial) const;
    // The store, opened as the game opens it; nullopt (and a line) when it does not open
    // as a file.
    [[nodiscard]] std::optional<engine::Store> open(uint64_t trial) const;
    // False (and a line with SQLite's report) when the integrity check fails.
    [[nodiscard]] bool integrityHolds(uint64_t trial) const;

  private:
    std::filesystem::path dir_;
    std::string what_;
};

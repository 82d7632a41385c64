#pragma once
// Why a data file could not be used: one line naming the file, the place in it and the problem,
// e.g. "levels.json: levels[3].arrRamps[1].enemy: unknown enemy type "E13" (expected E1..E12)".

#include <string>
#include <variant>

struct DataError {
    std::string message;
};

// A loaded record, or the reason there is none. A failed load never hands out a partial record.
template <class T>
using DataResult = std::variant<T, DataError>;

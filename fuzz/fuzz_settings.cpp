// libFuzzer target: the settings-file parser (see FuzzInputs.h).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzInputs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const bool ok = fuzzinput::settings({reinterpret_cast<const char*>(data), size}, error);
    if (!ok && error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}

// libFuzzer target: saved values read back through the game's readers (see FuzzInputs.h).
#include <cstddef>
#include <cstdint>

#include "FuzzInputs.h"
#include "engine/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::setLogQuiet(true);  // every out-of-range value logs a line
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)fuzzinput::store({reinterpret_cast<const char*>(data), size});
    return 0;
}

#pragma once
// The log's quiet setting the suite runs with: info lines hidden unless ARCHER_TEST_LOG=1.
// A test that changes it for what it captures puts this back when it is done.

#include <cstdlib>
#include <cstring>

namespace testsupport {

[[nodiscard]] inline bool suiteLogQuiet() {
    const char* wanted = std::getenv("ARCHER_TEST_LOG");
    return !(wanted && std::strcmp(wanted, "1") == 0);
}

}  // namespace testsupport

// The suite says only what is wrong: the info lines of the runtimes the tests build (save
// opened, sound off, renderer chosen) stay quiet unless ARCHER_TEST_LOG=1 asks for them.

#include <gtest/gtest.h>

#include "QuietLog.h"
#include "engine/Log.h"

namespace {

class QuietLog : public testing::Environment {
  public:
    void SetUp() override { engine::setLogQuiet(testsupport::suiteLogQuiet()); }
};

[[maybe_unused]] testing::Environment* const kQuietLog =
    testing::AddGlobalTestEnvironment(new QuietLog);

}  // namespace

/*
 * Checks which log levels reach stderr under the debug and quiet settings, set directly or through
 * the options of a headless app. Each test captures stderr around a few log calls and searches the
 * text. The settings are global, so the tests put them back afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/App.h"
#include "engine/Log.h"

namespace {

std::string logged(bool debug) {
    // Quiet is switched off for the capture so that info lines can appear, then put back to what
    // the caller had.
    const bool wasQuiet = engine::logQuiet();
    engine::setLogQuiet(false);
    engine::setLogDebug(debug);
    testing::internal::CaptureStderr();
    LOG_DEBUG("dequy copy %s", "than");
    LOG_INFO("level %d", 4);
    LOG_WARN("odd %d", 5);
    const std::string out = testing::internal::GetCapturedStderr();
    engine::setLogDebug(false);
    engine::setLogQuiet(wasQuiet);
    return out;
}

TEST(Log, DebugLinesAreHiddenUnlessAskedFor) {
    const std::string plain = logged(false);
    EXPECT_EQ(plain.find("dequy copy"), std::string::npos) << plain;
    EXPECT_NE(plain.find("[info] level 4\n"), std::string::npos) << plain;
    EXPECT_NE(plain.find("[warning] odd 5\n"), std::string::npos) << plain;

    const std::string verbose = logged(true);
    EXPECT_NE(verbose.find("[debug] dequy copy than\n"), std::string::npos) << verbose;
    EXPECT_NE(verbose.find("[info] level 4\n"), std::string::npos) << verbose;
}

TEST(Log, TheVerboseFlagTurnsDebugLinesOnForTheRun) {
    for (const bool verbose : {false, true}) {
        engine::AppOptions o;
        o.headless = true;
        o.verbose = verbose;
        engine::App app(o);
        // Capturing starts after the app is built, so anything printed during its construction
        // stays out of the text.
        testing::internal::CaptureStderr();
        LOG_DEBUG("head shot");
        const std::string out = testing::internal::GetCapturedStderr();
        // One comparison covers both runs: the line must be present exactly when verbose is true.
        EXPECT_EQ(out.find("[debug] head shot") != std::string::npos, verbose) << out;
    }
    engine::setLogDebug(false);
}

// A headless run prints warnings and errors only, unless --verbose; the log is left as it
// was found when the app goes (a tool that runs several apps keeps its own setting).
TEST(Log, AHeadlessRunSaysOnlyWhatIsWrongUnlessVerbose) {
    for (const bool quietBefore : {false, true}) {
        for (const bool verbose : {false, true}) {
            engine::setLogQuiet(quietBefore);
            // Declared outside the block because the app must be destroyed before the quiet
            // setting is checked, while the text is still needed.
            std::string out;
            {
                engine::AppOptions o;
                o.headless = true;
                o.verbose = verbose;
                engine::App app(o);
                testing::internal::CaptureStderr();
                LOG_INFO("level %d", 4);
                LOG_WARN("odd %d", 5);
                out = testing::internal::GetCapturedStderr();
            }
            EXPECT_EQ(out.find("[info] level 4") != std::string::npos, verbose) << out;
            EXPECT_NE(out.find("[warning] odd 5"), std::string::npos) << out;
            EXPECT_EQ(engine::logQuiet(), quietBefore);
        }
    }
    // Leaves fixed values behind, whichever combination the loops ended on.
    engine::setLogQuiet(true);
    engine::setLogDebug(false);
}

}  // namespace

// ALSA's complaints reach the game's log, not stderr: opening a device ALSA has never heard
// of makes it print "ALSA lib pcm.c:...: Unknown PCM ..." unless its handler is set.

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <string>

#include "engine/AlsaMessages.h"
#include "engine/Log.h"

namespace {

using PcmOpen = int (*)(void** pcm, const char* name, int stream, int mode);

TEST(AlsaMessages, AnUnknownDeviceIsLoggedNotPrinted) {
    if (!engine::catchAlsaMessages()) GTEST_SKIP() << "no ALSA library on this machine";
    void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(lib, nullptr);
    const auto open = reinterpret_cast<PcmOpen>(dlsym(lib, "snd_pcm_open"));
    ASSERT_NE(open, nullptr);
    (void)engine::takeFirstAlsaMessage();

    const bool wasQuiet = engine::logQuiet();
    engine::setLogQuiet(false);
    for (const bool verbose : {false, true}) {
        engine::setLogDebug(verbose);
        testing::internal::CaptureStderr();
        void* pcm = nullptr;
        const int result = open(&pcm, "archer_no_such_device", 0, 0);
        const std::string out = testing::internal::GetCapturedStderr();
        engine::setLogDebug(false);

        EXPECT_LT(result, 0);
        EXPECT_EQ(out.find("ALSA lib"), std::string::npos) << out;
        EXPECT_EQ(out.find("[debug] ALSA") != std::string::npos, verbose) << out;
        const std::string first = engine::takeFirstAlsaMessage();
        EXPECT_NE(first.find("archer_no_such_device"), std::string::npos) << first;
        EXPECT_EQ(engine::takeFirstAlsaMessage(), "");
    }
    engine::setLogQuiet(wasQuiet);
    dlclose(lib);
}

}  // namespace

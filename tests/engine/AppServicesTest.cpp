#include <gtest/gtest.h>

#include <string>

#include "engine/AppServices.h"
#include "engine/Log.h"
#include "engine/Runtime.h"

namespace {

using engine::AppServices;
using engine::Runtime;

struct AddressCase {
    std::string address;
    bool opens;
};

TEST(AppServicesTest, OnlyWellFormedWebAddressesAreOpened) {
    const AddressCase cases[] = {
        {"http://example.com", true},
        {"https://example.com", true},
        {"https://play.google.com/store/apps/details?id=com.archer.duel&hl=en", true},
        {"HTTPS://Example.COM:8080/more%20games/#top", true},
        {"https://[2001:db8::1]/games", true},
        {"https://example.com/a;b=c", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=com.archer.duel", false},
        {"ftp://example.com/", false},
        {"https://x; rm -rf /", false},
        {"https://x/`reboot`", false},
        {"https://x/$(reboot)", false},
        {"https://x/'quoted'", false},
        {"https://x/a b", false},
        {" https://example.com", false},
        {"https://example.com\n", false},
        {std::string("https://example.com/\0evil", 25), false},
        {"https://example.com/\xc3\xa9", false},
        {"http://", false},
        {"http:/example.com", false},
        {"https://user:pass@evil.example", false},
        {"https://-example.com", false},
        {"https://example.com:99999/", false},
        {"https://example.com:/", false},
        {"https://example.com/%zz", false},
        {"https://example.com/%4", false},
        {"https://example.com/" + std::string(3000, 'a'), false},
    };
    Runtime rt;
    AppServices& app = rt.system<AppServices>();
    ASSERT_TRUE(app.recordOnly) << "a headless run opens nothing";
    for (const AddressCase& c : cases) {
        engine::resetLogCounters();
        const std::string before = app.lastOpenedURL();
        EXPECT_EQ(AppServices::isOpenableAddress(c.address), c.opens) << c.address;
        EXPECT_EQ(app.openURL(c.address), c.opens) << c.address;
        if (c.opens) {
            EXPECT_EQ(app.lastOpenedURL(), c.address);
            EXPECT_EQ(engine::logCounters().warnings, 0) << c.address;
        } else {
            EXPECT_EQ(app.lastOpenedURL(), before) << c.address;
            EXPECT_EQ(engine::logCounters().warnings, 1)
                << c.address << ": refused with a log line";
        }
    }
    EXPECT_EQ(app.openedCount(), 6);
}

TEST(AppServicesTest, QuitEndsTheAppAndTheScreenSizeIsTheRuntimes) {
    engine::RuntimeConfig cfg;
    cfg.screenWidth = 1080;
    cfg.screenHeight = 1920;
    Runtime rt(cfg);
    AppServices& app = rt.system<AppServices>();
    EXPECT_EQ(app.screenWidth(), 1080);
    EXPECT_EQ(app.screenHeight(), 1920);
    rt.setScreenSize(450, 800);
    EXPECT_EQ(app.screenWidth(), 450);
    EXPECT_EQ(app.screenHeight(), 800);
    EXPECT_FALSE(rt.quitRequested());
    app.quit();
    EXPECT_TRUE(rt.quitRequested());
}

}  // namespace

// The fuzzers try inputs of at most 64 KB (scripts/fuzz.sh, -max_len=65536); these go past
// that, one per parser: nesting far deeper than any file of ours, and files far larger.
#include <gtest/gtest.h>

#include <string>

#include "FuzzInputs.h"
#include "engine/Log.h"

namespace {

std::string nested(char open, char close, const std::string& inner, size_t depth) {
    std::string out;
    out.reserve(depth * (inner.size() + 2));
    for (size_t i = 0; i < depth; ++i) out += open == '{' ? "{\"a\":" : std::string(1, open);
    out += inner;
    out.append(depth, close);
    return out;
}

TEST(LargeInput, DataFilesNestedTooDeepAreRefusedBeforeTheyAreParsed) {
    using Entry = bool (*)(std::string_view, std::string&);
    struct Case {
        const char* name;
        Entry entry;
        std::string text;
    };
    const Case cases[] = {
        {"a level file 1.9 million arrays deep", fuzzinput::level,
         nested('[', ']', "1", 1'900'000)},
        {"a bow file 200,000 objects deep", fuzzinput::bow, nested('{', '}', "1", 200'000)},
        {"a settings file 65 levels deep", fuzzinput::settings, nested('[', ']', "1", 65)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(c.entry(c.text, error));
        EXPECT_NE(error.find("nested deeper than 64 levels"), std::string::npos) << error;
    }
    // Brackets inside strings are text, not nesting.
    std::string error;
    fuzzinput::level("{\"levels\": \"" + std::string(100'000, '[') + "\"}", error);
    EXPECT_EQ(error.find("nested deeper"), std::string::npos) << error;
}

TEST(LargeInput, AScriptFarPastTheFuzzCapIsReadAndALongBadLineIsShortenedInTheMessage) {
    std::string script = "archer-duel-script 1\nstep 0.0166666675\n";
    for (int f = 0; f < 40'000; ++f)
        script += std::to_string(f) + " down 0 1.5 2.5\n" + std::to_string(f) + " up 0 1.5 2.5\n";
    ASSERT_GT(script.size(), 64u * 1024u * 10u);
    std::string error;
    EXPECT_TRUE(fuzzinput::script(script, error)) << error;

    const std::string bad = "archer-duel-script 1\n3 " + std::string(3'000'000, 'x') + "\n";
    EXPECT_FALSE(fuzzinput::script(bad, error));
    EXPECT_NE(error.find("unknown event"), std::string::npos) << error.substr(0, 200);
    EXPECT_LT(error.size(), 300u);
}

TEST(LargeInput, SavedValuesFarPastTheFuzzCapAreReadBack) {
    engine::setLogQuiet(true);
    // A megabyte of a date where a date belongs, and thousands of keys.
    std::string values = "lasttimespin=" + std::string(1'000'000, '9') + "\n";
    for (int i = 0; i < 20'000; ++i) values += "claim" + std::to_string(i % 7) + "=1\n";
    EXPECT_GE(fuzzinput::store(values), 1) << "the unreadable date reads as its default";
    engine::setLogQuiet(false);
}

}  // namespace

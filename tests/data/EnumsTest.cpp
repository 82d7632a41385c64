/*
 * Pins the names and numeric values of the three data enums through the shared templates
 * enumFromName, enumName, enumValue, enumCount and isValidEnum. One table per enum is run through
 * a common check in both directions, and a second test makes sure that near misses are not
 * accepted as names.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/Enums.h"

namespace {

template <class E>
void expectRoundTrip(const std::vector<std::pair<std::string, int32_t>>& table) {
    // Comparing the count first means that an enumerator added without a table row fails here.
    ASSERT_EQ(static_cast<std::size_t>(enumCount<E>()), table.size());
    for (const auto& [name, value] : table) {
        const auto e = enumFromName<E>(name);
        ASSERT_TRUE(e) << name;
        EXPECT_EQ(enumValue(*e), value) << name;
        EXPECT_EQ(enumName(*e), name);
        EXPECT_EQ(enumName(static_cast<E>(value)), name);
    }
    EXPECT_FALSE(enumFromName<E>(""));
    // The count is the first value past the end, 12 for ENEMYTYPE; it and -1 must give an empty
    // name, not a read outside the names.
    EXPECT_TRUE(enumName(static_cast<E>(enumCount<E>())).empty());
    EXPECT_TRUE(enumName(static_cast<E>(-1)).empty());
    EXPECT_FALSE(isValidEnum(static_cast<E>(enumCount<E>())));
}

TEST(Enums, NamesAndThirtyTwoBitValuesRoundTrip) {
    static_assert(sizeof(ENEMYTYPE) == 4 && sizeof(BOWTYPE) == 4 && sizeof(CNV) == 4);
    expectRoundTrip<ENEMYTYPE>({{"E1", 0},
                                {"E2", 1},
                                {"E3", 2},
                                {"E4", 3},
                                {"E5", 4},
                                {"E6", 5},
                                {"E7", 6},
                                {"E8", 7},
                                {"E9", 8},
                                {"E10", 9},
                                {"E11", 10},
                                {"E12", 11}});
    expectRoundTrip<BOWTYPE>({{"B1", 0}, {"B2", 1}, {"B3", 2}, {"B4", 3}});
    expectRoundTrip<CNV>(
        {{"NONE", 0}, {"LUOICUA", 1}, {"THANHGO", 2}, {"XICH", 3}, {"LUOICUA2", 4}});
}

TEST(Enums, NamesMatchExactly) {
    // Every entry must fail for all three enums, so no valid name of any of them may be added;
    // "none" differs from NONE only in case.
    for (const char* name : {"e1", "E01", " E1", "E1 ", "E13", "E0", "none", "B0", "B5"}) {
        EXPECT_FALSE(enumFromName<ENEMYTYPE>(name)) << name;
        EXPECT_FALSE(enumFromName<BOWTYPE>(name)) << name;
        EXPECT_FALSE(enumFromName<CNV>(name)) << name;
    }
    // "E1" must not match as a prefix of "E10".."E12" or the other way round.
    EXPECT_EQ(enumFromName<ENEMYTYPE>("E1"), ENEMYTYPE::E1);
    EXPECT_EQ(enumFromName<ENEMYTYPE>("E10"), ENEMYTYPE::E10);
    EXPECT_EQ(enumFromName<CNV>("LUOICUA"), CNV::LUOICUA);
    EXPECT_EQ(enumFromName<CNV>("LUOICUA2"), CNV::LUOICUA2);
}

}  // namespace

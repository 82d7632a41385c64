// The tally of a best-of-five match: three round wins take it, draws count for nobody,
// nothing counts once it is over, and a reset starts from nothing.

#include <gtest/gtest.h>

#include <vector>

#include "versus/MatchScore.h"

namespace {

constexpr int kDraw = MatchScore::kNoWinner;

TEST(MatchScore, ThreeRoundWinsTakeTheMatch) {
    struct Case {
        std::vector<int> rounds;
        int winner;
        int roundsPlayed;
        int wins0;
        int wins1;
    };
    const Case cases[] = {
        {{0, 0, 0}, 0, 3, 3, 0},
        {{1, 0, 1, 0, 1}, 1, 5, 2, 3},
        {{0, 1, 0, 1}, kDraw, 4, 2, 2},            // 2 - 2: the fifth decides
        {{kDraw, kDraw, 0, 1, 0, 0}, 0, 6, 3, 1},  // draws play on past five rounds
        {{0, 0, 0, 1, 1}, 0, 3, 3, 0},             // rounds after the end count for nothing
        {{7, -3, 1}, kDraw, 3, 0, 1},              // a side that is no side wins nothing
    };
    for (const Case& c : cases) {
        MatchScore s;
        for (int r : c.rounds) s.recordRound(r);
        EXPECT_EQ(s.winner(), c.winner) << "case " << (&c - cases);
        EXPECT_EQ(s.over(), c.winner != kDraw) << "case " << (&c - cases);
        EXPECT_EQ(s.roundsPlayed, c.roundsPlayed) << "case " << (&c - cases);
        EXPECT_EQ(s.wins[0], c.wins0) << "case " << (&c - cases);
        EXPECT_EQ(s.wins[1], c.wins1) << "case " << (&c - cases);
        EXPECT_EQ(s.nextRound(), c.roundsPlayed + 1) << "case " << (&c - cases);
    }
}

TEST(MatchScore, AResetStartsANewMatch) {
    MatchScore s;
    for (int r : {1, 1, 1}) s.recordRound(r);
    ASSERT_TRUE(s.over());
    s.reset();
    EXPECT_FALSE(s.over());
    EXPECT_EQ(s.nextRound(), 1);
    s.recordRound(0);
    EXPECT_EQ(s.wins[0], 1);
    EXPECT_EQ(s.wins[1], 0);
}

}  // namespace

#pragma once
// The tally of a two-player match: best of five rounds, so the first to win three takes
// it. A round both archers lose (each falls to the other's arrow) is a draw and counts for
// nobody; the match goes on until someone has three.

#include <array>

struct MatchScore {
    static constexpr int kRoundsToWin = 3;
    static constexpr int kNoWinner = -1;

    std::array<int, 2> wins{};
    int roundsPlayed = 0;

    // The round that just ended: won by side 0 or 1, or kNoWinner for a draw. Nothing
    // once the match is over.
    void recordRound(int winner);
    [[nodiscard]] bool over() const;
    // The side that took the match, or kNoWinner while it goes on.
    [[nodiscard]] int winner() const;
    // The number of the round to play next, from 1.
    [[nodiscard]] int nextRound() const { return roundsPlayed + 1; }
    void reset() { *this = MatchScore{}; }
};

/*
 * Counts rounds and wins; the winner is worked out from wins on each call, so no separate finished
 * flag can disagree.
 */
#include "versus/MatchScore.h"

#include <cstddef>

void MatchScore::recordRound(int winner) {
    if (over()) return;
    roundsPlayed += 1;
    if (winner == 0 || winner == 1) wins[static_cast<std::size_t>(winner)] += 1;
}

bool MatchScore::over() const {
    return winner() != kNoWinner;
}

int MatchScore::winner() const {
    if (wins[0] >= kRoundsToWin) return 0;
    if (wins[1] >= kRoundsToWin) return 1;
    return kNoWinner;
}

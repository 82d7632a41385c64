// Archer Duel: the program players run. Everything lives in the libraries; this only
// hands the command line over.
#include "bot/ProgramRun.h"

int main(int argc, char** argv) {
    return bot::runProgram(argc, argv);
}

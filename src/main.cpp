// Archer Duel: the program players run. Everything lives in the libraries; this only
// hands the command line over.
#include <cstdio>

int main(int /*argc*/, char** /*argv*/) {
    std::puts("Archer Duel");
    return 0;
}

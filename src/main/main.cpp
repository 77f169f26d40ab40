#include "main/startup.hpp"

// The command line is ignored: the program reads nothing of its own at start.
int main() { return velmora::main::run_program(); }

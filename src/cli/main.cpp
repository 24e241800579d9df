/*
 * Passes the arguments and standard streams to RunO2t and returns its result as the exit code.
 */
#include "cli/Commands.h"

#include <iostream>

int main(int argc, char** argv) { return RunO2t(argc, argv, std::cout, std::cerr); }

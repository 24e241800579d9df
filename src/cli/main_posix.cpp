// The o2t program: the command line's text and output are UTF-8 already.

#include "cli/Commands.h"

#include <iostream>

int main(int argc, char** argv)
{
    return o2t::RunO2t(argc, argv, std::cout, std::cerr);
}

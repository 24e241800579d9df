// o2t for the web page's worker, which calls this main once per command on
// the same files in memory: an archive is extracted once and kept while the
// file stays as it is.

#include <iostream>

#include "cli/Commands.h"
#include "skin/SkinArchive.h"

int main(int argc, char** argv)
{
    o2t::KeepExtractedArchives(true);
    return o2t::RunO2t(argc, argv, std::cout, std::cerr);
}

#pragma once
// Where a session finds its side files and writes "tmp".

#include "skin/SkinSession.h"

// The side files lie in the executable's folder, and "tmp" is written there
// too. When that folder is not writable (an installed program), "tmp" goes
// to the user's cache folder instead, so that opening still works.
TSessionPaths DefaultSessionPaths();

/*
 * Gives the session's WriteTargetSkin an empty body that ignores its path.
 */
#include "skin/SkinSession.h"

void TSkinSession::WriteTargetSkin(const std::filesystem::path&) {}

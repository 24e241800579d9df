#include "skin/SkinSession.h"

void TSkinSession::ComposePreview(bool) {}

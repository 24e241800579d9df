#pragma once
// What the main window asks of the desktop when nobody gave it another
// answer (tests and scripted runs do): modal dialogs, the error box, the
// file manager and the user's settings.

#include <QString>

#include "app/window/TForm1.h"

namespace o2t {

// Gives every service the window was not given the desktop's own, shown
// over the window.
void TakeDesktopServices(TForm1Services& services, TForm1& form);

// A file-type entry as the user reads it. The patterns that follow the
// caption are the ones used: here "*.*" would skip files without a point,
// where on Windows it meant every file.
QString FileType(const QString& caption, const QString& patterns);

// The patterns of a skin's setting file ("*.ini") and of the archives skins
// come in ("*.zip *.lzh *.lha"), for the file dialogs.
QString SkinFilePatterns();
QString SkinArchivePatterns();

} // namespace o2t

#pragma once
// What the window asks of the desktop it runs on, each system's answer in a
// file of its own: the kind of file dialog and how a folder is shown.

#include <QFileDialog>
#include <QString>

namespace o2t {

// The options every file dialog of the window starts from.
QFileDialog::Options FileDialogOptions();

// Shows FOLDER in the file manager, with FILE (a name in it; empty for none)
// selected where the file manager can do that. False when nothing on the
// system could be started to show it.
bool ShowInFileManager(const QString& folder, const QString& file);

} // namespace o2t

#include "app/desktop/Desktop.h"

#include <QDir>
#include <QProcess>

namespace o2t {

QFileDialog::Options FileDialogOptions()
{
    // The system's dialogs, as every Windows program has. Without the
    // details each file type reads as its caption, patterns included.
    return QFileDialog::HideNameFilterDetails;
}

bool ShowInFileManager(const QString& folder, const QString& file)
{
    const QString path = QDir::toNativeSeparators(file.isEmpty() ? folder : QDir(folder).filePath(file));
    // Explorer parses its own command line: the path must follow the comma
    // in quotes as they stand, which Qt's argument quoting would not give.
    QProcess explorer;
    explorer.setProgram("explorer.exe");
    explorer.setNativeArguments((file.isEmpty() ? QString() : QString("/select,")) + '"' + path + '"');
    return explorer.startDetached();
}

} // namespace o2t

#include "app/desktop/Desktop.h"

#include <QDesktopServices>
#include <QUrl>

namespace o2t {

QFileDialog::Options FileDialogOptions()
{
    // Qt's own dialogs, so that the file types read as designed on every desktop.
    return QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails;
}

bool ShowInFileManager(const QString& folder, const QString& /*file*/)
{
    // The desktops agree on no way of selecting a file: the folder only.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

} // namespace o2t

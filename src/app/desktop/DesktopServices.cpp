/*
 * Fills the gaps in the main window's table of services with modal dialogs, the file manager and
 * the user's settings, and builds the file-type strings the dialogs filter by. A slot is filled
 * when it is empty, so an answer the caller has already set stays as it is. The callbacks run
 * later, when the window asks, and many hold a bare pointer to it, so they must not outlive it.
 * The choosers answer a cancel with an empty optional, which tells it apart from a choice.
 */
#include "app/desktop/DesktopServices.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QSettings>

#include "app/desktop/Desktop.h"
#include "app/about/TForm2.h"
#include "skin/SkinList.h"

namespace o2t {

QString FileType(const QString& caption, const QString& patterns)
{
    // Qt filters by the last parentheses. The caption "Skin archives (*.zip)" with the pattern
    // "*.zip" gives "Skin archives (*.zip)(*.zip)", and HideNameFilterDetails takes the second
    // pair off the display.
    return caption + "(" + patterns + ")";
}

QString SkinFilePatterns()
{
    return "*" + QString::fromStdString(std::string(kSkinFileExtension));
}

QString SkinArchivePatterns()
{
    // The star goes before each extension and the space between them, since Qt separates the
    // patterns of a filter by spaces.
    return QString::fromStdString(SkinArchiveExtensions("*", " "));
}

void TakeDesktopServices(TForm1Services& services, TForm1& form)
{
    TForm1* window = &form;
    if (!services.ReportError)
        services.ReportError = [window](const QString& caption, const QString& text, const QString& detail) {
            NewErrorBox(window, caption, text, detail)->exec();
        };
    if (!services.ChooseOpenFile)
        services.ChooseOpenFile = [window](const QString& previous) -> std::optional<QString> {
            QFileDialog* dialog = window->OpenDialog1;
            // With no previous file the dialog, which belongs to the window and is used again,
            // keeps the state it had.
            if (!previous.isEmpty()) dialog->selectFile(previous);
            // The list is tested as well because first() must not be called on an empty one.
            if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
            return dialog->selectedFiles().first();
        };
    if (!services.ChooseSaveFile)
        services.ChooseSaveFile = [window](const QString& proposed) -> std::optional<QString> {
            QFileDialog* dialog = window->SaveDialog1;
            if (!proposed.isEmpty()) {
                // The proposal is split in two: "/out/blue.ini" opens the folder "/out" with
                // "blue.ini" as the name.
                dialog->setDirectory(QFileInfo(proposed).absolutePath());
                dialog->selectFile(QFileInfo(proposed).fileName());
            }
            if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
            return dialog->selectedFiles().first();
        };
    if (!services.ConfirmReplace)
        services.ConfirmReplace = [window](const QStringList& existing) {
            QMessageBox box(QMessageBox::Warning, window->ApplicationTitle(),
                            QCoreApplication::translate("o2t::TForm1", "%1 already there. Replace?")
                                .arg(existing.join(QCoreApplication::translate("o2t::TForm1", " and "))),
                            QMessageBox::Yes | QMessageBox::No, window);
            // The text holds file names, and the default format would render a name that looks
            // like markup as rich text.
            box.setTextFormat(Qt::PlainText);
            box.setInformativeText(QCoreApplication::translate(
                "o2t::TForm1", "The skin file and every image of its folder are written anew."));
            // Enter answers No, so replacing files takes a deliberate Yes.
            box.setDefaultButton(QMessageBox::No);
            return box.exec() == QMessageBox::Yes;
        };
    if (!services.ConfirmQuitDuringBatch)
        services.ConfirmQuitDuringBatch = [window] {
            QMessageBox box(QMessageBox::Question, window->ApplicationTitle(),
                            QCoreApplication::translate("o2t::TForm1", "A batch is converting. Stop it and quit?"),
                            QMessageBox::Yes | QMessageBox::No, window);
            box.setInformativeText(QCoreApplication::translate(
                "o2t::TForm1", "The skin under way is finished; the others are left, and a page of pictures of "
                               "part of the batch is taken away."));
            // As with replacing, Enter takes the answer that changes nothing: the batch goes on.
            box.setDefaultButton(QMessageBox::No);
            return box.exec() == QMessageBox::Yes;
        };
    if (!services.ShowAboutBox) services.ShowAboutBox = [](TForm2& aboutBox) { aboutBox.exec(); };
    if (!services.ChooseSkin)
        services.ChooseSkin = [window](const QString& source, const QStringList& skins) -> std::optional<int> {
            QInputDialog dialog(window);
            dialog.setWindowTitle(QCoreApplication::translate("o2t::TForm1", "Choose a Skin"));
            dialog.setLabelText(
                QCoreApplication::translate("o2t::TForm1", "%1 holds several skins. Which one do you want to open?")
                    .arg(QFileInfo(source).fileName()));
            dialog.setOption(QInputDialog::UseListViewForComboBoxItems);
            dialog.setComboBoxItems(skins);
            // value(0) gives an empty string for an empty list, where first() would not be
            // allowed.
            dialog.setTextValue(skins.value(0));
            if (dialog.exec() != QDialog::Accepted) return {};
            // The dialog answers with a text, so its row is looked up again. The first match
            // counts, so the entries have to differ; a text that is not in the list gives an empty
            // answer.
            const qsizetype index = skins.indexOf(dialog.textValue());
            return index < 0 ? std::nullopt : std::optional<int>(static_cast<int>(index));
        };
    if (!services.OpenFolder)
        services.OpenFolder = [](const QString& folder, const QString& file) {
            return ShowInFileManager(folder, file);
        };
    if (!services.ChooseFolder)
        services.ChooseFolder = [window](const QString& caption, const QString& start) -> std::optional<QString> {
            // The static dialog functions return an empty string on cancel, which becomes the
            // empty optional here.
            const QString folder = QFileDialog::getExistingDirectory(window, caption, start,
                                                                     FileDialogOptions() | QFileDialog::ShowDirsOnly);
            return folder.isEmpty() ? std::nullopt : std::optional<QString>(folder);
        };
    if (!services.ChooseArchive)
        services.ChooseArchive = [window](const QString& start) -> std::optional<QString> {
            const QString file = QFileDialog::getOpenFileName(
                window, QCoreApplication::translate("o2t::TForm1", "Archive of Skins to Convert"), start,
                FileType(QCoreApplication::translate("o2t::TForm1", "Skin archives (%1)").arg(SkinArchivePatterns()),
                         SkinArchivePatterns()),
                nullptr, FileDialogOptions());
            return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
        };
    // A QSettings made without arguments takes its place from the application's organization and
    // program names, so those must be set before this runs.
    if (!services.Settings) services.Settings = std::make_shared<QSettings>();
}

} // namespace o2t

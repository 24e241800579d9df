/*
 * Builds a modeless dialog that lists report notes in a table, with a summary above and the
 * current note's full detail below. The constructor wires the controls first and then fills them
 * through ShowReport, which replaces the whole content at every call. Selecting a row feeds the
 * detail label through a signal, and activating one sends its index out through NoteChosen. The
 * static text helpers turn kinds and counts into wording and need no window.
 */
#include "app/TReportWindow.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/QtConversions.h"

namespace o2t {

TReportWindow::TReportWindow(QWidget* parent) : QDialog(parent)
{
    setObjectName("ReportWindow");
    setWindowTitle(tr("Conversion Report"));
    setModal(false);
    resize(760, 340);

    Summary = new QLabel(this);
    Summary->setObjectName("ReportSummary");
    Summary->setTextFormat(Qt::PlainText);
    Summary->setWordWrap(true);

    Notes = new QTreeWidget(this);
    Notes->setObjectName("ReportNotes");
    Notes->setRootIsDecorated(false);
    Notes->setAlternatingRowColors(true);
    Notes->setHeaderLabels({tr("Kind"), tr("Section"), tr("Subject"), tr("Detail")});
    // Lets the view measure one row and reuse its height, so row texts have to stay on a single
    // line.
    Notes->setUniformRowHeights(true);
    Notes->header()->setStretchLastSection(true);
    // The first three columns take the width of their contents; the detail column gets what is
    // left through the stretched last section.
    for (int column = 0; column < 3; ++column)
        Notes->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);

    // The detail is what the user acts on: the chosen note's is shown whole
    // below the list.
    Detail = new QLabel(this);
    Detail->setObjectName("ReportDetail");
    // Plain text keeps a detail containing "<" or "&" from being read as markup, which QLabel
    // would otherwise detect by itself.
    Detail->setTextFormat(Qt::PlainText);
    Detail->setWordWrap(true);
    Detail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Detail->setFrameShape(QFrame::StyledPanel);
    Detail->setMargin(4);
    // Room for three lines plus the margins and frame: with a line spacing of 16 this is 3 * 16 +
    // 10 = 58.
    Detail->setMinimumHeight(Detail->fontMetrics().lineSpacing() * 3 + 10);
    // The item is null when the list has no current row, and the label is then emptied.
    connect(Notes, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { Detail->setText(item ? item->text(3) : QString()); });
    // The row's position serves as the index into the report, so rows must stay in the order
    // ShowReport added them; sorting the tree would break this.
    connect(Notes, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { emit NoteChosen(Notes->indexOfTopLevelItem(item)); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so the button box emits rejected for it.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Summary);
    layout->addWidget(Notes, 1);
    layout->addWidget(Detail);
    layout->addWidget(buttons);
    // Comes last because it writes to all three controls; it gives the window its text for the
    // state with nothing open.
    ShowReport({}, false);
}

void TReportWindow::ShowReport(const std::vector<TReportItem>& items, bool skinOpen)
{
    // Both conditions are needed: notes that exist are counted and listed even when skinOpen is
    // false.
    if (!skinOpen && items.empty())
        Summary->setText(tr("No skin is open."));
    else if (items.empty())
        Summary->setText(tr("No notes: nothing was guessed, substituted or left out."));
    else
        Summary->setText(SummaryText(items.size()) + "  " +
                         tr("Double-click a note to select its element in the list."));

    Notes->clear();
    // With an empty report no row becomes current below, so the former detail has to be removed
    // here.
    Detail->clear();
    for (const TReportItem& item : items) {
        auto* row = new QTreeWidgetItem(Notes, {KindText(item.Kind), Utf8ToQString(item.Section),
                                                Utf8ToQString(item.Subject), Utf8ToQString(item.Detail)});
        // The kind's name as the command line prints it, and the detail
        // where the column cuts it.
        row->setToolTip(0, ReportKindId(item.Kind));
        row->setToolTip(3, Utf8ToQString(item.Detail));
    }
    // Making the first row current also fills Detail, through the connection made in the
    // constructor.
    if (Notes->topLevelItemCount() > 0) Notes->setCurrentItem(Notes->topLevelItem(0));
}

QString TReportWindow::KindText(TReportKind kind)
{
    switch (kind) {
    case TReportKind::UnmappedElement:
        return tr("No conversion row");
    case TReportKind::MissingFile:
        return tr("Missing file");
    case TReportKind::NameCase:
        return tr("Name in other letter case");
    case TReportKind::NameEncoding:
        return tr("Name in other encoding");
    case TReportKind::ImageSize:
        return tr("Image size");
    case TReportKind::FontSubstituted:
        return tr("Font substituted");
    case TReportKind::NotANumber:
        return tr("Not a number");
    case TReportKind::SectionsNotRead:
        return tr("Sections not read");
    case TReportKind::ArchiveEntrySkipped:
        return tr("Archive entry skipped");
    case TReportKind::NextFaceUnreachable:
        return tr("Next face not referenced");
    case TReportKind::NothingDrawn:
        return tr("Nothing drawn");
    }
    // Reached by a kind that has no case above: it shows its identifier instead of an empty cell.
    return ReportKindId(kind);
}

QString TReportWindow::SummaryText(std::size_t notes)
{
    if (notes == 0) return tr("No notes");
    return tr("%n note(s)", nullptr, static_cast<int>(notes));
}

QString TReportWindow::SummaryText(const TReportCounts& counts)
{
    std::size_t notes = 0;
    QStringList kinds;
    // The index doubles as the enum value, so kinds appear in enum order. Counts of 4 and 1 with
    // the rest zero give a total of 5 and two entries.
    for (std::size_t k = 0; k < kReportKinds; ++k) {
        if (counts[k] == 0) continue;
        notes += counts[k];
        kinds << QString("%1 %2").arg(KindText(static_cast<TReportKind>(k))).arg(counts[k]);
    }
    if (notes == 0) return SummaryText(notes);
    // Both texts go in with one arg call, so a percent sign in the first is not taken for a
    // placeholder.
    return tr("%1: %2").arg(SummaryText(notes), kinds.join(tr(", ")));
}

} // namespace o2t

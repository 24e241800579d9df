#include "app/report/TReportWindow.h"

#include <algorithm>

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWindow>

#include "app/window/QtConversions.h"

namespace o2t {

namespace {

// The room between the main window and the screen's edges, a gap away.
constexpr int kGap = 8;

QRect Clamped(QRect place, const QRect& room)
{
    place.setSize(place.size().boundedTo(room.size()));
    place.moveLeft(std::clamp(place.left(), room.left(), room.right() + 1 - place.width()));
    place.moveTop(std::clamp(place.top(), room.top(), room.bottom() + 1 - place.height()));
    return place;
}

} // namespace

QRect ToolWindowPlace(const QSize& outer, const QRect& main, const QRect& preview, const QRect& room)
{
    // The free bands around the main window, in the order they are tried,
    // and the screen beside the preview within the main window's rows.
    const QRect bands[] = {
        QRect(QPoint(main.right() + 1 + kGap, room.top()), room.bottomRight()),
        QRect(room.topLeft(), QPoint(main.left() - 1 - kGap, room.bottom())),
        QRect(QPoint(room.left(), main.bottom() + 1 + kGap), room.bottomRight()),
        QRect(room.topLeft(), QPoint(room.right(), main.top() - 1 - kGap)),
        QRect(room.topLeft(), QPoint(preview.left() - 1 - kGap, room.bottom())),
        QRect(QPoint(preview.right() + 1 + kGap, room.top()), room.bottomRight()),
    };
    // Beside the main window's top edge, or its left edge for the bands
    // below and above it.
    auto placeIn = [&](const QRect& band, std::size_t index) {
        QRect place(QPoint(index == 1 || index == 4 ? band.right() + 1 - outer.width() : band.left(), main.top()),
                    outer);
        if (index == 2 || index == 3) place.moveLeft(main.left());
        if (index == 3) place.moveTop(band.bottom() + 1 - outer.height());
        return Clamped(place, band);
    };
    for (std::size_t i = 0; i < 4; ++i)
        if (bands[i].width() >= outer.width() && bands[i].height() >= outer.height()) return placeIn(bands[i], i);
    // The band that shows most of it: beside the main window while that
    // shows half of it, else beside the preview too.
    const auto widest = [&](std::size_t count) {
        std::size_t best = std::size(bands);
        long long bestArea = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (bands[i].isEmpty()) continue;
            const QSize fits = outer.boundedTo(bands[i].size());
            const long long area = static_cast<long long>(fits.width()) * fits.height();
            if (area > bestArea) {
                best = i;
                bestArea = area;
            }
        }
        return std::pair{best, bestArea};
    };
    const long long whole = static_cast<long long>(outer.width()) * outer.height();
    auto [best, area] = widest(4);
    if (area * 2 < whole) best = widest(std::size(bands)).first;
    if (best == std::size(bands)) return Clamped(QRect(main.topLeft(), outer), room);
    return placeIn(bands[best], best);
}

void ShowToolWindow(QWidget& tool, const QWidget& main, const QWidget& preview, bool place)
{
    tool.setWindowFlag(Qt::Window, true);
    // Closing the main window ends the program, whatever else is open.
    tool.setAttribute(Qt::WA_QuitOnClose, false);
    if (place) {
        const QScreen* screen = main.screen() ? main.screen() : QGuiApplication::primaryScreen();
        const QRect frame = main.frameGeometry();
        const QRect room = screen ? screen->availableGeometry() : frame;
        // The frame the desktop adds, as the main window's has it.
        const QSize border = frame.size() - main.size();
        const QRect shown(preview.mapToGlobal(QPoint(0, 0)), preview.size());
        const QRect outer = ToolWindowPlace(tool.size() + border, frame, shown, room);
        tool.resize(outer.size() - border);
        tool.move(outer.topLeft());
    }
    tool.show();
    // A window of its own: the desktop keeps it above the main window only
    // while the user works in it.
    if (QWindow* window = tool.windowHandle()) window->setTransientParent(nullptr);
    tool.raise();
    tool.activateWindow();
}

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
    Notes->setUniformRowHeights(true);
    Notes->header()->setStretchLastSection(true);
    for (int column = 0; column < 3; ++column)
        Notes->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);

    // The detail is what the user acts on: the chosen note's is shown whole
    // below the list.
    Detail = new QLabel(this);
    Detail->setObjectName("ReportDetail");
    Detail->setTextFormat(Qt::PlainText);
    Detail->setWordWrap(true);
    Detail->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Detail->setFrameShape(QFrame::StyledPanel);
    Detail->setMargin(4);
    Detail->setMinimumHeight(Detail->fontMetrics().lineSpacing() * 3 + 10);
    connect(Notes, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* item) { Detail->setText(item ? item->text(3) : QString()); });
    connect(Notes, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { emit NoteChosen(Notes->indexOfTopLevelItem(item)); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    // Enter on a note chooses it, as a double-click does: no button of the
    // window takes Enter for itself.
    for (QPushButton* button : buttons->findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Summary);
    layout->addWidget(Notes, 1);
    layout->addWidget(Detail);
    layout->addWidget(buttons);
    ShowReport({}, false);
}

void TReportWindow::ShowReport(const std::vector<TReportItem>& items, bool skinOpen)
{
    if (!skinOpen && items.empty())
        Summary->setText(tr("No skin is open."));
    else if (items.empty())
        Summary->setText(tr("No notes: nothing was guessed, substituted or left out."));
    else
        Summary->setText(SummaryText(items.size()) + "  " +
                         tr("Double-click a note to select its element in the list."));

    Notes->clear();
    Detail->clear();
    for (const TReportItem& item : items) {
        auto* row = new QTreeWidgetItem(Notes, {KindText(item.Kind), Utf8ToQString(item.Section),
                                                Utf8ToQString(item.Subject), Utf8ToQString(item.Detail)});
        // The kind's name as the command line prints it, and the detail
        // where the column cuts it.
        row->setToolTip(0, ReportKindId(item.Kind));
        row->setToolTip(3, Utf8ToQString(item.Detail));
    }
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
    for (std::size_t k = 0; k < kReportKinds; ++k) {
        if (counts[k] == 0) continue;
        notes += counts[k];
        kinds << QString("%1 %2").arg(KindText(static_cast<TReportKind>(k))).arg(counts[k]);
    }
    if (notes == 0) return SummaryText(notes);
    return tr("%1: %2").arg(SummaryText(notes), kinds.join(tr(", ")));
}

} // namespace o2t

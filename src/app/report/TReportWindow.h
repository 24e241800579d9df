#pragma once
// The conversion report beside the main window: one line per note with its
// kind, section, subject and what to do. It is a view of the session's
// report; choosing a note takes the main window to its element.

#include <vector>

#include <QDialog>
#include <QRect>

#include "skin/ConversionReport.h"

class QLabel;
class QTreeWidget;

namespace o2t {

// Where a window that works beside the main one (the report, the batch)
// opens: its outer size with the desktop's frame, the main window's frame,
// the preview's place and the screen's free area, all in screen pixels.
// Right of the main window, else left, else below, else above, wherever it
// fits whole; else on the side with most room, made smaller to fit there,
// over the list and the panel rather than over the preview; always on the
// screen. Its outer place and size.
QRect ToolWindowPlace(const QSize& outer, const QRect& main, const QRect& preview, const QRect& room);

// Shows a window of that kind: placed as above the first time, then where
// the user left it; an ordinary window of its own that does not stay above
// the main one.
void ShowToolWindow(QWidget& tool, const QWidget& main, const QWidget& preview, bool place);

class TReportWindow : public QDialog {
    Q_OBJECT
  public:
    explicit TReportWindow(QWidget* parent = nullptr);

    // The notes to list; skinOpen tells "no notes" from "nothing open".
    void ShowReport(const std::vector<TReportItem>& items, bool skinOpen);

    // The kind as the user reads it.
    static QString KindText(TReportKind kind);
    // "3 notes", or that there are none.
    static QString SummaryText(std::size_t notes);
    // The same with the notes of each kind: "3 notes: Missing file 2, Image size 1".
    static QString SummaryText(const TReportCounts& counts);

    QLabel* Summary = nullptr;
    QTreeWidget* Notes = nullptr;
    QLabel* Detail = nullptr; // the whole detail of the current note

  signals:
    // A note was double-clicked or chosen with Enter: its index in the report.
    void NoteChosen(int index);
};

} // namespace o2t

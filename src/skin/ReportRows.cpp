#include "skin/ReportRows.h"

#include "skin/Encoding.h"
#include "skin/SkinSession.h"

int ReportItemRow(const TSkinSession& session, const TReportItem& item)
{
    if (item.Section.empty()) return -1;
    // Sections are compared as written; the note holds them as UTF-8.
    for (int row = 0; row < session.ElementCount(); ++row)
        if (AnsiToUtf8(session.Rows[row]) == item.Section) return row;
    return -1;
}

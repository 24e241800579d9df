#pragma once
// From a note of the report to the element it is about, so that a window
// can take the user there.

#include "skin/ConversionReport.h"

class TSkinSession;

// The row of the element list whose section the note names (the first, as
// the reader takes the first of two equal sections); -1 for a note on the
// whole skin or a section that is not in the list.
int ReportItemRow(const TSkinSession& session, const TReportItem& item);

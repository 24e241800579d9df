#pragma once
// How the windows take a file dropped on them: they open it where it lies,
// so a drop is a copy (or a link), never a move that tells the file
// manager to delete its file.

#include <QDropEvent>

namespace o2t {

// Accepts the drag or the drop as a copy where the source offers one, else
// as a link; refuses it (the no-drop cursor) when it offers neither.
// Whether it was accepted.
bool AcceptAsCopy(QDropEvent& event);

} // namespace o2t

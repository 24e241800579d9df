/*
 * Sets copy or link before accepting, so a source that proposes a move never gets one back.
 */
#include "app/window/DropAction.h"

namespace o2t {

bool AcceptAsCopy(QDropEvent& event)
{
    for (const Qt::DropAction action : {Qt::CopyAction, Qt::LinkAction}) {
        if (event.possibleActions() & action) {
            event.setDropAction(action);
            event.accept();
            return true;
        }
    }
    event.ignore();
    return false;
}

} // namespace o2t

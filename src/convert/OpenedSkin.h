#pragma once
// A skin opened ready to compose and convert: the one way the window's
// session, the command line and the batch open a skin.

#include <cstddef>

#include "preview/Composer.h"
#include "skin/SkinDocument.h"
#include "skin/SkinReader.h"
#include "skin/SkinSource.h"

namespace o2t {

// The chosen skin of the source read into a document of its own, so that
// nothing of a skin opened before reaches it, with the analyzers shown or
// hidden as the display options say (ApplyDisplayOptions). A save to the
// skin's proposed target that was cut off is finished or undone
// (RecoverCommit). Throws what reading throws; the caller then has nothing
// to undo.
TSkinDocument OpenReadySkin(const TSkinSource& source, std::size_t index, const TReadSettings& settings,
                            const TDisplayOptions& display);
// The same into a document the caller holds, which keeps what was read when
// it throws (to watch the files of a skin that failed to open).
void OpenReadySkin(TSkinDocument& document, const TSkinSource& source, std::size_t index, const TReadSettings& settings,
                   const TDisplayOptions& display);

// What the display options set in the document itself: the analyzers'
// images shown or hidden. The analyzer box's action, after an open as at a
// click.
void ApplyDisplayOptions(TSkinDocument& document, const TDisplayOptions& display);

} // namespace o2t

#pragma once
// The face both windows are designed in, and the Japanese faces taken where
// it is not installed (they run a little wider, which the layout allows for).

#include <QFont>

namespace o2t {

QFont WindowFont();

} // namespace o2t

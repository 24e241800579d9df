#pragma once
// The three composed pictures of a skin, one per state of its window.

#include <array>

#include "image/TBitmap.h"

namespace o2t {

struct TStateBitmaps {
    TBitmap Normal;
    TBitmap Pressed;
    TBitmap Inactive; // written as "main-inavtive", the name the target player looks for

    // In the order Normal, Pressed, Inactive.
    std::array<TBitmap*, 3> All() { return {&Normal, &Pressed, &Inactive}; }
    std::array<const TBitmap*, 3> All() const { return {&Normal, &Pressed, &Inactive}; }
};

} // namespace o2t

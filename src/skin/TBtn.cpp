/*
 * Hands out a fresh element record whose font colour text is white.
 */
#include "skin/TBtn.h"

namespace o2t {

TBtn ResetBtn()
{
    TBtn btn;
    btn.FontColor = "0x00FFFFFF";
    return btn;
}

} // namespace o2t

/*
 * Builds a 12-pixel font from four Japanese families tried in order.
 */
#include "app/window/AppFont.h"

#include <QStringList>

namespace o2t {

QFont WindowFont()
{
    QFont font;
    font.setFamilies({"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic", "IPAGothic"});
    font.setPixelSize(12);
    return font;
}

} // namespace o2t

/*
 * Builds a font from families in order of preference.
 */
#include "app/AppFont.h"

#include <QStringList>

QFont WindowFont()
{
    QFont font;
    font.setFamilies({"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic", "IPAGothic"});
    // Set in pixels because TForm1's style sheet reads pixelSize().
    font.setPixelSize(12);
    return font;
}

#pragma once
// The main window's layout: the places its controls were designed at (one
// table the window and its tests read), and the factories that make the
// controls there, grown for the face's lines (see TLineGrid).

#include <string_view>
#include <vector>

#include <QRect>

#include "base/AnsiText.h"

class QLabel;
class QWidget;

namespace o2t {

// A control's designed place in its parent: a label's is its top left
// only, as labels take the size of their texts.
struct TDesignedPlace {
    const char* Name;
    QRect Designed;
    int Above; // lines of text above it in its parent
    int Held;  // lines of text it holds
};

// Every control's, in the order the window makes them.
const std::vector<TDesignedPlace>& Form1Places();
// One by its control's name.
const TDesignedPlace& Form1Place(std::string_view name);

// A label's text, the label taking its size.
void SetLabel(QLabel* label, const AnsiString& text);
// A control that follows a text on its row keeps clear of it where the face
// runs wider than the designed one, as far as the panel's edge allows.
void KeepRightOf(QWidget* follower, const QWidget* text, int designedLeft);

} // namespace o2t

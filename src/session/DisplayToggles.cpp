// The check boxes of the window: each writes its state into the table or the
// options, then recomposes the preview.

#include "session/SkinSession.h"

#include "convert/OpenedSkin.h"

namespace o2t {

namespace {

// The element the boxes act on, or null when ItemIndex points outside the table; the box methods
// then still set their box and recompose.
TBtn* Selected(TSkinSession& s)
{
    return s.ItemIndex >= 0 && s.ItemIndex < s.Document.ElementCount() ? &s.Document.Btns[s.ItemIndex] : nullptr;
}

// A push button's image holds two states where another holds one.
void SetPushButton(TBtn& e, bool ticked)
{
    // Only a change of state touches the height, so ticking twice does not halve it twice: 40
    // becomes 20 once, and unticking gives 40 back.
    if (ticked && !e.PushButton) {
        e.StateHeight /= 2;
        e.PushButton = true;
    } else if (!ticked && e.PushButton) {
        e.StateHeight *= 2;
        e.PushButton = false;
    }
}

void SetElementFlags(TBtn& e, bool showImage, bool showCaption, bool pushButton)
{
    e.ShowImage = showImage;
    e.ShowCaption = showCaption;
    // Goes through SetPushButton so that StateHeight follows the flag.
    SetPushButton(e, pushButton);
}

} // namespace

void TSkinSession::ShowImageBox(bool ticked)
{
    CheckBox1 = ticked;
    if (TBtn* e = Selected(*this)) e->ShowImage = ticked;
    Recompose();
}

void TSkinSession::ShowCaptionBox(bool ticked)
{
    CheckBox2 = ticked;
    if (TBtn* e = Selected(*this)) e->ShowCaption = ticked;
    Recompose();
}

void TSkinSession::PushButtonBox(bool ticked)
{
    CheckBox8 = ticked;
    if (TBtn* e = Selected(*this)) SetPushButton(*e, ticked);
    Recompose();
}

// Applies the box first and notes it after, so what is remembered is the element's new state;
// ShowImageBox alone changes the element without noting it.
void TSkinSession::CheckBox1Click(bool ticked)
{
    ShowImageBox(ticked);
    NoteElementBoxes();
}

void TSkinSession::CheckBox2Click(bool ticked)
{
    ShowCaptionBox(ticked);
    NoteElementBoxes();
}

void TSkinSession::CheckBox8Click(bool ticked)
{
    PushButtonBox(ticked);
    NoteElementBoxes();
}

// Kept by section name together with the image path, which KeepUserBoxes later compares. All three
// flags are stored whichever box was clicked.
void TSkinSession::NoteElementBoxes()
{
    const TBtn* e = Selected(*this);
    if (!e) return;
    userBoxes_[Document.Rows[static_cast<std::size_t>(ItemIndex)]] = {e->ImagePath, e->ShowImage, e->ShowCaption,
                                                                      e->PushButton};
}

// Leaves the check boxes, the noted boxes and the preview as they are; a row outside the table is
// ignored.
void TSkinSession::SetElementBoxes(int row, bool showImage, bool showCaption, bool pushButton)
{
    if (row < 0 || row >= Document.ElementCount()) return;
    SetElementFlags(Document.Btns[static_cast<std::size_t>(row)], showImage, showCaption, pushButton);
}

// Puts noted boxes back onto a document's elements and returns just those that found a place, so
// entries for sections the document lacks drop out.
TSkinSession::TUserBoxes TSkinSession::KeepUserBoxes(TSkinDocument& document, const TUserBoxes& boxes)
{
    TUserBoxes kept;
    for (int row = 0; row < document.ElementCount(); ++row) {
        const AnsiString& section = document.Rows[static_cast<std::size_t>(row)];
        const auto set = boxes.find(section);
        // The first element of a section name, as the reader takes the first.
        if (set == boxes.end() || kept.count(section)) continue;
        TBtn& e = document.Btns[static_cast<std::size_t>(row)];
        // The flags were noted for another picture, so this row keeps its own.
        if (set->second.Image != e.ImagePath) continue;
        SetElementFlags(e, set->second.ShowImage, set->second.ShowCaption, set->second.PushButton);
        kept.insert(*set);
    }
    return kept;
}

void TSkinSession::CheckBox4Click(bool ticked)
{
    CheckBox4 = ticked;
    ApplyDisplayOptions(Document, DisplayOptions());
    Recompose();
}

// Switches which of the three composed pictures shows, without recomposing; an index outside 0 to
// 2 leaves the current one showing.
void TSkinSession::Tab1Change(int tabIndex)
{
    if (tabIndex < 0 || tabIndex > 2) return;
    Image1.Visible = tabIndex == 0;
    Image2.Visible = tabIndex == 1;
    Image3.Visible = tabIndex == 2;
}

} // namespace o2t

// The check boxes of the window: each writes its state into the table or the
// options, then recomposes the preview.

#include "session/SkinSession.h"

namespace o2t {

namespace {

TBtn* Selected(TSkinSession& s)
{
    return s.ItemIndex >= 0 && s.ItemIndex < s.Document.ElementCount() ? &s.Document.Btns[s.ItemIndex] : nullptr;
}

// A push button's image holds two states where another holds one.
void SetPushButton(TBtn& e, bool ticked)
{
    if (ticked && !e.PushButton) {
        e.StateHeight /= 2;
        e.PushButton = true;
    } else if (!ticked && e.PushButton) {
        e.StateHeight *= 2;
        e.PushButton = false;
    }
}

} // namespace

void TSkinSession::CheckBox1Click(bool ticked)
{
    CheckBox1 = ticked;
    if (TBtn* e = Selected(*this)) e->ShowImage = ticked;
    Recompose();
}

void TSkinSession::CheckBox2Click(bool ticked)
{
    CheckBox2 = ticked;
    if (TBtn* e = Selected(*this)) e->ShowCaption = ticked;
    Recompose();
}

void TSkinSession::CheckBox8Click(bool ticked)
{
    CheckBox8 = ticked;
    if (TBtn* e = Selected(*this)) SetPushButton(*e, ticked);
    Recompose();
}

void TSkinSession::SetElementBoxes(int row, bool showImage, bool showCaption, bool pushButton)
{
    if (row < 0 || row >= Document.ElementCount()) return;
    TBtn& e = Document.Btns[static_cast<std::size_t>(row)];
    e.ShowImage = showImage;
    e.ShowCaption = showCaption;
    SetPushButton(e, pushButton);
}

void TSkinSession::CheckBox4Click(bool ticked)
{
    CheckBox4 = ticked;
    ShowAnalyzers(Document, ticked);
    Recompose();
}

void TSkinSession::Tab1Change(int tabIndex)
{
    if (tabIndex < 0 || tabIndex > 2) return;
    Image1.Visible = tabIndex == 0;
    Image2.Visible = tabIndex == 1;
    Image3.Visible = tabIndex == 2;
}

} // namespace o2t

// The check boxes of the window: each writes its state into the table or the
// options, then recomposes the preview.

#include "skin/SkinSession.h"

namespace {

TBtn* Selected(TSkinSession& s)
{
    // The range check covers both -1 and an index past the table; on null the callers still set
    // their box and recompose.
    return s.ItemIndex >= 0 && s.ItemIndex < s.ElementCount() ? &s.Btns[s.ItemIndex] : nullptr;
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
    if (TBtn* e = Selected(*this)) {
        // The height changes only when the flag does. Ticking turns a StateHeight of 40 into 20, a
        // second tick leaves 20, and unticking restores 40. Selecting a row passes the element's
        // own flag, which must not halve it again.
        if (ticked && !e->PushButton) {
            e->StateHeight /= 2;
            e->PushButton = true;
        } else if (!ticked && e->PushButton) {
            e->StateHeight *= 2;
            e->PushButton = false;
        }
    }
    Recompose();
}

void TSkinSession::CheckBox3Click(bool ticked)
{
    CheckBox3 = ticked;
    Recompose();
}

void TSkinSession::CheckBox4Click(bool ticked)
{
    CheckBox4 = ticked;
    // Goes through the whole table, whatever row is selected.
    for (int i = 0; i < ElementCount(); ++i)
        if (Btns[i].Name == "analyzer") Btns[i].ShowImage = ticked;
    Recompose();
}

void TSkinSession::CheckBox7Click(bool ticked)
{
    CheckBox7 = ticked;
    for (int i = 0; i < ElementCount(); ++i) {
        const TBtn& e = Btns[i];
        // Masks are remade before the recomposition below, for each element of this name.
        if (e.Name == "window") MakeWindowMask(e.ImagePath, e.UseColorKey, e.ColorKey);
    }
    Recompose();
}

void TSkinSession::CheckBox10Click(bool ticked)
{
    CheckBox10 = ticked;
    Recompose();
}

void TSkinSession::Tab1Change(int tabIndex)
{
    // Without this return, an index outside 0 to 2 would hide all three pictures.
    if (tabIndex < 0 || tabIndex > 2) return;
    Image1.Visible = tabIndex == 0;
    Image2.Visible = tabIndex == 1;
    Image3.Visible = tabIndex == 2;
}

// The check boxes of the window: each writes its state into the table or the
// options, then recomposes the preview.

#include "session/SkinSession.h"

namespace o2t {

namespace {

TBtn* Selected(TSkinSession& s)
{
    return s.ItemIndex >= 0 && s.ItemIndex < s.Document.ElementCount() ? &s.Document.Btns[s.ItemIndex] : nullptr;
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

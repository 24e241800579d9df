#include "cli/DisplayOptions.h"

void TDisplayOptions::AddTo(CLI::App& command)
{
    command.add_flag("--show-bars", ShowBars, "Draw the seek, volume and pan bar images");
    command.add_flag("--show-analyzer", ShowAnalyzer, "Draw the analyzer image");
    command.add_flag("--all-captions", AllCaptions, "Draw the caption of every element whose options hold CAPTION");
    command.add_flag("--no-alpha-priority", NoAlphaPriority,
                     "Take the window's transparency from its key colour even when its PNG has an alpha channel");
}

void TDisplayOptions::OpenWith(TSkinSession& session, const std::filesystem::path& skin) const
{
    OpenWith(session, [&skin](TSkinSession& s) { s.OpenSkin(skin); });
}

void TDisplayOptions::OpenWith(TSkinSession& session, const std::function<void(TSkinSession&)>& open) const
{
    session.CheckBox3 = ShowBars;
    session.CheckBox10 = AllCaptions;
    session.CheckBox7 = !NoAlphaPriority;
    open(session);
    if (ShowAnalyzer) {
        // Ticking the analyzer box: every analyzer shown, then a recomposition.
        session.CheckBox4 = true;
        for (int i = 0; i < session.ElementCount(); ++i)
            if (session.Btns[i].Name == "analyzer") session.Btns[i].ShowImage = true;
        session.ComposePreview(!session.CheckBox3);
    }
}

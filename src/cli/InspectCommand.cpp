// o2t inspect: the element table after an open, as JSON.

#include "cli/Subcommands.h"

#include "cli/Json.h"
#include "cli/SkinSource.h"
#include "skin/Encoding.h"

namespace {

// Writes one element as an object whose keys are the field names. Numbers and flags go out as they
// are stored, without being translated into names.
void WriteElement(TJsonWriter& json, const TBtn& b)
{
    // Text fields are AnsiString and must become UTF-8 first, because the JSON writer copies bytes
    // from 0x80 upward unchanged.
    auto text = [&](const char* key, const AnsiString& value) { json.Field(key, AnsiToUtf8(value)); };
    json.BeginObject();
    text("Name", b.Name);
    json.Field("CommandID", b.CommandID);
    json.Field("PosX", b.PosX);
    json.Field("PosY", b.PosY);
    json.Field("Width", b.Width);
    json.Field("Height", b.Height);
    json.Field("ImageWidth", b.ImageWidth);
    json.Field("StateHeight", b.StateHeight);
    text("ImagePath", b.ImagePath);
    text("TipHint", b.TipHint);
    text("Caption", b.Caption);
    json.Field("FontSize", b.FontSize);
    text("FontFace", b.FontFace);
    text("FontColor", b.FontColor);
    text("FontShadow", b.FontShadow);
    json.Field("ImageType", b.ImageType);
    text("Options", b.Options);
    text("FontCharSet", b.FontCharSet);
    json.Field("ShowImage", b.ShowImage);
    json.Field("ShowCaption", b.ShowCaption);
    json.Field("UseColorKey", b.UseColorKey);
    json.Field("ColorKey", b.ColorKey);
    json.Field("PushButton", b.PushButton);
    text("Category", b.Category);
    json.EndObject();
}

// Takes any range of AnsiString, so lists of different container types can share it. An empty
// range still writes its key, with "[]" as the value.
void WriteTexts(TJsonWriter& json, const char* key, const auto& texts)
{
    json.Key(key).BeginArray();
    for (const AnsiString& t : texts) json.String(AnsiToUtf8(t));
    json.EndArray();
}

} // namespace

// Registers the command and stores the printing of the table as an action, which runs only after
// parsing is complete.
void AddInspectCommand(CLI::App& app, TCliContext& context, TCommandAction& action)
{
    auto* command = app.add_subcommand("inspect", "Open a skin and print its element table as JSON");
    // One object serves as the target of the parser's options and later opens the skin, so the
    // closures share its ownership.
    auto skin = std::make_shared<TSkinSource>();
    skin->AddTo(*command);
    command->callback([&context, &action, skin] {
        action = [&context, skin] {
            auto session = MakeCliSession(context);
            // Opening comes before the first JSON output, so a skin that throws here leaves the
            // output stream empty and only the error is printed.
            skin->Open(*session);
            TJsonWriter json(context.Out);
            json.BeginObject();
            WriteTexts(json, "rows", session->Rows);
            json.Key("elements").BeginArray();
            // ElementCount sets the bound, not the size of Btns, and the elements are written in
            // index order.
            for (int i = 0; i < session->ElementCount(); ++i) WriteElement(json, session->Btns[i]);
            json.EndArray();
            json.Field("SkinDir", AnsiToUtf8(session->SkinDir));
            json.Field("FaceName", AnsiToUtf8(session->FaceName));
            WriteTexts(json, "NextFaces", session->NextFaces);
            // A reference into the session, which stays alive until the action returns.
            const TListFont& f = session->PlaylistFont;
            json.Key("PlaylistFont").BeginObject();
            json.Field("TextColor", f.TextColor);
            json.Field("TextColorPlaying", f.TextColorPlaying);
            json.Field("BackColor1", f.BackColor1);
            json.Field("BackColor2", f.BackColor2);
            json.Field("BackColorPlaying", f.BackColorPlaying);
            json.Field("FontFace", AnsiToUtf8(f.FontFace));
            json.Field("FontSize", f.FontSize);
            // Closes PlaylistFont before the next key, so that SectionNames belongs to the outer
            // object and not to the font.
            json.EndObject();
            WriteTexts(json, "SectionNames", session->SectionNames);
            json.EndObject();
            return 0;
        };
    });
}

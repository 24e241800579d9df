// o2t inspect: the element table after an open, as JSON.

#include "cli/Subcommands.h"

#include "cli/Json.h"
#include "cli/SkinOption.h"
#include "base/Encoding.h"

namespace o2t {

namespace {

// Writes one element as a JSON object. The keys repeat the field names and are what readers of the
// output look up, so renaming one changes the format. Texts pass through the lambda, other fields
// go to the writer as stored.
void WriteElement(TJsonWriter& json, const TBtn& b)
{
    // Skin texts are code page 932 bytes and the output is UTF-8, so a new text field has to go
    // through here as well.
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

// An empty list still writes its key, with an empty array.
void WriteTexts(TJsonWriter& json, const char* key, const auto& texts)
{
    json.Key(key).BeginArray();
    for (const AnsiString& t : texts)
        json.String(AnsiToUtf8(t));
    json.EndArray();
}

} // namespace

void AddInspectCommand(CLI::App& app, TCliContext& context, TCommandAction& action)
{
    auto* command = app.add_subcommand("inspect", "Open a skin and print its element table as JSON");
    // The parser fills this after the function has returned; the copies held by the callback and
    // the action keep it alive until the command runs.
    auto skin = std::make_shared<TSkinOption>();
    skin->AddTo(*command);
    command->callback([&context, &action, skin] {
        action = [&context, skin] {
            // This command has no display flags, so the default options apply. With the last
            // arguments left out, the skin is also composed before the table is read, and the work
            // folder is the session's own.
            const auto opened = OpenCliSkin(context, *skin, TDisplayOptions{});
            const TSkinDocument& d = opened->Document;
            TJsonWriter json(context.Out);
            json.BeginObject();
            WriteTexts(json, "rows", d.Rows);
            json.Key("elements").BeginArray();
            // ElementCount sets the limit, and the elements keep their table order, so a position
            // in the JSON array is the index in Btns.
            for (int i = 0; i < d.ElementCount(); ++i)
                WriteElement(json, d.Btns[i]);
            json.EndArray();
            json.Field("SkinDir", AnsiToUtf8(d.SkinDir));
            json.Field("FaceName", AnsiToUtf8(d.FaceName));
            WriteTexts(json, "NextFaces", d.NextFaces);
            const TListFont& f = d.PlaylistFont;
            json.Key("PlaylistFont").BeginObject();
            json.Field("TextColor", f.TextColor);
            json.Field("TextColorPlaying", f.TextColorPlaying);
            json.Field("BackColor1", f.BackColor1);
            json.Field("BackColor2", f.BackColor2);
            json.Field("BackColorPlaying", f.BackColorPlaying);
            json.Field("FontFace", AnsiToUtf8(f.FontFace));
            json.Field("FontSize", f.FontSize);
            json.EndObject();
            WriteTexts(json, "SectionNames", d.SectionNames);
            json.EndObject();
            return 0;
        };
    });
}

} // namespace o2t

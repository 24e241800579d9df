/*
 * Splits a chosen save path into folder and stem, then builds the output, image and commit record
 * names from them, touching no file.
 */
#include "convert/OutputNames.h"

#include "base/Errors.h"
#include "skin/NativePath.h"
#include "skin/SkinList.h"

namespace o2t {

namespace fs = std::filesystem;

TOutputNames DeriveOutputNames(const fs::path& chosenPath, TImageFormat format)
{
    TOutputNames names;
    // A bare file name has no parent path; made absolute, it gets the current folder.
    const fs::path absolute = fs::absolute(chosenPath);
    std::string fileName = PathToUtf8(absolute.filename());
    // The last dot counts: "a.b.ini" gives stem "a.b", hence "a.b.ssf" and "a.b-img".
    const std::size_t dot = fileName.rfind('.');
    const std::string stem = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    if (HasSkinExtension(fileName)) fileName = stem + ".ssf";
    names.OutputPath = absolute.parent_path() / Utf8ToPath(fileName);
    names.OutputFolder = absolute.parent_path();
    const auto baseText = TryNativeToText(Utf8ToPath(stem));
    if (!baseText)
        throw EO2TError("出力ファイル名 \"" + stem +
                        "\" にはシフトJIS (コードページ 932) で表せない文字があります。別の名前で保存してください");
    names.BaseName = *baseText;
    names.ImageFolder = names.OutputFolder / Utf8ToPath(stem + "-img");
    names.ImageFolderName = names.BaseName + "-img";
    names.ImageExtension = ImageExtension(format);
    // Independent of the image format, so OpenReadySkin finds the record whichever format the save
    // used.
    names.CommitRecord = names.OutputFolder / Utf8ToPath(stem + ".o2t-commit");
    return names;
}

} // namespace o2t

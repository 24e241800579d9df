#include "convert/OutputNames.h"

#include "base/Errors.h"
#include "skin/NativePath.h"

namespace o2t {

namespace fs = std::filesystem;

namespace {

std::string AsciiLower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

} // namespace

TOutputNames DeriveOutputNames(const fs::path& chosenPath, TImageFormat format)
{
    TOutputNames names;
    const fs::path absolute = fs::absolute(chosenPath);
    std::string fileName = PathToUtf8(absolute.filename());
    const std::size_t dot = fileName.rfind('.');
    const std::string stem = dot == std::string::npos ? fileName : fileName.substr(0, dot);
    if (dot != std::string::npos && AsciiLower(fileName.substr(dot)) == ".ini") fileName = stem + ".ssf";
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
    return names;
}

} // namespace o2t

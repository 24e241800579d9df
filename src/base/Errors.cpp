/*
 * Puts the Japanese message texts together while an exception is being constructed, so what() is
 * complete when it is thrown. File and folder errors share one pattern, into which the description
 * of the errno value is inserted. The helpers at the end serve whoever reports the error, giving
 * its detail and its closing full stop.
 */
#include "base/Errors.h"

#include <cerrno>
#include <cstring>

#include "base/Encoding.h"
#include "base/NativeText.h"

namespace o2t {

namespace {

// The order is kind, quoted path, cause, then verb, so the verb passed in has to begin with the
// particle that follows the file name.
std::string FileErrorText(const std::filesystem::path& path, int errorCode, const char* verb,
                          const char* kind = "ファイル")
{
    return std::string(kind) + " \"" + PathToUtf8(path) + "\". " + SystemErrorText(errorCode) + " " + verb;
}

} // namespace

EFOpenError::EFOpenError(const std::filesystem::path& path, int errorCode)
    : EO2TError(FileErrorText(path, errorCode, "は開けません"))
{
}

EFCreateError::EFCreateError(const std::filesystem::path& path, int errorCode)
    : EO2TError(FileErrorText(path, errorCode, "を作成できません"))
{
}

// Uses the base's message constructor, because the one taking a path would call the folder a file.
EFolderCreateError::EFolderCreateError(const std::filesystem::path& path, int errorCode)
    : EFCreateError(FileErrorText(path, errorCode, "を作成できません", "フォルダー"))
{
}

// Bytes that do not decode show up as U+FFFD, so even a damaged text yields a valid UTF-8 message.
EConvertError::EConvertError(const std::string& ansiText)
    : EO2TError("'" + AnsiToUtf8(ansiText) + "' は整数ではありません")
{
}

EListError::EListError(int index)
    : EO2TError("リストのインデックスが範囲を超えています (" + std::to_string(index) + ")")
{
}

EInvalidGraphic::EInvalidGraphic() : EO2TError("ビットマップイメージが不正です") {}

EScanLineError::EScanLineError() : EO2TError("スキャンライン のインデックスが範囲を越えました") {}

std::string SystemErrorText(int errorCode)
{
    // The messages the tool shows are Japanese; the usual causes get a
    // Japanese description, the rare ones the system's own text.
    switch (errorCode) {
    case ENOENT:
        return "指定されたファイルが見つかりません。";
    case ENOTDIR:
        return "指定されたパスが見つかりません。";
    case EACCES:
    case EPERM:
        return "アクセスが拒否されました。";
    case EISDIR:
        return "指定されたパスはフォルダーです。";
    case EROFS:
        return "読み取り専用のファイルシステムです。";
    case ENOSPC:
        return "ディスクに十分な空き領域がありません。";
#ifdef EDQUOT
    // Not every system defines this code, hence the guard.
    case EDQUOT:
        return "ディスク クォータを超えました。";
#endif
    case ENAMETOOLONG:
        return "ファイル名が長すぎます。";
    case EMFILE:
    case ENFILE:
        return "開いているファイルが多すぎます。";
    case EIO:
        return "I/O デバイス エラーです。";
    case EFBIG:
        return "ファイルが大きすぎます。";
    case EILSEQ:
        return "ファイル名をこのシステムの文字で表せません。";
    case ENODEV:
        return "通常のファイルではありません。";
    case EBUSY:
        return "ほかのプログラムがこのファイルを使っています。";
    case EEXIST:
        return "同じ名前のファイルがあります。";
    default:
        return std::strerror(errorCode);
    }
}

// Returns a copy, so the text may outlive the exception.
std::string ErrorDetail(const std::exception& error)
{
    const auto* own = dynamic_cast<const EO2TError*>(&error);
    return own ? own->Detail() : std::string();
}

std::string FileDetail(const std::filesystem::path& path)
{
    return "ファイル \"" + PathToUtf8(path) + "\"";
}

// A message ending in ")" (0x29) stays as it is, since that sorts before "." (0x2E); one ending in
// a letter gets the full stop. An empty message stays empty.
std::string ErrorReportText(const std::string& message)
{
    // The last byte decides: ASCII compares by code, and the last byte of a
    // multi-byte UTF-8 character is above "." like the character itself.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

} // namespace o2t

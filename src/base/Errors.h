#pragma once
// Failures are exceptions whose what() is the message the user sees (UTF-8).
// One type per kind, so callers and tests can tell them apart.

#include <filesystem>
#include <stdexcept>
#include <string>

namespace o2t {

class EO2TError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;

    // What the message leaves out and a user needs to act on it, such as the
    // file a reader's message is about (UTF-8); empty when nothing.
    const std::string& Detail() const { return detail_; }
    // Set where that is known, on the way up (the error keeps its kind).
    void SetDetail(std::string detail) { detail_ = std::move(detail); }

  private:
    std::string detail_;
};

// A file could not be opened for reading.
class EFOpenError : public EO2TError {
  public:
    EFOpenError(const std::filesystem::path& path, int errorCode);
};

// A file could not be created or written.
class EFCreateError : public EO2TError {
  public:
    EFCreateError(const std::filesystem::path& path, int errorCode);

  protected:
    explicit EFCreateError(const std::string& message) : EO2TError(message) {}
};

// A folder could not be made, so no file can be created in it.
class EFolderCreateError : public EFCreateError {
  public:
    EFolderCreateError(const std::filesystem::path& path, int errorCode);
};

// A text is not an integer; the text is given as skin bytes (code page 932).
class EConvertError : public EO2TError {
  public:
    explicit EConvertError(const std::string& ansiText);
};

// A list was indexed beyond its end.
class EListError : public EO2TError {
  public:
    explicit EListError(int index);
};

// A BMP file whose content is not a bitmap.
class EInvalidGraphic : public EO2TError {
  public:
    EInvalidGraphic();
    using EO2TError::EO2TError;
};

// A bitmap row outside the bitmap.
class EScanLineError : public EO2TError {
  public:
    EScanLineError();
};

// A PNG file the codec cannot read or write; the text names the stage.
class EPngError : public EO2TError {
  public:
    using EO2TError::EO2TError;
};

// An image or input beyond the limits the tool accepts.
class ELimitError : public EO2TError {
  public:
    using EO2TError::EO2TError;
};

// The description of an operating-system error code, in the language of the
// tool's messages.
std::string SystemErrorText(int errorCode);

// The text of the standard error report: the message, with "." appended when
// its last character sorts after ".".
std::string ErrorReportText(const std::string& message);

// The error's detail (EO2TError::Detail); empty for any other error.
std::string ErrorDetail(const std::exception& error);

// The text naming a file in an error's detail.
std::string FileDetail(const std::filesystem::path& path);

} // namespace o2t

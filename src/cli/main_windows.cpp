// The o2t program on Windows: arguments as UTF-16, output to a console as
// characters and to a pipe or file as UTF-8.

#include "base/WideText.h"
#include "cli/Commands.h"

#include <windows.h>
#include <shellapi.h>

#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Writes UTF-8 to a standard handle: as characters to a console, which
// would show the bytes in its own code page otherwise, and as the bytes
// themselves to a pipe or a file (no newline translation either).
class TStdHandleBuf : public std::streambuf {
  public:
    explicit TStdHandleBuf(DWORD which) : handle_(GetStdHandle(which))
    {
        DWORD mode = 0;
        console_ = GetConsoleMode(handle_, &mode) != 0;
        setp(buffer_, buffer_ + sizeof buffer_);
    }
    ~TStdHandleBuf() override { sync(); }

  protected:
    int_type overflow(int_type c) override
    {
        if (!Flush(false)) return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Flush(true) ? 0 : -1; }

  private:
    // Hands out what is buffered; a console gets whole characters only, the
    // rest of one stays for the next time unless all is asked for.
    bool Flush(bool all)
    {
        std::size_t size = static_cast<std::size_t>(pptr() - pbase());
        std::size_t whole = size;
        if (console_ && !all) {
            std::size_t start = size;
            while (start > 0 && (static_cast<unsigned char>(buffer_[start - 1]) & 0xC0) == 0x80 && size - start < 3)
                --start;
            if (start > 0) {
                const unsigned char lead = static_cast<unsigned char>(buffer_[start - 1]);
                const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
                if (need > size - start + 1) whole = start - 1;
            }
        }
        const bool ok = Write(buffer_, whole);
        const std::size_t rest = size - whole;
        std::char_traits<char>::move(buffer_, buffer_ + whole, rest);
        setp(buffer_, buffer_ + sizeof buffer_);
        pbump(static_cast<int>(rest));
        return ok;
    }

    bool Write(const char* data, std::size_t size)
    {
        if (size == 0) return true;
        if (handle_ == nullptr || handle_ == INVALID_HANDLE_VALUE) return true;
        if (console_) {
            const std::wstring wide = o2t::Utf8ToWide(std::string_view(data, size));
            DWORD written = 0;
            return WriteConsoleW(handle_, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) != 0;
        }
        while (size > 0) {
            DWORD written = 0;
            if (!WriteFile(handle_, data, static_cast<DWORD>(size), &written, nullptr)) return false;
            data += written;
            size -= written;
        }
        return true;
    }

    HANDLE handle_;
    bool console_ = false;
    char buffer_[4096];
};

} // namespace

int main()
{
    // The arguments as the user typed them, not through the ANSI code page.
    int argc = 0;
    wchar_t** wideArgv = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<std::string> args;
    for (int i = 0; wideArgv && i < argc; ++i)
        args.push_back(o2t::WideToUtf8(wideArgv[i]));
    if (wideArgv) LocalFree(wideArgv);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    TStdHandleBuf outBuf(STD_OUTPUT_HANDLE), errBuf(STD_ERROR_HANDLE);
    std::ostream out(&outBuf), err(&errBuf);
    const int code = o2t::RunO2t(static_cast<int>(args.size()), argv.data(), out, err);
    out.flush();
    err.flush();
    return code;
}

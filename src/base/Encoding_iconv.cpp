#include "base/Encoding.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/Cp932.h"

namespace o2t {

namespace {

// Where iconv refuses code page 932 bytes that Windows converts, their
// entry of kWindowsOnly; null otherwise.
const TCp932Extra* WindowsOnlyAt(std::string_view bytes, const char* codePage)
{
    return std::string_view(codePage) == "CP932" ? WindowsOnlyBytes(bytes) : nullptr;
}

// The entry of kWindowsOnly whose character starts utf8, or null.
const TCp932Extra* WindowsOnlyUtf8(std::string_view utf8, std::size_t& length)
{
    for (const TCp932Extra& extra : kWindowsOnly) {
        std::string form;
        AppendUtf8(form, extra.CodePoint);
        if (!utf8.starts_with(form)) continue;
        length = form.size();
        return &extra;
    }
    return nullptr;
}

// Opening a descriptor loads the code page's module and closing the last one
// unloads it again, which costs more than most conversions here (a path
// lookup converts every name it tries). So each thread keeps the descriptors
// it opened, and a conversion borrows one, reset to its initial state.
class TIconvPool {
  public:
    ~TIconvPool()
    {
        for (TEntry& e : entries_)
            iconv_close(e.Cd);
    }

    iconv_t Borrow(const char* to, const char* from)
    {
        for (TEntry& e : entries_) {
            if (e.Busy || e.To != to || e.From != from) continue;
            e.Busy = true;
            iconv(e.Cd, nullptr, nullptr, nullptr, nullptr);
            return e.Cd;
        }
        iconv_t cd = iconv_open(to, from);
        if (cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
        entries_.push_back({to, from, cd, true});
        return cd;
    }

    void Return(iconv_t cd)
    {
        for (TEntry& e : entries_)
            if (e.Cd == cd) e.Busy = false;
    }

  private:
    struct TEntry {
        std::string To, From;
        iconv_t Cd;
        bool Busy;
    };
    std::vector<TEntry> entries_;
};

TIconvPool& Pool()
{
    thread_local TIconvPool pool;
    return pool;
}

class TIconv {
  public:
    TIconv(const char* to, const char* from) : cd_(Pool().Borrow(to, from)) {}
    ~TIconv() { Pool().Return(cd_); }
    TIconv(const TIconv&) = delete;
    TIconv& operator=(const TIconv&) = delete;

    enum class TStop { Done, Invalid, Incomplete };

    // Converts as much as possible, appending to out; in advances past what was read.
    TStop Convert(std::string_view& in, std::string& out)
    {
        char buffer[1024];
        while (!in.empty()) {
            char* src = const_cast<char*>(in.data());
            size_t srcLeft = in.size();
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, dst - buffer);
            in.remove_prefix(in.size() - srcLeft);
            if (r == static_cast<size_t>(-1)) {
                if (errno == E2BIG) continue;
                return errno == EINVAL ? TStop::Incomplete : TStop::Invalid;
            }
        }
        return TStop::Done;
    }

    // Code pages 1255 and 1258 hold back a character that a following
    // combining mark might still join; this hands it out and resets the state.
    void Flush(std::string& out)
    {
        char buffer[64];
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        iconv(cd_, nullptr, nullptr, &dst, &dstLeft);
        out.append(buffer, dst - buffer);
    }

  private:
    iconv_t cd_;
};

} // namespace

std::u32string DecodeCodePage(std::string_view bytes, const char* codePage)
{
    TIconv cv("UTF-32BE", codePage);
    std::u32string result;
    std::string raw;
    auto flush = [&] {
        for (size_t i = 0; i + 3 < raw.size(); i += 4)
            result += static_cast<char32_t>(
                (static_cast<unsigned char>(raw[i]) << 24) | (static_cast<unsigned char>(raw[i + 1]) << 16) |
                (static_cast<unsigned char>(raw[i + 2]) << 8) | static_cast<unsigned char>(raw[i + 3]));
        raw.clear();
    };
    while (!bytes.empty()) {
        TIconv::TStop stop = cv.Convert(bytes, raw);
        if (stop == TIconv::TStop::Done) break;
        cv.Flush(raw);
        flush();
        if (const TCp932Extra* extra = WindowsOnlyAt(bytes, codePage); extra && stop == TIconv::TStop::Invalid) {
            result += extra->CodePoint;
            bytes.remove_prefix(extra->Bytes.size());
            continue;
        }
        result += U'\uFFFD';
        if (stop == TIconv::TStop::Incomplete) break;
        bytes.remove_prefix(1);
    }
    cv.Flush(raw);
    flush();
    return result;
}

std::string AnsiToUtf8(std::string_view ansi)
{
    return Utf8FromCodePoints(DecodeCodePage(ansi, "CP932"));
}

std::optional<std::string> TryAnsiToUtf8(std::string_view ansi)
{
    TIconv cv("UTF-8", "CP932");
    std::string out;
    while (cv.Convert(ansi, out) != TIconv::TStop::Done) {
        const TCp932Extra* extra = WindowsOnlyBytes(ansi);
        if (!extra) return std::nullopt;
        AppendUtf8(out, extra->CodePoint);
        ansi.remove_prefix(extra->Bytes.size());
    }
    return out;
}

std::optional<std::string> Utf8ToAnsi(std::string_view utf8)
{
    if (!IsValidUtf8(utf8)) return std::nullopt;
    TIconv cv("CP932", "UTF-8");
    std::string out;
    while (cv.Convert(utf8, out) != TIconv::TStop::Done) {
        std::size_t length = 0;
        const TCp932Extra* extra = WindowsOnlyUtf8(utf8, length);
        if (!extra) return std::nullopt;
        out += extra->Bytes;
        utf8.remove_prefix(length);
    }
    return out;
}

} // namespace o2t

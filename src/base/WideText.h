#pragma once
// UTF-8, as the tool keeps names, and UTF-16, as the Windows API takes them.
// Only the _windows files include this.

#include <string>
#include <string_view>

namespace o2t {

// Bytes that are no UTF-8 become U+FFFD.
std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);

} // namespace o2t

#pragma once
// Code page 932 by table, for builds whose C library cannot convert it:
// both directions give exactly what a Linux build's iconv ("CP932") gives,
// and refuse what it refuses.

#include <optional>
#include <string>
#include <string_view>

namespace o2t {

// Bytes to code points; a byte that starts no character becomes U+FFFD and
// decoding goes on after it, a lead byte at the end becomes U+FFFD.
std::u32string DecodeCp932(std::string_view bytes);

// Bytes to code points; nothing when any byte does not decode.
std::optional<std::u32string> TryDecodeCp932(std::string_view bytes);

// Code points to bytes; nothing when one has no code page 932 form.
std::optional<std::string> EncodeCp932(std::u32string_view text);

} // namespace o2t

/*
 * Converts between code page 932 bytes and code points by table lookup. Decoding reads one
 * character at a time from the front of the text and cuts off what it used; a strict and a
 * replacing mode share that loop and differ only in what happens at bytes that form no character.
 * Encoding looks each code point up in a sorted list and gives up at the first one without bytes.
 * Both directions ask the short list of Windows-only characters before the big tables.
 */
#include "base/Cp932.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "base/Cp932Table.h"

namespace o2t {

namespace {

// The row of each lead byte in kPairs; -1 for other bytes.
struct TLeadRows {
    signed char Row[256];
    TLeadRows()
    {
        // Rows are numbered in byte order, so the first lead byte gets row 0 and the next one row
        // 1, matching the order of kPairs.
        int next = 0;
        for (int b = 0; b < 256; ++b)
            Row[b] = static_cast<signed char>(cp932::kSingle[b] == cp932::kLead ? next++ : -1);
    }
};

const TLeadRows& LeadRows()
{
    static const TLeadRows rows;
    return rows;
}

enum class TRead {
    Char,       // a character: its code point and length
    Refused,    // the first byte starts no character
    Incomplete, // a lead byte ends the text
};

// Reads the character at the start of `bytes` (not empty).
TRead ReadChar(std::string_view bytes, char32_t& codePoint, std::size_t& length)
{
    // This has to come before the table lookup, which would otherwise decide about these bytes by
    // itself.
    if (const TCp932Extra* extra = WindowsOnlyBytes(bytes)) {
        codePoint = extra->CodePoint;
        length = extra->Bytes.size();
        return TRead::Char;
    }
    const auto first = static_cast<unsigned char>(bytes[0]);
    const char16_t single = cp932::kSingle[first];
    if (single == cp932::kRefused) return TRead::Refused;
    if (single != cp932::kLead) {
        codePoint = single;
        length = 1;
        return TRead::Char;
    }
    if (bytes.size() < 2) return TRead::Incomplete;
    const auto trail = static_cast<unsigned char>(bytes[1]);
    if (trail < cp932::kFirstTrail || trail > cp932::kLastTrail) return TRead::Refused;
    // The row cannot be -1 here, since only bytes marked kLead get this far, and the range check
    // above keeps the column inside the table.
    const char16_t pair = cp932::kPairs[LeadRows().Row[first]][trail - cp932::kFirstTrail];
    if (pair == cp932::kRefused) return TRead::Refused;
    codePoint = pair;
    length = 2;
    return TRead::Char;
}

// Appends the bytes of one code point; false when it has none.
bool AppendChar(std::string& out, char32_t codePoint)
{
    // Success without output: a text made up only of these encodes to an empty string, not to a
    // failure.
    if (codePoint >= cp932::kSilentFirst && codePoint <= cp932::kSilentLast) return true;
    if (const TCp932Extra* extra = WindowsOnlyCodePoint(codePoint)) {
        out += extra->Bytes;
        return true;
    }
    const auto end = std::end(cp932::kEncoded);
    // The binary search relies on kEncoded being sorted by ascending code point.
    const auto it = std::lower_bound(std::begin(cp932::kEncoded), end, codePoint,
                                     [](const cp932::TEncoded& e, char32_t cp) { return e.CodePoint < cp; });
    if (it == end || it->CodePoint != codePoint) return false;
    // An entry of 0x8140 is written as 0x81, 0x40; one of 0x41 as that single byte.
    if (it->Bytes > 0xFF) out += static_cast<char>(it->Bytes >> 8);
    out += static_cast<char>(it->Bytes & 0xFF);
    return true;
}

// Strict unless `replace`.
bool Decode(std::string_view bytes, bool replace, std::u32string& out)
{
    while (!bytes.empty()) {
        char32_t cp = 0;
        std::size_t length = 0;
        const TRead read = ReadChar(bytes, cp, length);
        if (read == TRead::Char) {
            out += cp;
            bytes.remove_prefix(length);
            continue;
        }
        if (!replace) return false;
        out += U'\uFFFD';
        if (read == TRead::Incomplete) break;
        // Only one byte is dropped, even after a lead byte with a bad trail, so the second byte is
        // read again: 0x81 0x20 gives U+FFFD and then a space.
        bytes.remove_prefix(1);
    }
    return true;
}

} // namespace

const TCp932Extra* WindowsOnlyBytes(std::string_view text)
{
    for (const TCp932Extra& extra : kWindowsOnly)
        if (text.starts_with(extra.Bytes)) return &extra;
    return nullptr;
}

const TCp932Extra* WindowsOnlyCodePoint(char32_t codePoint)
{
    for (const TCp932Extra& extra : kWindowsOnly)
        if (extra.CodePoint == codePoint) return &extra;
    return nullptr;
}

std::u32string DecodeCp932(std::string_view bytes)
{
    std::u32string out;
    Decode(bytes, true, out);
    return out;
}

std::optional<std::u32string> TryDecodeCp932(std::string_view bytes)
{
    std::u32string out;
    if (!Decode(bytes, false, out)) return std::nullopt;
    return out;
}

std::optional<std::string> EncodeCp932(std::u32string_view text)
{
    std::string out;
    for (char32_t cp : text)
        if (!AppendChar(out, cp)) return std::nullopt;
    return out;
}

} // namespace o2t

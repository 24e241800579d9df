#pragma once
// The tables of Cp932Table.cpp (generated): code page 932 as a Linux build's
// C library converts it. Only Cp932.cpp reads them.

#include <cstdint>

namespace o2t::cp932 {

// What a single byte is: a code point, or one of these.
inline constexpr char16_t kLead = 0xFFFE;    // the first of two bytes
inline constexpr char16_t kRefused = 0xFFFF; // no character

extern const char16_t kSingle[256];

// The code point of each lead byte (in byte order) and trail byte from
// kFirstTrail to kLastTrail; kRefused where the pair is no character.
extern const unsigned char kFirstTrail, kLastTrail;
extern const char16_t kPairs[60][189];

// Every character that has bytes, by code point: the one or two bytes
// (high byte first) it is written as.
struct TEncoded {
    char16_t CodePoint;
    std::uint16_t Bytes;
};
extern const TEncoded kEncoded[9406];

// The characters written as nothing at all (the language tags).
extern const char32_t kSilentFirst, kSilentLast;

} // namespace o2t::cp932

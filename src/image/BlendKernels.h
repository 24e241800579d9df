#pragma once
// The innermost loops: one row of the 128ths blend, and one row of the
// key-colour copy, in a portable form and in vector forms chosen at run time.
// Every form gives exactly the bytes of the portable one. src and dst are
// rows of whole pixels that do not overlap (the blend may also run in place).

#include <cstdint>

namespace o2t {

// dst[k] = (src[k] * (128 - t) + dst[k] * t) >> 7 for the four bytes of each
// pixel, with t = (src transparency >> 1) + 1.
void BlendRowScalar(const std::uint8_t* src, std::uint8_t* dst, int pixels);
void BlendRowSse2(const std::uint8_t* src, std::uint8_t* dst, int pixels);
void BlendRowAvx2(const std::uint8_t* src, std::uint8_t* dst, int pixels);
// The fastest form this processor runs.
void BlendRow(const std::uint8_t* src, std::uint8_t* dst, int pixels);

// Copies 32-bit pixels whose blue, green and red differ from keyBgr
// (0x00RRGGBB as read from memory: blue in the low byte).
// Only the low 24 bits of keyBgr count; a copied pixel keeps its fourth byte.
void KeyCopyRow32Scalar(const std::uint8_t* src, std::uint8_t* dst, int pixels, std::uint32_t keyBgr);
void KeyCopyRow32Sse2(const std::uint8_t* src, std::uint8_t* dst, int pixels, std::uint32_t keyBgr);
void KeyCopyRow32Avx2(const std::uint8_t* src, std::uint8_t* dst, int pixels, std::uint32_t keyBgr);
void KeyCopyRow32(const std::uint8_t* src, std::uint8_t* dst, int pixels, std::uint32_t keyBgr);

// The same for 24-bit pixels (three bytes each). The vector form reads and
// writes nothing outside the row's own pixels either.
void KeyCopyRow24Scalar(const std::uint8_t* src, std::uint8_t* dst, int pixels, std::uint32_t keyBgr);
void KeyCopyRow24Avx2(const std::uint8_t* src, std::uint8_t* dst, int pixels, std::uint32_t keyBgr);
void KeyCopyRow24(const std::uint8_t* src, std::uint8_t* dst, int pixels, std::uint32_t keyBgr);

// Row conversions between the 24 and 32-bit layouts (blue, green, red, and a
// fourth byte): widening writes 0 as the fourth byte, narrowing drops it.
// Neither reads or writes outside the row's own pixels.
void Widen24To32RowScalar(const std::uint8_t* src, std::uint8_t* dst, int pixels);
void Widen24To32RowAvx2(const std::uint8_t* src, std::uint8_t* dst, int pixels);
void Widen24To32Row(const std::uint8_t* src, std::uint8_t* dst, int pixels);
void Narrow32To24RowScalar(const std::uint8_t* src, std::uint8_t* dst, int pixels);
void Narrow32To24RowAvx2(const std::uint8_t* src, std::uint8_t* dst, int pixels);
void Narrow32To24Row(const std::uint8_t* src, std::uint8_t* dst, int pixels);

// Names the form BlendRow, the KeyCopyRow and the row conversion routines use ("avx2", "sse2",
// "scalar"). The Sse2 and Avx2 forms may be called directly only where that
// form is available; away from x86-64 they are the portable form.
const char* BlendKernelName();

} // namespace o2t

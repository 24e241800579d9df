#include "image/BlendKernels.h"

#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define O2T_X86_KERNELS 1
#include <immintrin.h>
#else
#define O2T_X86_KERNELS 0
#endif

namespace o2t {

namespace {

constexpr std::uint32_t kBgrMask = 0x00FFFFFFu;

std::uint32_t Load32(const std::uint8_t* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

std::uint32_t Load24(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16);
}

enum class TKernelLevel { Scalar, Sse2, Avx2 };

TKernelLevel DetectLevel()
{
#if O2T_X86_KERNELS
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? TKernelLevel::Avx2 : TKernelLevel::Sse2;
#else
    return TKernelLevel::Scalar;
#endif
}

// Decided once; the processor does not change under a running program.
TKernelLevel Level()
{
    static const TKernelLevel level = DetectLevel();
    return level;
}

} // namespace

void BlendRowScalar(const std::uint8_t* src, std::uint8_t* dst, int pixels)
{
    for (int i = 0; i < pixels; ++i, src += 4, dst += 4) {
        const unsigned t = (src[3] >> 1) + 1u;
        const unsigned w = 128u - t;
        for (int k = 0; k < 4; ++k)
            dst[k] = static_cast<std::uint8_t>((src[k] * w + dst[k] * t) >> 7);
    }
}

void KeyCopyRow32Scalar(const std::uint8_t* src, std::uint8_t* dst, int pixels, std::uint32_t keyBgr)
{
    keyBgr &= kBgrMask;
    for (int i = 0; i < pixels; ++i, src += 4, dst += 4)
        if ((Load32(src) & kBgrMask) != keyBgr) std::memcpy(dst, src, 4);
}

void KeyCopyRow24Scalar(const std::uint8_t* src, std::uint8_t* dst, int pixels, std::uint32_t keyBgr)
{
    keyBgr &= kBgrMask;
    for (int i = 0; i < pixels; ++i, src += 3, dst += 3)
        if (Load24(src) != keyBgr) std::memcpy(dst, src, 3);
}

void Widen24To32RowScalar(const std::uint8_t* src, std::uint8_t* dst, int pixels)
{
    for (int i = 0; i < pixels; ++i, src += 3, dst += 4) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
        dst[3] = 0;
    }
}

void Narrow32To24RowScalar(const std::uint8_t* src, std::uint8_t* dst, int pixels)
{
    for (int i = 0; i < pixels; ++i, src += 4, dst += 3) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
    }
}

#if O2T_X86_KERNELS

// ---------------------------------------------------------------------------
// SSE2: part of every x86-64 processor, so no target attribute is needed.

void BlendRowSse2(const std::uint8_t* src, std::uint8_t* dst, int pixels)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i one = _mm_set1_epi32(1);
    const __m128i c128 = _mm_set1_epi16(128);
    int i = 0;
    for (; i + 4 <= pixels; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i * 4));
        // t per pixel, then copied into both 16-bit halves of its 32 bits, so
        // that one unpack spreads it over the four lanes of a widened pixel.
        __m128i t = _mm_add_epi32(_mm_srli_epi32(s, 25), one);
        t = _mm_or_si128(t, _mm_slli_epi32(t, 16));
        const __m128i tLo = _mm_unpacklo_epi32(t, t);
        const __m128i tHi = _mm_unpackhi_epi32(t, t);
        const __m128i wLo = _mm_sub_epi16(c128, tLo);
        const __m128i wHi = _mm_sub_epi16(c128, tHi);
        // S*(128-t) + D*t is at most 255*128 = 32640: no lane overflows.
        const __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), wLo),
                                                        _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), tLo)),
                                          7);
        const __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), wHi),
                                                        _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), tHi)),
                                          7);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), _mm_packus_epi16(lo, hi));
    }
    BlendRowScalar(src + i * 4, dst + i * 4, pixels - i);
}

void KeyCopyRow32Sse2(const std::uint8_t* src, std::uint8_t* dst, int pixels, std::uint32_t keyBgr)
{
    const __m128i mask = _mm_set1_epi32(static_cast<int>(kBgrMask));
    const __m128i key = _mm_set1_epi32(static_cast<int>(keyBgr & kBgrMask));
    int i = 0;
    for (; i + 4 <= pixels; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        const __m128i keep = _mm_cmpeq_epi32(_mm_and_si128(s, mask), key);
        const int keepBits = _mm_movemask_epi8(keep);
        if (keepBits == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), s);
        } else if (keepBits != 0xFFFF) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i * 4));
            const __m128i merged = _mm_or_si128(_mm_and_si128(keep, d), _mm_andnot_si128(keep, s));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), merged);
        }
    }
    KeyCopyRow32Scalar(src + i * 4, dst + i * 4, pixels - i, keyBgr);
}

// ---------------------------------------------------------------------------
// AVX2: compiled for that target only here, chosen at run time.

namespace {

// With w = 128 - t: S*w + D*t = 128*D + (S - D)*w, so the formula's result is
// D + floor((S - D)*w / 128), which an arithmetic shift gives exactly. One
// multiply instead of two; |S - D|*w <= 255*127 fits a signed 16-bit lane.
__attribute__((target("avx2"))) inline __m256i Blend8(__m256i s, __m256i d)
{
    const __m256i zero = _mm256_setzero_si256();
    // w = 127 - (m >> 1), in the low byte of each pixel.
    const __m256i w = _mm256_sub_epi32(_mm256_set1_epi32(127), _mm256_srli_epi32(s, 25));
    // Spread each pixel's w over the four 16-bit lanes the pixel widens to;
    // the unpacks work per 128-bit half, so these masks do too.
    const __m256i spreadLo = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1, //
                                              0, -1, 0, -1, 0, -1, 0, -1, 4, -1, 4, -1, 4, -1, 4, -1);
    const __m256i spreadHi = _mm256_setr_epi8(8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1, //
                                              8, -1, 8, -1, 8, -1, 8, -1, 12, -1, 12, -1, 12, -1, 12, -1);
    const __m256i wLo = _mm256_shuffle_epi8(w, spreadLo);
    const __m256i wHi = _mm256_shuffle_epi8(w, spreadHi);
    const __m256i dLo = _mm256_unpacklo_epi8(d, zero);
    const __m256i dHi = _mm256_unpackhi_epi8(d, zero);
    const __m256i diffLo = _mm256_sub_epi16(_mm256_unpacklo_epi8(s, zero), dLo);
    const __m256i diffHi = _mm256_sub_epi16(_mm256_unpackhi_epi8(s, zero), dHi);
    const __m256i lo = _mm256_add_epi16(dLo, _mm256_srai_epi16(_mm256_mullo_epi16(diffLo, wLo), 7));
    const __m256i hi = _mm256_add_epi16(dHi, _mm256_srai_epi16(_mm256_mullo_epi16(diffHi, wHi), 7));
    return _mm256_packus_epi16(lo, hi);
}

} // namespace

__attribute__((target("avx2"))) void BlendRowAvx2(const std::uint8_t* src, std::uint8_t* dst, int pixels)
{
    int i = 0;
    // Whole pixels up to a 32-byte boundary of the destination, so that its
    // loads and stores never straddle two cache lines.
    const int misaligned = static_cast<int>((reinterpret_cast<std::uintptr_t>(dst) & 31) >> 2);
    if (misaligned != 0 && (reinterpret_cast<std::uintptr_t>(dst) & 3) == 0) {
        const int head = (8 - misaligned) < pixels ? 8 - misaligned : pixels;
        BlendRowScalar(src, dst, head);
        i = head;
    }
    for (; i + 16 <= pixels; i += 16) {
        const __m256i s0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i * 4));
        const __m256i s1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i * 4 + 32));
        const __m256i d0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i * 4));
        const __m256i d1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i * 4 + 32));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i * 4), Blend8(s0, d0));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i * 4 + 32), Blend8(s1, d1));
    }
    if (i + 8 <= pixels) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i * 4));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i * 4));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i * 4), Blend8(s, d));
        i += 8;
    }
    BlendRowScalar(src + i * 4, dst + i * 4, pixels - i);
}

__attribute__((target("avx2"))) void KeyCopyRow32Avx2(const std::uint8_t* src, std::uint8_t* dst, int pixels,
                                                      std::uint32_t keyBgr)
{
    const __m256i mask = _mm256_set1_epi32(static_cast<int>(kBgrMask));
    const __m256i key = _mm256_set1_epi32(static_cast<int>(keyBgr & kBgrMask));
    int i = 0;
    for (; i + 8 <= pixels; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i * 4));
        const __m256i keep = _mm256_cmpeq_epi32(_mm256_and_si256(s, mask), key);
        // Runs without the key colour are the common case: store without
        // reading the destination; runs of only the key colour store nothing.
        const int keepBits = _mm256_movemask_epi8(keep);
        if (keepBits == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i * 4), s);
        } else if (keepBits != -1) {
            const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i * 4));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i * 4), _mm256_blendv_epi8(s, d, keep));
        }
    }
    KeyCopyRow32Scalar(src + i * 4, dst + i * 4, pixels - i, keyBgr);
}

namespace {

// Writes the first 24 bytes only: a 32-byte store would overlap the next
// window's load, and a load that overlaps a pending store only in part
// cannot be served from it and stalls.
__attribute__((target("avx2"))) inline void Store24(std::uint8_t* dst, __m256i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm256_castsi256_si128(v));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(dst + 16), _mm256_extracti128_si256(v, 1));
}

} // namespace

__attribute__((target("avx2"))) void KeyCopyRow24Avx2(const std::uint8_t* src, std::uint8_t* dst, int pixels,
                                                      std::uint32_t keyBgr)
{
    const __m256i key = _mm256_set1_epi32(static_cast<int>(keyBgr & kBgrMask));
    // Bytes 0-11 to the low half, 12-23 to the high half: four pixels each.
    const __m256i split = _mm256_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6);
    const __m256i widen = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, //
                                           0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    // Each pixel's verdict back onto its three bytes, then the halves together.
    const __m256i narrow = _mm256_setr_epi8(0, 0, 0, 4, 4, 4, 8, 8, 8, 12, 12, 12, -1, -1, -1, -1, //
                                            0, 0, 0, 4, 4, 4, 8, 8, 8, 12, 12, 12, -1, -1, -1, -1);
    const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 3);
    // Eight pixels per round through 32-byte windows, of which the last 8
    // bytes belong to the next round: the window must end within the row.
    const std::int64_t bytes = static_cast<std::int64_t>(pixels) * 3;
    int i = 0;
    for (; static_cast<std::int64_t>(i) * 3 + 32 <= bytes; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i * 3));
        const __m256i pixels32 = _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(s, split), widen);
        const __m256i keepPixel = _mm256_cmpeq_epi32(pixels32, key);
        const int keepBits = _mm256_movemask_epi8(keepPixel);
        if (keepBits == 0) {
            Store24(dst + i * 3, s);
        } else if (keepBits != -1) {
            const __m256i keep = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(keepPixel, narrow), join);
            const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i * 3));
            Store24(dst + i * 3, _mm256_blendv_epi8(s, d, keep));
        }
    }
    KeyCopyRow24Scalar(src + i * 3, dst + i * 3, pixels - i, keyBgr);
}

__attribute__((target("avx2"))) void Widen24To32RowAvx2(const std::uint8_t* src, std::uint8_t* dst, int pixels)
{
    const __m256i split = _mm256_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6);
    const __m256i widen = _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, //
                                           0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    // Eight pixels per round through a 32-byte window that must end within
    // the row, as in KeyCopyRow24Avx2.
    const std::int64_t bytes = static_cast<std::int64_t>(pixels) * 3;
    int i = 0;
    for (; static_cast<std::int64_t>(i) * 3 + 32 <= bytes; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i * 3));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i * 4),
                            _mm256_shuffle_epi8(_mm256_permutevar8x32_epi32(s, split), widen));
    }
    Widen24To32RowScalar(src + i * 3, dst + i * 4, pixels - i);
}

__attribute__((target("avx2"))) void Narrow32To24RowAvx2(const std::uint8_t* src, std::uint8_t* dst, int pixels)
{
    const __m256i narrow = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, //
                                            0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 3);
    int i = 0;
    for (; i + 8 <= pixels; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i * 4));
        Store24(dst + i * 3, _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(s, narrow), join));
    }
    Narrow32To24RowScalar(src + i * 4, dst + i * 3, pixels - i);
}

#else // not x86-64: the portable forms serve for every name.

void BlendRowSse2(const std::uint8_t* src, std::uint8_t* dst, int pixels)
{
    BlendRowScalar(src, dst, pixels);
}
void BlendRowAvx2(const std::uint8_t* src, std::uint8_t* dst, int pixels)
{
    BlendRowScalar(src, dst, pixels);
}
void KeyCopyRow32Sse2(const std::uint8_t* src, std::uint8_t* dst, int pixels, std::uint32_t keyBgr)
{
    KeyCopyRow32Scalar(src, dst, pixels, keyBgr);
}
void KeyCopyRow32Avx2(const std::uint8_t* src, std::uint8_t* dst, int pixels, std::uint32_t keyBgr)
{
    KeyCopyRow32Scalar(src, dst, pixels, keyBgr);
}
void KeyCopyRow24Avx2(const std::uint8_t* src, std::uint8_t* dst, int pixels, std::uint32_t keyBgr)
{
    KeyCopyRow24Scalar(src, dst, pixels, keyBgr);
}
void Widen24To32RowAvx2(const std::uint8_t* src, std::uint8_t* dst, int pixels)
{
    Widen24To32RowScalar(src, dst, pixels);
}
void Narrow32To24RowAvx2(const std::uint8_t* src, std::uint8_t* dst, int pixels)
{
    Narrow32To24RowScalar(src, dst, pixels);
}

#endif

void BlendRow(const std::uint8_t* src, std::uint8_t* dst, int pixels)
{
    switch (Level()) {
    case TKernelLevel::Avx2:
        BlendRowAvx2(src, dst, pixels);
        return;
    case TKernelLevel::Sse2:
        BlendRowSse2(src, dst, pixels);
        return;
    case TKernelLevel::Scalar:
        break;
    }
    BlendRowScalar(src, dst, pixels);
}

void KeyCopyRow32(const std::uint8_t* src, std::uint8_t* dst, int pixels, std::uint32_t keyBgr)
{
    switch (Level()) {
    case TKernelLevel::Avx2:
        KeyCopyRow32Avx2(src, dst, pixels, keyBgr);
        return;
    case TKernelLevel::Sse2:
        KeyCopyRow32Sse2(src, dst, pixels, keyBgr);
        return;
    case TKernelLevel::Scalar:
        break;
    }
    KeyCopyRow32Scalar(src, dst, pixels, keyBgr);
}

void KeyCopyRow24(const std::uint8_t* src, std::uint8_t* dst, int pixels, std::uint32_t keyBgr)
{
    // SSE2 has no byte shuffle for three-byte pixels; the portable form
    // serves there.
    if (Level() == TKernelLevel::Avx2)
        KeyCopyRow24Avx2(src, dst, pixels, keyBgr);
    else
        KeyCopyRow24Scalar(src, dst, pixels, keyBgr);
}

// Without AVX2 there is no byte shuffle across a vector's halves; the
// portable forms serve.
void Widen24To32Row(const std::uint8_t* src, std::uint8_t* dst, int pixels)
{
    if (Level() == TKernelLevel::Avx2)
        Widen24To32RowAvx2(src, dst, pixels);
    else
        Widen24To32RowScalar(src, dst, pixels);
}

void Narrow32To24Row(const std::uint8_t* src, std::uint8_t* dst, int pixels)
{
    if (Level() == TKernelLevel::Avx2)
        Narrow32To24RowAvx2(src, dst, pixels);
    else
        Narrow32To24RowScalar(src, dst, pixels);
}

const char* BlendKernelName()
{
    switch (Level()) {
    case TKernelLevel::Avx2:
        return "avx2";
    case TKernelLevel::Sse2:
        return "sse2";
    case TKernelLevel::Scalar:
        break;
    }
    return "scalar";
}

} // namespace o2t

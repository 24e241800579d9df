#pragma once
// A reader over the untrusted bytes of an image file that refuses to step
// past their end. Each codec says what a file cut short is to it: the
// failure it is given throws that codec's error.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>

namespace o2t {

class TByteReader {
  public:
    // Called for a step past the end; it throws.
    using TCutShort = void (*)();

    TByteReader(std::span<const std::uint8_t> bytes, TCutShort cutShort) : bytes_(bytes), cutShort_(cutShort) {}

    std::size_t Position() const { return pos_; }
    std::size_t Remaining() const { return bytes_.size() - pos_; }

    void Seek(std::uint64_t position)
    {
        if (position > bytes_.size()) CutShort();
        pos_ = static_cast<std::size_t>(position);
    }
    void Skip(std::uint64_t count) { Seek(pos_ + count); }

    std::span<const std::uint8_t> Bytes(std::uint64_t count)
    {
        if (count > Remaining()) CutShort();
        auto part = bytes_.subspan(pos_, static_cast<std::size_t>(count));
        pos_ += part.size();
        return part;
    }

    std::uint8_t U8() { return Bytes(1)[0]; }

    // Little-endian fields (BMP).
    std::uint16_t U16Le()
    {
        auto b = Bytes(2);
        return static_cast<std::uint16_t>(b[0] | b[1] << 8);
    }
    std::uint32_t U32Le()
    {
        auto b = Bytes(4);
        return b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    }
    std::int32_t I32Le() { return static_cast<std::int32_t>(U32Le()); }

    // Big-endian fields (PNG).
    std::uint32_t U32Be()
    {
        auto b = Bytes(4);
        return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 |
               static_cast<std::uint32_t>(b[2]) << 8 | b[3];
    }

  private:
    [[noreturn]] void CutShort() const
    {
        cutShort_();
        std::terminate(); // a failure that returns is a fault of the codec
    }

    std::span<const std::uint8_t> bytes_;
    TCutShort cutShort_;
    std::size_t pos_ = 0;
};

} // namespace o2t

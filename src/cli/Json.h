#pragma once
// A small JSON writer for the command line's machine-readable output.

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace o2t {

class TJsonWriter {
  public:
    explicit TJsonWriter(std::ostream& out) : out_(out) {}

    TJsonWriter& BeginObject();
    TJsonWriter& EndObject();
    TJsonWriter& BeginArray();
    TJsonWriter& EndArray();
    TJsonWriter& Key(std::string_view key);
    TJsonWriter& String(std::string_view utf8);
    TJsonWriter& Int(std::int64_t value);
    TJsonWriter& Bool(bool value);
    TJsonWriter& Null();

    // Shorthands for "key": value.
    template <class T> TJsonWriter& Field(std::string_view key, const T& value);

  private:
    void Separate();
    TJsonWriter& Open(char bracket);
    TJsonWriter& Close(char bracket);
    void WriteQuoted(std::string_view s);
    void Newline();
    std::ostream& out_;
    // One entry per open container: whether it already holds a value.
    std::vector<bool> hasValue_;
    bool afterKey_ = false;
};

template <class T> TJsonWriter& TJsonWriter::Field(std::string_view key, const T& value)
{
    Key(key);
    if constexpr (std::is_same_v<T, bool>)
        return Bool(value);
    else if constexpr (std::is_integral_v<T>)
        return Int(value);
    else
        return String(value);
}

} // namespace o2t

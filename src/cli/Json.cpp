/*
 * Streams indented JSON directly to the output, keeping only a stack and a flag. The stack
 * hasValue_ has one entry for each open object or array, telling whether it already holds
 * something; afterKey_ tells that a key awaits its value. Each key and value passes through
 * Separate first, which places commas and line breaks. Callers must balance the Begin and End
 * calls and give each key one value.
 */
#include "cli/Json.h"

#include <cstdio>

namespace o2t {

void TJsonWriter::Newline()
{
    out_ << '\n';
    // Two spaces for each open container: with an array inside an object, four.
    for (std::size_t i = 0; i < hasValue_.size(); ++i)
        out_ << "  ";
}

void TJsonWriter::Separate()
{
    // The key already placed the comma and the line break, so its value follows on the same line.
    if (afterKey_) {
        afterKey_ = false;
        return;
    }
    if (!hasValue_.empty()) {
        // Only a second or later entry gets a comma: 1 and 2 in an array give "1", then "," and a
        // new line before "2".
        if (hasValue_.back()) out_ << ',';
        hasValue_.back() = true;
        Newline();
    }
}

TJsonWriter& TJsonWriter::Open(char bracket)
{
    Separate();
    out_ << bracket;
    // Pushed after Separate, so that the bracket counts as an entry of the parent and not of the
    // new container.
    hasValue_.push_back(false);
    return *this;
}

TJsonWriter& TJsonWriter::Close(char bracket)
{
    // Needs an open container. The entry is popped before the line break, which puts the closing
    // bracket at the parent's indentation; an empty container stays on one line as "{}" or "[]".
    const bool any = hasValue_.back();
    hasValue_.pop_back();
    if (any) Newline();
    out_ << bracket;
    // The outermost bracket ends the document with a line break.
    if (hasValue_.empty()) out_ << '\n';
    return *this;
}

TJsonWriter& TJsonWriter::BeginObject()
{
    return Open('{');
}
TJsonWriter& TJsonWriter::EndObject()
{
    return Close('}');
}
TJsonWriter& TJsonWriter::BeginArray()
{
    return Open('[');
}
TJsonWriter& TJsonWriter::EndArray()
{
    return Close(']');
}

TJsonWriter& TJsonWriter::Key(std::string_view key)
{
    Separate();
    WriteQuoted(key);
    out_ << ": ";
    afterKey_ = true;
    return *this;
}

TJsonWriter& TJsonWriter::String(std::string_view s)
{
    Separate();
    WriteQuoted(s);
    return *this;
}

void TJsonWriter::WriteQuoted(std::string_view s)
{
    out_ << '"';
    // Unsigned, because a signed char from 0x80 upward would be negative and pass the test for
    // control characters below.
    for (unsigned char c : s) {
        switch (c) {
        case '"':
            out_ << "\\\"";
            break;
        case '\\':
            out_ << "\\\\";
            break;
        case '\n':
            out_ << "\\n";
            break;
        case '\r':
            out_ << "\\r";
            break;
        case '\t':
            out_ << "\\t";
            break;
        default:
            if (c < 0x20) {
                char buffer[8];
                std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                out_ << buffer;
            } else {
                // Bytes of multibyte characters pass through as they are, so the caller must
                // supply UTF-8.
                out_ << static_cast<char>(c);
            }
        }
    }
    out_ << '"';
}

TJsonWriter& TJsonWriter::Int(std::int64_t value)
{
    Separate();
    out_ << value;
    return *this;
}

TJsonWriter& TJsonWriter::Bool(bool value)
{
    Separate();
    out_ << (value ? "true" : "false");
    return *this;
}

TJsonWriter& TJsonWriter::Null()
{
    Separate();
    out_ << "null";
    return *this;
}

} // namespace o2t

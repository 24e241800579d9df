/*
 * Searches scan forward from byte 0, even for the last match, because a byte's role depends on
 * those before it.
 */
#include "base/AnsiText.h"

namespace o2t {

std::size_t FindChar(std::string_view s, char c)
{
    // In 83 5C the 5C is skipped, so a search for '\' passes over it.
    for (std::size_t i = 0; i < s.size(); i += CharLength(s, i))
        if (s[i] == c && CharLength(s, i) == 1) return i;
    return std::string_view::npos;
}

std::size_t FindLastChar(std::string_view s, char c)
{
    std::size_t found = std::string_view::npos;
    for (std::size_t i = 0; i < s.size(); i += CharLength(s, i))
        if (s[i] == c && CharLength(s, i) == 1) found = i;
    return found;
}

std::size_t LastCharStart(std::string_view s)
{
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < s.size(); i += CharLength(s, i))
        last = i;
    return last;
}

} // namespace o2t

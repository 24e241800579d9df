/*
 * Checks how skin text becomes integers and colours, by comparing calls with expected results. The
 * integer cases run as a table in which an empty optional stands for text that must be refused.
 * The later tests cover what callers see on refusal, a default or an EConvertError, and how a
 * colour's bytes are arranged.
 */
#include <gtest/gtest.h>

#include "base/Errors.h"
#include "skin/ValueHelpers.h"

using namespace o2t;

namespace {

struct TIntCase {
    const char* text;
    std::optional<std::int32_t> value;
};

TEST(ParseInteger, FollowsTheNumberRules)
{
    // Hex may fill all 32 bits, so 0xFFFFFFFF is expected as -1, and leading zeros do not count as
    // digits. Decimal stops at the signed range. Leading spaces pass, but a tab or anything after
    // the digits fails.
    const TIntCase cases[] = {
        {"0x10", 16},
        {"$ff", 255},
        {"x1F", 31},
        {"0X7fffffff", 0x7FFFFFFF},
        {"0xFFFFFFFF", -1},
        {"-0x10", -16},
        {"0x00800000", 0x800000},
        {"0x000000001", 1},
        {"0x100000000", std::nullopt},
        {"-5", -5},
        {"+7", 7},
        {"  42", 42},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999", std::nullopt},
        {"12ab", std::nullopt},
        {"12 ", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"0x", std::nullopt},
        {"$", std::nullopt},
        {"\t1", std::nullopt},
        {"1.5", std::nullopt},
    };
    for (const TIntCase& c : cases)
        EXPECT_EQ(ParseInteger(c.text), c.value) << c.text;
}

TEST(TextToInt, NamesTheTextInItsError)
{
    EXPECT_EQ(TextToIntDef("0x10", 3), 16);
    EXPECT_EQ(TextToIntDef("10px", 3), 3);
    try {
        TextToInt("abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' は整数ではありません");
    }
    // Skin bytes are shown in UTF-8: "赤" is 0x90 0xD4 in code page 932.
    try {
        TextToInt("\x90\xD4");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'赤' は整数ではありません");
    }
}

TEST(NormalizeColor, KeepsTheThreeLowBytes)
{
    EXPECT_EQ(NormalizeColor(0x00800000), 0x00800000);
    EXPECT_EQ(NormalizeColor(0x7F123456), 0x00123456);
    // The exception to the masking: keeping three bytes of -1 would give 0x00FFFFFF, but red is
    // expected.
    EXPECT_EQ(NormalizeColor(-1), RGBColor(255, 0, 0));
    EXPECT_EQ(NormalizeColor(static_cast<std::int32_t>(0xFF00FF00u)), NormalizeColor(-16711936));
}

TEST(ColorText, ConvertsBothWays)
{
    EXPECT_EQ(ColorFromText("0x000000FF"), RGBColor(255, 0, 0));
    EXPECT_EQ(ColorFromText("255"), RGBColor(255, 0, 0));
    EXPECT_THROW(ColorFromText(""), EConvertError);
    // Red is the low byte and blue the third, so the 0x80 here comes out as blue 128.
    EXPECT_EQ(ColorToRGBText(ColorFromText("0x00800000")), "0 0 128");
    EXPECT_EQ(ColorToRGBText(ColorFromText("0x00CCCCCC")), "204 204 204");
}

} // namespace
